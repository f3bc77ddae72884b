#include <gtest/gtest.h>

#include <cstring>

#include "qbl/roster/badges.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(Badges, EachKindOccupiesItsOwnBits) {
    struct CASE {
        int kind, level, word;
        uint32_t bits;
    } cases[] = {
        {0, 1, 0, 1u << 0},       {27, 1, 0, 1u << 27},      {28, 3, 0, 3u << 28},      {29, 2, 0, 2u << 30},
        {30, 3, 1, 3u << 0},      {45, 1, 1, 1u << 30},      {46, 3, 2, 3u << 0},       {61, 2, 2, 2u << 30},
        {62, 3, 3, 3u << 0},      {63, 1, 3, 1u << 2},       {64, 3, 3, 3u << 3},       {77, 3, 3, 3u << 29},
    };
    for (const CASE& c : cases) {
        PLAYERDATA player = BlankPlayer();
        Player_SetBadgeLevel(&player, c.kind, c.level, 1);
        for (int word = 0; word < 4; ++word)
            EXPECT_EQ(player.BadgeWords[word], word == c.word ? c.bits : 0u) << c.kind << " word " << word;
        EXPECT_EQ(Player_GetBadgeLevel(&player, c.kind, 0), c.level) << c.kind;
    }
}

TEST(Badges, PersonalityGroupsHoldOneMemberUnlessRaw) {
    PLAYERDATA player = BlankPlayer();
    Player_SetBadgeLevel(&player, BADGE_BETA_DOG, 1, 0);
    Player_SetBadgeLevel(&player, BADGE_ALPHA_DOG, 1, 0);
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_ALPHA_DOG));
    EXPECT_FALSE(Player_HasBadge(&player, BADGE_BETA_DOG));
    Player_SetBadgeLevel(&player, BADGE_BETA_DOG, 0, 0);
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_ALPHA_DOG));

    Player_SetBadgeLevel(&player, BADGE_HIGH_WORK_ETHIC, 1, 0);
    Player_SetBadgeLevel(&player, BADGE_VERY_HIGH_WORK_ETHIC, 1, 1);
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_HIGH_WORK_ETHIC));
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_VERY_HIGH_WORK_ETHIC));
}

TEST(Badges, LevelsClampAndStrengthIsAThirdPerLevel) {
    PLAYERDATA player = BlankPlayer();
    Player_SetBadgeLevel(&player, BADGE_DIMER, 7, 0);
    EXPECT_EQ(Player_GetBadgeLevel(&player, BADGE_DIMER, 0), 3);
    EXPECT_FLOAT_EQ(Player_GetBadgeStrength(&player, BADGE_DIMER), 1.0f);
    Player_SetBadgeLevel(&player, BADGE_DIMER, 2, 0);
    EXPECT_EQ(Player_GetBadgeStrength(&player, BADGE_DIMER), 0.6666667f);
    EXPECT_EQ(Player_GetInjuryAdjustedBadge(&player, BADGE_DIMER), 0.0f);  // counts only at level 3

    Player_SetBadgeLevel(&player, BADGE_CLOSER, 1, 0);
    Player_SetBadgeLevel(&player, BADGE_ON_COURT_COACH, 1, 0);
    for (int kind : {BADGE_CLOSER, BADGE_ON_COURT_COACH}) {
        EXPECT_EQ(Player_GetBadgeLevel(&player, kind, 0), 1);
        EXPECT_EQ(Player_GetBadgeLevel(&player, kind, 1), 3);
    }
}

TEST(Badges, KindsBeyondTheTableReadZeroAndChangeNothing) {
    PLAYERDATA player = BlankPlayer();
    Player_SetBadgeLevel(&player, 78, 3, 1);
    for (uint32_t word : player.BadgeWords) EXPECT_EQ(word, 0u);
    EXPECT_EQ(Player_GetBadgeLevel(&player, 78, 0), 0);
    EXPECT_EQ(Player_GetBadgeStrength(&player, 78), 0.0f);
    EXPECT_FALSE(Player_HasBadge(nullptr, 1));
}

TEST(Badges, MaxLevelGroupsAndDisplayOrder) {
    EXPECT_EQ(Badge_GetMaxLevel(0), 1);
    EXPECT_EQ(Badge_GetMaxLevel(63), 1);
    EXPECT_EQ(Badge_GetMaxLevel(64), 3);
    EXPECT_EQ(Badge_GetMaxLevel(78), 0);
    EXPECT_EQ(Badge_GetGroup(63), 1);
    EXPECT_EQ(Badge_GetGroup(36), 6);
    EXPECT_EQ(Badge_GetGroup(65), 7);
    EXPECT_EQ(Badge_CompareForDisplay(30, 0, 31, 0), 0);
    EXPECT_EQ(Badge_CompareForDisplay(30, 0, 31, 2), -1);
    EXPECT_EQ(Badge_CompareForDisplay(30, 2, 31, 0), 1);
    // Group 1 shows before group 6 ("AirAlley"); within one group and level the
    // name earlier in the order gives 1.
    EXPECT_EQ(Badge_CompareForDisplay(BADGE_CLOSER, 1, 36, 1), -1);
    EXPECT_EQ(Badge_CompareForDisplay(31, 2, 32, 2), 1);  // "CornerSpecialist" before "DeadeyeJumpShooter"
}

TEST(Badges, GroupSettersSetTheStateOfTheWholeGroup) {
    PLAYERDATA player = BlankPlayer();
    Player_SetEgo(&player, 2);
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_BIG_EGO));
    EXPECT_FALSE(Player_HasBadge(&player, BADGE_SMALL_EGO));
    Player_SetEgo(&player, 1);
    EXPECT_FALSE(Player_HasBadge(&player, BADGE_BIG_EGO));
    EXPECT_FALSE(Player_HasBadge(&player, BADGE_SMALL_EGO));
    Player_SetTemperament(&player, 3);
    EXPECT_TRUE(Player_HasBadge(&player, BADGE_LAID_BACK));
}

TEST(Badges, ProgressTableDefaultsAndDescriptors) {
    Badge_ResetProgressTable();
    const BADGE_PROGRESS* table = Badge_GetProgressTable();
    EXPECT_EQ(table[0].FirstThreshold, 200);
    EXPECT_EQ(table[5].SecondThreshold, 3);
    EXPECT_EQ(table[28].FirstThreshold, 500);
    EXPECT_EQ(table[30].FirstThreshold, 250);
    EXPECT_EQ(table[34].SecondThreshold, 700);
    EXPECT_NE(Badge_GetNameTextId(1), Badge_GetNameTextId(2));
    EXPECT_EQ(Badge_GetLevelTextId(5, 0), Badge_GetLevelTextId(5, 1));
    EXPECT_EQ(Badge_GetLevelTextId(5, 4), 0u);
    EXPECT_EQ(Badge_GetDescriptor(0)[2], Badge_GetDescriptor(40)[2]);
}

}  // namespace
