#include "basketball/ai/teamai_setplay.h"

#include <gtest/gtest.h>

#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/playdata_testing.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/ai/ai_calltrace.h"

namespace {

// The play reference of the first authored play of play list 1 whose
// inbound test answers `inbound`.
uint32_t SetPlayTestFindPlay(bool inbound) {
    const PLAY_RECORD* records = nullptr;
    int count = 0;
    PlayData_GetFirstList(&records, &count);
    for (int i = 0; i < count; ++i) {
        const uint32_t reference = PlayRef_Make(1, static_cast<uint32_t>(i));
        if (PlayData_IsInboundPlay(PlayData_GetPlay(reference)) == inbound) return reference;
    }
    return 0;
}

class TeamAiSetPlay : public ::testing::Test {
protected:
    TeamAiSetPlay() {
        TeamAi_ResetForGame();
        Play_ClearState();
        SetPlayServices_Reset();
        GameType_SetGameState(10);
        // The away side's records are its own; the possession clock runs
        // against a 24 s shot clock.
        AI_GetTeam(1)->away = 1;
        saved_shot_clock_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        Coach_InitTeamRecord(Coach_GetTeamRecord(home()));
        Coach_InitTeamRecord(Coach_GetTeamRecord(away()));
        DoubleTeam_ResetAll();
    }
    ~TeamAiSetPlay() override {
        TeamAi_ResetForGame();
        Play_ClearState();
        SetPlayServices_Reset();
        Coach_InitTeamRecord(Coach_GetTeamRecord(home()));
        Coach_InitTeamRecord(Coach_GetTeamRecord(away()));
        DoubleTeam_ResetAll();
        GameType_SetRuleValue(15, 0);
        GameFlow_ResetFacts();
        AI_GetTeam(1)->away = 0;
        GameFlow_GetState()->shot_clock_length = saved_shot_clock_length_;
        for (AI_PLAYER* player : world_.scene.players) player->attribute_cache[11] = -2.0f;
    }
    AI_TEAM* home() { return AI_GetTeam(0); }
    AI_TEAM* away() { return AI_GetTeam(1); }
    TEAMAI_CONTROL_RECORD* offense() { return TeamAi_GetControlRecord(home()); }
    void SetPeriodTimeLeft(int32_t period, float left) {
        GAMEFLOW_FACTS facts{period, 720.0f, left, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }

    TEAMAI_TEST_SCENE world_;
    float saved_shot_clock_length_ = 0.0f;
    playdata_testing::AUTHORED_PLAYS plays_;
};

TEST_F(TeamAiSetPlay, ALateGameTrapNeedsAHandlerRatedAboveSevenTenthsElseTheDefenceFouls) {
    struct CASE {
        float rating;
        int32_t double_team_state;
        int32_t foul_logs;
    };
    for (const CASE& c : {CASE{0.71f, 1, 0}, CASE{0.7f, 0, 1}}) {
        SCOPED_TRACE(c.rating);
        DoubleTeam_ResetAll();
        AiTrace_Clear();
        world_.GiveBall(world_.Attacker(1));
        world_.Attacker(1)->attribute_cache[11] = c.rating;
        LATEGAME_DEFENSE_STRATEGY trap_or_foul{3, 13, 1.0f, 0};
        Coach_GetTeamRecord(away())->late_game_defense = &trap_or_foul;
        TeamAi_UpdateLateGame();
        EXPECT_EQ(DoubleTeam_GetRecord()->state, c.double_team_state);
        if (c.double_team_state) {
            EXPECT_EQ(DoubleTeam_GetRecord()->trapped, world_.Attacker(1));
        }
        EXPECT_EQ(AiTrace_CountNamed("Coach_LogFoulCall"), c.foul_logs);
        Coach_GetTeamRecord(away())->late_game_defense = nullptr;
    }
}

TEST_F(TeamAiSetPlay, AFoulSituationOrdersTheFoulOnceThroughTheBackcourtFlag) {
    GameType_SetRuleValue(15, 1);
    LATEGAME_DEFENSE_STRATEGY foul{4, 13, 1.0f, 0};
    Coach_GetTeamRecord(away())->late_game_defense = &foul;
    TeamAi_UpdateLateGame();
    EXPECT_EQ(AiTeam_GetAiRecord(away())->backcourt_flag, 1);
    EXPECT_EQ(AiTrace_CountNamed("Coach_LogFoulCall"), 1);
    // A user-controlled defence with its set-up flag decides for itself.
    AiTrace_Clear();
    TeamAi_GetControlRecord(away())->control_bits = 1;
    SetPlayServices_GetFacts()->team_setup_word[1] = 1;
    TeamAi_UpdateLateGame();
    EXPECT_EQ(AiTrace_CountNamed("Coach_LogFoulCall"), 0);
    Coach_GetTeamRecord(away())->late_game_defense = nullptr;
}

TEST_F(TeamAiSetPlay, AnInboundPlayIsOnlyCalledDuringAnInboundAndIsReplacedOnceTheBallIsLive) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    const uint32_t inbound_play = SetPlayTestFindPlay(true);
    const uint32_t half_court_play = SetPlayTestFindPlay(false);
    ASSERT_NE(inbound_play, 0u);
    TeamAi_CallPlay(inbound_play, 0);  // live play: refused
    EXPECT_EQ(offense()->called_play, 0u);
    EXPECT_NE(offense()->phase, SETPLAY_PHASE_CALLED);
    GameType_SetGameState(8);
    TeamAi_CallPlay(half_court_play, 0);  // inbound: only inbound plays
    EXPECT_EQ(offense()->called_play, 0u);
    TeamAi_CallPlay(inbound_play, 2);
    EXPECT_EQ(offense()->called_play, inbound_play);
    EXPECT_EQ(offense()->play_option, 2);
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_CALLED);

