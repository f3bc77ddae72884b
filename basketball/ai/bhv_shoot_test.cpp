#include "basketball/ai/bhv_shoot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_command_step.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Live play early in a period with a fresh shot clock; team 0 (even
// players) attacks +z and player 0 holds the ball; the others stand far off.
class ShootTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZRandom_Seed(11u);
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        GameType_SetRuleValue(0, 1);  // the shot clock runs
        AI_SetGameBall(scene_.ball);
        saved_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        SetShotClock(24.0f);
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        for (int32_t i = 0; i < 10; ++i) {
            scene_.players[i]->position = {static_cast<float>(i * 150 - 700), 0, -1200, 1};
            scene_.players[i]->position_slot = i / 2 + 1;
        }
        basket_ = AI_GetTeamBasketPosition(shooter());
        scene_.ball->AttachPropToActor(shooter());
    }
    void TearDown() override {
        for (AI_PLAYER* player : scene_.players) {
            MvsStateTypes_Set(player, 0);
            Bhv_PopBehavioursTo(player, 0);
        }
        if (scene_.ball->owner) scene_.ball->DetachPropFromActor();
        MvsShotQueries_Clear();
        MvsShotReadiness_Clear();
        AI_ResetTeamCallRecords();
        GameFlow_GetState()->shot_clock.time = saved_clock_;
        GameFlow_GetState()->shot_clock_length = saved_length_;
        GameFlow_ResetFacts();
        AI_SetGameBall(nullptr);
        GameType_DestroyCurrent();
        GameType_ResetFacts();
    }
    AI_PLAYER* shooter() { return scene_.players[0]; }
    AI_PLAYER* defender() { return scene_.players[1]; }
    void SetShotClock(float seconds) { GameFlow_GetState()->shot_clock.time = seconds; }
    void StandFromBasket(AI_QBL_ACTOR* actor, float distance, float x = 0.0f) {
        actor->position = {basket_.x + x, 0, basket_.z - distance, 1};
    }
    void MakeGoodShooter() {
        for (int32_t attribute : {5, 6, 7, 8, 9, 10}) shooter()->attribute_cache[attribute] = 0.8f;
        for (int32_t attribute : {74, 75, 76, 77, 78, 79}) shooter()->attribute_cache[attribute] = 0.5f;
    }
    CON_COMMAND& Command(AI_QBL_ACTOR* actor) { return actor->controller->input; }
    BHV_SHOOT* TopShoot() {
        BHV_BASE* top = Bhv_GetTopBehaviour(Bhv_GetStack(shooter())).Get();
        return top && top->IsKindOf(BHV_SHOOT::ClassId) ? static_cast<BHV_SHOOT*>(top) : nullptr;
    }

    AI_TEST_SCENE scene_{10};
    KZVECTOR4 basket_{};
    double saved_clock_ = 0.0;
    float saved_length_ = 0.0f;
};

TEST_F(ShootTest, RatingAndTendencyFollowTheSixPointCurve) {
    shooter()->attribute_cache[6] = 0.9f;   // close
    shooter()->attribute_cache[8] = 0.5f;   // mid
    shooter()->attribute_cache[10] = 0.3f;  // three
    EXPECT_FLOAT_EQ(AI_GetShotRatingAtDistance(shooter(), 100.0f, 0), 0.9f);
    EXPECT_FLOAT_EQ(AI_GetShotRatingAtDistance(shooter(), 365.76f, 0), 0.9f);
    EXPECT_NEAR(AI_GetShotRatingAtDistance(shooter(), (365.76f + 579.12f) / 2.0f, 0), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(AI_GetShotRatingAtDistance(shooter(), 792.48f, 0), 0.3f);
    EXPECT_FLOAT_EQ(AI_GetShotRatingAtDistance(shooter(), 900.0f, 0), 0.0f);
    // The set column reads the other attributes.
    shooter()->attribute_cache[5] = 0.4f;
    EXPECT_FLOAT_EQ(AI_GetShotRatingAtDistance(shooter(), 100.0f, 1), 0.4f);
    // The three-point tendency is the larger of the two three attributes.
    shooter()->attribute_cache[76] = 0.2f;
    shooter()->attribute_cache[79] = 0.6f;
    EXPECT_FLOAT_EQ(AI_GetShotTendencyAtDistance(shooter(), 792.48f, 0), 0.6f);
}

TEST_F(ShootTest, LaneCountKeepsCountingPastTheList) {
    StandFromBasket(shooter(), 600.0f);
    for (int32_t n = 0; n < 3; ++n) StandFromBasket(scene_.players[2 * n + 1], 500.0f - 100.0f * n, 10.0f * n);
    AI_QBL_ACTOR* list[2] = {};
    EXPECT_EQ(AI_FindOpponentsInLane(shooter(), list, 2, 91.44f, -1.0f, 0.1f), 3);
    EXPECT_EQ(list[0], scene_.players[1]);
    EXPECT_EQ(list[1], scene_.players[3]);
    // Wide of the lane counts no more.
    StandFromBasket(scene_.players[5], 300.0f, 300.0f);
    EXPECT_EQ(AI_FindOpponentsInLane(shooter(), nullptr, 0, 91.44f, -1.0f, 0.1f), 2);
    EXPECT_EQ(AI_IsPathToBasketClear(shooter(), 365.76f), 0);
    EXPECT_EQ(AI_IsPathToBasketClear(shooter(), 50.0f), 1);
}

TEST_F(ShootTest, ThreePointContestShotsAreAlwaysThePlainRequest) {
    GameType_SetFacts(GAMETYPE_FACTS{5, false, true, 6});
    for (int32_t type = BHV_SHOT_PLAIN; type <= BHV_SHOT_CLOSE_MOVE; ++type)
        EXPECT_EQ(Bhv_ChooseShotRequest(type, shooter()), BHV_SHOT_REQUEST_PLAIN) << type;
    GameType_ResetFacts();
    EXPECT_EQ(Bhv_ChooseShotRequest(BHV_SHOT_DUNK, shooter()), 32);
    EXPECT_EQ(Bhv_ChooseShotRequest(BHV_SHOT_FADE, shooter()), 27);
}

TEST_F(ShootTest, AnOpenRimIsAttackedAndABreakawayDunked) {
    StandFromBasket(shooter(), 400.0f);
    for (int32_t n = 0; n < 5; ++n) StandFromBasket(scene_.players[2 * n + 1], 1500.0f, 100.0f * n);
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t type = Bhv_ChooseShotType(shooter(), 0.0f, 0, 0);
        EXPECT_TRUE(type == BHV_SHOT_RIM || type == BHV_SHOT_DUNK) << type;
    }
}

