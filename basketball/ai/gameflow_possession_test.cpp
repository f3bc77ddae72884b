#include "basketball/ai/gameflow_possession.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/gameflow_possession_services.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

// Home (team 0) attacks +z and has the ball; live play with 5 minutes on
// the period clock and time-outs allowed.
class RestartPossession : public ::testing::Test {
protected:
    RestartPossession() {
        GameType_SetRuleValue(27, 1);
        GameType_SetGameState(10);
        flow().period_clock.time = 300.0;
        world_.scene.ball->AttachToPlayer(world_.Attacker(0));
        for (int32_t side = 0; side < 2; ++side) GameStats_SetTeamBlock(side, &blocks_[side]);
        for (int32_t side = 0; side < 2; ++side) {
            AI_TEAM_GAME_RECORD* record = AI_GetTeam(side)->game_record;
            record->full_timeouts = 2;
            record->short_timeouts = 1;
        }
        TeamAi_ResetForGame();
    }
    ~RestartPossession() override {
        GameType_SetRuleValue(27, 0);
        flow().keep_clear = 0;
        PossessionServices_Reset();
        for (int32_t side = 0; side < 2; ++side) GameStats_SetTeamBlock(side, nullptr);
        TeamAi_ResetForGame();
    }
    static GAME_FLOW_STATE& flow() { return *GameFlow_GetState(); }
    AI_TEAM* home() { return AI_GetTeam(0); }
    AI_TEAM* away() { return AI_GetTeam(1); }

    TEAMAI_TEST_SCENE world_;
    GAME_TEAM_STAT_BLOCK blocks_[2]{};
};

TEST_F(RestartPossession, ARestartSpotBeyondTheBoundsComesAFootInside) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    GameFlow_SetRestartSpot(home(), KZVECTOR4{court->PlayAreaHalfX + 500.0f, 0.0f, -court->PlayAreaHalfZ - 500.0f, 1.0f});
    EXPECT_NEAR(flow().restart_spot.x, court->PlayAreaHalfX - 30.48f, 1e-3f);
    EXPECT_NEAR(flow().restart_spot.z, -(court->PlayAreaHalfZ - 30.48f), 1e-3f);
    EXPECT_EQ(flow().restart_team, home());
    // The inbound clock waits at 6 s and the phase starts again.
    EXPECT_FLOAT_EQ(static_cast<float>(flow().inbound_clock.time), 6.0f);
    EXPECT_EQ(flow().inbound_phase, 0);
    EXPECT_EQ(flow().frontcourt_restart, 0);
}

TEST_F(RestartPossession, AKeepClearSidelineSpotMovesThreeFeetFromTheOpponent) {
    const float x = CourtGeometry_Get()->HalfWidth + 50.0f;
    flow().keep_clear = 1;
    world_.Place(world_.Defender(2), x, 150.0f);  // 50 cm further along the line
    GameFlow_SetRestartSpot(home(), KZVECTOR4{x, 0.0f, 100.0f, 1.0f});
    EXPECT_NEAR(flow().restart_spot.z, 150.0f - 91.44f, 1e-3f);
    EXPECT_NEAR(flow().restart_spot.x, x, 1e-3f);
    flow().keep_clear = 0;
    GameFlow_SetRestartSpot(home(), KZVECTOR4{x, 0.0f, 100.0f, 1.0f});
    EXPECT_NEAR(flow().restart_spot.z, 100.0f, 1e-3f);
}

TEST_F(RestartPossession, InboundSpotsByKind) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float edge = court->HalfWidth + 105.0f;
    const float length = court->HalfLength;
    struct CASE {
        int32_t kind;
        KZVECTOR4 ball;
        int32_t side;
        float x;
        float z;
    };
    const CASE cases[] = {
        {0, {100.0f, 0, 5000.0f, 1}, 0, edge, length - 91.44f},
        {1, {-100.0f, 0, -2000.0f, 1}, 0, -edge, -court->FreeThrowLineZ},
        {2, {100.0f, 0, 10.0f, 1}, 0, edge, court->FreeThrowLineZ},
        {3, {100.0f, 0, 10.0f, 1}, 0, edge, length - 853.44f},
        {4, {100.0f, 0, 10.0f, 1}, 0, -edge, length - 853.44f},
        {5, {-1.0f, 0, 900.0f, 1}, 0, -edge, 0.0f},
        {6, {100.0f, 0, -10.0f, 1}, 0, 335.28f, -(length + 105.0f)},
        {6, {-1000.0f, 0, 10.0f, 1}, -1, -(court->HalfWidth - 91.44f), -(length + 105.0f)},
        {6, {-400.0f, 0, 10.0f, 1}, 0, -400.0f, length + 105.0f},
        {9, {100.0f, 0, 10.0f, 1}, 0, 0.0f, 0.0f},
    };
    for (const CASE& c : cases) {
        const KZVECTOR4 spot = GameFlow_GetInboundSpot(c.ball, c.kind, home(), c.side);
        EXPECT_NEAR(spot.x, c.x, 1e-3f) << c.kind;
        EXPECT_NEAR(spot.z, c.z, 1e-3f) << c.kind;
    }
    // Kind 3 runs toward the team's attacked end.
    EXPECT_NEAR(GameFlow_GetInboundSpot(KZVECTOR4{1, 0, 0, 1}, 3, away(), 0).z, -(length - 853.44f), 1e-3f);
}

