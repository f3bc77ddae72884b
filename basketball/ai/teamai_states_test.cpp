#include "basketball/ai/teamai_states.h"

#include <gtest/gtest.h>

#include "basketball/ai/teamai_test_scene.h"
#include "basketball/ai/playcall_services.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

class TeamAiStates : public ::testing::Test {
protected:
    AI_TEAM* defense() { return AI_GetTeam(1); }
    AI_TEAM_AI_RECORD* record() { return AiTeam_GetAiRecord(defense()); }
    TEAMAI_TEST_SCENE world_;
};

TEST(TeamAiStateTable, TwentyThreeStatesWithTheirFlagsAndValues) {
    struct ROW {
        int32_t state;
        uint32_t flags;
        int32_t value;
    };
    const ROW rows[] = {{0, 0, 0},      {1, 0x502, 0},  {2, 0x107, 0},  {7, 0x107, 0},  {8, 0x187, 0},
                        {9, 0x507, 0},  {11, 0x502, 1}, {13, 0x612, 3}, {14, 0x60b, 1}, {16, 0x61b, 3},
                        {17, 0, 0},     {20, 0x40, 0},  {21, 0, 0},     {22, 0, 0}};
    for (const ROW& row : rows) {
        const TEAMAI_STATE_DESCRIPTOR* d = TeamAi_GetStateDescriptor(row.state);
        ASSERT_NE(d, nullptr) << row.state;
        EXPECT_EQ(d->flags, row.flags) << row.state;
        EXPECT_EQ(d->value, row.value) << row.state;
    }
    EXPECT_NE(TeamAi_GetStateDescriptor(7)->extra, nullptr);
    EXPECT_EQ(TeamAi_GetStateDescriptor(18)->enter, nullptr);
    EXPECT_EQ(TeamAi_GetStateDescriptor(23), nullptr);
    EXPECT_EQ(TeamAi_GetStateDescriptor(-1), nullptr);
}

TEST_F(TeamAiStates, AShortHandedTeamTakesTheBaseDefenceForFivePlayerStates) {
    EXPECT_EQ(TeamAi_SetState(defense(), 5, 0, 1), 5);  // five players: as asked
    world_.Bench(world_.Defender(4));
    EXPECT_EQ(TeamAi_SetState(defense(), 5, 0, 1), 1);
    EXPECT_EQ(TeamAi_SetState(defense(), 11, 0, 1), 11);
    EXPECT_EQ(TeamAi_GetCurrentStateValue(), 1);
    EXPECT_EQ(TeamAi_GetCurrentStateFlags(), 0x502u);
    world_.Rejoin(world_.Defender(4));
}

TEST_F(TeamAiStates, HalfCourtRulesAndTrainingSituationsOverrideTheRequest) {
    GameType_SetRuleFlag(10, 1);
    EXPECT_EQ(TeamAi_SetState(defense(), 5, 0, 1), 22);
    EXPECT_EQ(TeamAi_SetState(defense(), 20, 0, 1), 22);
    GameType_SetRuleFlag(10, 0);
    const int mode = GameMode_GetSetupMode();
    GameMode_SetSetupMode(5);
    EXPECT_EQ(TeamAi_SetState(defense(), 5, 0, 1), 1);
    GameMode_SetSetupMode(mode);
}

TEST_F(TeamAiStates, OnlyFlaggedStatesAreRememberedAndRestored) {
    TeamAi_SetState(defense(), 3, 0, 1);
    TeamAi_LeaveState(defense());
    EXPECT_EQ(record()->state, 0);
    EXPECT_EQ(record()->remembered_state, 3);
    TeamAi_SetState(defense(), 20, 0, 1);
    TeamAi_RestoreState(defense());  // from the transition back to the remembered zone
    EXPECT_EQ(record()->state, 3);
    TeamAi_SetState(defense(), 20, 0, 1);  // leaving 3 remembers it again
    TeamAi_SetState(defense(), 4, 0, 1);   // leaving 20 is not remembered
    EXPECT_EQ(record()->remembered_state, 3);

    // A state the user called wins over the remembered one.
    TeamAi_SetRequestedState(defense(), 6);
    EXPECT_EQ(record()->requested_state, 6);
    TeamAi_SetState(defense(), 20, 0, 1);
    TeamAi_RestoreState(defense());
    EXPECT_EQ(record()->state, 1);  // the default
}

TEST_F(TeamAiStates, EnteringAStateStampsItsTimeAndShowsItsCallUnlessQuiet) {
    world_.SetTime(42.0);
    AiTrace_Clear();
    PlayCallServices_ResetLog();
    TeamAi_SetState(defense(), 2, 1, 0);
    EXPECT_FLOAT_EQ(record()->state_time, 42.0f);
    EXPECT_EQ(PlayCallServices_GetLog()->overlay_shows, 1);
    EXPECT_EQ(PlayCallServices_GetLog()->overlay_call, TeamAi_GetStateDescriptor(2)->call);
    TeamAi_SetState(defense(), 3, 1, 1);
    EXPECT_EQ(PlayCallServices_GetLog()->overlay_shows, 1);
    EXPECT_EQ(AiTrace_CountNamed("ZoneDefense_ClearShared"), 1);  // leaving 2 clears the zone record
}

