// The season's splits store: each player's and team's regular-season stats
// broken down by split (opponent, month, home/away, wins/losses, halves of
// the season, starts, division and conference), 48 slots per record, kept
// inside the saved season block in ascending order of id.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_BOXSCORE_LINE;

constexpr uint32_t SEASON_PLAYER_SPLITS_CAPACITY = 1200;
constexpr uint32_t SEASON_TEAM_SPLITS_CAPACITY = 36;
constexpr int SPLIT_SLOT_COUNT = 48;

enum SPLIT_CATEGORY : int {
    SPLIT_OPPONENT = 0,
    SPLIT_MONTH = 1,
    SPLIT_HOME = 2,
    SPLIT_AWAY = 3,
    SPLIT_WINS = 4,
    SPLIT_LOSSES = 5,
    SPLIT_FIRST_HALF = 6,
    SPLIT_SECOND_HALF = 7,
    SPLIT_STARTS = 8,
    SPLIT_DIVISION = 9,
    SPLIT_CONFERENCE = 10,
};

// The slot 0-47 of a (category, value) pair, -1 when the pair has none.
int Splits_GetSlotIndex(int category, int value);

struct PLAYER_SPLIT_SLOT {
    uint32_t words[5];
    float GetValue(int stat_id) const;
    void SetValue(int stat_id, float value);
};
static_assert(sizeof(PLAYER_SPLIT_SLOT) == 20);

struct TEAM_SPLIT_SLOT {
    uint32_t words[7];
    float GetValue(int stat_id) const;
    void SetValue(int stat_id, float value);
};
static_assert(sizeof(TEAM_SPLIT_SLOT) == 28);

struct SEASON_PLAYER_SPLITS {
    uint16_t player_id;
    uint16_t padding;
    PLAYER_SPLIT_SLOT slots[SPLIT_SLOT_COUNT];

    PLAYER_SPLIT_SLOT* GetSlot(int category, int value);
    float GetValue(int category, int value, int stat_id) const;
    void AddValue(int category, int value, int stat_id, float amount);
    void AddLine(int category, int value, const SEASON_BOXSCORE_LINE* line);
};
static_assert(sizeof(SEASON_PLAYER_SPLITS) == 964);

struct SEASON_TEAM_SPLITS {
    uint16_t team_id;
    uint16_t padding;
    TEAM_SPLIT_SLOT slots[SPLIT_SLOT_COUNT];

    TEAM_SPLIT_SLOT* GetSlot(int category, int value);
    float GetValue(int category, int value, int stat_id) const;
    void AddValue(int category, int value, int stat_id, float amount);
};
static_assert(sizeof(SEASON_TEAM_SPLITS) == 1348);

struct SEASON_SPLITS_STORE {
    uint32_t player_count;
    uint32_t player_capacity;
    uint32_t players_sorted;
    uint32_t team_count;
    uint32_t team_capacity;
    uint32_t teams_sorted;
    SEASON_PLAYER_SPLITS* players;
    SEASON_TEAM_SPLITS* teams;

    SEASON_PLAYER_SPLITS* FindPlayer(const PLAYERDATA* player, bool create);
    SEASON_TEAM_SPLITS* FindTeam(const TEAMDATA* team, bool create);
    // Position -1 appends and leaves the part unsorted.
    SEASON_PLAYER_SPLITS* InsertPlayer(const PLAYERDATA* player, int position);
    SEASON_TEAM_SPLITS* InsertTeam(const TEAMDATA* team, int position);
    void Sort();
    void Clear();
};
static_assert(sizeof(SEASON_SPLITS_STORE) == 40);

// What the presentation fills to show one split.
struct SPLIT_SELECTION {
    SEASON_PLAYER_SPLITS* player;
    SEASON_TEAM_SPLITS* team;
    int32_t category;
    int32_t value;
    float GetValue(int stat_id) const;
};

struct SEASON;
struct SEASON_GAME;
struct SEASON_BOXSCORE_STORE;

// Adds one played regular-season game to the splits of the sides whose flag
// is set: the teams' team stats and each line's player stats, to every
// split the game belongs to.
void SeasonSplits_RecordGame(SEASON_SPLITS_STORE* store, SEASON* season, const SEASON_GAME* game, bool home_side,
                             bool away_side);
void SeasonSplits_AddTeamGame(SEASON_SPLITS_STORE* store, int category, int value, SEASON_TEAM_SPLITS* team,
                              const SEASON_BOXSCORE_STORE* boxscores, const SEASON_GAME* game, int side);
// Both sides, on the current season.
void Season_RecordGameSplits(const SEASON_GAME* game);
