#include "basketball/ai/bhv_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_test_behaviours.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/court_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_report.h"

namespace {

// A behaviour whose update is a test's lambda; counts its runs and Ends.
class FRAME_TEST_BEHAVIOUR : public BHV_BASE {
    KZ_CLASS("FRAME_TEST_BEHAVIOUR", BHV_BASE)

    explicit FRAME_TEST_BEHAVIOUR(std::function<int32_t(AI_QBL_ACTOR*)> update) : update_(std::move(update)) {}
    int32_t Update(AI_QBL_ACTOR* actor) override {
        ++runs;
        return update_(actor);
    }
    void End(AI_QBL_ACTOR* actor) override { (void)actor, ++ends; }

    int32_t runs = 0;
    int32_t ends = 0;

private:
    std::function<int32_t(AI_QBL_ACTOR*)> update_;
};

// Stands for the rebound wait, which is built elsewhere: only its name counts.
using WAIT_FOR_REACHABLE_REBOUND_STUB = BHV_NAMED_TEST_BEHAVIOUR<KZStringCrcConst("BHV_WAITFORREACHABLEREBOUND")>;

FRAME_TEST_BEHAVIOUR* Returning(int32_t result) {
    return new FRAME_TEST_BEHAVIOUR([result](AI_QBL_ACTOR*) { return result; });
}

class BehaviourFrame : public ::testing::Test {
protected:
    void SetUp() override {
        official_ = new AI_OFFICIAL(nullptr);
        stack_ = official_->behaviour_data;
        ASSERT_NE(stack_, nullptr);
    }
    void TearDown() override { delete official_; }

