// Player and team rankings for the franchise scouting reports: where a
// player stands in the league and among his position in 14 composite ratings
// and 20 per-game statistics, where a team stands in 14 team statistics and
// 14 team ratings, as ranks and tiers 0-5, filtered by the scouting level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int RANKING_CAPACITY = 3072;
constexpr int RANKED_RATING_COUNT = 14;
constexpr int RANKED_STAT_COUNT = 20;
constexpr int RANKING_POSITIONS = 5;
constexpr int RANKING_TEAMS = 30;
constexpr int TEAM_RANKED_STAT_COUNT = 14;  // indices 1-14
constexpr int TEAM_RANKED_RATING_COUNT = 14;
constexpr int SCOUTING_LEVEL_FULL = 12;
constexpr int RANKING_STAT_GAMES = 75;
constexpr int RANKING_STAT_MINUTES = 134;
constexpr uint32_t PLAYER_RANKING_QUALIFIED = 1u;

struct PLAYER_RANKING_RECORD {
    int32_t Tier[RANKED_RATING_COUNT];
    int32_t Rank[RANKED_STAT_COUNT];
    int32_t Valid[RANKED_STAT_COUNT];
    float MinutesPerGame;
    uint16_t PlayerId;
    uint16_t Padding;
    uint32_t Flags;
};
static_assert(sizeof(PLAYER_RANKING_RECORD) == 228);
static_assert(offsetof(PLAYER_RANKING_RECORD, MinutesPerGame) == 216);

struct PLAYER_POSITION_RANKING_RECORD {
    int32_t Tier[RANKED_RATING_COUNT];
    int32_t Rank[RANKED_STAT_COUNT];
};
static_assert(sizeof(PLAYER_POSITION_RANKING_RECORD) == 136);

// The rankings' part of the franchise data block, in its stored order.
struct RANKING_STORAGE {
    PLAYER_RANKING_RECORD League[RANKING_CAPACITY];
    PLAYER_POSITION_RANKING_RECORD Position[RANKING_CAPACITY];
    uint16_t RankedCount;
    uint16_t PositionCounts[RANKING_POSITIONS];
    uint8_t TeamStatRanks[TEAM_RANKED_STAT_COUNT][RANKING_TEAMS];
    int32_t TeamRatingTiers[TEAM_RANKED_RATING_COUNT][RANKING_TEAMS];
};
static_assert(offsetof(RANKING_STORAGE, RankedCount) == 3869420 - 2751212);
static_assert(offsetof(RANKING_STORAGE, TeamStatRanks) == 3869432 - 2751212);
static_assert(offsetof(RANKING_STORAGE, TeamRatingTiers) == 3869852 - 2751212);

struct RATING_REPORT_ENTRY {
    int32_t Shown;
    int32_t RatingIndex;
    float Value;
    int32_t Grade;
    int32_t ValueShown;
    int32_t LeagueTier;
    int32_t PositionTier;
};

struct STAT_REPORT_ENTRY {
    int32_t Qualified;
    int32_t HasSecondValue;
    int32_t StatIndex;
    int32_t LeagueRank;
    int32_t PositionRank;
    int32_t FirstStatId;
    int32_t SecondStatId;
    float FirstValue;
    float SecondValue;
    int32_t Per36;
    float Per36Value;
    int32_t TiersShown;
    int32_t LeagueTier;
    int32_t PositionTier;
};

struct TEAM_STAT_REPORT_ENTRY {
    int32_t Shown;
    int32_t HasSecondValue;
    int32_t StatIndex;
    int32_t Rank;
    int32_t FirstStatId;
    int32_t SecondStatId;
    float FirstValue;
    float SecondValue;
    int32_t TierShown;
    int32_t RankTier;
};

// Tiers shared by players and teams.
int Rankings_GetValueTier(float value);
int Rankings_GetRankTier(int rank, int count);
int Rankings_GetTeamRankTier(int rank);
// One step from the value tier towards the rank tier.
int Rankings_CombineTiers(int value_tier, int rank_tier);

