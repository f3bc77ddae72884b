#include "qbl/roster/rostergen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kzlibrary/core/kzresult.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

TEST(RosterGenerator, SameSeedSameImage) {
    RosterImageBuilder a, b, c;
    ASSERT_NE(RosterGen_BuildLeague(&a, 11), nullptr);
    ASSERT_NE(RosterGen_BuildLeague(&b, 11), nullptr);
    ASSERT_NE(RosterGen_BuildLeague(&c, 12), nullptr);
    RosterImage_MakeRelative(a.GetImage());
    RosterImage_MakeRelative(b.GetImage());
    RosterImage_MakeRelative(c.GetImage());
    ASSERT_EQ(a.GetUsedSize(), b.GetUsedSize());
    EXPECT_EQ(memcmp(a.GetBytes(), b.GetBytes(), a.GetUsedSize()), 0);
    EXPECT_NE(memcmp(a.GetBytes(), c.GetBytes(), a.GetUsedSize()), 0);
}

TEST(RosterGenerator, LeagueHoldsWhatTheGameExpects) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 5);
    RosterImage_MakeRelative(image);
    ASSERT_EQ(RosterImage_LoadUntrusted(image, builder.GetUsedSize(), nullptr, nullptr), KZRESULT_SUCCESS);
    Roster_Bind(image);
    EXPECT_EQ(Roster_GetLeagueTeamCount(), 30);
    for (int t = 0; t < 30; ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        EXPECT_EQ(team->TeamId, t);
        EXPECT_EQ(Team_GetDivision(team), t / 5);
        EXPECT_EQ(Team_GetKind(team), TEAM_KIND_LEAGUE);
        EXPECT_NE(Team_GetUniform(UNIFORM_SIDE_HOME, team), nullptr);
        EXPECT_NE(Team_GetUniform(UNIFORM_SIDE_AWAY, team), nullptr);
        EXPECT_NE(team->Arena, nullptr);
        EXPECT_NE(Team_GetCoach(team, 0, 0), nullptr);
        std::set<int> jerseys;
        for (int slot = 0; slot < team->RosterCount; ++slot) {
            EXPECT_EQ(team->Roster[slot]->Team, team);
            jerseys.insert(Player_GetJerseyNumber(team->Roster[slot]));
        }
        EXPECT_EQ(jerseys.size(), team->RosterCount);
        EXPECT_TRUE(Team_IsLineupPlayer(team, team->Roster[0]));
    }
    for (uint32_t t = 30; t < Roster_GetTeamCount(); ++t) {
        EXPECT_EQ(Team_GetKind(Roster_GetTeamByIndex(t)), TEAM_KIND_CUSTOM);
        EXPECT_EQ(Roster_GetTeamByIndex(t)->RosterCount, 0);
    }
    std::set<uint16_t> ids;
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) ids.insert(Roster_GetPlayerByIndex(p)->PlayerId);
    EXPECT_EQ(ids.size(), Roster_GetPlayerCount());
    EXPECT_NE(Roster_FindTeamById(25), nullptr);
    EXPECT_NE(Roster_FindTeamById(10), nullptr);
    Roster_Bind(nullptr);
}

}  // namespace

#include "kzlibrary/core/kzstring.h"
#include "qbl/franchise/franchise.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/rosteronloaded.h"

namespace {

TEST(RosterGenerator, LoadedLeagueCarriesBehaviourContent) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 5);
    ASSERT_NE(image, nullptr);
    Roster_Bind(image);
    Roster_OnLoaded(1);
    // Every pooled record is free after the load.
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->Count, static_cast<int>(Roster_GetPlayerStatCount()));
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_TEAM)->Count, 250);
    EXPECT_EQ(static_cast<ROSTER_MODIFIER_POOL*>(Roster_GetModifierPoolB())->Count, MODIFIER_POOL_CAPACITY);
    EXPECT_EQ(static_cast<ROSTER_BOOST_POOL*>(Roster_GetModifierPoolA())->Count, BOOST_POOL_CAPACITY);
    EXPECT_EQ(Roster_CountFreeCreatedPlayerSlots(), ROSTERGEN_CREATED_SLOTS);
    EXPECT_EQ(Roster_CountFreeImportSlots(), ROSTERGEN_IMPORT_SLOTS);
    // Names are sorted: each player's last name is found, without speech.
    for (uint32_t p = 0; p < 40; ++p) {
        const PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        ASSERT_NE(RosterNames_FindLastName(player->LastName), nullptr) << p;
        EXPECT_EQ(RosterNames_GetLastNameSpeechId(player->LastName), -1);
        EXPECT_GT(Player_GetContractYearsLeft(player), 0);
        EXPECT_GT(Player_GetContractSalary(player, 0), 0);
    }
    // Personality groups hold at most one member.
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) {
        const PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        EXPECT_FALSE(Player_HasBadge(player, BADGE_ALPHA_DOG) && Player_HasBadge(player, BADGE_BETA_DOG));
    }
    EXPECT_EQ(Roster_GetTeamByIndex(0)->Staff[0]->HeadCoachSettings[6], 11);
    Roster_Bind(nullptr);
}

}  // namespace

namespace {

TEST(RosterGenerator, CustomSlotResetStaysInsideItsTexts) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 9);
    ASSERT_NE(image, nullptr);
    Roster_Bind(image);
    TEAMDATA* slot = Roster_FindFreeCustomTeamSlot();
    ASSERT_NE(slot, nullptr);
    TEAMDATA* league_team = Roster_GetTeamByIndex(29);
    std::u16string before(league_team->TeamName);
    std::u16string arena_before(league_team->Arena->Names[0]);
    slot->RosterCount = 3;
    Team_ResetCustomTeamSlot(slot);
    EXPECT_EQ(slot->RosterCount, 0);
    EXPECT_EQ(std::u16string(league_team->TeamName), before);
    EXPECT_EQ(std::u16string(league_team->Arena->Names[0]), arena_before);
    EXPECT_LE(KZString_WideLength(slot->Staff[0]->NameText1), 15);
    Roster_Bind(nullptr);
}

TEST(RosterGenerator, PlayersCarryRatingsAndHeightsOfTheirPositions) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 5);
    ASSERT_NE(image, nullptr);
    for (int t : {10, 25}) {
        const TEAMDATA* team = static_cast<const TEAMDATA*>(RosterImage_GetRecords(image, ROSTER_TABLE_TEAMS)) + t;
        ASSERT_GE(team->RosterCount, TEAM_ACTIVE_ROSTER);
        for (int slot = 0; slot < team->RosterCount; ++slot) {
            PLAYERDATA* player = team->Roster[slot];
            for (int a = 0; a < 58; ++a) {
                EXPECT_GE(Player_GetRawRating(player, a), 40) << a;
                EXPECT_LE(Player_GetRawRating(player, a), 95) << a;
            }
            for (int a = 58; a < 133; ++a) EXPECT_LE(player->Ratings[a], 100) << a;
            const float height = Player_GetHeight(player);
            const float low[5] = {178.0f, 188.0f, 196.0f, 201.0f, 206.0f};
            EXPECT_GE(height, low[Player_GetPosition(player)]);
            EXPECT_LT(height, low[Player_GetPosition(player)] + 12.0f);
            const int overall = Player_GetOverallRating(player);
            EXPECT_GE(overall, 40);
            EXPECT_LE(overall, 99);
        }
    }
}

}  // namespace
