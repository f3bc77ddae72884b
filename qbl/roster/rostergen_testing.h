// Test helper: whether the bound roster is the league the generator makes
// from a seed, record for record, with the set-up's default teams on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

// Every player id of the generated league answers the bound record at the
// same index, the same player (names and birth word) as the generator made;
// home is team 25 and away team 10.
inline void ExpectBoundRosterIsTheGeneratedLeague(uint32_t seed) {
    EXPECT_EQ(Roster_GetLeagueTeamCount(), 30);
    RosterImageBuilder builder;
    ROSTER_DATABASE* generated = RosterGen_BuildLeague(&builder, seed);
    ASSERT_NE(generated, nullptr);
    ASSERT_EQ(Roster_GetPlayerCount(), RosterImage_GetCount(generated, ROSTER_TABLE_PLAYERS));
    const auto* players = static_cast<const PLAYERDATA*>(RosterImage_GetRecords(generated, ROSTER_TABLE_PLAYERS));
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) {
        const PLAYERDATA* found = Roster_FindPlayerById(players[i].PlayerId);
        ASSERT_EQ(found, Roster_GetPlayerByIndex(i)) << i;
        EXPECT_EQ(std::u16string(found->LastName), std::u16string(players[i].LastName)) << i;
        EXPECT_EQ(std::u16string(found->FirstName), std::u16string(players[i].FirstName)) << i;
        EXPECT_EQ(found->BirthWord, players[i].BirthWord) << i;
    }
    ASSERT_NE(GameMode_GetHomeTeam(), nullptr);
    ASSERT_NE(GameMode_GetAwayTeam(), nullptr);
    EXPECT_EQ(GameMode_GetHomeTeam()->TeamId, 25);
    EXPECT_EQ(GameMode_GetAwayTeam()->TeamId, 10);
}
