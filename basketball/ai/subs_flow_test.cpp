#include "basketball/ai/subs_flow.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_subs.h"
#include "basketball/ai/subs_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class SubsFlowTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    SubsFlowTest() {
        Subs_ResetRecords();
        SubsServices_Reset();
        AI_CreateInjuryGameData();
        AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
        bench = new AI_PLAYER(world);
        bench->SetTeam(AI_GetTeam(0));
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    }
    ~SubsFlowTest() override {
        delete bench;
        AI_DestroyInjuryGameData();
        SubsServices_Reset();
        Subs_ResetRecords();
    }
    AI_PLAYER* Shooter() { return players[0][0]; }
    // The coach wants everybody but the shooter, and the bench player in his place.
    void PlanShooterOut() {
        TEAM_AI_RECORD* record = TeamAi_GetSubstitutionRecord(AI_GetTeam(0));
        for (int slot = 1; slot < 5; ++slot) record->planned[slot - 1] = players[0][slot];
        record->planned[4] = bench;
    }
    void Injure(AI_PLAYER* player, int32_t kind) {
        player->injury_word = static_cast<uint32_t>(kind) << 11;
        AI_GetInjuryGameData()->injured_actor = player;
        AI_GetInjuryGameData()->saved_game_state = 10;
    }
    AI_PLAYER* bench = nullptr;
};

TEST_F(SubsFlowTest, AShooterDueOutStaysWhileFreeThrowsRemainUnlessHeIsTheInjuredOne) {
    const struct {
        int32_t remaining;
        bool injured;
        bool stays;
    } cases[] = {{2, false, true}, {0, false, false}, {2, true, false}};
    for (const auto& c : cases) {
        Shooter()->kind = AI_KIND_COURT_PLAYER;
        bench->kind = AI_KIND_BENCH_PLAYER;
        PlanShooterOut();
        FreeThrow_SetShooter(Shooter());
        FreeThrow_SetRemaining(c.remaining);
        AI_GetInjuryGameData()->injured_actor = c.injured ? Shooter() : nullptr;
        Subs_ExecuteBothTeams(1);
        EXPECT_EQ(Shooter()->kind == AI_KIND_COURT_PLAYER, c.stays) << c.remaining << " " << c.injured;
        EXPECT_EQ(bench->kind == AI_KIND_COURT_PLAYER, !c.stays);
        if (!c.stays) {
            EXPECT_EQ(FreeThrow_GetShooter(), bench) << "the free-throw record follows the swap";
        }
    }
    FreeThrow_SetRemaining(2);
    Shooter()->kind = AI_KIND_COURT_PLAYER;
    bench->kind = AI_KIND_BENCH_PLAYER;
    AI_GetInjuryGameData()->injured_actor = nullptr;
    Subs_ExecuteBothTeams(0);
    EXPECT_EQ(bench->kind, AI_KIND_COURT_PLAYER) << "without keep-shooter he goes";
}

TEST_F(SubsFlowTest, AnAcceptPressOneSecondInIsSwallowedAndOneAt1Point6EndsTheStoppage) {
    GameType_SetGameState(16);
    Injury_UpdateStoppage();
    Advance(1.0f);
    Input_QueuePressForTests(3, 4);
    Injury_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), 16);
    EXPECT_FALSE(Input_TakeNewPress(3, 4)) << "the early press was consumed";
    Advance(0.6f);
    Input_QueuePressForTests(3, 4);
    Injury_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), 8) << "resumes with an inbound";
}

TEST_F(SubsFlowTest, TheStoppageEndsByItselfAfterFiveSecondsWithoutAnInjuredActor) {
    GameType_SetGameState(16);
    Injury_UpdateStoppage();
    Advance(5.0f);
    Injury_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), 16);
    Advance(0.1f);
    Injury_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), 8);
}

TEST_F(SubsFlowTest, AStoppageFromATimeOutReturnsToTheTimeOut) {
    GameType_SetGameState(16);
    AI_GetInjuryGameData()->saved_game_state = 17;
    Injury_UpdateStoppage();
    Advance(121.0f);
    Injury_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), 17);
}

