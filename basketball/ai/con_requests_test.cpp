#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_state.h"

namespace {

// A state that answers from scripts and remembers what it was asked.
class SCRIPTED_STATE : public MVS_STATE {
public:
    explicit SCRIPTED_STATE(AI_ACTOR* owner) : MVS_STATE(owner) {}
    uint32_t GetStateNameHash() const override { return 0x5c12u; }
    int32_t GetStateType() const override { return 96; }
    int32_t HandleCollision(int32_t request_id, int32_t, int32_t) override {
        offered.push_back(request_id);
        return collision_answer;
    }
    int32_t HandleRequest(int32_t request_id, int32_t) override {
        asked.push_back(request_id);
        if (request_answers.empty()) return 0;
        int answer = request_answers.front();
        request_answers.pop_front();
        return answer;
    }

    int collision_answer = 1;
    std::deque<int> request_answers;
    std::vector<int> offered, asked;
};

class RequestPath : public testing::Test {
protected:
    RequestPath() {
        actor.controller = &controller;
        actor.motion_data = &motion;
        motion.current_state = AI_REF_PTR<MVS_STATE>(&state);
    }

    void Queue(std::initializer_list<int> ids) {
        for (int id : ids) ASSERT_EQ(Con_OfferRequest(&actor, &controller, 0, id, id * 10), 1);
    }

