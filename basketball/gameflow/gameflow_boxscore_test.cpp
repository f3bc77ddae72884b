#include "basketball/gameflow/gameflow_boxscore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/gameflow/teamtipstats.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/presentation/shotrecorders.h"
#include "basketball/presentation/presentationrecorders.h"
#include "common/conversation/gamestate.h"
#include "basketball/history/historyeventdata.h"
#include "basketball/history/historyeventtypesgame.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "common/newmenus/ingame/playerslotid.h"
#include "qbl/roster/rosterrecords.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// A started normal game (the game-flow test world) whose first player of
// each side has a box score, with both team blocks.
struct BoxScoreGame {
    BoxScoreGame() : players_{world_.players[0][0], world_.players[1][0]}, ball_(world_.ball) {
        GameStats_ResetStandIn();
        GameStats_ResetBoxScore();
        GameFlow_ResetShots();
        GameStats_ResetTipStats(1);
        GamePresentation_ClearNotificationBits();
        for (int side = 0; side < 2; ++side) {
            GameStats_AddSidePlayer(side, players_[side]);
            GameStats_SetPeriodStats(players_[side], &lines_[side]);
            GameStats_SetTeamBlock(side, &teams_[side]);
        }
        ball_.flags = 0;
    }
    ~BoxScoreGame() {
        GameStats_ResetStandIn();
        GameStats_ResetBoxScore();
        GameFlow_ResetShots();
        GameStats_ResetTipStats(0);
    }

    void StartGame(int32_t rule24 = 0) {
        GameType_SetRuleValue(24, rule24);
        GameFlow_Start();
        GameType_SetGameState(10);
    }
    void SetPeriod(int period, float time_left = 300.0f) {
        GameFlow_SetFacts({period, 720.0f, time_left, 1, {0, 0}, 1.0f / 60.0f});
        // The shot-counting rule reads the game flow's own period clock.
        GameFlow_GetState()->current_period = period;
        GameFlow_GetState()->period_clock.time = time_left;
    }
    GAME_SHOT_RECORD Shot(int side = 0) {
        GAME_SHOT_RECORD shot{};
        shot.shooter = players_[side];
        shot.ball = &ball_;
        return shot;
    }
    bool LinesAreZero(int side) {
        static const GAME_PLAYER_STAT_BLOCK zero{};
        return std::memcmp(&lines_[side], &zero, sizeof zero) == 0;
    }

    GAMEFLOW_TEST_WORLD world_;
    AI_PLAYER* players_[2];
    AI_BALL& ball_;
    GAME_PLAYER_STAT_BLOCK lines_[2]{};
    GAME_TEAM_STAT_BLOCK teams_[2]{};
};

class BoxScore : public testing::Test {
protected:
    BoxScoreGame game_;
};

// Each case plays one event on a fresh game and checks the box score.
struct BOXSCORE_CASE {
    const char* name;
    std::function<void(BoxScoreGame&)> play;
    std::function<void(BoxScoreGame&)> check;
};

TEST_F(BoxScore, AMadeThreeScoresForTheShooterAndHisTeamAndIsRecorded) {
    game_.StartGame();
    game_.SetPeriod(1);
    game_.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG | BOXSCORE_BALL_THREE_POINT_FLAG;
    const GAME_SHOT_RECORD shot = game_.Shot();
    GameStats_RecordMadeShot(game_.players_[0], &shot);
    for (int line : {0, 1}) {
        EXPECT_EQ(game_.lines_[0].scoring[line].points, 3) << line;
        EXPECT_EQ(game_.lines_[0].scoring[line].threes_made, 1) << line;
    }
    EXPECT_EQ(GameStats_GetHomeScore(), 3);
    EXPECT_EQ(GameStats_GetAwayScore(), 0);
    EXPECT_EQ(game_.teams_[0].scoring[1].points, 3);
    EXPECT_EQ(game_.lines_[0].streaks[GAME_STREAK_THREES_MADE], 1);
    EXPECT_EQ(game_.lines_[0].points_since_miss, 3);
    EXPECT_EQ(GameStats_GetLastScorer(), game_.players_[0]);
    EXPECT_EQ(ScoringRun_GetSide(0)->counts[0], 3);
}