// Player rankings.
void Rankings_InitPlayerRankings();
void Rankings_ResetPlayerRankings();
void Rankings_ReleasePlayerRankings();
bool Rankings_ArePlayerRankingsBuilt();
void Rankings_BuildPlayerRankings(int force, int parts, int scope);
void Rankings_RefreshPlayerRankings(int force, int parts);
void Rankings_MarkPlayerRankingsDirty();
void Rankings_MarkStatRankingsDirty();
void Rankings_MarkAllRankingsDirty();
const PLAYER_RANKING_RECORD* Rankings_GetLeagueRecord(const PLAYERDATA* player);
const PLAYER_POSITION_RANKING_RECORD* Rankings_GetPositionRecord(const PLAYERDATA* player);
int Rankings_GetRankedCount();
int Rankings_GetRankedCountAtPosition(int position);

// Bit 9 of the player's word at 0x158: ranked in a kind-3 (full roster) ranking.
bool Player_IsInFullRosterRanking(const PLAYERDATA* player);
void Player_SetInFullRosterRanking(PLAYERDATA* player, bool on);

// Scouting.
void Rankings_SetScoutingTeamIndex(int index);
void Rankings_SetScoutingTeam(const TEAMDATA* team);
int Rankings_GetScoutingTeamIndex();
TEAMDATA* Rankings_GetScoutingTeam();
int Rankings_GetScoutingLevel();

int Rankings_GetRankedStatId(int index);
bool Rankings_IsAscendingStat(int index);
bool Rankings_IsTeamDependentStat(int index);

// Report queries: kind 0 league strength, 1 league weakness, 2 position
// strength, 3 position weakness.
void Rankings_GetStrengthOrWeakness(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int kind, int n);
void Rankings_GetRatingEntry(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int rating_index);
void Rankings_GetRatingTiers(RATING_REPORT_ENTRY* entry, const PLAYERDATA* player, int rating_index);
void Rankings_GetStatEntry(STAT_REPORT_ENTRY* entry, const PLAYERDATA* player, int stat_index);

// Team rankings over the mode's team indices 0-29.
void Rankings_BuildTeamRankings(int scope);
void Rankings_RefreshTeamRankings(int force);
void Rankings_RebuildTeamRankings();
void Rankings_MarkTeamRankingsDirty();
int Rankings_GetTeamStatRank(int stat_index, int team_index);
int Rankings_GetTeamRatingTier(int rating_index, int team_index);
int Rankings_GetTeamRankedStatId(int index);
int Rankings_ScaleTeamRating(const TEAMDATA* team, int rating_index);
void Rankings_CacheTeamReport(const TEAMDATA* team, int force);
void Rankings_GetTeamStrengthOrWeakness(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int kind, int n);
void Rankings_GetTeamRatingEntry(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int rating_index);
void Rankings_GetTeamRatingTier(RATING_REPORT_ENTRY* entry, const TEAMDATA* team, int rating_index);
void Rankings_GetTeamStatEntry(TEAM_STAT_REPORT_ENTRY* entry, const TEAMDATA* team, int stat_index);

// Matchup keys: the six measures (one per key group) in which team A has its
// clearest edge over team B, cached for the last ordered pair.
constexpr int MATCHUP_KEY_COUNT = 6;
struct MATCHUP_KEY {
    int32_t KeyType;
    float Value;
};
void Rankings_BuildMatchupKeys(const TEAMDATA* team_a, const TEAMDATA* team_b);
void Rankings_GetMatchupKey(MATCHUP_KEY* out, const TEAMDATA* team_a, const TEAMDATA* team_b, int index);
// The favoured of two teams by franchise list position, their next meeting's
// home team counting five places better; null when level.
const TEAMDATA* Rankings_GetFavouredTeam(const TEAMDATA* team_a, const TEAMDATA* team_b);
