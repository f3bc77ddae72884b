#include "basketball/ai/mvs_pair_queries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

TEST(MvsPairQueries, PostMovesAreFoundByTheirMoveId) {
    const MVS_POST_MOVE* hook = Mvs_FindPostMove(81);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->request, 0x10u);
    EXPECT_EQ(hook->reapplies_buffer, 1);
    EXPECT_EQ(hook->shot_kind, 5);
    const MVS_POST_MOVE* spin = Mvs_FindPostMove(58);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->argument_with_free_stick, 14);
    EXPECT_EQ(spin->argument, 16);
    EXPECT_EQ(spin->blocked_by_busy_stick, 0);
    for (int32_t none : {0, 55, 63, 83, -1}) EXPECT_EQ(Mvs_FindPostMove(none), nullptr) << none;
}

TEST(MvsPairQueries, SlotKindsGiveModeFlagsAndAcceptedRequests) {
    const uint32_t flags[8] = {0, 0x4, 0x8, 0xa, 0x2, 0x3, 0x2, 0};
    for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(Mvs_PostupModeFlags(kind), flags[kind]) << kind;
    EXPECT_EQ(Mvs_PostupModeFlags(12), 0u) << "higher kinds read as 7";
    EXPECT_EQ(Mvs_PostupAcceptedRequests(2, false), 0x7fff00u);
    EXPECT_EQ(Mvs_PostupAcceptedRequests(2, true), 0x7fe000u) << "no post moves without a partner";
    EXPECT_EQ(Mvs_PostupAcceptedRequests(5, false), 0u);
}

TEST(MvsPairQueries, HandClassesFollowTheMotionFlags) {
    struct Case {
        uint64_t flags;
        uint32_t value, mask;
    } cases[] = {{0x42, 4, 68}, {0x40, 8, 72}, {0x400000, 16, 92}, {0x800000, 32, 108}, {0, 0, 76}};
    for (const Case& c : cases) {
        const MVS_POSTUP_HAND_CLASS hand = Mvs_PostupHandClass(c.flags);
        EXPECT_EQ(hand.value, c.value) << c.flags;
        EXPECT_EQ(hand.mask, c.mask) << c.flags;
    }
}

TEST(MvsPairQueries, EntriesMatchPlainOrMirroredWithTheHandsExchanged) {
    const MVS_POSTUP_HAND_CLASS left_hand = Mvs_PostupHandClass(0x400000);  // value 16
    EXPECT_TRUE(Mvs_PostupEntryMatches(16 | 1, left_hand, 1, false));
    EXPECT_FALSE(Mvs_PostupEntryMatches(16, left_hand, 1, false)) << "the other side";
    EXPECT_TRUE(Mvs_PostupEntryMatches(32, left_hand, 1, true)) << "mirrored: hand bit 4 reads as 5, side flips";
    EXPECT_FALSE(Mvs_PostupEntryMatches(32 | 1, left_hand, 1, true));
    EXPECT_FALSE(Mvs_PostupEntryMatches(16 | 1 | 0x40, left_hand, 1, false)) << "a solo-only entry";
}

TEST(MvsPairQueries, PairAndHeadingErrorsScoreTheEntry) {
    EXPECT_FLOAT_EQ(Mvs_PostupPairError(50.0f, 60.0f, 0, 50.0f, 60.0f, 0), 0.0f);
    EXPECT_NEAR(Mvs_PostupPairError(0.0f, 100.0f, 0, 0.0f, 0.0f, 8192), 10000.0f * 0.000119599f + 0.25f, 1e-5f);
    EXPECT_EQ(Mvs_PostupPairError(0.0f, 0.0f, 0, 0.0f, 0.0f, 16385), 1000.0f) << "facing away";
    EXPECT_NEAR(Mvs_PostupHeadingError(4096, 0, 8192, 0, true),
                std::pow(4096 * 0.00018311664f, 2.0f) + std::pow(8192 * 0.00009154994f, 2.0f), 1e-5f);
    EXPECT_NEAR(Mvs_PostupHeadingError(4096, 0, 8192, 0, false), std::pow(8192 * 0.00009154994f, 2.0f), 1e-5f)
        << "travel counts only at motion level 3 and above";
    EXPECT_NEAR(Mvs_DenyEntryScore(30.0f, 40.0f, -16384), 2500.0f * 0.000119599f + 1.0f, 1e-5f);
}

TEST(MvsPairQueries, StateTestsAndBreakingADenial) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* offense = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    auto* offense_state = AI_New<MVS_DENY_OFFENSE_STATE>(offense);
    auto* defense_state = AI_New<MVS_DENY_DEFENSE_STATE>(defender);
    offense_state->partner = defender;
    defense_state->partner = offense;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(offense_state), 0);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(defense_state), 0);
    EXPECT_TRUE(Mvs_IsInDenyState(offense));
    EXPECT_TRUE(Mvs_IsDenyOffense(Mvs_GetCurrentState(offense)));
    EXPECT_FALSE(Mvs_IsDenyOffense(Mvs_GetCurrentState(defender)));
    EXPECT_EQ(Mvs_GetGraphPartner(defender), offense);
    EXPECT_FALSE(Mvs_IsInPassState(offense));
    Mvs_BreakDenyPair(offense);
    EXPECT_TRUE(Mvs_IsInDenyState(offense)) << "the break starts from the defender";
    Mvs_BreakDenyPair(defender);
    EXPECT_FALSE(Mvs_IsInDenyState(offense));
    EXPECT_FALSE(Mvs_IsInDenyState(defender));
    EXPECT_EQ(Mvs_GetGraphPartner(defender), nullptr);
}

}  // namespace