    AI_OFFICIAL* official_ = nullptr;
    BHV_STACK* stack_ = nullptr;
};

TEST_F(BehaviourFrame, ResultBitsDecidePopsAndReruns) {
    struct CASE {
        const char* name;
        int32_t lower_result;
        int32_t top_result;
        int32_t depth_after;
        int32_t lower_runs;
        int32_t top_runs;
    };
    const CASE cases[] = {
        {"3 on two pops and runs the lower at once", 0, 3, 1, 1, 1},
        {"1 pops without running the lower", 0, 1, 1, 0, 1},
        {"0 keeps the top", 0, 0, 2, 0, 1},
        {"2 reruns the same top up to 11 times", 0, 2, 2, 0, BHV_MAX_UPDATES_PER_FRAME},
        {"3 then 3 empties the stack", 3, 3, 0, 1, 1},
    };
    for (const CASE& c : cases) {
        AI_REF_PTR<FRAME_TEST_BEHAVIOUR> lower(Returning(c.lower_result));
        AI_REF_PTR<FRAME_TEST_BEHAVIOUR> top(Returning(c.top_result));
        Bhv_PushBehaviour(stack_, lower);
        Bhv_PushBehaviour(stack_, top);
        Bhv_HandleFrameUpdate(official_, stack_);
        EXPECT_EQ(stack_->depth, c.depth_after) << c.name;
        EXPECT_EQ(lower->runs, c.lower_runs) << c.name;
        EXPECT_EQ(top->runs, c.top_runs) << c.name;
        Bhv_PopBehavioursTo(official_, 0);
    }
}

TEST_F(BehaviourFrame, ThreeOnAStackOfOneEmptiesItAndStops) {
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> only(Returning(3));
    Bhv_PushBehaviour(stack_, only);
    Bhv_HandleFrameUpdate(official_, stack_);
    EXPECT_EQ(stack_->depth, 0);
    EXPECT_EQ(only->runs, 1);
    EXPECT_EQ(only->ends, 1);
}

TEST_F(BehaviourFrame, ABehaviourThatPushesAChildAndFinishesPopsTheChild) {
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> child(Returning(0));
    BHV_STACK* stack = stack_;
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> parent(new FRAME_TEST_BEHAVIOUR([stack, child](AI_QBL_ACTOR*) {
        Bhv_PushBehaviour(stack, child);
        return 1;
    }));
    Bhv_PushBehaviour(stack_, parent);
    Bhv_HandleFrameUpdate(official_, stack_);
    ASSERT_EQ(stack_->depth, 1);
    EXPECT_EQ(stack_->stack[0].Get(), parent.Get());
    EXPECT_EQ(child->ends, 1);
    EXPECT_EQ(parent->ends, 0);
}

TEST_F(BehaviourFrame, OnlyMotionRequestIdsSurviveInTheSavedCommand) {
    for (int32_t request : {202, 203, 250}) {
        Bhv_PushBehaviour(stack_, new FRAME_TEST_BEHAVIOUR([request](AI_QBL_ACTOR* actor) {
                              actor->controller->input.request = request;
                              actor->controller->input.stickSpeed = 0.5f;
                              return 0;
                          }));
        Bhv_HandleFrameUpdate(official_, stack_);
        EXPECT_EQ(stack_->saved_command.request, request < BHV_FIRST_UNKEPT_REQUEST ? request : 0) << request;
        EXPECT_EQ(stack_->saved_command.stickSpeed, 0.5f);
        Bhv_PopBehavioursTo(official_, 0);
    }
}

TEST_F(BehaviourFrame, TheTakeoverReasonOutsideAReboundWaitIsReportedAndCleared) {
    Bhv_PushBehaviour(stack_, Returning(0));
    official_->controller->aiOverride = CON_REASON_TAKEOVER | 0x2;
    AI_ResetReportCount();
    Bhv_HandleFrameUpdate(official_, stack_);
    EXPECT_EQ(AI_GetReportCount(), 1);
    EXPECT_EQ(official_->controller->aiOverride, 0x2u);
    // Inside a reachable-rebound wait the reason is allowed.
    Bhv_PopBehavioursTo(official_, 0);
    Bhv_PushBehaviour(stack_, new WAIT_FOR_REACHABLE_REBOUND_STUB);
    official_->controller->aiOverride = CON_REASON_TAKEOVER;
    Bhv_HandleFrameUpdate(official_, stack_);
    EXPECT_EQ(AI_GetReportCount(), 1);
    EXPECT_EQ(official_->controller->aiOverride, CON_REASON_TAKEOVER);
}

TEST_F(BehaviourFrame, TheFramePassRestoresTheSavedCommandWithoutItsRequest) {
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> watcher(new FRAME_TEST_BEHAVIOUR([](AI_QBL_ACTOR* actor) {
        // What the behaviour sees at the start of its frame.
        EXPECT_EQ(actor->controller->input.request, 0);
        EXPECT_EQ(actor->controller->input.stickSpeed, 0.75f);
        return 0;
    }));
    Bhv_PushBehaviour(stack_, watcher);
    stack_->saved_command.stickSpeed = 0.75f;
    stack_->saved_command.request = 17;
    official_->controller->input.stickSpeed = 0.1f;
    AI_UpdateActorBehaviours();
    EXPECT_EQ(watcher->runs, 1);
    // The planned heading is dropped when no route was planned this frame.
    stack_->memory[BHV_MEMORY_PLANNED_HEADING] = 1234;
    AI_UpdateActorBehaviours();
    EXPECT_EQ(stack_->memory[BHV_MEMORY_PLANNED_HEADING], -32768);
}

TEST_F(BehaviourFrame, AnUpdateThatEndsTheNextActorEndsTheWalkAfterIt) {
    // Actors join the front of the active list: the walk meets the last made first.
    auto* last = new AI_OFFICIAL(nullptr);
    auto* middle = new AI_OFFICIAL(nullptr);
    auto* first = new AI_OFFICIAL(nullptr);
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> on_last(Returning(0));
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> on_middle(Returning(0));
    Bhv_PushBehaviour(last->behaviour_data, on_last);
    Bhv_PushBehaviour(middle->behaviour_data, on_middle);
    Bhv_PushBehaviour(first->behaviour_data, new FRAME_TEST_BEHAVIOUR([middle](AI_QBL_ACTOR*) {
                          AI_DeactivateActor(middle);
                          return 0;
                      }));
    AI_UpdateActorBehaviours();
    // The middle actor was taken before the first one's update moved it to
    // the inactive list; its next link then leads to that list's head.
    EXPECT_EQ(on_middle->runs, 1);
    EXPECT_EQ(on_last->runs, 0);
    delete first;
    delete middle;
    delete last;
}

TEST(BehaviourOnBallAssist, TheCurveFallsFromFullToNoneFifteenDegreesPastTheCone) {
    struct CASE {
        float angle, allowance, factor;
    };
    for (const CASE& c : {CASE{30, 45, 1.0f}, CASE{45, 45, 1.0f}, CASE{50, 45, 0.75f}, CASE{55, 45, 0.5f},
                          CASE{57.5f, 45, 0.25f}, CASE{60, 45, 0.0f}, CASE{10, 0, 0.0f}})
        EXPECT_NEAR(AI_OnBallAssistCurve(c.angle, c.allowance), c.factor, 1e-5f) << c.angle << " " << c.allowance;
    // Without a user the AI gives no assist.
    AI_OFFICIAL a(nullptr);
    AI_OFFICIAL b(nullptr);
    EXPECT_EQ(AI_GetOnBallAssistFactor(&a, &b), 0.0f);
}

TEST(BehaviourBallChaser, TheFirstInTeamOrderWinsATie) {
    AI_TEST_SCENE scene(10);
    AI_SetGameBall(scene.ball);
    const AI_TEAM* team = AI_GetTeam(0);
    AI_PLAYER* first = team->player_lists[0];
    AI_PLAYER* second = first->next_teammate;
    ASSERT_NE(second, nullptr);
    for (AI_PLAYER* p = team->player_lists[0]; p; p = p->next_teammate) p->position = {2000, 0, 0, 1};
    first->position = {-100, 0, 0, 1};
    second->position = {100, 0, 0, 1};
    scene.DropBall(0, 100, 0);
    EXPECT_EQ(AI_FindBallChaser(team), first);
    second->position = {99, 0, 0, 1};
    EXPECT_EQ(AI_FindBallChaser(team), second);
    AI_SetGameBall(nullptr);
}

}  // namespace

