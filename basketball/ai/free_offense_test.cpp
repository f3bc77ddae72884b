#include "basketball/ai/free_offense.h"

#include <gtest/gtest.h>

#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/free_offense_services.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_setplay.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_calltrace.h"

namespace {

TEST(TouchDefenseSwipe, EachQuarterTurnPicksItsDefence) {
    struct CASE {
        KZVECTOR4 swipe;
        int32_t state;
    };
    const CASE cases[] = {
        {{0, 0, 1, 0}, 1},      // straight ahead
        {{1, 0, 0, 0}, 1},      // a quarter turn
        {{1, 0, 1.05f, 0}, 1},  // just short of the eighth turn
        {{0, 0, -1, 0}, 2},     // back
        {{-1, 0, 0, 0}, 4},     // the other quarter turn
        {{-1, 0, 0.95f, 0}, 4}, // just short of straight ahead on that side
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.swipe.x * 10 + c.swipe.z);
        EXPECT_EQ(TouchDefense_GetSwipeState(c.swipe), c.state);
    }
}

TEST(ScreenOrders, TheSideSaysWhichWayTheSpotLiesFromTheDefender) {
    const KZVECTOR4 teammate{0, 0, 0, 1};
    const KZVECTOR4 defender{0, 0, 100, 1};
    EXPECT_EQ(Screen_GetSide(teammate, KZVECTOR4{100, 0, 0, 1}, defender), 1);
    EXPECT_EQ(Screen_GetSide(teammate, KZVECTOR4{-100, 0, 0, 1}, defender), -1);
    EXPECT_EQ(Screen_GetSide(teammate, KZVECTOR4{0, 0, 300, 1}, defender), 1);  // on the line
}

class FreeOffense : public ::testing::Test {
protected:
    FreeOffense() {
        TeamAi_ResetForGame();
        FreeOffenseServices_Reset();
        SetPlayServices_Reset();
        GameType_SetGameState(10);
        // The away side's records are its own; the possession clock runs
        // against a 24 s shot clock.
        AI_GetTeam(1)->away = 1;
        saved_shot_clock_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        *FreeOffense_GetClocks() = FREE_OFFENSE_CLOCKS{-100.0f, -100.0f};
        world_.SetTime(100.0);
        AiTrace_Clear();
    }
    ~FreeOffense() override {
        TeamAi_ResetForGame();
        FreeOffenseServices_Reset();
        SetPlayServices_Reset();
        *FreeOffense_GetClocks() = FREE_OFFENSE_CLOCKS{3.4028235e38f, 0.0f};
        GameFlow_ResetFacts();
        AI_GetTeam(1)->away = 0;
        GameFlow_GetState()->shot_clock_length = saved_shot_clock_length_;
        world_.Attacker(0)->controller->slot = -1;
    }
    void SetPossessionLeft(float left) {
        GAMEFLOW_FACTS facts{1, 720.0f, left, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        ASSERT_FLOAT_EQ(GameClock_GetPossessionTimeLeft(), left);
    }
    TEAMAI_TEST_SCENE world_;
    float saved_shot_clock_length_ = 0.0f;
};

TEST_F(FreeOffense, AComputerHandlerNeedsNineSecondsOfPossessionToCallAPlayAUserDoesNot) {
    SetPossessionLeft(8.9f);
    AI_PLAYER* handler = world_.Attacker(0);
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Freelance_StartSpacingMove"), 1);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 0);
    SetPossessionLeft(9.0f);
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 1);

    AiTrace_Clear();
    SetPossessionLeft(8.9f);
    handler->controller->slot = 0;
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Freelance_StartSpacingMove"), 0);  // no spacing move for a user
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 1);
}

TEST_F(FreeOffense, TheLateGameFlagSkipsTheHoldAndStartWaitsButNotTheOrderWait) {
    SetPossessionLeft(20.0f);
    AI_PLAYER* handler = world_.Attacker(0);
    FreeOffenseServices_GetFacts()->hold_threshold = 3.0f;  // the handler has held it 0 s
    FreeOffense_GetClocks()->start_time = 99.0f;             // free offense began 1 s ago
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 0);
    LATEGAME_OFFENSE_STRATEGY desperate{7, 1.0f, 2, 0};
    Coach_GetTeamRecord(AI_GetTeam(0))->late_game_offense = &desperate;
    FreeOffense_GetClocks()->order_end_time = 98.5f;  // 1.5 s after the last order
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 0);
    FreeOffense_GetClocks()->order_end_time = 98.0f;
    FreeOffense_TryCallPlay(handler, 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 1);
    Coach_GetTeamRecord(AI_GetTeam(0))->late_game_offense = nullptr;
}

TEST_F(FreeOffense, AUserTeamWithSetUpWordTwoNeverCallsAPlayHere) {
    SetPossessionLeft(20.0f);
    TeamAi_GetControlRecord(AI_GetTeam(0))->control_bits = 1;
    SetPlayServices_GetFacts()->team_setup_word[0] = 2;
    FreeOffense_TryCallPlay(world_.Attacker(0), 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 0);
    SetPlayServices_GetFacts()->team_setup_word[0] = 1;
    FreeOffense_TryCallPlay(world_.Attacker(0), 6);
    EXPECT_EQ(AiTrace_CountNamed("Play_ChooseFromList"), 1);
}

TEST_F(FreeOffense, AScreenOrderTowardSpotTwoIsACutToTheBasket) {
    FreeOffenseServices_GetFacts()->screen_spot = 2;
    EXPECT_EQ(Screen_SendTeammateToUse(world_.Attacker(1), world_.Attacker(2), world_.Defender(2)), 1);
    EXPECT_EQ(AiTrace_CountNamed("Bhv_GiveScreenOrder.cut"), 1);
    FreeOffenseServices_GetFacts()->screen_spot = 7;
    EXPECT_EQ(Screen_SendTeammateToUse(world_.Attacker(1), world_.Attacker(2), world_.Defender(2)), 1);
    EXPECT_EQ(AiTrace_CountNamed("Bhv_GiveScreenOrder.use"), 1);
    FreeOffenseServices_GetFacts()->screen_spot = 0;
    EXPECT_EQ(Screen_SendTeammateToUse(world_.Attacker(1), world_.Attacker(2), world_.Defender(2)), 0);
}

TEST_F(FreeOffense, APlayersBreakOffFiresAtMostOnceEveryFiveSecondsPerTeam) {
    world_.GiveBall(world_.Attacker(0));
    world_.MatchUp(0);
    FreeOffenseServices_GetFacts()->screen_target = world_.Defender(0);
    FreeOffenseServices_GetFacts()->breaks_off = true;
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(AI_GetTeam(0));
    record->break_off_time = -100.0f;
    record->phase = 4;
    TeamAi_CheckPlayerBreakOff(world_.Attacker(2));
    EXPECT_EQ(record->phase, SETPLAY_PHASE_BROKEN_OFF);
    EXPECT_FLOAT_EQ(record->break_off_time, 100.0f);
    record->phase = 4;
    world_.SetTime(104.9);
    TeamAi_CheckPlayerBreakOff(world_.Attacker(3 - 1));
    EXPECT_EQ(record->phase, 4);
    world_.SetTime(105.0);
    TeamAi_CheckPlayerBreakOff(world_.Attacker(2));
    EXPECT_EQ(record->phase, SETPLAY_PHASE_BROKEN_OFF);
}

}  // namespace