// The made three of a home player named by his slot id lands in the history
// of the play: its result, then the basket.
TEST_F(BoxScore, AMadeBasketAndAMissAreRecordedInThePlaysHistory) {
    TEAMDATA home{}, away{};
    PLAYERDATA roster[4]{};
    for (int i = 0; i < 4; ++i) home.Roster[i] = &roster[i];
    home.RosterCount = 4;
    Game_SetTeams(&home, &away);
    AiPlayerFacts_Set(AiPlayerFacts_Make(game_.players_[0], &roster[3], 0));
    History_DeinitModule(true);
    History_StartGame();
    ASSERT_EQ(History_GetCurrentPlayIndex(), 0);
    game_.StartGame();
    game_.SetPeriod(1);
    game_.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG | BOXSCORE_BALL_THREE_POINT_FLAG;
    GameStats_GetShotContext()->live_change = 1;
    const GAME_SHOT_RECORD shot = game_.Shot();
    GameStats_RecordMadeShot(game_.players_[0], &shot);

    const HISTORY_EVENT* basket = History_FindLastEventOfType(3);
    ASSERT_NE(basket, nullptr);
    const auto* basket_data = static_cast<const HISTORY_MADE_SHOT_DATA*>(basket->data);
    EXPECT_EQ(basket_data->points, 3);
    EXPECT_EQ(basket_data->shooter, 0x00000003u);
    const HISTORY_EVENT* result = History_FindLastEventOfType(111);
    ASSERT_NE(result, nullptr);
    EXPECT_LT(History_GetEventIndex(result), History_GetEventIndex(basket)) << "the result comes first";
    const auto* result_data = static_cast<const HISTORY_SHOT_RESULT_DATA*>(result->data);
    EXPECT_EQ(result_data->made, 1);
    EXPECT_EQ(result_data->points, 3);
    EXPECT_EQ(result_data->classification, 1u << HISTORY_SHOT_BIT_FAST_BREAK);
    EXPECT_EQ(result_data->position[3], static_cast<float>(AI_GetOffenseDirection()));
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(result_data->shooter), &roster[3]);

    GameFlow_OnShotReleased(game_.players_[0], &game_.ball_);
    EXPECT_TRUE(GameStats_RecordMissedShot(&shot));
    const HISTORY_EVENT* miss = History_FindLastEventOfType(4);
    ASSERT_NE(miss, nullptr);
    const HISTORY_EVENT* miss_result = History_FindLastEventOfType(111);
    EXPECT_EQ(static_cast<const HISTORY_SHOT_RESULT_DATA*>(miss_result->data)->made, 0);
    EXPECT_LT(History_GetEventIndex(miss_result), History_GetEventIndex(miss));

    History_DeinitModule(true);
    AiPlayerFacts_Clear();
    Game_SetTeams(nullptr, nullptr);
}

TEST_F(BoxScore, ATwoRightAfterATurnoverPlayRaisesItsNotice) {
    History_DeinitModule(true);
    History_StartGame();  // play 0
    game_.StartGame();
    game_.SetPeriod(1);
    HISTORY_EVENT turnover{};
    turnover.type = HISTORY_EVENT_TURNOVER;
    uint32_t slot[2] = {0, 0};
    turnover.data = slot;
    History_SetTime(1.0f);
    ASSERT_EQ(History_RecordEvent(&turnover), 1);
    GameStats_RecordTwoPointMade(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GamePresentation_GetNotificationBits() & 1u, 0u) << "same play as the turnover";
    History_SetTime(2.0f);
    PresentationRecorders_RecordPlayBoundary(0);  // play 1
    GameStats_RecordTwoPointMade(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GamePresentation_GetNotificationBits() & 1u, 1u);
    GamePresentation_ClearNotificationBits();
    History_SetTime(3.0f);
    PresentationRecorders_RecordPlayBoundary(1);  // play 2: the turnover is two plays back
    GameStats_RecordTwoPointMade(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GamePresentation_GetNotificationBits() & 1u, 0u);
    History_DeinitModule(true);
    History_SetTime(0.0f);
}