namespace {

int32_t FrameTraceCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

class BehaviourDefaults : public ::testing::Test {
protected:
    BehaviourDefaults() : scene_(4) {
        GameType_StartNormalGame();
        AI_SetOffenseDirection(1);
        offense_ = AI_GetOffenseTeam();
        for (AI_PLAYER* player : scene_.players) {
            if (player->team == offense_ && !attacker_) attacker_ = player;
            if (player->team != offense_ && !defender_) defender_ = player;
        }
    }
    ~BehaviourDefaults() override {
        TeamAi_SetPlayState(offense_, 0);
        GameType_DestroyCurrent();
    }

    AI_TEST_SCENE scene_;
    AI_TEAM* offense_ = nullptr;
    AI_PLAYER* attacker_ = nullptr;
    AI_PLAYER* defender_ = nullptr;
};

TEST_F(BehaviourDefaults, AnIdlePlayerGetsTheDefaultOfTheGameState) {
    ASSERT_NE(offense_, nullptr);
    ASSERT_NE(attacker_, nullptr);
    ASSERT_NE(defender_, nullptr);
    struct CASE {
        int32_t game_state;
        bool attacking;
        int32_t play_state;
        bool look_busy;
        int32_t restart_defence;
        int32_t keep_pressing;
    };
    const CASE cases[] = {
        // In a called play the keep-pressing push ends the transient look-busy.
        {8, false, 0, false, 1, 0}, {8, true, 0, true, 0, 0},   {10, true, 0, true, 0, 0},
        {10, true, 1, false, 0, 1}, {10, false, 0, false, 1, 0}, {11, true, 0, false, 0, 1},
        {3, true, 0, false, 0, 0},
    };
    for (const CASE& c : cases) {
        AI_PLAYER* player = c.attacking ? attacker_ : defender_;
        Bhv_PopBehavioursTo(player, 0);
        GameType_SetGameState(c.game_state);
        TeamAi_SetPlayState(offense_, c.play_state);
        player->controller->input.stickSpeed = 0.7f;
        AiTrace_Clear();
        Bhv_GiveDefaultBehaviour(player);
        EXPECT_EQ(Bhv_IsActorTopBehaviour(player, Bhv_IsClass<BHV_LOOKBUSY>), c.look_busy) << c.game_state;
        EXPECT_EQ(FrameTraceCount("Bhv_RestartDefence"), c.restart_defence) << c.game_state;
        EXPECT_EQ(static_cast<int32_t>(Bhv_IsActorTopBehaviour(player, Bhv_IsClass<BHV_KEEPPRESSING>)), c.keep_pressing)
            << c.game_state;
        if (c.game_state == 3) {
            EXPECT_EQ(player->controller->input.stickSpeed, 0.0f);
        }
        Bhv_PopBehavioursTo(player, 0);
    }
}

TEST_F(BehaviourDefaults, ARestartTakeoverHoldsAUserDefenderUntilHeTouchesTheStick) {
    GameType_SetGameState(10);
    AI_REF_PTR<FRAME_TEST_BEHAVIOUR> behaviour(Returning(0));
    Bhv_PushActorBehaviour(defender_, behaviour);
    defender_->controller->slot = 0;
    defender_->controller->aiOverride = 0x40;
    defender_->controller->input.stickSpeed = 0.0f;
    AI_UpdatePlayerControl();
    EXPECT_EQ(behaviour->runs, 1) << "the behaviours drive him";
    defender_->controller->input.stickSpeed = 0.8f;
    AI_UpdatePlayerControl();
    EXPECT_EQ(defender_->controller->aiOverride, 0u);
    EXPECT_EQ(behaviour->runs, 1) << "the user drives him now";
    EXPECT_EQ(defender_->controller->input.stickSpeed, 0.8f);
    defender_->controller->slot = -1;
}

}  // namespace
