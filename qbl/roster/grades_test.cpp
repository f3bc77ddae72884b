#include <gtest/gtest.h>

#include <cmath>

#include "qbl/roster/badges.h"
#include "qbl/roster/grades.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(CompositeGrades, ThresholdsPickTheHighestGradeReached) {
    struct CASE {
        float value;
        int formula, grade;
    } cases[] = {
        {91.9f, 0, 11}, {92.0f, 0, 12}, {47.9f, 0, 0},   {48.0f, 0, 1},   {99.0f, 16, 0}, {99.0f, -1, 0},
        {10.0f, 3, 0},  {24.0f, 3, 0},  {95.0f, 11, 12}, {94.9f, 11, 11}, {57.0f, 1, 1},  {NAN, 0, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(CompositeRating_GetGrade(c.value, c.formula), c.grade) << c.value << " " << c.formula;
    ASSERT_NE(CompositeRating_GetFormula(15), nullptr);
    EXPECT_EQ(CompositeRating_GetFormula(16), nullptr);
    EXPECT_EQ(CompositeRating_GetFormula(2)->ComponentCount, 7);
    EXPECT_EQ(CompositeRating_GetFormula(9)->Scale, 24.0f);
    const int slots[] = {9, 9, 8, 8, 13, 10, 6, 7, 3, 12, 12, 12, 13, 12, 14, 15};
    for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(CompositeRating_GetForReportSlot(slot), slots[slot]) << slot;
}

// Composite values keyed by the player's weight field, so each test player
// carries its own value.
float ValueFromWeight(const PLAYERDATA* player, int, int) { return player->Weight; }

class FixedComposites : public testing::Test {
protected:
    void SetUp() override { Rating_SetCompositeEvaluator(ValueFromWeight); }
    void TearDown() override { Rating_SetCompositeEvaluator(nullptr); }
};

TEST_F(FixedComposites, TeamBlendWeighsTheFirstRosterPlayers) {
    PLAYERDATA players[3] = {BlankPlayer(), BlankPlayer(), BlankPlayer()};
    TEAMDATA team = BlankRecord<TEAMDATA>();
    const float values[] = {60, 70, 80};
    for (int i = 0; i < 3; ++i) {
        players[i].Weight = values[i];
        team.Roster[i] = &players[i];
    }
    const float weights[20] = {1, 1, 2, 5};
    EXPECT_FLOAT_EQ(Team_GetWeightedCompositeRating(&team, 4, 3, weights, 1), 72.5f);
    EXPECT_FLOAT_EQ(Team_GetWeightedCompositeRating(&team, 4, 2, weights, 1), 65.0f);
    EXPECT_FLOAT_EQ(Team_GetWeightedCompositeRating(&team, 4, 9, weights, 1), 72.5f);  // stops at the empty slot
    EXPECT_EQ(Team_GetWeightedCompositeRating(&team, 16, 3, weights, 1), 0.0f);
    EXPECT_EQ(Team_GetWeightedCompositeRating(&team, 4, 0, weights, 1), 0.0f);
    EXPECT_EQ(Team_GetWeightedCompositeRating(&team, 4, 3, nullptr, 1), 0.0f);
    const float zero[20] = {};
    EXPECT_EQ(Team_GetWeightedCompositeRating(&team, 4, 3, zero, 1), 0.0f);
}

TEST_F(FixedComposites, PlayerGradeUsesTheFormulaValue) {
    PLAYERDATA player = BlankPlayer();
    player.Weight = 92.0f;
    EXPECT_EQ(Player_GetCompositeGrade(&player, 0, 1), 12);
    EXPECT_EQ(Player_GetReferenceCompositeGrade(&player, 0), 12);
    EXPECT_EQ(Player_GetCompositeGrade(&player, 16, 1), 0);
}

TEST(BadgeSummaries, CountAndOrderOfHeldKinds) {
    PLAYERDATA player = BlankPlayer();
    EXPECT_FALSE(Player_HasAnyBadge(&player));
    EXPECT_FALSE(Player_HasAnyBadge(nullptr));
    Player_SetBadgeLevel(&player, 40, 2, 1);
    Player_SetBadgeLevel(&player, 5, 1, 1);
    EXPECT_TRUE(Player_HasAnyBadge(&player));
    EXPECT_EQ(Player_CountBadges(&player), 2);
    EXPECT_EQ(Player_GetNthBadgeKind(&player, 0), 5);
    EXPECT_EQ(Player_GetNthBadgeKind(&player, 1), 40);
    EXPECT_EQ(Player_GetNthBadgeKind(&player, 2), 0);
    EXPECT_EQ(Player_GetNthBadgeKind(nullptr, 0), 0);
    EXPECT_EQ(Player_CountBadges(nullptr), 0);
}

TEST(BadgeSummaries, PersonalityPositionsTakeTheLastHeldKind) {
    PLAYERDATA player = BlankPlayer();
    EXPECT_EQ(Player_GetTemperament(&player), 0);
    EXPECT_EQ(Player_GetFriendliness(&player), 1);
    EXPECT_EQ(Player_GetWorkEthic(&player), 0);
    EXPECT_EQ(Player_GetEgo(&player), 1);
    EXPECT_EQ(Player_GetMotivation(&player), 1);
    EXPECT_EQ(Player_GetFriendliness(nullptr), 1);
    Player_SetBadgeLevel(&player, 17, 1, 1);
    EXPECT_EQ(Player_GetFriendliness(&player), 0);
    Player_SetBadgeLevel(&player, 18, 1, 1);
    EXPECT_EQ(Player_GetFriendliness(&player), 2);
    Player_SetBadgeLevel(&player, 27, 1, 1);
    Player_SetBadgeLevel(&player, 26, 1, 1);
    EXPECT_EQ(Player_GetTemperament(&player), 3);
    Player_SetBadgeLevel(&player, 21, 1, 1);
    EXPECT_EQ(Player_GetWorkEthic(&player), 1);
    Player_SetBadgeLevel(&player, 20, 1, 1);
    EXPECT_EQ(Player_GetEgo(&player), 2);
    Player_SetBadgeLevel(&player, 23, 1, 1);
    EXPECT_EQ(Player_GetMotivation(&player), 0);
}

TEST(BadgeIcons, NamesFollowGroupAndLevel) {
    EXPECT_EQ(Badge_FindIconTexture(0, 1), nullptr);
    // Personality kinds show one picture at every level; others differ per level.
    const int personality = 17;
    ASSERT_LE(Badge_GetGroup(personality), 1);
    EXPECT_EQ(Badge_GetIconName(personality, 0), Badge_GetIconName(personality, 3));
    EXPECT_NE(Badge_GetIconName(BADGE_DIMER, 1), Badge_GetIconName(BADGE_DIMER, 2));
    EXPECT_NE(Badge_GetIconName(BADGE_DIMER, 1), Badge_GetIconName2(BADGE_DIMER, 1));
    EXPECT_EQ(Badge_GetIconName(BADGE_DIMER, 4), 0u);
    // A kind with three levels has four frames; a shorter one only two.
    ASSERT_EQ(Badge_GetMaxLevel(BADGE_DIMER), 3);
    EXPECT_NE(Badge_GetLevelFrameName(BADGE_DIMER, 3), 0u);
    EXPECT_EQ(Badge_GetLevelFrameName(personality, 2), 0u);
    EXPECT_NE(Badge_GetLevelFrameName(personality, 1), Badge_GetLevelFrameName(BADGE_DIMER, 1));
}

}  // namespace
