#include "basketball/ai/playcall_players.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_testing.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

// How often each candidate wins over many seeded draws.
std::vector<int> CountFocusChoices(const std::vector<PLAY_FOCUS_CANDIDATE>& candidates, bool rank_flag,
                                   uint32_t mask, bool targeting, int draws) {
    KZRANDOM random;
    KZRandom_Seed(&random, 1234);
    std::vector<int> counts(candidates.size() + 1, 0);
    for (int i = 0; i < draws; ++i) {
        const int32_t chosen = PlayCall_ChooseFocusCandidate(candidates.data(), static_cast<int32_t>(candidates.size()),
                                                             rank_flag, mask, targeting, &random);
        ++counts[chosen < 0 ? candidates.size() : static_cast<size_t>(chosen)];
    }
    return counts;
}

TEST(PlayCallPlayers, OnlyTheThreeBestCanBeTheFocusAndTheRankFlagDropsTheThird) {
    const std::vector<PLAY_FOCUS_CANDIDATE> team = {
        {40, 5, false}, {99, 1, false}, {90, 2, false}, {80, 3, false}, {70, 4, false}};
    const std::vector<int> all = CountFocusChoices(team, false, 31, false, 4000);
    EXPECT_EQ(all[0], 0);  // fifth by value
    EXPECT_EQ(all[4], 0);  // fourth by value
    EXPECT_GT(all[3], 0);
    const std::vector<int> ranked = CountFocusChoices(team, true, 31, false, 4000);
    EXPECT_EQ(ranked[3], 0);
    // Ranked weights 1 and 0.333 on the shaped values (1.0 and about 0.73).
    EXPECT_NEAR(ranked[2] / 4000.0, 0.333 * 0.73 / (1.0 + 0.333 * 0.73), 0.03);
    // A mask without the best's slot leaves the second and third.
    const std::vector<int> masked = CountFocusChoices(team, false, 31u & ~1u, false, 2000);
    EXPECT_EQ(masked[1], 0);
    EXPECT_EQ(masked[2] + masked[3], 2000);
}

TEST(PlayCallPlayers, TheFocusCurveKeepsAboutAnEighthForHalfTheTopValueUnlessTargeting) {
    const std::vector<PLAY_FOCUS_CANDIDATE> team = {{99, 1, false}, {49.5f, 2, false}};
    const std::vector<int> shaped = CountFocusChoices(team, false, 31, false, 8000);
    EXPECT_NEAR(shaped[1] / 8000.0, 0.125 / 1.125, 0.02);
    const std::vector<int> raw = CountFocusChoices(team, false, 31, true, 8000);
    EXPECT_NEAR(raw[1] / 8000.0, 0.5 / 1.5, 0.03);
}

TEST(PlayCallPlayers, ACareerPlayerKeepsAtLeastTheMinimumChance) {
    // Values are scaled by 1/99 and used unshaped while targeting.
    const std::vector<PLAY_FOCUS_CANDIDATE> strong = {{0.2f * 99, 1, true}, {0.1f * 99, 2, false}};
    EXPECT_NEAR(CountFocusChoices(strong, false, 31, true, 8000)[0] / 8000.0, 2.0 / 3.0, 0.03);
    const std::vector<PLAY_FOCUS_CANDIDATE> weak = {{0.0f, 1, true}, {50, 2, false}};
    EXPECT_NEAR(CountFocusChoices(weak, false, 31, true, 8000)[0] / 8000.0, 0.15, 0.02);
    // Not allowed by the mask: never taken.
    EXPECT_EQ(CountFocusChoices(strong, false, 31u & ~1u, true, 1000)[0], 0);
    EXPECT_EQ(PlayCall_ChooseFocusCandidate(nullptr, 0, false, 31, false, nullptr), -1);
}

TEST(PlayCallPlayers, RhythmMultiplierAndPickAndRollSplit) {
    EXPECT_FLOAT_EQ(PlayCall_GetRhythmMultiplier(0), 0.75f);
    EXPECT_FLOAT_EQ(PlayCall_GetRhythmMultiplier(4), 1.25f);
    EXPECT_FLOAT_EQ(PlayCall_GetRhythmMultiplier(9), 1.0f);
    float roll = 0, pop = 0, third = 0;
    Player_GetPickAndRollSplit(30, 10, 49.5f, &roll, &pop, &third);  // 76 below 20 counts as 0
    EXPECT_FLOAT_EQ(roll, 0.5f);
    EXPECT_FLOAT_EQ(pop, 0.5f);
    EXPECT_FLOAT_EQ(third, 0.0f);
    Player_GetPickAndRollSplit(30, 90, 0, &roll, &pop, &third);
    EXPECT_FLOAT_EQ(pop + third, 1.0f);
    EXPECT_FLOAT_EQ(third, 0.75f);
    Player_GetPickAndRollSplit(0, 0, 200, &roll, &pop, &third);
    EXPECT_FLOAT_EQ(roll, 1.0f);
}