    // The inbound play is stepping when the ball goes live: the next frame
    // replaces it with the team's own choice.
    GameType_SetGameState(10);
    offense()->phase = SETPLAY_PHASE_RUNNING;
    Play_GetState()->reference = inbound_play;
    Play_GetState()->step = 1;
    world_.SetTime(50.0);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(offense()->called_play, 0u);
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_CALLED);
    EXPECT_EQ(offense()->play_sub_phase, SETPLAY_SUB_LAY_OUT);
    EXPECT_EQ(Play_GetState()->reference, 0u);
    EXPECT_FLOAT_EQ(Play_GetState()->call_time, 50.0f);
}

TEST_F(TeamAiSetPlay, ACalledPlayIsLaidOutAnnouncedAndStartsOnceThePlayersAreSet) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    const uint32_t play = SetPlayTestFindPlay(false);
    world_.GiveBall(world_.Attacker(1));
    world_.SetTime(10.0);
    TeamAi_CallPlay(play, 0);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(AiTrace_CountNamed("Play_Prepare"), 1);
    EXPECT_EQ(AiTrace_CountNamed("Play_AnnounceCall"), 1);
    EXPECT_EQ(offense()->play_sub_phase, SETPLAY_SUB_WAIT);
    EXPECT_EQ(offense()->spot_walk, 1);
    world_.SetTime(11.0);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_RUNNING);
    EXPECT_EQ(AiTrace_CountNamed("Play_StartSteps"), 1);
    EXPECT_FLOAT_EQ(offense()->step_start_time, 11.0f);
}

TEST_F(TeamAiSetPlay, APlayThatCannotBeLaidOutStaysWaitingForTheLayOut) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    SetPlayServices_GetFacts()->prepare_fails = true;
    TeamAi_CallPlay(SetPlayTestFindPlay(false), 0);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(offense()->play_sub_phase, SETPLAY_SUB_LAY_OUT);
    EXPECT_EQ(AiTrace_CountNamed("Play_AnnounceCall"), 0);
}

TEST_F(TeamAiSetPlay, AnInboundPlayNotSetAfterTenSecondsIsBrokenOff) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    GameType_SetGameState(8);
    world_.GiveBall(world_.Attacker(0));
    world_.SetTime(20.0);
    TeamAi_CallPlay(SetPlayTestFindPlay(true), 0);
    TeamAi_UpdateSetPlay(home());
    ASSERT_EQ(offense()->play_sub_phase, SETPLAY_SUB_WAIT);
    // Start spots far from where the players stand, every role in the
    // step: nobody is set, though the ball is at the spot.
    for (KZVECTOR4& spot : Play_GetState()->start_spots) spot = KZVECTOR4{0, 0, 1200, 1};
    Play_GetState()->step_role_mask = 0x1f;
    const int32_t saved_inbound_phase = GameFlow_GetState()->inbound_phase;
    GameFlow_GetState()->inbound_phase = 3;
    world_.SetTime(29.9);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_CALLED);
    world_.SetTime(30.1);
    TeamAi_UpdateSetPlay(home());
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_BROKEN_OFF);
    EXPECT_EQ(offense()->broken_off, 1);
    GameFlow_GetState()->inbound_phase = saved_inbound_phase;
}