// The box score follows the game flow's period: once the first period's
// clock runs out, a basket counts in the second period's line.
TEST_F(BoxScore, AfterAPeriodEndsBasketsCountInTheNewPeriod) {
    game_.StartGame();
    game_.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG;
    GAME_FLOW_STATE& state = *GameFlow_GetState();
    state.period_clock.time = 0.05;
    AiClock_Resume(&state.period_clock);
    for (int frame = 0; frame < 4; ++frame) {
        game_.world_.Advance(1.0f / 60.0f);
        GameType_CallUpdate();
    }
    ASSERT_EQ(GameClock_GetPeriod(), 2);
    GameType_SetGameState(10);
    const GAME_SHOT_RECORD shot = game_.Shot();
    GameStats_RecordMadeShot(game_.players_[0], &shot);
    EXPECT_EQ(game_.lines_[0].scoring[2].points, 2);
    EXPECT_EQ(game_.lines_[0].scoring[1].points, 0);
    EXPECT_EQ(game_.teams_[0].scoring[2].points, 2);
}

TEST_F(BoxScore, AMissBreaksTheStreakAndCountsItsAttemptAndContexts) {
    game_.StartGame();
    game_.SetPeriod(2);
    game_.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG;
    GAME_SHOT_RECORD shot = game_.Shot();
    GameStats_RecordMadeShot(game_.players_[0], &shot);
    shot.contexts[1] = 1;  // in the paint
    EXPECT_TRUE(GameStats_RecordMissedShot(&shot));
    EXPECT_EQ(game_.lines_[0].scoring[2].twos_attempted, 2);
    EXPECT_EQ(game_.lines_[0].scoring[2].twos_made, 1);
    EXPECT_EQ(game_.lines_[0].scoring[0].paint_attempted, 1);
    EXPECT_EQ(game_.lines_[0].streaks[GAME_STREAK_FG_MADE], 0);
    EXPECT_EQ(game_.lines_[0].streaks[GAME_STREAK_FG_MISSED], 1);
    EXPECT_EQ(game_.lines_[0].points_since_miss, 0);
    EXPECT_EQ(GameStats_GetHomeScore(), 2);
    shot.skip[2] = 1;
    EXPECT_FALSE(GameStats_RecordMissedShot(&shot)) << "a skipped result is not recorded";
}

TEST_F(BoxScore, AGoaltendingCallInTheStealsStepTakesTheStealBack) {
    game_.StartGame();
    game_.SetPeriod(1);
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    play->pending_thief = game_.players_[1];
    play->pending_victim = game_.players_[0];
    const AI_ACTOR* thief = nullptr;
    const AI_ACTOR* victim = nullptr;
    GameStats_RecordSteal(&thief, &victim);
    EXPECT_EQ(thief, game_.players_[1]);
    EXPECT_EQ(game_.lines_[1].play[1].steals, 1);
    game_.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG;
    const GAME_SHOT_RECORD shot = game_.Shot();
    GameStats_RecordGoaltendMadeShot(game_.players_[1], game_.players_[0], &shot);
    EXPECT_EQ(game_.lines_[1].play[1].steals, 0);
    EXPECT_EQ(game_.lines_[1].play[0].steals, 0);
    EXPECT_EQ(GameStats_GetHomeScore(), 2);
}

TEST_F(BoxScore, TheTeamAdjustmentNeverTakesTheScoreBelowZero) {
    game_.StartGame();
    game_.teams_[1].scoring[0].points = 4;
    GameStats_AddTeamAdjustment(AI_GetTeam(1), -10);
    EXPECT_EQ(GameStats_GetAwayScore(), 0);
    GameStats_AddTeamAdjustment(AI_GetTeam(1), 3);
    EXPECT_EQ(GameStats_GetAwayScore(), 3);
}

TEST_F(BoxScore, OffensiveFoulsCountForTheTeamOnlyUnderTheLateRules) {
    game_.StartGame();
    game_.SetPeriod(1);
    GameStats_RecordPersonalFoul(game_.players_[0], game_.players_[1], 0, 1);
    EXPECT_EQ(game_.teams_[0].team_fouls[0], 0);
    EXPECT_EQ(game_.lines_[0].play[0].personal_fouls, 1);
    GameRules_SetValue(79, 1);
    GameStats_RecordPersonalFoul(game_.players_[0], game_.players_[1], 0, 1);
    EXPECT_EQ(game_.teams_[0].team_fouls[0], 1);
    EXPECT_EQ(GameStats_GetPlayState()->offensive_foul, 1);
    GameRules_SetValue(79, 0);
}

int g_BoxScoreResetCalls = 0;
void BoxScoreCountReset(int32_t argument) { g_BoxScoreResetCalls += argument == 0 ? 1 : 100; }

