// Small team queries: roster membership, the team ratings as whole
// percentages and a ranking of teams by them.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

bool Team_HasPlayerId(const TEAMDATA* team, uint32_t id);
// Same 16-bit id as the player, not necessarily the same record.
bool Team_HasPlayer(const TEAMDATA* team, const PLAYERDATA* player);
// That very record.
bool Team_ContainsPlayer(const TEAMDATA* team, const PLAYERDATA* player);
// The first team of the league's filter (0x1100001D) holding the player's id.
TEAMDATA* Roster_FindTeamHoldingPlayer(const PLAYERDATA* player);
constexpr uint32_t TEAM_FILTER_HOLDING_TEAMS = 0x1100001Du;

// Derived 4-bit rating keys of the player's word at offset 152.
int Player_GetRatingKeyA(const PLAYERDATA* player);
int Player_GetRatingKeyB(const PLAYERDATA* player);

int Team_GetRatingPercent(const TEAMDATA* team, int flag);
int Team_GetKeyARatingPercent(const TEAMDATA* team, int flag);
int Team_GetKeyBRatingPercent(const TEAMDATA* team, int flag);

struct TEAM_RANK_ENTRY {
    TEAMDATA* Team;
    int32_t Values[3];  // out: ranks (0 best) in key-A, key-B and overall rating
    uint32_t Padding;
};
static_assert(sizeof(TEAM_RANK_ENTRY) == 24);
constexpr int TEAM_RANK_MAX_ENTRIES = 30;
// False (and nothing ranked) for more than 30 entries or an entry without a
// team.
bool Team_RankByRatings(TEAM_RANK_ENTRY* entries, int count);
