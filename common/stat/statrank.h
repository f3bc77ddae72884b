// Stat ranks: the league leader boards. For 46 ranked stats and 9 rank
// scopes they hold the best 20 players of the league, of each conference and
// of each position group, and the best 30 teams of the league, of each
// conference and of each division. Ranks are 1-based; equal values share the
// better rank (1, 1, 3) and a later entry with an equal value is listed after
// the earlier ones.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;

constexpr int STAT_RANK_CATEGORIES = 46;
constexpr int STAT_RANK_SCOPES = 9;
constexpr int STAT_RANK_PLAYER_PLACES = 20;
constexpr int STAT_RANK_TEAM_PLACES = 30;
constexpr int STAT_RANK_PLAYER_SLOTS = 3;  // league, conference 0, conference 1
constexpr int STAT_RANK_TEAM_SLOTS = 9;    // league, conferences 0-1, divisions 0-5
constexpr int STAT_RANK_GROUPS = 6;        // all players, then position groups

// The ranked stat of an index 0-45 and back (0 for a stat not ranked).
STAT_ID StatRank_GetCategoryStat(int category);
int StatRank_FindCategory(STAT_ID stat);
bool StatRank_IsAscending(int category);
// The scope of a rank scope index 0-8 and back (0 for a scope not ranked).
STAT_SCOPE StatRank_GetRankScope(int rank_scope);
int StatRank_FindRankScope(STAT_SCOPE scope);

// The rank key of a value, by the stat's value class (a signed 20-bit key).
int32_t StatRank_QuantizeValue(STAT_ID stat, float value);

// Builds one ranked stat for one rank scope at once; the stat then counts as
// complete for every rank scope.
void StatRank_BuildCategoryScopeNow(int category, int rank_scope);
// Builds one ranked stat for rank scopes 0-2 at once.
void StatRank_BuildCategoryNow(int category);
bool StatRank_IsCategoryReady(int category);

// The entity at a place (1-20 players, 1-30 teams); null when the board is
// not built, the place is empty or out of range.
PLAYERDATA* StatRank_GetPlayerAt(int place, int slot, int category, int rank_scope, int group);
PLAYERDATA* StatRank_GetPlayerAtRow(int place, int slot, int category, int rank_scope, int group);
TEAMDATA* StatRank_GetTeamAt(int place, int slot, int category, int rank_scope);
bool StatRank_HasLeader(int slot, int category, int rank_scope, int group);
bool StatRank_IsValidPlace(int place);
// Tie-sharing ranks in one list; 0 when absent or not readable.
int StatRank_GetPlayerRankInSlot(const PLAYERDATA* player, int slot, int category, int rank_scope, int group);
int StatRank_GetTeamRankInSlot(const TEAMDATA* team, int slot, int category, int rank_scope);
// Selector 0 league, 1 own conference (players), 2 own division (teams).
int StatRank_GetPlayerRank(const PLAYERDATA* player, int selector, int category, int rank_scope, int group);
int StatRank_GetTeamRank(const TEAMDATA* team, int selector, int category, int rank_scope);
// The team's 1-based position without tie sharing.
int StatRank_GetTeamPlace(const TEAMDATA* team, int selector, int category, int rank_scope);
bool StatRank_IsTeamRankShared(const TEAMDATA* team, int slot, int category, int rank_scope);

// The values the boards use.
float StatRank_GetPlayerValue(const PLAYERDATA* player, int category, int rank_scope);
float StatRank_GetTeamValue(const TEAMDATA* team, int category, int rank_scope);
// On-demand ranks without the boards: among a team's players.
PLAYERDATA* StatRank_GetTeamPlayerAt(int place, const TEAMDATA* team, int category, STAT_SCOPE scope);
int StatRank_GetRankInTeam(const PLAYERDATA* player, const TEAMDATA* team, int category, STAT_SCOPE scope);

// Ranks among the players of both teams of the current game (scope 0).
int StatRank_GetRankInGame(const PLAYERDATA* player, int category);
// The rank of a player or team: inside the current game from the boards,
// outside it from the list of its slot.
int StatRank_GetRank(const PLAYERDATA* player, const TEAMDATA* team, int selector, int rank_scope, int category,
                     int group, bool is_player, bool in_current_game);

// A rank question: level 0 within the player's team, 1 within the current
// game, 2 division, 3 conference, 4 league; the scope choice 0-10 picks the
// scope (0 current game, 1 the season in play, 2 this season with the game,
// 3 last season, 4 career, 5 last 10 games, 6 last 30 days, 7 this month, 8
// since the all-star game, 9 last game, 10 playoffs).
struct STAT_RANK_QUERY {
    const TEAMDATA* Team;
    const PLAYERDATA* Player;
    int32_t Level;
    int32_t Category;
    int32_t ScopeChoice;
    int32_t Group;
};
int StatRank_Query(const STAT_RANK_QUERY* query);

// Lists of leader entries (roster index + 1 in bits 0-11, key in bits 12-31).
void StatRank_InsertPlayer(uint32_t* list, int capacity, int category, const PLAYERDATA* player, float value);
void StatRank_InsertTeam(uint32_t* list, int capacity, int category, const TEAMDATA* team, float value);
int StatRank_FindPlayerRank(const uint32_t* list, int count, const PLAYERDATA* player);
int StatRank_FindTeamRank(const uint32_t* list, int count, const TEAMDATA* team);