TEST_F(TeamAiSetPlay, TheRecallFlagCallsANewPlayOnlyWithEnoughPossessionLeft) {
    world_.GiveBall(world_.Attacker(1));
    SetPeriodTimeLeft(1, 17.4f);
    ASSERT_FLOAT_EQ(GameClock_GetPossessionTimeLeft(), 17.4f);
    offense()->recall_flag = 1;
    offense()->phase = 4;
    TeamAi_CheckStalledPlay(offense());
    EXPECT_EQ(offense()->recall_flag, 0);
    EXPECT_EQ(offense()->phase, 4);

    SetPeriodTimeLeft(1, 20.0f);
    offense()->recall_flag = 1;
    TeamAi_CheckStalledPlay(offense());
    EXPECT_EQ(offense()->phase, SETPLAY_PHASE_CALLED);
    EXPECT_EQ(offense()->recall_flag, 0);
}

TEST_F(TeamAiSetPlay, BreakingOffMarksOnlyACalledOrRunningPlayAndOnlyInLivePlay) {
    struct CASE {
        int32_t state;
        int32_t phase;
        int32_t phase_after;
        int32_t broken_off;
    };
    for (const CASE& c : {CASE{10, 3, 6, 1}, CASE{10, 4, 6, 1}, CASE{10, 2, 6, 0}, CASE{8, 4, 4, 0}}) {
        SCOPED_TRACE(c.phase);
        GameType_SetGameState(c.state);
        *offense() = TEAMAI_CONTROL_RECORD{};
        offense()->phase = c.phase;
        offense()->recall_flag = 1;
        TeamAi_BreakOffPlay(world_.Attacker(2));
        EXPECT_EQ(offense()->phase, c.phase_after);
        EXPECT_EQ(offense()->broken_off, c.broken_off);
    }
    // While the possession ends the phase stays.
    GameType_SetGameState(10);
    *offense() = TEAMAI_CONTROL_RECORD{};
    offense()->phase = 4;
    SetPlayServices_GetFacts()->possession_ending = true;
    TeamAi_BreakOffPlay(world_.Attacker(2));
    EXPECT_EQ(offense()->phase, 4);
}

TEST_F(TeamAiSetPlay, TheTransitionResetEndsPhaseOneAndForgetsTheOffensesPlay) {
    offense()->phase = SETPLAY_PHASE_TRANSITION;
    offense()->control_bits = 5;
    offense()->recall_flag = 1;
    TeamAi_GetControlRecord(away())->phase = 4;
    Play_GetState()->reference = 17;
    Play_GetState()->call_time = 3.0f;
    TeamAi_ResetTransitionPhase();
    EXPECT_EQ(offense()->phase, 0);
    EXPECT_EQ(offense()->control_bits, 1u);
    EXPECT_EQ(offense()->recall_flag, 0);
    EXPECT_EQ(Play_GetState()->reference, 0u);
    EXPECT_EQ(Play_GetState()->call_time, SETPLAY_NO_CALL_TIME);
    EXPECT_EQ(TeamAi_GetControlRecord(away())->phase, 4);
}

TEST_F(TeamAiSetPlay, TheAuthoredLibraryGivesTheOffenseAHalfCourtPlayAndAnInboundPlayToCall) {
    ASSERT_TRUE(plays_.loaded()) << plays_.error();
    const uint32_t half_court_play = SetPlayTestFindPlay(false);
    const uint32_t inbound_play = SetPlayTestFindPlay(true);
    ASSERT_NE(half_court_play, 0u);
    ASSERT_NE(inbound_play, 0u);
    TeamAi_CallPlay(half_court_play, 0);
    EXPECT_EQ(offense()->called_play, half_court_play);
    GameType_SetGameState(8);
    TeamAi_CallPlay(inbound_play, 0);
    EXPECT_EQ(offense()->called_play, inbound_play);
}

TEST(LateGameSituations, TheLateTableHoldsEveryKindFromTwoToSeven) {
    const LATEGAME_OFFENSE_ROW* rows = LateGame_GetOffenseTable();
    for (int32_t kind = 2; kind <= 7; ++kind) {
        bool found = false;
        for (int32_t i = 0; i < LATEGAME_OFFENSE_ROWS; ++i) found = found || rows[i].strategy.kind == kind;
        EXPECT_TRUE(found) << kind;
    }
}

}  // namespace