TEST_F(BoxScore, AChangeOfPossessionCountsItAndKeepsOnlyTheTurnoverWord) {
    game_.StartGame();
    game_.SetPeriod(2);
    GameStats_ClearPlayResetCallbacks();
    ASSERT_TRUE(GameStats_RegisterPlayResetCallback(&BoxScoreCountReset));
    EXPECT_FALSE(GameStats_RegisterPlayResetCallback(&BoxScoreCountReset)) << "registered once";
    GameStats_RecordTurnover(game_.players_[0], 2);
    GameStats_GetShotContext()->paint = 1;
    GameStats_OnChangeOfPossession(AI_GetTeam(1), AI_GetTeam(0));
    EXPECT_EQ(game_.teams_[1].possessions[2], 1);
    EXPECT_EQ(game_.teams_[1].possessions[0], 1);
    EXPECT_EQ(game_.teams_[1].possession_clock_running, 1);
    EXPECT_EQ(game_.teams_[0].possession_clock_running, 0);
    EXPECT_EQ(GameStats_GetShotContext()->paint, 0);
    EXPECT_EQ(GameStats_GetPlayState()->pending_after_turnover, 1);
    EXPECT_EQ(GameStats_GetPlayState()->pending_live_change, 1) << "a live full-court change";
    EXPECT_EQ(g_BoxScoreResetCalls, 1);
    GameType_SetRuleFlag(5, 1);
    GameStats_OnChangeOfPossession(AI_GetTeam(0), AI_GetTeam(1));
    EXPECT_EQ(GameStats_GetPlayState()->pending_live_change, 0) << "half-court play";
    GameType_SetRuleFlag(5, 0);
    GameStats_ResetPlayTracking();
    EXPECT_EQ(g_BoxScoreResetCalls, 3);
    GameStats_ClearPlayResetCallbacks();
}

TEST_F(BoxScore, APlayResetBumpsThePendingShootersTeamCounterOnce) {
    game_.StartGame();
    game_.SetPeriod(1);
    game_.ball_.flags = 0;
    GameFlow_OnShotReleased(game_.players_[1], &game_.ball_);
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    play->shot_index = 0;
    play->pending_bump = 1;
    GameStats_ResetPlayTracking();
    EXPECT_EQ(play->shot_index, -1);
    EXPECT_EQ(game_.teams_[1].counter_d2[1], 1);
    GameStats_ResetPlayTracking();
    EXPECT_EQ(game_.teams_[1].counter_d2[0], 1);
}

// A counting shot coming down inside the cylinder at 304 cm: interference
// under the first rule variant, not under the second (above the ring only).
TEST_F(BoxScore, BasketInterferenceFollowsTheRulesVariantAndItsGates) {
    game_.StartGame();
    game_.SetPeriod(1);
    AI_BALL& ball = game_.ball_;
    Phy_MakeBallBody(&ball.body);
    const float basket_z = CourtGeometry_Get()->BasketZ;
    PhysicsBody_SetState(&ball.body, PHYSICS_BODY_STATE{{0, 304, basket_z + 10.0f, 1}, {0, 0, 0, 1}, {0, -200, 0, 0}, {}});
    ball.state = AIBALL_STATE_SHOT;
    ball.flags = BOXSCORE_BALL_COUNTS_FLAG;
    AI_PLAYER* defender = game_.players_[1];
    EXPECT_TRUE(GameFlow_IsBasketInterference(&ball, defender));
    GameRules_SetValue(72, 1);
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, defender));
    GameRules_SetValue(72, 2);
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, defender)) << "no such variant";
    GameRules_SetValue(72, 0);
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, nullptr));
    ball.flags = 0;
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, defender)) << "a shot that does not count";
    ball.flags = BOXSCORE_BALL_COUNTS_FLAG;
    GameType_SetGameState(8);
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, defender)) << "outside play";
    GameType_SetGameState(10);
    GameFlow_OnShotReleased(game_.players_[0], &ball);
    ball.flags |= BOXSCORE_BALL_COUNTS_FLAG;
    static const MVS_SHOT_DATA kJumpShot{1, 0};
    MvsShotQueries_SetShooting(game_.players_[0], &kJumpShot);
    EXPECT_FALSE(GameFlow_IsBasketInterference(&ball, defender)) << "the shooter is still in his shot";
    MvsShotQueries_Clear();
    EXPECT_TRUE(GameFlow_IsBasketInterference(&ball, defender));
}

