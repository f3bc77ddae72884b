#include "basketball/ai/game_situation.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

TEST(GameSituation, PossessionTimeLeftWithAndWithoutAShotClock) {
    EXPECT_EQ(GameClock_PossessionTimeLeftFor(false, 30.0f, 0.0f, 24.0f), 10.0f);
    EXPECT_EQ(GameClock_PossessionTimeLeftFor(false, 20.0f, 0.0f, 24.0f), 20.0f);
    EXPECT_EQ(GameClock_PossessionTimeLeftFor(true, 30.0f, 14.0f, 24.0f), 14.0f);
    EXPECT_EQ(GameClock_PossessionTimeLeftFor(true, 9.0f, 14.0f, 24.0f), 9.0f);
}

TEST(GameSituation, TheInbounderIsHiddenInLivePlayAndReplacedEverywhere) {
    GameSituation_Reset();
    GameType_StartNormalGame();
    AI_TEST_SCENE scene(3);
    AI_PLAYER& a = *scene.players[0];
    AI_PLAYER& b = *scene.players[1];
    AI_PLAYER& elsewhere = *scene.players[2];
    AI_SetInboundActor(0, &a);
    AI_SetInboundActor(2, &a);
    GameFlow_SetDesignatedActor(&a);
    GameType_SetGameState(8);
    EXPECT_EQ(AI_GetInbounder(), &a);
    GameType_SetGameState(10);
    EXPECT_EQ(AI_GetInbounder(), nullptr);
    EXPECT_EQ(AI_GetInboundActor(0), &a);
    AI_ReplaceInboundActor(&elsewhere, &b);  // held nowhere: nothing changes
    EXPECT_EQ(AI_GetInboundActor(0), &a);
    AI_ReplaceInboundActor(&a, &b);
    EXPECT_EQ(AI_GetInboundActor(0), &b);
    EXPECT_EQ(AI_GetInboundActor(2), &b);
    EXPECT_EQ(GameFlow_GetDesignatedActor(), &b);
    GameType_DestroyCurrent();
    GameSituation_Reset();
}

TEST(GameSituation, TheTransitionPlanIsReadBySlotEntry) {
    GameSituation_Reset();
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    TRANSITION_ENTRY* entries = Transition_GetEntries();
    entries[0] = {{2, 11, 1, 0}};
    entries[4] = {{1, 44, 0, 0}};
    entries[7].words[0] = 1;
    Transition_GetLaneTable()[4] = 2;
    for (int32_t slot : {0, 1}) {
        player.position_slot = slot;
        EXPECT_EQ(Transition_GetSlotValueX(&player), 11) << slot;
        EXPECT_TRUE(Transition_IsSlotWaiting(&player)) << slot;
        EXPECT_FALSE(Transition_IsSlotInLane(&player)) << slot;
    }
    player.position_slot = 6;
    EXPECT_EQ(Transition_GetSlotValueX(&player), 44);
    EXPECT_TRUE(Transition_IsSlotInLane(&player));
    EXPECT_TRUE(Transition_IsSlotRole12(&player));
    EXPECT_EQ(Transition_FindFirstRole2(), 1);
    Transition_Clear();
    EXPECT_EQ(Transition_FindFirstRole2(), 0);
    GameSituation_Reset();
}

TEST(GameSituation, TheClockScaledValueFollowsItsCurve) {
    EXPECT_EQ(TeamAi_ClockScaledValueFor(0.0f), 10);
    EXPECT_EQ(TeamAi_ClockScaledValueFor(120.0f), 23);
    EXPECT_EQ(TeamAi_ClockScaledValueFor(360.0f), 27);
    EXPECT_EQ(TeamAi_ClockScaledValueFor(5000.0f), 30);
}

TEST(BehaviourActorQueries, CourtBoundsAreInclusive) {
    CourtGeometry_Set(CourtGeometry_Get(), 0);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    AI_OFFICIAL official(nullptr);
    official.position = {court->HalfWidth, 0, -court->HalfLength, 1};
    EXPECT_TRUE(Court_IsActorInBounds(&official, 0.0f));
    official.position.x += 0.01f;
    EXPECT_FALSE(Court_IsActorInBounds(&official, 0.0f));
    EXPECT_TRUE(Court_IsActorInBounds(&official, 1.0f));
}