TEST_F(SubsFlowTest, ReturnTimesDrawOnceFromTheGeneratorByInjuryKindAndAvailability) {
    PLAYERDATA out_record{};
    Player_SetInjuryState(&out_record, 0, AVAILABILITY_OUT);
    const struct {
        int32_t kind;
        bool unavailable;
        float base;
        uint32_t spread;
    } cases[] = {{44, false, 30.0f, 31u}, {69, false, 30.0f, 31u}, {12, true, 60.0f, 121u}, {44, true, 60.0f, 121u}};
    for (const auto& c : cases) {
        AI_PLAYER* player = players[0][1];
        player->kind = AI_KIND_COURT_PLAYER;
        player->evaluation_state = 1;
        player->roster_record = c.unavailable ? &out_record : nullptr;
        Injure(player, c.kind);
        KZRandom_Seed(KZRandom_GetGlobal(), 99);
        KZRANDOM copy = *KZRandom_GetGlobal();
        const float expected =
            GameClock_GetElapsedGameTime() + c.base + static_cast<float>(KZRandom_Next(&copy) % c.spread);
        Injury_EndStoppage();
        EXPECT_EQ(player->evaluation_state, AI_INJURY_EVALUATION_OFF) << c.kind;
        EXPECT_FLOAT_EQ(player->return_time, expected) << c.kind;
        EXPECT_EQ(AI_GetInjuredActor(), nullptr) << "the injury data is cleared";
    }
    {
        AI_PLAYER* player = players[0][2];
        player->evaluation_state = 1;
        Injure(player, 12);
        Injury_EndStoppage();
        EXPECT_EQ(player->evaluation_state, 1) << "an available player of another kind is not held out";
    }
}

TEST_F(SubsFlowTest, TheWindowOpensWithBothTeamsReadyAndCarriesThemOutTheNextFrame) {
    GameType_SetGameState(18);
    GameFlow_SetSubstitutionsAllowed(true);
    TEAM_AI_RECORD* home = TeamAi_GetSubstitutionRecord(AI_GetTeam(0));
    PlanShooterOut();
    Subs_UpdateWindow(0.1f);
    EXPECT_FALSE(Subs_IsWindowOpen()) << "plans are made first";
    Subs_UpdateWindow(0.1f);
    ASSERT_TRUE(Subs_IsWindowOpen());
    EXPECT_EQ(home->ready, 1);
    EXPECT_EQ(Shooter()->kind, AI_KIND_COURT_PLAYER);
    GameFlow_SetSubstitutionsAllowed(false);  // the moment has passed; the ready teams stay ready
    GameType_SetGameState(17);
    Subs_UpdateWindow(40.0f);
    EXPECT_FLOAT_EQ(Subs_GetWindowTime(), 0.0f) << "the clock stays at 0 in a time-out";
    EXPECT_FALSE(Subs_IsWindowOpen());
    EXPECT_EQ(bench->kind, AI_KIND_COURT_PLAYER) << "carried out";
    EXPECT_EQ(Shooter()->kind, AI_KIND_BENCH_PLAYER);
}

TEST_F(SubsFlowTest, NoSubstitutionsWhileAnInjuryStoppageRuns) {
    GameType_SetGameState(16);
    GameFlow_SetSubstitutionsAllowed(true);
    PlanShooterOut();
    for (int frame = 0; frame < 4; ++frame) Subs_UpdateWindow(0.1f);
    EXPECT_FALSE(Subs_IsWindowOpen());
    EXPECT_EQ(Shooter()->kind, AI_KIND_COURT_PLAYER);
}

TEST_F(SubsFlowTest, ASubstituteShortOfHisTargetEightSecondsAfterCreationStops) {
    bench->position = {900.0f, 0.0f, 100.0f, 1.0f};
    BHV_SUBMOVEONTOCOURT walk(bench);
    EXPECT_LT(walk.target.x, 762.0f - 45.72f + 0.01f);
    EXPECT_GE(walk.target.x, 762.0f - 91.44f);
    EXPECT_FLOAT_EQ(walk.target.z, 100.0f);
    EXPECT_EQ(walk.Update(bench), 0);
    Advance(7.9f);
    EXPECT_EQ(walk.Update(bench), 0);
    Advance(0.2f);
    EXPECT_EQ(walk.Update(bench), BHV_RESULT_FINISHED);
    bench->position = {100.0f, 0.0f, 100.0f, 1.0f};
    BHV_SUBMOVEONTOCOURT inside(bench);
    EXPECT_FLOAT_EQ(inside.target.x, 100.0f) << "no correction inside the lines";
    EXPECT_EQ(inside.Update(bench) & BHV_RESULT_FINISHED, BHV_RESULT_FINISHED);
}

TEST_F(SubsFlowTest, TheInjuredWalkOffUsesTheFixedX) {
    EXPECT_FLOAT_EQ(Injury_GetWalkOffPoint(players[0][0]).x, 762.0f);
    EXPECT_FLOAT_EQ(Injury_GetWalkOffPoint(players[0][0]).z, -914.4f);
    EXPECT_FLOAT_EQ(Injury_GetWalkOffPoint(players[1][0]).z, 914.4f);
}