TEST_F(ShootTest, HesitationWaitsOnlyWithTimeLeftAndAwayFromTheRim) {
    shooter()->attribute_cache[38] = 0.25f;  // 0.7 s of hesitation
    StandFromBasket(shooter(), 500.0f);
    scene_.ball->body.position = shooter()->position;
    BHV_SHOOT shoot(shooter(), BHV_SHOOT_NO_PASS_OUT, BHV_SHOT_PLAIN);
    Command(shooter()).request = 0;
    EXPECT_EQ(shoot.Update(shooter()), 0);
    EXPECT_EQ(Command(shooter()).request, 0) << "still hesitating";
    SetShotClock(3.0f);  // exactly 3 s left: no more waiting
    EXPECT_EQ(shoot.Update(shooter()), 0);
    EXPECT_EQ(Command(shooter()).request, BHV_SHOT_REQUEST_PLAIN);
    SetShotClock(20.0f);
    Command(shooter()).request = 0;
    StandFromBasket(shooter(), 182.0f);
    scene_.ball->body.position = shooter()->position;
    EXPECT_EQ(shoot.Update(shooter()), 0);
    EXPECT_EQ(Command(shooter()).request, BHV_SHOT_REQUEST_PLAIN) << "within 182.88 of the basket";
}

TEST_F(ShootTest, ShotEndsWhenTheBallLeavesHisHands) {
    BHV_SHOOT shoot(shooter(), BHV_SHOOT_NO_PASS_OUT, BHV_SHOT_PLAIN);
    scene_.ball->DetachPropFromActor();
    EXPECT_EQ(shoot.Update(shooter()), BHV_RESULT_FINISHED);
}

TEST_F(ShootTest, OnePumpFakePerShotAndNoneWithinThreeSecondsOfTheLast) {
    shooter()->attribute_cache[73] = 1.0f;
    shooter()->attribute_cache[38] = 0.9f;  // no hesitation
    StandFromBasket(shooter(), 500.0f);
    StandFromBasket(defender(), 400.0f);
    scene_.ball->body.position = shooter()->position;
    const MVS_SHOT_DATA shot{1, 0};
    MvsShotQueries_SetShooting(shooter(), &shot);
    MvsShotReadiness_SetProgress(shooter(), 0.02f);
    // The stack stamped a fake just now: too recent to fake again.
    Bhv_PushShotFake(shooter(), 1);
    Bhv_PopBehavioursTo(shooter(), 0);
    Bhv_PushShoot(shooter(), BHV_SHOOT_NO_PASS_OUT, BHV_SHOT_PLAIN);
    ASSERT_NE(TopShoot(), nullptr);
    EXPECT_EQ(TopShoot()->Update(shooter()), 0);
    EXPECT_EQ(TopShoot()->fake_considered, 0);
    // Long after it, the shot considers one fake (and, rated 1.0 x 0.33,
    // may take it); a second update never considers another.
    scene_.world->game_clock.time += 3.5;
    int32_t fakes = 0;
    BHV_SHOOT* shoot = TopShoot();
    AI_REF_PTR<BHV_BASE> keep(shoot);
    for (int32_t i = 0; i < 5; ++i)
        if (shoot->Update(shooter()) == BHV_RESULT_RUN_AGAIN) ++fakes;
    EXPECT_EQ(shoot->fake_considered, 1);
    EXPECT_LE(fakes, 1);
}