TEST_F(BoxScore, ABallPositionAheadComesFromTheFlight) {
    AI_BALL& ball = game_.ball_;
    Phy_MakeBallBody(&ball.body);
    PhysicsBody_SetState(&ball.body, PHYSICS_BODY_STATE{{0, 500, 0, 1}, {0, 0, 0, 1}, {100, 0, 0, 0}, {}});
    KZVECTOR4 position{};
    ASSERT_TRUE(AI_PredictBallPosition(&position, &ball, 0.5f));
    EXPECT_NEAR(position.x, 50.0f, 0.5f);
    EXPECT_LT(position.y, 500.0f) << "falling";
    EXPECT_FALSE(AI_PredictBallPosition(&position, nullptr, 0.5f));
}

TEST_F(BoxScore, TheFirstDefensiveToucherIsKeptAndAnOffensiveTouchIsAShot) {
    game_.StartGame();
    game_.SetPeriod(1);
    GameFlow_GetState()->offense = AI_GetTeam(0);
    GameFlow_GetState()->defense = AI_GetTeam(1);
    AI_PLAYER* defender = game_.players_[1];
    AI_PLAYER* second_defender = game_.world_.players[1][1];
    GameStats_AddSidePlayer(1, second_defender);
    GameStats_OnBallTouched(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GameStats_GetPlayState()->first_defensive_toucher, nullptr) << "an attacker's touch";
    GameStats_OnBallTouched(defender, &game_.ball_);
    GameStats_OnBallTouched(second_defender, &game_.ball_);
    EXPECT_EQ(GameStats_GetPlayState()->first_defensive_toucher, defender);
    GameStats_OnBallCaught(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GameStats_GetPlayState()->last_catcher, game_.players_[0]);
    // A tip by an attacker is his shot.
    GameFlow_OnBallTouched(game_.players_[0], &game_.ball_);
    EXPECT_EQ(GameFlow_GetLastShooter(), game_.players_[0]);
    GameFlow_OnBallTouched(defender, &game_.ball_);
    EXPECT_EQ(GameFlow_GetLastShooter(), game_.players_[0]) << "a defender's touch is no shot";
}

TEST_F(BoxScore, AStealNeedsBothThiefAndVictim) {
    game_.StartGame();
    game_.SetPeriod(1);
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    play->pending_thief = game_.players_[1];
    play->pending_live_change = 1;
    const AI_ACTOR* thief = nullptr;
    const AI_ACTOR* victim = game_.players_[0];
    GameStats_RecordSteal(&thief, &victim);
    EXPECT_EQ(thief, game_.players_[1]);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(play->pending_thief, nullptr) << "handed over and cleared";
    EXPECT_EQ(game_.lines_[1].play[0].steals, 0);
    EXPECT_EQ(play->pending_live_change, 1) << "nothing after the hand-over";
}