TEST_F(SubsFlowTest, AHurtLeaverWhoMayPlayIsMarkedAbleToReturnAndTheArrivalIsStamped) {
    PLAYERDATA out_record{};
    Player_SetInjuryState(&out_record, 0, AVAILABILITY_OUT);
    bench->actor_id = 30;
    Shooter()->actor_id = 31;
    const struct {
        bool unavailable;
        int32_t status_after;
    } cases[] = {{false, AI_INJURY_EVALUATION_CLEARED}, {true, 1}};
    for (const auto& c : cases) {
        Shooter()->kind = AI_KIND_COURT_PLAYER;
        bench->kind = AI_KIND_BENCH_PLAYER;
        bench->position = {900.0f, 0.0f, 0.0f, 1.0f};
        Shooter()->evaluation_state = 1;
        Shooter()->roster_record = c.unavailable ? &out_record : nullptr;
        PlanShooterOut();
        Advance(2.0f);
        AiTrace_Clear();
        Subs_ExecuteBothTeams(0);
        EXPECT_EQ(Shooter()->evaluation_state, c.status_after) << c.unavailable;
        EXPECT_FLOAT_EQ(Subs_GetPlayerTimes(bench)->changed_court, GameClock_GetElapsedGameTime());
        EXPECT_FLOAT_EQ(Subs_GetPlayerTimes(Shooter())->last_substitution_clock, Now());
        EXPECT_EQ(CountTrace("Bhv_BringToCourtEdge"), 1) << "an arrival from beyond the sideline";
        EXPECT_EQ(CountTrace("Subs_AnnounceCount"), 1);
    }
    Shooter()->roster_record = nullptr;
}

TEST_F(SubsFlowTest, ASubstitutionDuringFreeThrowsPutsTheWholeTeamBackOnTheLane) {
    GameType_SetGameState(14);
    PlanShooterOut();
    for (AI_PLAYER* player : players[0]) Bhv_PushActorBehaviour(player, AI_New<BHV_SUBMOVEONTOCOURT>(player));
    Subs_ExecuteBothTeams(0);
    for (int slot = 1; slot < 5; ++slot) EXPECT_EQ(Bhv_GetStack(players[0][slot])->depth, 0) << slot;
    EXPECT_EQ(bench->kind, AI_KIND_COURT_PLAYER);
}

TEST_F(SubsFlowTest, TheTipOffCarriesOutPendingChangesWithoutKeepingAShooter) {
    PlanShooterOut();
    FreeThrow_SetShooter(Shooter());
    FreeThrow_SetRemaining(2);
    GameType_SetGameState(10);
    GameFlow_PrepareTipOff();
    EXPECT_EQ(GameType_GetGameState(), 0);
    EXPECT_EQ(State().offense, AI_GetTeam(0));
    EXPECT_EQ(State().defense, AI_GetTeam(1));
    EXPECT_EQ(bench->kind, AI_KIND_COURT_PLAYER);
    EXPECT_FALSE(Subs_IsWindowOpen());
    EXPECT_EQ(CountTrace("Team_PrepareTipOff"), 2);
}

TEST_F(SubsFlowTest, SetupModesWithoutSubstitutionsLeaveTheWindowAlone) {
    GameType_SetGameState(18);
    GameFlow_SetSubstitutionsAllowed(true);
    for (int mode : {5, 6, 12}) {
        GameMode_SetSetupMode(mode);
        Subs_UpdateStep(0.1f);
        Subs_UpdateStep(0.1f);
        EXPECT_FALSE(Subs_IsWindowOpen()) << mode;
        EXPECT_EQ(CountTrace("Coach_MakeSubstitutionPlan"), 0) << mode;
    }
    GameMode_SetSetupMode(0);
    Subs_UpdateStep(0.1f);
    Subs_UpdateStep(0.1f);
    EXPECT_TRUE(Subs_IsWindowOpen());
}

TEST_F(SubsFlowTest, AnInjuredPlayerNearALineWalksInAndADeeperOneStaysPut) {
    AI_PLAYER* hurt = players[0][1];
    for (int side = 0; side < 2; ++side)
        for (AI_PLAYER* player : players[side]) player->position = {-3000.0f, 0.0f, 3000.0f, 1.0f};
    hurt->position = {0.0f, 0.0f, 0.0f, 1.0f};
    BHV_INJURED injured;
    hurt->controller->input.stickSpeed = 0.5f;
    EXPECT_EQ(injured.Update(hurt), 0);
    EXPECT_FLOAT_EQ(hurt->controller->input.stickSpeed, 0.0f) << "deep in the court he stays";
    hurt->position = {700.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(injured.Update(hurt), 0);
    EXPECT_GT(hurt->controller->input.stickSpeed, 0.0f);
    const int32_t heading = static_cast<int32_t>(hurt->controller->input.stickDirection & 0xffffu);
    EXPECT_NEAR(heading, 49152, 600) << "toward -x, into the court";
}

}  // namespace