// ---- shoot when open and the team call

TEST_F(ShootTest, ShootIfOpenNeedsTheNearestDefenderAtLeast182_88Away) {
    MakeGoodShooter();
    StandFromBasket(shooter(), 300.0f);
    defender()->position = {shooter()->position.x + 182.8f, 0, shooter()->position.z, 1};
    EXPECT_EQ(Bhv_TryShootIfOpen(shooter(), 0, 0), 0);
    EXPECT_FALSE(Bhv_HasShoot(shooter()));
    defender()->position = {shooter()->position.x + 182.88f, 0, shooter()->position.z, 1};
    EXPECT_EQ(Bhv_TryShootIfOpen(shooter(), 0, 0), 1);
    EXPECT_TRUE(Bhv_HasShoot(shooter()));
}

TEST_F(ShootTest, ShootIfOpenRefusesAPoorOrUnwillingShooter) {
    MakeGoodShooter();
    StandFromBasket(shooter(), 300.0f);
    shooter()->attribute_cache[6] = 0.69f;
    EXPECT_EQ(Bhv_TryShootIfOpen(shooter(), 0, 0), 0);
    MakeGoodShooter();
    shooter()->attribute_cache[74] = 0.1f;
    EXPECT_EQ(Bhv_TryShootIfOpen(shooter(), 0, 0), 0);
}

TEST_F(ShootTest, TeamCallArmsASlotAndFiresOnce) {
    AI_TEAM* team = shooter()->team;
    for (int32_t i = 0; i < 10; i += 2) AiTeam_GetSlotEntry(team, scene_.players[i]->position_slot);
    AiTrace_Clear();
    AI_HandleTeamCallCommand(team, AI_TEAM_CALL_FIRE, 1);
    EXPECT_EQ(AiTrace_GetCount(), 0) << "a fire without an armed call does nothing";
    AI_HandleTeamCallCommand(team, AI_TEAM_CALL_ARM, 0);
    const AI_TEAM_CALL_RECORD* record = AI_GetTeamCallRecord(team);
    if (AiTeam_GetPlayerAtSlot(team, 1) == shooter()) {
        EXPECT_EQ(record->state, 0) << "slot 1 is the caller himself";
    }
    AI_HandleTeamCallCommand(team, AI_TEAM_CALL_ARM, 9);
    if (AiTeam_GetPlayerAtSlot(team, 5) && AiTeam_GetPlayerAtSlot(team, 5) != shooter()) {
        EXPECT_EQ(record->state, 2);
        EXPECT_EQ(record->called, AiTeam_GetPlayerAtSlot(team, 5));
        AI_HandleTeamCallCommand(team, AI_TEAM_CALL_FIRE, 2);
        ASSERT_EQ(AiTrace_GetCount(), 1);
        EXPECT_STREQ(AiTrace_GetEntry(0)->name, "AI_OnBallScreenCalled");
        EXPECT_EQ(record->state, 0);
        AI_HandleTeamCallCommand(team, AI_TEAM_CALL_FIRE, 2);
        EXPECT_EQ(AiTrace_GetCount(), 1);
    }
}

