#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

int32_t TipOffTestCount(const char* name, float first) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const auto* entry = AiTrace_GetEntry(i);
        if (std::strcmp(entry->name, name) == 0 && entry->first == first) ++count;
    }
    return count;
}

class TipOff : public ::testing::Test {
protected:
    void SetUp() override {
        official_ = new AI_OFFICIAL(scene_.world);
        official_->role = 1;
        official_->actor_id = 101;
        AI_SetGameBall(scene_.ball);
        GameType_StartNormalGame();
        GameType_SetActive(true);
        GameType_SetGameState(7);
        GAMEFLOW_FACTS facts{1, 720.0f, 720.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        Mvs_SetJumpBallSpot(0.0f, 0.0f);
        scene_.ball->AttachToOfficial(official_);
        // One tip-ready player on each team.
        for (AI_PLAYER* player : scene_.players) Mvs_GetQblData(player)->qbl_flags |= 0x10;
        Presentation_SetSkipTipDelay(false);
        SetTime(10.0);
    }
    void TearDown() override {
        Presentation_SetSkipTipDelay(false);
        GameType_DestroyCurrent();
        GameType_SetActive(false);
        GameFlow_ResetFacts();
        if (scene_.ball->holder) scene_.ball->DetachPropFromActor();
        AI_SetGameBall(nullptr);
        delete official_;
    }
    void SetTime(double seconds) { scene_.world->game_clock.time = seconds; }
    int32_t Tosses() { return TipOffTestCount("Director_TriggerEvent", 303.0f); }

    AI_TEST_SCENE scene_{2};
    AI_OFFICIAL* official_ = nullptr;
};

// Without the quick tip-off the toss comes exactly 3 s after the ready
// frame; with it, in the next frame. Either way the generator advances by
// exactly one draw.
TEST_F(TipOff, TheTossWaitsThreeSecondsUnlessTheQuickTipOffIsOn) {
    for (const bool quick : {false, true}) {
        Presentation_SetSkipTipDelay(quick);
        AiTrace_Clear();
        SetTime(10.0);
        BHV_TOSSJUMPBALL toss;
        KZRANDOM expected = *KZRandom_GetGlobal();
        KZRandom_Next(&expected);
        EXPECT_EQ(toss.Update(official_), 0);
        EXPECT_EQ(KZRandom_Next(&expected), KZRandom_Next(KZRandom_GetGlobal())) << quick;
        const float ready = 10.0f;
        const float due = quick ? ready : ready + 3.0f;
        EXPECT_FLOAT_EQ(toss.toss_time, due);
        SetTime(due);
        toss.Update(official_);
        EXPECT_EQ(Tosses(), 0) << "a wait passes only when the clock is strictly later";
        SetTime(due + 1.0 / 60.0);
        toss.Update(official_);
        EXPECT_EQ(Tosses(), 1) << quick;
        EXPECT_FLOAT_EQ(official_->controller->input.stickSpeed, 0.0f);
    }
}

TEST_F(TipOff, TheTossWaitsForTipReadyPlayersOnBothTeams) {
    Mvs_GetQblData(scene_.players[1])->qbl_flags &= ~0x10ull;
    official_->controller->input.stickSpeed = 0.7f;
    BHV_TOSSJUMPBALL toss;
    for (int32_t frame = 0; frame < 5; ++frame) {
        SetTime(10.0 + frame);
        EXPECT_EQ(toss.Update(official_), 0);
    }
    EXPECT_FLOAT_EQ(toss.toss_time, 0.0f);
    EXPECT_FLOAT_EQ(official_->controller->input.stickSpeed, 0.0f);
}

TEST_F(TipOff, TheTossFinishesOnceTheBallIsTossedOrTheStateLeavesTheJumpBall) {
    BHV_TOSSJUMPBALL toss;
    scene_.ball->state = 6;
    EXPECT_EQ(toss.Update(official_), BHV_RESULT_FINISHED);
    scene_.ball->state = 1;
    GameType_SetGameState(10);
    EXPECT_EQ(toss.Update(official_), BHV_RESULT_FINISHED);
}

// The official ends his walk facing 17294, not a quarter turn.
TEST_F(TipOff, TheWalkInFinishesOnlyFacingTheTossHeading) {
    EXPECT_EQ(REF_JUMPBALL_HEADING, 17294);
    BHV_REFMOVETOPOINT walk(Vec(-200.0f, 0.0f, 0.0f, 1.0f));
    official_->position = Vec(-200.0f, 0.0f, 10.0f, 1.0f);
    Mvs_SetActorDirection(official_, 16384);
    EXPECT_EQ(walk.Update(official_), 0);
    EXPECT_EQ(walk.arrived, 1);
    // 16384 lies 910 short of 17294, inside the 3642 tolerance; 12000 does not.
    Mvs_SetActorDirection(official_, 12000);
    EXPECT_EQ(walk.Update(official_), 0);
    EXPECT_EQ(Mvs_GetQblData(official_)->action_request_kind, 13);
    EXPECT_EQ(Mvs_GetQblData(official_)->action_request_argument, REF_JUMPBALL_HEADING);
    Mvs_SetActorDirection(official_, 16384);
    EXPECT_EQ(walk.Update(official_), BHV_RESULT_FINISHED);
}

// A watcher who stands on his spot takes the watch stance only after
// standing still for more than 2 s.
TEST_F(TipOff, AWatcherTakesHisStanceOnlyAfterStandingStillTwoSeconds) {
    AI_PLAYER* watcher = scene_.players[0];
    BHV_GOTOWATCHTIPLOCATION go(watcher, 0.0f, 0);
    go.delayed_start = 0;
    go.started = 1;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(watcher);
    motion->anim_speed_class = 1;
    motion->stopped_time = 2.0f;
    AiTrace_Clear();
    go.Update(watcher);
    EXPECT_EQ(go.ambient_started, 0);
    EXPECT_EQ(motion->action_request_kind, 5);
}

// A player near mid-court approaches round the crowd, from beyond the +x
// sideline.
TEST_F(TipOff, TheApproachPointLiesBeyondThePlusXSidelineNearMidCourt) {
    AI_PLAYER* watcher = scene_.players[0];
    watcher->position = Vec(0.0f, 0.0f, 100.0f, 1.0f);
    BHV_GOTOWATCHTIPLOCATION go(watcher, 1.0f, 1);
    const float z = 100.0f - (0.1f * (1432.56f - 100.0f) + 91.44f);
    EXPECT_NEAR(go.run_out_point.z, z, 0.01f);
    EXPECT_NEAR(go.run_out_point.x, 762.0f + 182.88f - z, 0.01f);
    // Before its start time the watcher waits.
    EXPECT_EQ(go.Update(watcher), 0);
    EXPECT_EQ(Mvs_GetQblData(watcher)->action_request_kind, 16);
}

}  // namespace
