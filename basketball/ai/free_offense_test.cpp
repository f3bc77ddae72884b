#include "basketball/ai/free_offense.h"

#include <gtest/gtest.h>

#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/free_offense_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/play_roles.h"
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
        *FreeOffense_GetWaitTime() = 0.0f;
        *FreeOffense_GetPassToSlotMemory() = PASS_TO_SLOT_MEMORY{};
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

TEST_F(FreeOffense, FreeOffenseDropsOnlyTheBehaviourOfUserDrivenTeammatesAndKeepsTheirControllers) {
    AI_PLAYER* handler = world_.Attacker(0);
    AI_PLAYER* user = world_.Attacker(1);
    AI_PLAYER* flagged = world_.Attacker(2);
    TeamAi_GetControlRecord(AI_GetTeam(0))->phase = SETPLAY_PHASE_BROKEN_OFF;
    for (AI_PLAYER* p : {user, flagged}) Bhv_PushMoveToPoint(p, KZVECTOR4{0, 0, 500, 1}, 1, 0, 1, 0, 0.0f);
    user->controller->slot = 1;
    user->controller->input.stickSpeed = 0.75f;
    flagged->controller->slot = 2;
    flagged->controller->flags = 0x8;
    const int32_t user_depth = Bhv_GetStack(user)->depth;
    const int32_t flagged_depth = Bhv_GetStack(flagged)->depth;
    FreeOffense_ReleaseUserTeammates(handler);
    EXPECT_EQ(Bhv_GetStack(user)->depth, user_depth - 1);
    EXPECT_EQ(user->controller->slot, 1);
    EXPECT_FLOAT_EQ(user->controller->input.stickSpeed, 0.75f);
    EXPECT_EQ(Bhv_GetStack(flagged)->depth, flagged_depth);
    EXPECT_FLOAT_EQ(FreeOffense_GetClocks()->order_end_time, 100.0f);
    user->controller->slot = -1;
    flagged->controller->slot = -1;
    flagged->controller->flags = 0;
}

// The handler 400 cm from his play spot with a teammate crowding him.
class FreeOffenseTriggers : public FreeOffense {
protected:
    FreeOffenseTriggers() {
        world_.GiveBall(handler());
        for (int32_t n = 0; n < 5; ++n) world_.Place(world_.Attacker(n), -600.0f + 300.0f * n, 1000.0f);
        world_.Place(handler(), 0.0f, 600.0f);
        world_.Place(world_.Attacker(1), 100.0f, 600.0f);
        PLAY_STATE* state = Play_GetState();
        state->spots_valid = 1;
        state->role_players[0] = handler();
        state->start_spots[0] = KZVECTOR4{0.0f, 0.0f, 200.0f, 1.0f};
        FreeOffenseServices_GetFacts()->holding_time = 7.5f;
        record()->step_start_time = 100.0f;
        record()->phase = 4;
    }
    ~FreeOffenseTriggers() override { Play_ClearState(); }
    AI_PLAYER* handler() { return world_.Attacker(0); }
    TEAMAI_CONTROL_RECORD* record() { return TeamAi_GetControlRecord(AI_GetTeam(0)); }
    void MakeUserTeam() {
        FreeOffenseServices_GetFacts()->free_offense_setting = 1;
        SetPlayServices_GetFacts()->team_setup_word[0] = 1;
    }
};

TEST_F(FreeOffenseTriggers, AUserTeamMayLeaveARunningPlayAtOnceAComputerTeamWaitsFourSeconds) {
    MakeUserTeam();
    EXPECT_TRUE(TeamAi_CanStartFreeOffense(handler()));
    EXPECT_EQ(record()->phase, SETPLAY_PHASE_BROKEN_OFF);

    FreeOffenseServices_GetFacts()->free_offense_setting = 0;  // the computer's free offense
    record()->phase = 4;
    world_.SetTime(103.9);
    EXPECT_FALSE(TeamAi_CanStartFreeOffense(handler()));
    EXPECT_EQ(record()->phase, 4);
    world_.SetTime(104.0);
    EXPECT_TRUE(TeamAi_CanStartFreeOffense(handler()));
    EXPECT_EQ(record()->phase, SETPLAY_PHASE_BROKEN_OFF);
}

TEST_F(FreeOffenseTriggers, AHandlerNearHisPlaySpotOrHoldingBrieflyIsNeverCrowded) {
    world_.Place(handler(), 0.0f, 200.0f + 304.0f);
    world_.Place(world_.Attacker(1), 100.0f, 504.0f);
    EXPECT_FALSE(TeamAi_CheckCrowding(handler(), true));
    world_.Place(handler(), 0.0f, 600.0f);
    world_.Place(world_.Attacker(1), 100.0f, 600.0f);
    FreeOffenseServices_GetFacts()->holding_time = 7.0f;
    EXPECT_FALSE(TeamAi_CheckCrowding(handler(), true));
    FreeOffenseServices_GetFacts()->holding_time = 7.5f;
    FreeOffenseServices_GetFacts()->readiness = 0.5f;  // nobody ready to crowd him
    EXPECT_FALSE(TeamAi_CheckCrowding(handler(), true));
    FreeOffenseServices_GetFacts()->readiness = 1.0f;
    EXPECT_TRUE(TeamAi_CheckCrowding(handler(), true));
    EXPECT_EQ(record()->phase, SETPLAY_PHASE_BROKEN_OFF);
}

TEST_F(FreeOffenseTriggers, AnIsolationBreaksAUserTeamsPlayOff) {
    world_.Place(handler(), 0.0f, 200.0f);
    FreeOffenseServices_GetFacts()->tracker_state = 3;
    EXPECT_FALSE(TeamAi_CheckCrowding(handler(), true));
    EXPECT_TRUE(TeamAi_CheckCrowding(handler(), false));
    EXPECT_EQ(record()->phase, SETPLAY_PHASE_BROKEN_OFF);
}

TEST_F(FreeOffenseTriggers, FreeOffenseStartsTheSpacingOnlyAfterThePassWait) {
    world_.SetTime(104.0);
    *FreeOffense_GetWaitTime() = 105.0f;
    EXPECT_FALSE(TeamAi_UpdateFreeOffense());
    world_.SetTime(105.0);
    record()->phase = 4;
    EXPECT_TRUE(TeamAi_UpdateFreeOffense());
    EXPECT_EQ(AiTrace_CountNamed("Coach_StartFreeOffenseSpacing"), 1);
    // Without a handler the wait is dropped.
    world_.GiveBall(nullptr);
    EXPECT_FALSE(TeamAi_UpdateFreeOffense());
    EXPECT_FLOAT_EQ(*FreeOffense_GetWaitTime(), 0.0f);
}

TEST_F(FreeOffenseTriggers, ASlotBeyondTheTeamFallsBackToTheNearestTeammate) {
    world_.Place(world_.Attacker(4), 0.0f, 500.0f);  // slot 5, nearest of the high slots
    TeamAi_OrderPassToSlot(handler(), 3, 0, 6);
    const PASS_TO_SLOT_MEMORY* memory = FreeOffense_GetPassToSlotMemory();
    EXPECT_EQ(memory->receiver, world_.Attacker(4));
    EXPECT_EQ(memory->named, 0);
    EXPECT_FLOAT_EQ(*FreeOffense_GetWaitTime(), 105.5f);
    TeamAi_OrderPassToSlot(handler(), 3, 0, 3);
    EXPECT_EQ(memory->receiver, world_.Attacker(2));
    EXPECT_EQ(memory->named, 1);
    *FreeOffense_GetWaitTime() = 0.0f;
}

}  // namespace