TEST(BoxScoreTable, EventsReachTheLinesTheyNameAndNoOthers) {
    const std::vector<BOXSCORE_CASE> cases = {
        {"a made three under the small shot values",
         [](BoxScoreGame& s) {
             s.StartGame(1);
             s.SetPeriod(1);
             GameStats_RecordThreePointMade(s.players_[0]);
         },
         [](BoxScoreGame& s) {
             for (int line : {0, 1}) {
                 EXPECT_EQ(s.lines_[0].scoring[line].points, 2) << line;
                 EXPECT_EQ(s.lines_[0].scoring[line].threes_made, 1) << line;
                 EXPECT_EQ(s.lines_[0].scoring[line].threes_attempted, 1) << line;
                 EXPECT_EQ(s.lines_[0].scoring[line].nominal_points, 3) << line;
             }
         }},
        {"a made two in period 6 lands on the overtime line",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(6);
             GameStats_RecordTwoPointMade(s.players_[0], &s.ball_);
         },
         [](BoxScoreGame& s) {
             EXPECT_EQ(s.lines_[0].scoring[5].points, 2);
             EXPECT_EQ(s.lines_[0].scoring[0].points, 2);
             EXPECT_EQ(s.lines_[0].scoring[5].twos_made, 1);
             for (int line = 1; line <= 4; ++line) EXPECT_EQ(s.lines_[0].scoring[line].points, 0) << line;
         }},
        {"an offensive foul takes the basket away and clears the shot context",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(1);
             GameStats_RecordPersonalFoul(s.players_[0], s.players_[1], 0, 1);
             const int32_t fouls = s.lines_[0].play[0].personal_fouls;
             std::memset(&s.lines_[0], 0, sizeof s.lines_[0]);
             EXPECT_EQ(fouls, 1);
             GameStats_GetShotContext()->live_change = 1;
             GameStats_RecordTwoPointMade(s.players_[0], &s.ball_);
         },
         [](BoxScoreGame& s) {
             EXPECT_TRUE(s.LinesAreZero(0));
             EXPECT_EQ(GameStats_GetShotContext()->live_change, 0);
         }},
        {"an and-one free throw counts, a technical one does not",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(2);
             BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
             play->restart_kind = 1;
             play->restart_sub_kind = 1;
             play->restart_count = 1;
             GameStats_RecordFreeThrowMade(s.players_[0]);
             play->restart_kind = 8;
             GameStats_RecordFreeThrowMade(s.players_[1]);
         },
         [](BoxScoreGame& s) {
             EXPECT_EQ(s.lines_[0].scoring[2].one_shot_free_throws_made, 1);
             EXPECT_EQ(s.lines_[0].scoring[0].one_shot_free_throws_made, 1);
             EXPECT_EQ(s.lines_[1].scoring[0].one_shot_free_throws_made, 0);
             EXPECT_EQ(s.lines_[1].scoring[0].free_throws_made, 1);
             EXPECT_EQ(s.lines_[1].scoring[0].points, 1);
             EXPECT_EQ(s.teams_[0].free_throws_made_count, 1);
         }},
        {"revoking an offensive rebound on a zero line changes nothing",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(1);
             GameStats_CreditOffensiveRebound(s.players_[0]);
             s.SetPeriod(2);
             GameStats_RevokeOffensiveRebound(s.players_[0]);
         },
         [](BoxScoreGame& s) {
             EXPECT_EQ(s.lines_[0].rebounds[2].offensive, 0);
             EXPECT_EQ(s.lines_[0].rebounds[1].offensive, 1);
             EXPECT_EQ(s.lines_[0].rebounds[0].offensive, 1);
         }},
        {"a team turnover (kind 13) touches no player line",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(3);
             GameStats_RecordTurnover(s.players_[0], 13);
         },
         [](BoxScoreGame& s) {
             EXPECT_TRUE(s.LinesAreZero(0));
             EXPECT_EQ(s.teams_[0].team_turnovers[3], 1);
             EXPECT_EQ(s.teams_[0].team_turnovers[0], 1);
             EXPECT_EQ(GameStats_GetPlayState()->pending_after_turnover, 1);
         }},
        {"a shot released with 0.0 on the period clock does not count",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(4, 0.0f);
             GameFlow_OnShotReleased(s.players_[0], &s.ball_);
             const GAME_SHOT_RECORD shot = s.Shot();
             GameStats_RecordMadeShot(s.players_[0], &shot);
         },
         [](BoxScoreGame& s) {
             EXPECT_EQ(s.ball_.flags & BOXSCORE_BALL_COUNTS_FLAG, 0u);
             EXPECT_TRUE(s.LinesAreZero(0));
             EXPECT_EQ(GameStats_GetHomeScore(), 0);
         }},
        {"free practice records nothing",
         [](BoxScoreGame& s) {
             s.StartGame();
             s.SetPeriod(1);
             GameMode_SetSetupMode(4);
             GameMode_SetSetupSubMode(0);
             GameStats_RecordThreePointMade(s.players_[0]);
             GameStats_RecordFreeThrowMade(s.players_[0]);
             GameStats_RecordTurnover(s.players_[0], 2);
             GameStats_RecordPersonalFoul(s.players_[0], s.players_[1], 0, 3);
             GameStats_CreditOffensiveRebound(s.players_[0]);
             s.ball_.flags = BOXSCORE_BALL_COUNTS_FLAG;
             const GAME_SHOT_RECORD shot = s.Shot();
             GameStats_RecordMadeShot(s.players_[0], &shot);
             EXPECT_FALSE(GameStats_RecordMissedShot(&shot));
         },
         [](BoxScoreGame& s) {
             EXPECT_TRUE(s.LinesAreZero(0));
             EXPECT_EQ(GameStats_GetHomeScore(), 0);
             EXPECT_EQ(s.teams_[0].team_fouls[0], 0);
         }},
    };
    for (const BOXSCORE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScoreGame fresh;
        c.play(fresh);
        c.check(fresh);
    }
}

}  // namespace