TEST_F(TeamAiStates, APressEndsOnceTheBallIsSixFeetPastHalf) {
    TeamAi_SetState(defense(), 15, 0, 1);
    world_.scene.ball->body.position = KZVECTOR4{0.0f, 100.0f, 150.0f, 1.0f};
    EXPECT_EQ(TeamAi_EndPressPastHalf(defense()), 0);
    EXPECT_EQ(record()->state, 15);
    world_.scene.ball->body.position = KZVECTOR4{0.0f, 100.0f, 190.0f, 1.0f};
    EXPECT_EQ(TeamAi_EndPressPastHalf(defense()), 1);
    EXPECT_EQ(record()->state, 1);
}

TEST_F(TeamAiStates, TransitionDelaysComeFromHustleAndDepth) {
    world_.SetTime(10.0);
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* d = world_.Defender(n);
        d->attribute_cache[37] = d->base_attribute_cache[37] = 0.9f;
        // Defenders deep in their own end (depth beyond 1219.2 cm): no delay to leave.
        d->position = KZVECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    TeamAi_EnterTransition(defense());
    for (int32_t s = 0; s < 5; ++s) {
        EXPECT_FLOAT_EQ(TeamAi_GetTransitionLeaveTime(s), 10.0f) << s;
        // Get-back: 1.0 s at hustle 0.9 times 0.7..1.0.
        EXPECT_GE(TeamAi_GetTransitionGetBackTime(s), 10.7f - 1e-4f) << s;
        EXPECT_LE(TeamAi_GetTransitionGetBackTime(s), 11.0f + 1e-4f) << s;
    }
}


TEST_F(TeamAiStates, ADefenderMayRunToTheBasketOnlyFarFromItAndTowardIt) {
    const float basket = CourtGeometry_Get()->BasketZ;
    AI_PLAYER* carrier = world_.Attacker(0);
    world_.GiveBall(carrier);
    world_.Place(carrier, 0.0f, 0.0f);
    AI_PLAYER* d = world_.Defender(1);
    const KZVECTOR4 ahead{0.0f, 0.0f, basket - 100.0f, 1.0f};
    const KZVECTOR4 behind{0.0f, 0.0f, -basket, 1.0f};
    world_.Place(d, 0.0f, basket - 200.0f);  // within 10 ft
    EXPECT_FALSE(TeamAi_MayLeaveForBasket(d, carrier, ahead, true));
    world_.Place(d, 0.0f, basket - 800.0f);
    EXPECT_TRUE(TeamAi_MayLeaveForBasket(d, carrier, ahead, false));
    EXPECT_FALSE(TeamAi_MayLeaveForBasket(d, carrier, behind, true));
    world_.Place(d, 0.0f, basket - 600.0f);  // between 18 and 25 ft: only when forced
    EXPECT_FALSE(TeamAi_MayLeaveForBasket(d, carrier, ahead, false));
    EXPECT_TRUE(TeamAi_MayLeaveForBasket(d, carrier, ahead, true));
    // Off the ball he waits for his get-back time unless he leads.
    world_.SetTime(10.0);
    TeamAi_EnterTransition(defense());
    world_.Place(d, 0.0f, basket - 800.0f);
    EXPECT_FALSE(TeamAi_MayLeaveForBasket(d, world_.Attacker(1), ahead, true));
    TeamAi_SetTransitionLeader(d);
    EXPECT_TRUE(TeamAi_MayLeaveForBasket(d, world_.Attacker(1), ahead, true));
    world_.SetTime(20.0);
    TeamAi_SetTransitionLeader(nullptr);
    EXPECT_TRUE(TeamAi_MayLeaveForBasket(d, world_.Attacker(1), ahead, true));
}

TEST_F(TeamAiStates, TheTransitionEndsWhenTheDefenceHasTheBallOrAShotGoesUp) {
    TeamAi_SetState(defense(), 20, 0, 1);
    world_.GiveBall(world_.Defender(0));
    EXPECT_EQ(TeamAi_CheckTransitionEnd(defense()), 1);
    EXPECT_EQ(record()->state, 20);  // holding the ball: no change here
    world_.GiveBall(nullptr);
    world_.scene.ball->state = AIBALL_STATE_SHOT;
    world_.scene.ball->body.position = KZVECTOR4{0.0f, 300.0f, CourtGeometry_Get()->BasketZ - 200.0f, 1.0f};
    EXPECT_EQ(TeamAi_CheckTransitionEnd(defense()), 1);
    EXPECT_EQ(record()->state, 1);  // near the attacked end: the base defence
    world_.scene.ball->state = AIBALL_STATE_AT_REST;
    TeamAi_SetState(defense(), 20, 0, 1);
    EXPECT_EQ(TeamAi_CheckTransitionEnd(defense()), 0);  // a loose ball: stay
    EXPECT_EQ(record()->state, 20);
}

}  // namespace
