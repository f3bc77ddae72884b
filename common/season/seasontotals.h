// The season's totals store: accumulated counting stats per player (by
// phase and team) and per team (by phase), kept inside the saved season
// block. Lookups append missing records and sort lazily; two index tables
// answer the common lookup without a search. Phases here are 0 pre-season,
// 1 regular season, 2 playoffs.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;

constexpr uint32_t SEASON_PLAYER_TOTALS_CAPACITY = 2600;
constexpr uint32_t SEASON_TEAM_TOTALS_CAPACITY = 108;
constexpr int SEASON_TOTALS_INDEXED_PLAYERS = 4000;
constexpr int SEASON_TOTALS_INDEXED_TEAMS = 32;
constexpr int SEASON_TOTALS_PHASES = 3;
constexpr uint32_t SEASON_TOTALS_NO_TEAM = 1023;

struct SEASON_PLAYER_TOTALS {
    uint32_t words[8];

    float GetValue(int stat_id) const;
    void SetValue(int stat_id, float value);
    void Init(const PLAYERDATA* player, const TEAMDATA* team, int phase);
    uint32_t GetPlayerId() const { return words[0] & 0xFFFFu; }
    int GetPhase() const { return static_cast<int>(words[0] >> 16 & 3u); }
    uint32_t GetTeamId() const { return words[0] >> 18 & 1023u; }
};
static_assert(sizeof(SEASON_PLAYER_TOTALS) == 32);

struct SEASON_TEAM_TOTALS {
    uint32_t words[10];

    float GetValue(int stat_id) const;
    void SetValue(int stat_id, float value);
    void Init(const TEAMDATA* team, int phase);
    uint32_t GetTeamId() const { return words[0] & 1023u; }
    int GetPhase() const { return static_cast<int>(words[0] >> 10 & 3u); }
};
static_assert(sizeof(SEASON_TEAM_TOTALS) == 40);

struct SEASON_TOTALS_STORE {
    uint32_t player_count;
    uint32_t player_capacity;
    uint32_t players_sorted;
    uint32_t team_count;
    uint32_t team_capacity;
    uint32_t teams_sorted;
    // Record positions by phase and id; 0 means no entry.
    uint16_t player_index[SEASON_TOTALS_PHASES][SEASON_TOTALS_INDEXED_PLAYERS];
    uint16_t team_index[SEASON_TOTALS_PHASES][SEASON_TOTALS_INDEXED_TEAMS];
    SEASON_PLAYER_TOTALS* players;
    SEASON_TEAM_TOTALS* teams;

    // The record, appended (with the player's current team) when missing;
    // null when the store is full or the ranking task owns the store.
    SEASON_PLAYER_TOTALS* FindPlayer(const PLAYERDATA* player, const TEAMDATA* team, int phase);
    SEASON_TEAM_TOTALS* FindTeam(const TEAMDATA* team, int phase);
    void Sort();
    void Clear();
};
static_assert(sizeof(SEASON_TOTALS_STORE) == 24232);

// While the background stat-ranking task runs, main-thread lookups of the
// totals store answer null instead of racing it.
void SeasonTotals_SetRankTaskRunning(bool running);
bool SeasonTotals_IsRankTaskRunning();