    AI_ACTOR actor;
    CON_CONTROLLER controller;
    MVS_ACTOR_DATA motion;
    // States are reference counted: the motion data owns this one.
    SCRIPTED_STATE& state = *new SCRIPTED_STATE(&actor);
};

TEST_F(RequestPath, OffersQueueWhatTheStateWantsAndIgnoreRepeats) {
    EXPECT_EQ(Con_OfferRequest(&actor, &controller, 0, 0, 0), 0);
    Queue({7});
    EXPECT_EQ(Con_OfferRequest(&actor, &controller, 0, 7, 70), 1);  // already the newest
    EXPECT_EQ(controller.queuedCount, 1);
    EXPECT_EQ(state.offered, std::vector<int>({7}));
    state.collision_answer = 0;
    EXPECT_EQ(Con_OfferRequest(&actor, &controller, 0, 8, 80), 0);
    EXPECT_EQ(controller.queuedCount, 1);
    // A full ring refuses a fifth request and keeps the four it holds.
    state.collision_answer = 2;
    Queue({11, 12, 13});
    EXPECT_EQ(Con_OfferRequest(&actor, &controller, 0, 14, 140), 0);
    EXPECT_EQ(controller.queuedCount, CON_QUEUED_REQUESTS);
    EXPECT_EQ(controller.queued[controller.queuedRead].request, 7);
    EXPECT_EQ(controller.queued[(controller.queuedRead + 1) % CON_QUEUED_REQUESTS].reaction, 2);
    CON_QUEUED_REQUEST wanted = {13, 130, 0}, other = {13, 131, 0};
    EXPECT_TRUE(Con_HasPendingCommand(&actor, &wanted));
    EXPECT_FALSE(Con_HasPendingCommand(&actor, &other));
}

TEST_F(RequestPath, TakesWhileTheStateAnswersOne) {
    Queue({1, 2, 3, 9});
    state.request_answers = {1, 1, 4};
    int32_t id = -5, argument = -5, disposition = -5;
    Con_TakeQueuedRequests(&actor, &controller, &id, &argument, &disposition);
    EXPECT_EQ(state.asked, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(argument, 30);
    EXPECT_EQ(disposition, 4);
    EXPECT_EQ(controller.queuedCount, 1);

    controller.queuedCount = 0;
    EXPECT_EQ(Con_TakeQueuedRequests(&actor, &controller, &id, &argument, &disposition), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(disposition, 0);
}

TEST_F(RequestPath, ARequestTakenBeforeTheQueueRanDryKeepsItsAnswer) {
    // Taken with 1 and then nothing left: the disposition is the 1 that took
    // it, so the request is still carried out rather than lost.
    Queue({1, 2});
    state.request_answers = {1, 1};
    int32_t id = 0, argument = 0, disposition = 0;
    EXPECT_EQ(Con_TakeQueuedRequests(&actor, &controller, &id, &argument, &disposition), 1);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(disposition, 1);
    EXPECT_EQ(controller.queuedCount, 0);
}

TEST_F(RequestPath, ARefusedOrChangedEntryStaysQueued) {
    Queue({5});
    state.request_answers = {0};
    int32_t id = 0, argument = 0;
    EXPECT_EQ(Con_TakeQueuedRequest(&actor, &controller, 0, &id, &argument), 0);
    EXPECT_EQ(controller.queuedCount, 1);
    // A state that replaces itself while answering does not take the entry.
    class SWITCHING_STATE : public SCRIPTED_STATE {
    public:
        using SCRIPTED_STATE::SCRIPTED_STATE;
        int32_t HandleRequest(int32_t, int32_t) override {
            data->current_state = AI_REF_PTR<MVS_STATE>(new SCRIPTED_STATE(owner));
            return 1;
        }
        MVS_ACTOR_DATA* data = nullptr;
    };
    SWITCHING_STATE* switching = new SWITCHING_STATE(&actor);
    switching->data = &motion;
    motion.current_state = AI_REF_PTR<MVS_STATE>(switching);
    EXPECT_EQ(Con_TakeQueuedRequest(&actor, &controller, 0, &id, &argument), 0);
    EXPECT_EQ(controller.queuedCount, 1);
}

TEST_F(RequestPath, DispositionsThreeFiveAndSixRepost) {
    for (int disposition : {3, 5, 6}) {
        controller.queuedCount = 0;
        controller.input.request = 0;
        EXPECT_EQ(Con_CarryOutRequest(&actor, &controller, 21, 210, disposition), 1) << disposition;
        ASSERT_EQ(controller.queuedCount, 1) << disposition;
        EXPECT_EQ(controller.queued[controller.queuedRead].request, 21);
        EXPECT_EQ(controller.input.request, 0);
    }
    // 5 and 6 do not queue the move that is already requested.
    controller.queuedCount = 0;
    controller.input.request = 21;
    EXPECT_EQ(Con_CarryOutRequest(&actor, &controller, 21, 210, 5), 0);
    EXPECT_EQ(controller.queuedCount, 0);
    // Nothing was carried out: the scripted state still runs.
    EXPECT_EQ(Mvs_GetCurrentState(&actor), &state);
}

TEST_F(RequestPath, DispositionFourReplacesAndRepostsTheOldRequest) {
    controller.input.request = 8;
    controller.input.requestArgument = 80;
    EXPECT_EQ(Con_CarryOutRequest(&actor, &controller, 12, 120, 4), 1);
    EXPECT_EQ(controller.input.request, 12);
    EXPECT_EQ(controller.input.requestArgument, 120);
    ASSERT_EQ(controller.queuedCount, 1);
    EXPECT_EQ(controller.queued[controller.queuedRead].request, 8);
    EXPECT_EQ(controller.queued[controller.queuedRead].argument, 80);
}

TEST_F(RequestPath, OtherDispositionsApplyAtOnce) {
    // The motion update runs at once with the game clock's last step: the
    // request's own state replaces the scripted one and has run that step
    // (an alley-oop pass: a plain pass without the ball would drop at once).
    AI_TEST_SCENE scene(0);
    AI_GetGameClock()->last_step = 0.0125f;
    motion.flags = MVS_FLAG_REQUEST_LOCK | MVS_FLAG_HEADING_OVERRIDE;
    motion.last_request_id = 33;
    EXPECT_EQ(Con_CarryOutRequest(&actor, &controller, 7, 70, 2), 1);
    EXPECT_EQ(controller.input.request, 7);
    EXPECT_EQ(controller.input.requestArgument, 70);
    EXPECT_EQ(motion.flags & MVS_FLAG_REQUEST_LOCK, 0u);
    EXPECT_EQ(motion.flags & MVS_FLAG_HEADING_OVERRIDE, MVS_FLAG_HEADING_OVERRIDE);
    EXPECT_EQ(motion.last_request_id, 7);
    EXPECT_EQ(motion.previous_state.Get(), &state);
    ASSERT_NE(Mvs_GetCurrentState(&actor), &state);
    EXPECT_FLOAT_EQ(motion.time_in_state, 0.0125f);
}

TEST_F(RequestPath, ALockedRequestIsStillAppliedAtOnce) {
    // Without the lock cleared the update would keep the old state.
    motion.flags = MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Con_CarryOutRequest(&actor, &controller, 17, 170, 2), 1);
    EXPECT_NE(Mvs_GetCurrentState(&actor), &state);
}

TEST_F(RequestPath, PendingCommandsAreTakenAndCarriedOut) {
    EXPECT_FALSE(Con_RunQueuedActions(&actor));
    Queue({4});
    state.request_answers = {2};
    SCRIPTED_STATE* taker = &state;
    EXPECT_TRUE(Con_RunQueuedActions(&actor));
    EXPECT_EQ(controller.input.request, 4);
    EXPECT_EQ(motion.last_request_id, 4);
    EXPECT_NE(Mvs_GetCurrentState(&actor), taker);
    EXPECT_FALSE(Con_RunQueuedActions(nullptr));
}

TEST_F(RequestPath, RedeliveryOffersEveryEntryToTheNewState) {
    Queue({1, 2, 3});
    SCRIPTED_STATE* next = new SCRIPTED_STATE(&actor);
    next->collision_answer = 0;
    motion.current_state = AI_REF_PTR<MVS_STATE>(next);
    Con_RedeliverQueuedRequests(&actor);
    EXPECT_EQ(next->offered, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(controller.queuedCount, 0);
}

TEST_F(RequestPath, AFifthCommandIsRefusedAndStaysInTheCommandWord) {
    Queue({31, 32, 33, 34});
    controller.input.request = 35;
    controller.input.requestArgument = 9;
    EXPECT_EQ(ConQueue_SubmitPending(&actor, &controller), 0);
    EXPECT_EQ(controller.input.request, 35);
    EXPECT_EQ(controller.input.requestArgument, 9);
    EXPECT_EQ(ConQueue_Count(&controller), 4);
    EXPECT_EQ(ConQueue_HeadCommand(&controller), 31);
    EXPECT_EQ(ConQueue_Contains(&controller, 35), 0);
    // Once the head is taken the command word gets its turn.
    state.request_answers = {1};
    int32_t command = 0, argument = 0;
    EXPECT_EQ(ConQueue_TakeHead(&actor, &controller, 0, &command, &argument), 1);
    EXPECT_EQ(command, 31);
    EXPECT_EQ(ConQueue_SubmitPending(&actor, &controller), 1);
    EXPECT_EQ(controller.input.request, 0);
    EXPECT_EQ(ConQueue_Contains(&controller, 35), 1);
}

TEST_F(RequestPath, AFollowUpCompletesTheClassBCommandQueuedLast) {
    const struct {
        int32_t queued;
        bool merges;
    } cases[] = {{22, true}, {26, true}, {55, true}, {21, false}, {56, false}, {25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queued);
        controller.queuedCount = 0;
        controller.queuedRead = 3;  // the ring wraps
        ASSERT_EQ(ConQueue_Offer(&actor, &controller, 0, c.queued, 4), 1);
        ASSERT_EQ(ConQueue_Offer(&actor, &controller, 0, 23, 8), 1);
        int32_t command = 0, argument = 0;
        ConQueue_PeekHead(&controller, &command, &argument);
        if (c.merges) {
            EXPECT_EQ(ConQueue_Count(&controller), 1);
            EXPECT_EQ(command, 24);
            EXPECT_EQ(argument, 8);
        } else {
            EXPECT_EQ(ConQueue_Count(&controller), 2);
            EXPECT_EQ(command, c.queued);
            EXPECT_EQ(argument, 4);
        }
    }
    // With nothing queued a follow-up is queued as it is.
    controller.queuedCount = 0;
    EXPECT_EQ(ConQueue_Enqueue(&actor, &controller, 23, 1, 1), 1);
    EXPECT_EQ(ConQueue_HeadCommand(&controller), 23);
    EXPECT_EQ(ConQueue_Enqueue(&actor, &controller, 0, 1, 1), 0);
    EXPECT_EQ(ConQueue_Enqueue(&actor, &controller, 5, 1, 0), 0);
}

TEST_F(RequestPath, ARepeatedCommandAndArgumentIsQueuedOnce) {
    EXPECT_EQ(ConQueue_Offer(&actor, &controller, 0, 40, 2), 1);
    EXPECT_EQ(ConQueue_Offer(&actor, &controller, 0, 40, 2), 1);
    EXPECT_EQ(ConQueue_Count(&controller), 1);
    EXPECT_EQ(ConQueue_Offer(&actor, &controller, 0, 40, 3), 1);  // another argument is another command
    EXPECT_EQ(ConQueue_Count(&controller), 2);
}

}  // namespace