TEST_F(ShootTest, ShotFakeWithDecideAfterFakesOnceThenEnds) {
    BHV_SHOTFAKE fake(shooter(), 1);
    EXPECT_EQ(fake.fake_count, 1);
    EXPECT_EQ(fake.Update(shooter()), 0);
    EXPECT_EQ(Command(shooter()).request, BHV_SHOT_REQUEST_FAKE);
    EXPECT_EQ(Command(shooter()).requestArgument, 26);
    fake.fake_counter = 1;  // the motion performed it
    EXPECT_EQ(fake.Update(shooter()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
}

TEST_F(ShootTest, ShotFakeEndsWithoutTheBallOrLateInTheClock) {
    BHV_SHOTFAKE fake(shooter(), 0);
    SetShotClock(1.6f);
    EXPECT_EQ(fake.Update(shooter()), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    SetShotClock(20.0f);
    scene_.world->game_clock.time += 1.6;
    EXPECT_EQ(fake.Update(shooter()), BHV_RESULT_FINISHED) << "past its 1.5 s";
}

TEST_F(ShootTest, CatchAndShootWaitsForThePassAndEndsWhenItGoesElsewhere) {
    BHV_CATCHANDSHOOT catcher(0);
    AI_PLAYER* receiver = scene_.players[2];
    receiver->position = {0, 0, 0, 1};
    // The ball is held by a passer who is not passing: nothing to wait for.
    EXPECT_EQ(catcher.Update(receiver), BHV_RESULT_FINISHED);
    GameType_SetGameState(8);
    EXPECT_EQ(catcher.Update(receiver), BHV_RESULT_FINISHED) << "only in live play";
}


// ---- the command step

int32_t ShootTraceCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

class CommandStepTest : public ShootTest {
protected:
    void SetUp() override {
        ShootTest::SetUp();
        GameFlow_GetState()->offense = shooter()->team;
        AiTrace_Clear();
    }
    void TearDown() override {
        GameFlow_GetState()->offense = nullptr;
        for (AI_PLAYER* player : scene_.players) {
            player->controller->input.request = 0;
            player->controller->slot = -1;
            player->controller->aiOverride = 0;
        }
        GameType_SetRuleFlag(13, 0);
        ShootTest::TearDown();
    }
    void Request(AI_QBL_ACTOR* actor, int32_t request, int32_t argument = 0) {
        actor->controller->input.request = request;
        actor->controller->input.requestArgument = argument;
    }
};

TEST_F(CommandStepTest, ShotCallReachesOnlyAComputerDrivenHandler) {
    AI_PLAYER* caller = scene_.players[2];
    // The handler has a user and no team-control reason: the call is ignored.
    shooter()->controller->slot = 0;
    Request(caller, 113);
    AI_DispatchCommandRequests();
    EXPECT_FALSE(Bhv_HasShoot(shooter()));
    // So is a user's call on himself without the reason.
    Request(caller, 0);
    Request(shooter(), 113);
    AI_DispatchCommandRequests();
    EXPECT_FALSE(Bhv_HasShoot(shooter()));
    // With the team-control reason the handler shoots.
    shooter()->controller->aiOverride = 0x20000u;
    AI_DispatchCommandRequests();
    EXPECT_TRUE(Bhv_HasShoot(shooter()));
}

TEST_F(CommandStepTest, ShotCallToAnAiHandlerShootsAndOutsideLivePlayNothing) {
    AI_PLAYER* caller = scene_.players[2];
    Request(caller, 113);
    GameType_SetGameState(8);
    AI_DispatchCommandRequests();
    EXPECT_FALSE(Bhv_HasShoot(shooter()));
    GameType_SetGameState(10);
    AI_DispatchCommandRequests();
    EXPECT_TRUE(Bhv_HasShoot(shooter()));
}

TEST_F(CommandStepTest, FoulRequestPushesAFoulUnderTheRuleAndCallsTheTeamOtherwise) {
    AI_PLAYER* defender = scene_.players[1];
    Request(defender, 136);
    AI_DispatchCommandRequests();
    EXPECT_EQ(ShootTraceCount("AiTeam_CallFoulStrategy"), 1);
    EXPECT_EQ(ShootTraceCount("AiTeam_ShowNotice"), 1);
    EXPECT_FALSE(Bhv_FindActorBehaviour(defender, Bhv_IsIntentionalFoul));
    GameType_SetRuleFlag(13, 1);
    AI_DispatchCommandRequests();
    EXPECT_TRUE(Bhv_FindActorBehaviour(defender, Bhv_IsIntentionalFoul));
    EXPECT_TRUE(defender->controller->aiOverride & 0x100u);
}

TEST_F(CommandStepTest, ScreenCallNeedsLivePlayAndAFreeTeamMate) {
    AI_PLAYER* caller = scene_.players[2];
    caller->position = {0, 0, 0, 1};
    scene_.players[4]->position = {100, 0, 0, 1};
    GameType_SetGameState(8);
    const auto screeners = [&] {
        int32_t count = 0;
        for (AI_PLAYER* player : scene_.players) count += Bhv_GetTopAs<BHV_OFFBALLSCREEN>(player) != nullptr;
        return count;
    };
    Bhv_CallForScreen(caller);
    EXPECT_EQ(screeners(), 0);
    GameType_SetGameState(10);
    Request(caller, 111);
    AI_DispatchCommandRequests();
    EXPECT_EQ(screeners(), 1);
}

TEST_F(CommandStepTest, PerFrameStepSavesCommandsAndClearsTheSwitchHold) {
    shooter()->controller->input.request = 77;
    shooter()->controller->input.inputFlags = 0x100000u;
    AI_UpdateControllerCommands(1.0f / 60.0f);
    EXPECT_EQ(shooter()->controller->previousInput.request, 77);
    EXPECT_EQ(shooter()->controller->input.inputFlags & 0x100000u, 0u);
    EXPECT_EQ(ShootTraceCount("AI_UpdateControllerInput"), 1);
}

}  // namespace