TEST_F(RestartPossession, AfterAScoreTheOtherTeamInboundsFromBehindItsOwnEndLine) {
    flow().offense = home();
    flow().defense = away();
    AiClock_Resume(&flow().period_clock);
    flow().period_clock.time = 0.02;
    GameFlow_GiveBallAfterScore(away());
    EXPECT_EQ(flow().offense, away());
    EXPECT_EQ(flow().defense, home());
    EXPECT_GE(flow().period_clock.time, 0.105 - 1e-6);
    EXPECT_EQ(GameType_GetGameState(), 8);
    // Away attacks -z: its own end line is at +z, clamped a foot inside the bounds.
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    EXPECT_NEAR(flow().restart_spot.x, -335.28f, 1e-3f);
    const float behind = std::fmin(court->HalfLength + 105.0f, court->PlayAreaHalfZ - 30.48f);
    EXPECT_NEAR(flow().restart_spot.z, behind, 1e-3f);
    EXPECT_EQ(flow().deep_restart, 0);
}

TEST_F(RestartPossession, AChangeOfPossessionStartsTheBackcourtClocks) {
    flow().offense = home();
    flow().defense = away();
    AiTrace_Clear();
    GameFlow_ChangePossession();
    EXPECT_EQ(flow().offense, away());
    EXPECT_EQ(flow().defense, home());
    EXPECT_EQ(flow().backcourt, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(flow().frontcourt_entry_clock.time), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(flow().backcourt_clock.time), 8.0f);
    EXPECT_EQ(AiTrace_CountNamed("EVT_ChangeOfPossession"), 1);
    GameRules_SetValue(43, 1);
    GameFlow_ChangePossession();
    EXPECT_FLOAT_EQ(static_cast<float>(flow().backcourt_clock.time), 10.0f);
    GameRules_SetValue(43, 0);
}

TEST_F(RestartPossession, AShortTimeOutWithoutShortOnesLeftTakesAFullOne) {
    home()->game_record->short_timeouts = 0;
    ASSERT_TRUE(GameFlow_TakeTimeout(home(), 0, 0, 0));
    EXPECT_EQ(flow().timeout_kind, 1);
    EXPECT_EQ(home()->game_record->full_timeouts, 1);
    EXPECT_EQ(home()->game_record->short_timeouts, 0);
    EXPECT_EQ(GameType_GetGameState(), 17);
    EXPECT_EQ(flow().timeout_team, home());
    EXPECT_FLOAT_EQ(flow().timeout_length, 60.0f);
    // The restart spot is on the nearest side line level with the ball.
    EXPECT_NEAR(std::fabs(flow().restart_spot.x),
                std::fmin(CourtGeometry_Get()->HalfWidth + 105.0f, CourtGeometry_Get()->PlayAreaHalfX - 30.48f), 1e-3f);
}

TEST_F(RestartPossession, KindTwoTakesWhicheverTheTeamHasMoreOf) {
    ASSERT_TRUE(GameFlow_TakeTimeout(home(), 2, 0, 0));
    EXPECT_EQ(flow().timeout_kind, 1);  // one short against two full
    EXPECT_EQ(home()->game_record->full_timeouts, 1);
    // While the presentation keeps the counts, nothing is counted here.
    GameType_SetGameState(10);
    PossessionServices_SetOwnsTimeoutCounts(true);
    ASSERT_TRUE(GameFlow_TakeTimeout(home(), 2, 0, 0));
    EXPECT_EQ(flow().timeout_kind, 2);
    EXPECT_EQ(home()->game_record->full_timeouts, 1);
    EXPECT_EQ(home()->game_record->short_timeouts, 1);
}

TEST_F(RestartPossession, ATeamWithoutTimeOutsIsRefusedUnlessAllowedAndNotFarBehind) {
    home()->game_record->full_timeouts = 0;
    home()->game_record->short_timeouts = 0;
    EXPECT_FALSE(GameFlow_CanTakeTimeout(home(), false));
    EXPECT_TRUE(GameFlow_CanTakeTimeout(home(), true));
    GameStats_GetTeamBlock(1)->score_adjustment = 12;  // home trails by 12
    EXPECT_TRUE(GameFlow_CanTakeTimeout(home(), true));  // the AI bits are not both set
    TeamAi_GetControlRecord(home())->control_bits = 1;
    TeamAi_GetControlRecord(away())->control_bits = 1;
    EXPECT_FALSE(GameFlow_CanTakeTimeout(home(), true));
    EXPECT_FALSE(GameFlow_TakeTimeout(home(), 1, 0, 0));
    EXPECT_EQ(GameType_GetGameState(), 10);
}

