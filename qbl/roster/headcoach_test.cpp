#include <gtest/gtest.h>

#include <cstring>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/headcoach.h"
#include "qbl/roster/tendencies.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(Tendencies, TopAndBottomOfAGroupPreferTheLowestId) {
    PLAYERDATA player = BlankRecord<PLAYERDATA>();
    const int values[6] = {10, 90, 90, 5, 90, 0};
    for (int id = 1; id <= 6; ++id) player.Ratings[58 + Tendency_GetIndexOfId(id)] = static_cast<uint8_t>(values[id - 1]);
    EXPECT_EQ(Player_GetTopTendency(0, &player), 2);
    EXPECT_EQ(Player_GetBottomTendency(0, &player), 6);
    EXPECT_EQ(Player_GetTopTendencyG0(&player), 2);
    player.Ratings[58 + 28] = player.Ratings[58 + 29] = 40;
    EXPECT_EQ(Player_GetTopTendency(3, &player), 24);
    EXPECT_EQ(Player_GetBottomTendency(3, &player), 24);
    player.Ratings[58 + 28] = 200;
    player.Ratings[58 + 29] = 100;
    EXPECT_EQ(Player_GetTendency(24, &player), 100);
    EXPECT_EQ(Player_GetTopTendency(3, &player), 24);
    EXPECT_EQ(Player_GetTopTendency(11, &player), 0);
}

TEST(Tendencies, IdsMapAroundTheUngroupedIndices) {
    EXPECT_EQ(Tendency_GetIndexOfId(6), 6);
    EXPECT_EQ(Tendency_GetIndexOfId(7), 11);
    EXPECT_EQ(Tendency_GetIndexOfId(41), 45);
    EXPECT_EQ(Tendency_GetIndexOfId(42), 49);
    EXPECT_EQ(Tendency_GetIndexOfId(67), 74);
    PLAYERDATA player = BlankRecord<PLAYERDATA>();
    player.Ratings[69] = 33;
    EXPECT_EQ(Player_GetTendency(7, &player), 33);
    EXPECT_EQ(Player_GetTendencyByte(75, &player), 0);
}

TEST(HeadCoach, TeamWithoutAHeadCoachReadsDefaults) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    EXPECT_EQ(HeadCoach_GetSetting(&team, 6), 11);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 8), 0);
    EXPECT_EQ(HeadCoach_GetSettingFraction(&team, 11), 0.5f);
    EXPECT_EQ(Team_GetPlaybookId(&team), 30);
    HeadCoach_RaiseSetting(&team, 0);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 0), 50);
}

TEST(HeadCoach, SettingsStopAtTheirRanges) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    COACHDATA head = BlankRecord<COACHDATA>();
    team.Staff[0] = &head;
    head.HeadCoachSettings[110 - 104] = 13;
    HeadCoach_RaiseSetting(&team, 6);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 6), 13);
    head.HeadCoachSettings[110 - 104] = 5;
    HeadCoach_LowerSetting(&team, 6);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 6), 5);
    head.HeadCoachSettings[0] = 99;
    HeadCoach_RaiseSetting(&team, 0);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 0), 100);
    HeadCoach_RaiseSetting(&team, 0);
    EXPECT_EQ(HeadCoach_GetSetting(&team, 0), 100);
    Team_SetPlaybookId(&team, 12);
    EXPECT_EQ(Team_GetPlaybookId(&team), 12);
}

TEST(HeadCoach, AbilitiesFillEmptySlotsAndSlotEightIsNotStaff) {
    COACHDATA person = BlankRecord<COACHDATA>();
    Coach_SetSpecialAbility(&person, 1, 7);
    Coach_SetSpecialAbility(&person, 2, 9);
    EXPECT_TRUE(Coach_AddSpecialAbility(&person, 9));
    EXPECT_EQ(Coach_GetSpecialAbility(&person, 0), 0);  // already held: nothing changes
    EXPECT_TRUE(Coach_AddSpecialAbility(&person, 4));  // into the first empty slot
    EXPECT_EQ(Coach_GetSpecialAbility(&person, 0), 4);
    EXPECT_EQ(Coach_GetSpecialAbility(&person, 1), 7);
    EXPECT_EQ(Coach_GetSpecialAbility(&person, 2), 9);
    EXPECT_FALSE(Coach_AddSpecialAbility(&person, 11));
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.Staff[8] = &person;
    EXPECT_FALSE(Team_HasStaffAbility(&team, 7));
    team.Staff[3] = &person;
    EXPECT_TRUE(Team_HasStaffAbility(&team, 4));
    team.TeamFlags = 2;
    EXPECT_FALSE(Team_HasStaffAbility(&team, 4));
    Coach_ClearSpecialAbilities(&person);
    EXPECT_EQ(Coach_CountSpecialAbilities(&person), 0);
}

float SevenOrTwelve(const TEAMDATA* team, int kind) { return team && kind == 0 ? 7.0f : 12.0f; }

TEST(HeadCoach, StaffStarsRoundHalvesToEven) {
    FRANCHISE_RATING_SOURCES sources = {};
    sources.TeamStaffRating = SevenOrTwelve;
    Franchise_SetRatingSources(&sources);
    TEAMDATA team = BlankRecord<TEAMDATA>();
    EXPECT_EQ(Team_GetStaffStarsA(&team), 4);
    EXPECT_EQ(Team_GetStaffStarsB(&team), 5);
    Franchise_SetRatingSources(nullptr);
}

TEST(HeadCoach, MoraleTiersAndTheManagerLift) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    COACHDATA person = BlankRecord<COACHDATA>();
    const struct {
        int morale, tier;
    } cases[] = {{59, 3}, {60, 2}, {19, 5}, {80, 1}, {20, 4}};
    for (const auto& c : cases) {
        person.Morale = static_cast<uint8_t>(c.morale);
        EXPECT_EQ(Coach_GetMoraleTier(&person), c.tier) << c.morale;
    }
    EXPECT_EQ(Coach_GetMoraleTextId(&person), 0xE569D46Bu);
    EXPECT_EQ(Coach_GetMoraleTier(nullptr), 0);
    GameMode_BindData(nullptr);
}

}  // namespace
