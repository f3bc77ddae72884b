// The offensive decision played through the started game world with the
// built clips: a computer ball handler picks the pass to the open man, his
// team-mate is told to catch and shoot, the keep-passing behaviour asks for
// the pass, the motion layer starts it in the same frame, the ball leaves at
// its token and the receiver's catch state takes it, which runs the new
// carrier's reactions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/court_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/pass_anim_table.h"
#include "basketball/ai/pass_clip_testing.h"
#include "basketball/ai/pass_start.h"
#include "basketball/ai/pass_start_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kOffenseFlowFrame = 1.0f / 60.0f;

// The events of the play, in order, as the golden trace lists them.
bool OffenseFlowIsTracedEvent(const char* name) {
    static const char* const kEvents[] = {"AI_EndTeamPlayForAction",
                                          "Pass_NotifyReceiver",
                                          "MVS_LaunchPass",
                                          "Catch_StartCatchAnimation",
                                          "Commentary_OnGain",
                                          "AI_BALL::ReceiveBy pass completed",
                                          "AI_BALL::EndShot",
                                          "Mvs_BallToken16"};
    for (const char* event : kEvents)
        if (std::strcmp(event, name) == 0) return true;
    return false;
}

std::vector<std::string> OffenseFlowEvents() {
    std::vector<std::string> events;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (OffenseFlowIsTracedEvent(AiTrace_GetEntry(i)->name)) events.emplace_back(AiTrace_GetEntry(i)->name);
    return events;
}

class OffensePassFlow : public ::testing::Test {
protected:
    void SetUp() override {
        Lockstep_SetOnline(true);
        KZRandom_Seed(AI_GetRandom(), 41u);
        if (!package_.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
        ASSERT_TRUE(PassClips_Prepare(package_));
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetOffenseDirection(1);
        // Early in a period with a fresh shot clock: no clock pressure forces
        // the handler to shoot instead of passing.
        saved_shot_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_shot_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock.time = 24.0;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        AI_GetTeam(0)->opponent = AI_GetTeam(1);
        AI_GetTeam(1)->opponent = AI_GetTeam(0);
        AI_SetGameBall(scene_.ball);
        // Everybody far from the play; the defence at the other end.
        for (int32_t i = 0; i < 10; ++i) {
            scene_.players[i]->position = {-600.0f + 130.0f * i, 0.0f, i % 2 ? -900.0f : -1300.0f, 1.0f};
            scene_.players[i]->position_slot = i / 2 + 1;
            // The line-up slots the pass request's argument names.
            scene_.players[i]->team->slots[i / 2 + 1] = scene_.players[i];
        }
        handler_ = scene_.players[0];
        receiver_ = scene_.players[2];
        const KZVECTOR4 basket = AI_GetTeamBasketPosition(handler_);
        handler_->position = {0.0f, 0.0f, basket.z - 600.0f, 1.0f};
        // 700 cm from the basket, 60 degrees off the handler's line to it.
        receiver_->position = {-606.22f, 0.0f, basket.z - 350.0f, 1.0f};
        // His nearest opponent stands 1000 cm away.
        scene_.players[1]->position = {-606.22f, 0.0f, basket.z - 1350.0f, 1.0f};
        Mvs_SetActorDirection(handler_, Actor_GetHeadingTo(handler_, receiver_->position));
        Mvs_SetActorDirection(receiver_, Actor_GetHeadingTo(receiver_, handler_->position));
        TeamAi_SetPassAnswer(receiver_, 0.9f, 0, 0);
        scene_.DropBall(handler_->position.x, 130.0f, handler_->position.z);
        scene_.ball->AttachToPlayer(handler_);
        AiTrace_Clear();
    }
    void TearDown() override {
        if (scene_.ball->owner) scene_.ball->DetachPropFromActor();
        TeamAi_ClearPassAnswers();
        for (AI_PLAYER* player : scene_.players) TeamAi_SetPlayState(player->team, 0);
        AI_SetGameBall(nullptr);
        Ball_SetPassReceiver(nullptr);
        Pass_ResetChain();
        PassStart_ResetAnswers();
        Lockstep_SetOnline(false);
        PassClips_Release();
        if (GameType_IsActive()) GameType_DestroyCurrent();
        GameFlow_GetState()->shot_clock.time = saved_shot_clock_;
        GameFlow_GetState()->shot_clock_length = saved_shot_length_;
        GameFlow_ResetFacts();
    }

    ANM_TEST_PACKAGE package_{"OFFENSEFLOW:"};
    AI_TEST_SCENE scene_{10};
    AI_PLAYER* handler_ = nullptr;
    AI_PLAYER* receiver_ = nullptr;
    double saved_shot_clock_ = 0.0;
    float saved_shot_length_ = 0.0f;
};

TEST_F(OffensePassFlow, TheBallHandlerFindsTheOpenManWhoCatchesThePass) {
    // The decision, as the handler's behaviours run in the world's frame.
    scene_.world->Update(kOffenseFlowFrame);
    ASSERT_TRUE(Bhv_IsTopKeepPassing(handler_));
    AI_REF_PTR<BHV_BASE> receiving = Bhv_GetTopBehaviour(receiver_->behaviour_data);
    ASSERT_TRUE(Bhv_IsOfClass(receiving, BHV_CATCHANDSHOOT::ClassId));
    EXPECT_EQ(static_cast<BHV_CATCHANDSHOOT*>(receiving.Get())->kind, 1);
    // The keep-passing request reaches the motion layer in the same frame:
    // the handler's pass starts toward the receiver, whose catch is planned.
    const CON_COMMAND& kept = handler_->behaviour_data->saved_command;
    EXPECT_EQ(kept.request, 1);
    EXPECT_EQ(kept.requestArgument, receiver_->position_slot);
    ASSERT_NE(Mvs_GetCatchState(receiver_), nullptr);

    bool released = false;
    bool caught = false;
    for (int32_t frame = 0; frame < 240 && !caught; ++frame) {
        scene_.world->Update(kOffenseFlowFrame);
        if (!released && scene_.ball->state == AIBALL_STATE_PASS) {
            released = true;
            EXPECT_EQ(scene_.ball->owner, nullptr);
        }
        caught = scene_.ball->owner == receiver_;
    }
    ASSERT_TRUE(released) << "the ball never left the handler's hands";
    ASSERT_TRUE(caught) << "the receiver never held the ball";
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_HELD);
    EXPECT_EQ(scene_.ball->last_player, receiver_);
    EXPECT_FALSE(Bhv_IsTopKeepPassing(handler_)) << "the ball has gone: the request ended";
    EXPECT_EQ(TeamAi_GetPlayState(receiver_->team), 6) << "the team left its play for freelance";
    const std::vector<std::string> golden = {"AI_EndTeamPlayForAction",   "Pass_NotifyReceiver",
                                             "MVS_LaunchPass",            "Catch_StartCatchAnimation",
                                             "Commentary_OnGain",         "AI_BALL::ReceiveBy pass completed",
                                             "Mvs_BallToken16"};
    EXPECT_EQ(OffenseFlowEvents(), golden);

}

}  // namespace
