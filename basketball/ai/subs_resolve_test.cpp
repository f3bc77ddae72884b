#include "basketball/ai/subs_resolve.h"

#include <gtest/gtest.h>

#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_test_scene.h"
#include "common/ai/ai_calltrace.h"

namespace {

// Bench players are the away team's players here: they are not on the
// home team's court slots.
class SubsResolve : public ::testing::Test {
protected:
    SubsResolve() { TeamAi_ResetForGame(); }
    ~SubsResolve() override {
        TeamAi_ResetForGame();
        FreeThrowTrip_Begin(nullptr, 0);
    }
    TEAMAI_CONTROL_RECORD* record() { return TeamAi_GetControlRecord(AI_GetTeam(0)); }
    AI_PLAYER* starter(int32_t slot) { return world_.Attacker(slot - 1); }
    AI_PLAYER* bench(int32_t n) { return world_.Defender(n); }
    void Pend(int32_t slot, AI_PLAYER* player) {
        record()->pending_lineup[slot - 1] = player;
        ++record()->pending_lineup_count;
    }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(SubsResolve, OneSubstitutionSendsTheStarterToTheBenchAndPairsHimWithTheNewcomer) {
    Pend(2, bench(0));
    EXPECT_EQ(Subs_Resolve(record(), false), 2);
    const TEAMAI_LINEUP_CHANGE* changes = record()->changes;
    EXPECT_EQ(changes[0].target_slot, 0);
    EXPECT_EQ(changes[0].player, starter(2));
    EXPECT_EQ(changes[1].target_slot, 2);
    EXPECT_EQ(changes[1].player, bench(0));
    EXPECT_EQ(changes[0].pair, 0);
    EXPECT_EQ(changes[1].pair, 0);
    EXPECT_EQ(record()->pending_lineup[1], nullptr);
    EXPECT_EQ(record()->pending_lineup_count, 0);
    EXPECT_EQ(AiTrace_CountNamed("Subs_NotifyChanges"), 1);
}

TEST_F(SubsResolve, TheFreeThrowShooterStaysAndTheNewcomerStaysOnTheBench) {
    FreeThrowTrip_Begin(starter(3), 2);
    Pend(3, bench(1));
    EXPECT_EQ(Subs_Resolve(record(), true), 0);
    EXPECT_EQ(record()->pending_lineup_count, 0);
    // Without the keep flag the substitution goes through.
    Pend(3, bench(1));
    EXPECT_EQ(Subs_Resolve(record(), false), 2);
}

TEST_F(SubsResolve, AShooterMovedToAnotherSlotGoesBackAndTheChainFollows) {
    FreeThrowTrip_Begin(starter(1), 2);
    Pend(1, bench(0));      // the shooter's slot taken by a bench player
    Pend(2, starter(1));    // ...but the shooter himself is named: he may move
    EXPECT_EQ(Subs_Resolve(record(), true), 3);
    Pend(1, starter(2));    // the shooter not named: he is kept in slot 1
    EXPECT_EQ(Subs_Resolve(record(), true), 0);
}

TEST_F(SubsResolve, TwoEntriesNamingOnePlayerLeaveTheSecondSlotUnchanged) {
    Pend(2, bench(0));
    Pend(4, bench(0));
    EXPECT_EQ(Subs_Resolve(record(), false), 2);
    EXPECT_EQ(record()->changes[1].target_slot, 2);
}

TEST_F(SubsResolve, AFullChangeRebuildsTheLineupInsteadOfReportingChanges) {
    Pend(5, bench(4));
    record()->full_change = 1;
    EXPECT_EQ(Subs_Resolve(record(), false), 2);
    EXPECT_EQ(record()->full_change, 0);
    EXPECT_EQ(AiTrace_CountNamed("Lineup_NotifyRebuilt"), 1);
    EXPECT_EQ(AiTrace_CountNamed("Subs_NotifyChanges"), 0);
}

}  // namespace