TEST(BehaviourActorQueries, AnglesBecomeScaledVectors) {
    const KZVECTOR4 ahead = Math_AngleToScaledVector(0, 2.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 2.0f, 1e-5f);
    const KZVECTOR4 right = Math_AngleToScaledVector(0x4000, 3.0f);
    EXPECT_NEAR(right.x, 3.0f, 1e-5f);
    EXPECT_NEAR(right.z, 0.0f, 1e-5f);
}

TEST(BehaviourActorQueries, TheAssistConeWidensWithTheSettingAndNarrowsWithDistance) {
    struct CASE {
        float setting;
        float distance;
        float degrees;
    };
    const CASE cases[] = {
        {0.2f, 100.0f, 0.0f},    {0.0f, 100.0f, 0.0f},   {0.2001f, 121.92f, 60.0f}, {0.2001f, 213.36f, 45.0f},
        {0.2001f, 400.0f, 30.0f}, {1.0f, 100.0f, 120.0f}, {1.0f, 213.36f, 90.0f},    {1.0f, 304.8f, 60.0f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(Con_GetAssistConeDegreesForSetting(c.setting, c.distance * c.distance), c.degrees, 0.05f)
            << c.setting << " at " << c.distance;
    UserSettings_SetAssistCone(0, 1.0f);
    EXPECT_NEAR(Con_GetAssistConeDegrees(-1, 100.0f * 100.0f), 120.0f, 1e-3f) << "negative slots read slot 0";
    UserSettings_SetAssistCone(0, 0.0f);
}

TEST(BehaviourActorQueries, FreeThrowSearchesAnswerNoWithoutAStack) {
    AI_OFFICIAL official(nullptr);
    Bhv_DestroyActorData(&official);
    EXPECT_FALSE(Bhv_HasFreeThrowShooter(&official));
    EXPECT_FALSE(Bhv_HasFreeThrowLane(&official));
    EXPECT_FALSE(Bhv_IsPickingUpBall(&official));
}

TEST(BehaviourActorQueries, AnAIBallHandlerHeadingOutOverTheNearLineIsStopped) {
    CourtGeometry_Set(CourtGeometry_Get(), 0);
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    AI_BALL ball;
    ball.AttachPropToActor(&player);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    struct CASE {
        float x, z;
        uint32_t heading;
        bool stops;
    };
    const CASE cases[] = {
        {0.0f, 0.0f, 0x0000, false},                              // open floor, upcourt
        {court->HalfWidth - 100.0f, 0.0f, 0x2000, true},           // toward the near side line
        {court->HalfWidth - 100.0f, 0.0f, 0xE000, false},          // away from it
        {court->HalfWidth - 100.0f, court->HalfLength - 100.0f, 0x0000, true},  // in the corner
        {0.0f, 0.0f, 0x8000, true},                                // not toward the attacked end
    };
    for (const CASE& c : cases) {
        player.position = {c.x, 0, c.z, 1};
        player.controller->input.stickDirection = c.heading;
        player.controller->input.stickSpeed = 0.8f;
        Bhv_StopAIDrivenActor(&player);
        EXPECT_EQ(player.controller->input.stickSpeed, c.stops ? 0.0f : 0.8f) << c.x << " " << c.z << " " << c.heading;
    }
    ball.DetachPropFromActor();
    GameType_DestroyCurrent();
}

}  // namespace

namespace {

TEST(GameSituationMore, TransitionChancesFollowTheirTables) {
    struct CASE {
        bool waiting;
        float x;
        int32_t row;
        float chance;
    };
    const CASE cases[] = {
        {false, 0.0f, 7, 1.0f},  {false, 0.5f, 7, 1.0f},   {false, 1.0f, 7, 0.15f}, {false, 0.25f, 4, 0.75f},
        {true, 0.5f, 5, 0.33f},  {true, 0.75f, 7, 0.45f},  {true, 0.3f, 2, 0.0f},   {false, 2.0f, 2, 0.0f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(AiTeam_TransitionChance(c.waiting, c.x, c.row), c.chance, 1e-5f)
            << c.waiting << " " << c.x << " " << c.row;
    // x = 0 always runs.
    EXPECT_TRUE(AiTeam_RollTransitionChance(nullptr, 0.0f, 0));
    // A chance of 0 never does.
    EXPECT_FALSE(AiTeam_RollTransitionChance(nullptr, 0.5f, 0));
}

TEST(GameSituationMore, HalfCourtGamesKeepTheAttackedHalfInPlay) {
    CourtGeometry_Set(CourtGeometry_Get(), 0);
    GameType_StartNormalGame();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4 first{};
    KZVECTOR4 second{};
    GameType_SetRuleFlag(5, 0);
    AI_ResetPlayAreaToCourt();
    AI_GetPlayArea(&first, &second);
    EXPECT_EQ(first.z, -court->PlayAreaHalfZ);
    EXPECT_EQ(second.z, court->PlayAreaHalfZ);
    EXPECT_EQ(second.x, court->PlayAreaHalfX);
    GameType_SetRuleFlag(5, 1);
    AI_SetOffenseDirection(1);
    AI_ResetPlayAreaToCourt();
    AI_GetPlayArea(&first, &second);
    EXPECT_EQ(first.z, 0.0f);
    EXPECT_EQ(second.z, court->HalfLength);
    AI_SetOffenseDirection(-1);
    AI_ResetPlayAreaToCourt();
    AI_GetPlayArea(&first, &second);
    EXPECT_EQ(first.z, -court->PlayAreaHalfZ);
    EXPECT_EQ(second.z, 0.0f);
    // Leave the whole court in play for the tests that follow.
    GameType_SetRuleFlag(5, 0);
    AI_SetOffenseDirection(1);
    AI_ResetPlayAreaToCourt();
    GameType_DestroyCurrent();
    EXPECT_EQ(AI_GetBasketPosition(-1).z, -court->BasketZ);
}

TEST(GameSituationMore, TheCourtIsQuietUntilSomeoneShootsOrPlaysABusyState) {
    AI_TEST_SCENE scene(4);
    EXPECT_TRUE(AI_IsCourtQuiet());
    MvsStateTypes_Set(scene.players[2], 35);
    EXPECT_FALSE(AI_IsCourtQuiet());
    MvsStateTypes_Set(scene.players[2], 0);
    EXPECT_TRUE(AI_IsCourtQuiet());
}

TEST(GameSituationMore, ABallInAPassOrAShotKeepsTheHandlerBusy) {
    AI_TEST_SCENE scene(2);
    AI_SetGameBall(scene.ball);
    scene.ball->state = AIBALL_STATE_PASS;
    EXPECT_TRUE(AI_IsBallHandlerBusy());
    scene.ball->state = AIBALL_STATE_ROLLING;
    EXPECT_FALSE(AI_IsBallHandlerBusy());
    AI_SetGameBall(nullptr);
}

}  // namespace

namespace {

TEST(GameSituationMore, ThePossessorIsTheHolderOrTheTargetOfAPassBetweenTeamMates) {
    AI_TEST_SCENE scene(4);
    AI_SetGameBall(scene.ball);
    AI_PLAYER* passer = scene.players[0];
    AI_PLAYER* team_mate = scene.players[2];
    AI_PLAYER* opponent = scene.players[1];
    EXPECT_EQ(AI_GetBallPossessorPlayer(), nullptr);
    scene.ball->AttachPropToActor(passer);
    EXPECT_EQ(AI_GetBallPossessorPlayer(), passer);
    scene.ball->DetachPropFromActor();
    scene.ball->state = AIBALL_STATE_PASS;
    scene.ball->previous_holder = passer;
    Ball_SetPassReceiver(team_mate);
    EXPECT_EQ(AI_GetBallPossessorPlayer(), team_mate);
    Ball_SetPassReceiver(opponent);
    EXPECT_EQ(AI_GetBallPossessorPlayer(), nullptr);
    Ball_SetPassReceiver(nullptr);
    scene.ball->previous_holder = nullptr;
    scene.ball->state = AIBALL_STATE_AT_REST;
    AI_SetGameBall(nullptr);
}

}  // namespace