TEST_F(RestartPossession, TimeOutsFollowTheGameState) {
    EXPECT_FALSE(GameFlow_CanTakeTimeout(away(), false));  // the defence in live play
    GameType_SetRuleValue(27, 0);
    EXPECT_FALSE(GameFlow_CanTakeTimeout(home(), false));  // time-outs off
    GameType_SetRuleValue(27, 1);
    flow().period_clock.time = 0.05;
    EXPECT_FALSE(GameFlow_CanTakeTimeout(home(), false));
    flow().period_clock.time = 300.0;
    GameType_SetGameState(12);
    EXPECT_FALSE(GameFlow_CanTakeTimeout(home(), false));
}

TEST_F(RestartPossession, AnInboundIsMarkedCompleteOnceFromPhaseOneOrTwo) {
    flow().inbound_phase = 0;
    EXPECT_FALSE(GameFlow_MarkInboundComplete(world_.Attacker(0)));
    flow().inbound_phase = 2;
    flow().inbound_phase_timer = 1.5f;
    AiTrace_Clear();
    EXPECT_TRUE(GameFlow_MarkInboundComplete(world_.Attacker(0)));
    EXPECT_EQ(flow().inbound_phase, 3);
    EXPECT_EQ(flow().inbound_phase_timer, 0.0f);
    EXPECT_TRUE(GameFlow_MarkInboundComplete(world_.Attacker(0)));
    EXPECT_EQ(AiTrace_CountNamed("GameEvent_OnGameStopped"), 1);
    flow().inbound_phase = 0;
}


TEST_F(RestartPossession, UnderTheAdvanceRuleABackcourtRestartMovesToTheTwentyEightFootSpot) {
    flow().offense = home();
    flow().defense = away();
    PossessionServices_SetAdvanceRule(true);
    world_.scene.ball->body.position = KZVECTOR4{200.0f, 100.0f, -900.0f, 1.0f};
    world_.Attacker(0)->position = KZVECTOR4{200.0f, 0.0f, -900.0f, 1.0f};
    ASSERT_TRUE(GameFlow_TakeTimeout(home(), 1, 0, 0));
    EXPECT_NEAR(flow().restart_spot.z, CourtGeometry_Get()->HalfLength - 853.44f, 1e-3f);
    EXPECT_GT(flow().restart_spot.x, CourtGeometry_Get()->HalfWidth);
}


TEST_F(RestartPossession, TeamFreeThrowsGoToTheBestShooterOfTheTeam) {
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* p = world_.Defender(n);
        p->attribute_cache[10] = p->base_attribute_cache[10] = 0.3f;
    }
    AI_PLAYER* best = world_.Defender(3);
    best->attribute_cache[10] = best->base_attribute_cache[10] = 0.95f;
    AiTrace_Clear();
    EXPECT_TRUE(GameFlow_AwardTeamFreeThrows(away(), 4));
    EXPECT_EQ(GameFlow_GetFreeThrowSetup()->shooter, best);
    EXPECT_EQ(GameFlow_GetFreeThrowSetup()->kind, 5);
    EXPECT_EQ(GameFlow_GetFreeThrowSetup()->attempts, 2);
    EXPECT_EQ(flow().offense, away());
    EXPECT_EQ(flow().defense, home());
    EXPECT_EQ(GameType_GetGameState(), 14);
    EXPECT_EQ(AiTrace_CountNamed("GameFlow_StartFreeThrows"), 1);
}

TEST_F(RestartPossession, TeamsSetOnTheCourtGiveTheReceiverTheBallAndWaitHalfASecond) {
    flow().offense = home();
    flow().defense = away();
    for (AI_PLAYER* p : world_.scene.players) p->position = KZVECTOR4{5000.0f, 0.0f, 5000.0f, 1.0f};
    GameFlow_SetUpTeamsOnCourt();
    // Every player stands on a set-up point (or a random one) on the court.
    for (AI_PLAYER* p : world_.scene.players) {
        EXPECT_LT(std::fabs(p->position.x), CourtGeometry_Get()->HalfWidth);
        EXPECT_LT(std::fabs(p->position.z), CourtGeometry_Get()->HalfLength);
    }
    EXPECT_EQ(AI_GetGameBallHandler(), world_.Attacker(0));
    EXPECT_EQ(world_.Attacker(0)->ball_mask, 0x1ffffffu);
    EXPECT_EQ(GameType_GetGameState(), 9);
    EXPECT_FLOAT_EQ(static_cast<float>(flow().inbound_clock.time), 0.5f);
    EXPECT_TRUE(AiClock_IsRunning(&flow().inbound_clock));
}

}  // namespace