TEST(PlayCallPlayers, SituationCallsAndTheLateFocusReference) {
    EXPECT_EQ(PLAY_CALL_LATE_FOCUS, 69u);
    EXPECT_EQ(PlayCall_MakeFocusCall(1, 3), (3u << 20) | 0x15u);
    struct CASE {
        int32_t situation;
        float left;
        PLAY_SITUATION_CALL call;
    };
    const CASE cases[] = {
        {5, 8.0f, PLAY_SITUATION_LATE_FOCUS_CALL}, {5, 10.5f, PLAY_SITUATION_LAST_SHOT_PLAY},
        {3, 16.0f, PLAY_SITUATION_STAR_PLAY},      {4, 15.0f, PLAY_SITUATION_SHORT_CLOCK_CALL},
        {6, 20.0f, PLAY_SITUATION_LATE_FOCUS_CALL}, {7, 0.0f, PLAY_SITUATION_LATE_FOCUS_CALL},
        {0, 5.0f, PLAY_SITUATION_NONE},            {2, 5.0f, PLAY_SITUATION_NONE},
    };
    for (const CASE& c : cases) EXPECT_EQ(Team_GetSituationCall(c.situation, c.left), c.call) << c.situation;
}

TEST(PlayCallPlayers, OutsideTheInboundStateFocusCallsAndSetPlaysAreUsableInboundPlaysNot) {
    ASSERT_EQ(GameType_GetGameState(), 0);
    EXPECT_FALSE(PlayCall_IsUsable(0));
    EXPECT_TRUE(PlayCall_IsUsable(PLAY_CALL_LATE_FOCUS));
    playdata_testing::AUTHORED_PLAYS plays;
    ASSERT_TRUE(plays.loaded()) << plays.error();
    const uint32_t inbound =
        PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Box Inbound"))));
    const uint32_t set = PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex"))));
    EXPECT_FALSE(PlayCall_IsUsable(inbound));
    EXPECT_TRUE(PlayCall_IsUsable(set));
    EXPECT_FALSE(PlayCall_IsUsable(PlayRef_Make(1, 4000)));  // missing from the play data
}

}  // namespace

namespace {

TEST(PlayCallPlayers, WeightedChoiceRatingsAndWeightsByKind) {
    KZRANDOM random;
    KZRandom_Seed(&random, 99);
    const float weights[] = {1.0f, 3.0f, 0.0f};
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) ++counts[PlayCall_ChooseWeighted(weights, 3, &random)];
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(PlayCall_ChooseWeighted(weights, 0, &random), -1);

    EXPECT_EQ(PlayCall_GetAttribute134Rating(0.1f), 25);
    EXPECT_EQ(PlayCall_GetAttribute134Rating(0.555f), 56);
    EXPECT_EQ(PlayCall_GetAttribute134Rating(1.0f), 99);

    const PLAY_WEIGHTED_PLAYER screener{70.0f, 0x0031u, 4, 0.6f};  // kind 3 in focus slot 2
    const PLAY_WEIGHTED_PLAYER other{50.0f, 0x0021u, 2, 0.3f};
    EXPECT_FLOAT_EQ(PlayCall_GetWeightedPlayerWeight(screener, 0), 70.0f);
    EXPECT_FLOAT_EQ(PlayCall_GetWeightedPlayerWeight(screener, 1), 13.0f);
    EXPECT_FLOAT_EQ(PlayCall_GetWeightedPlayerWeight(other, 1), 2.0f);
    EXPECT_FLOAT_EQ(PlayCall_GetWeightedPlayerWeight(other, 2), 30.0f);
    EXPECT_FLOAT_EQ(PlayCall_GetWeightedPlayerWeight(other, 3), 0.0f);
}

TEST(PlayCallPlayers, TheShortHandedPickAndRollCarriesBothPositions) {
    EXPECT_EQ(PlayCall_MakeShortHandedPickAndRoll(1, 4), (1u << 20) | (4u << 23) | 5u);
    EXPECT_EQ(PlayCall_MakeFocusCall(2, 3), 0x25u | (3u << 20));
}

}  // namespace
