// The season block (SEASON): one record of 2,151,472 bytes holding
// everything a league season keeps between games (the box-score line pool,
// the totals and splits stores, the schedule with its two team indexes, the
// live scores of the league night, texts, seeds, awards and fan votes). Its
// layout is a save format: the data store saves and restores it as one
// block, after which Season_RebindSchedule renews the pointers it holds into
// itself. One season is current at a time, reached through the accessors
// below; operations named Schedule work on a given schedule block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/season/seasongame.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasontotals.h"

struct SEASON_SCHEDULE;

// The view of the game array that both team indexes read.
struct SCHEDULE_ARRAY_VIEW {
    SEASON_GAME* first;
    int32_t* count;  // the game count, which follows the game array
    uint32_t element_size;
    uint32_t padding;
};
static_assert(sizeof(SCHEDULE_ARRAY_VIEW) == 24);

struct SCHEDULE_INDEX_STORAGE;

// A keyed index over one team-id field of the games.
struct SCHEDULE_TEAM_INDEX {
    SCHEDULE_ARRAY_VIEW* view;
    SCHEDULE_INDEX_STORAGE* storage;
    uint64_t zero;
    uint32_t one;
    uint16_t key_position;
    uint16_t key_size;
    uint32_t empty_key;
    uint32_t padding;
};
static_assert(sizeof(SCHEDULE_TEAM_INDEX) == 40);

struct SCHEDULE_INDEX_STORAGE {
    SCHEDULE_TEAM_INDEX* descriptor;
    uint16_t* slots;
    uint32_t count;
    uint32_t capacity;
    uint32_t stale;
    uint32_t padding;
};
static_assert(sizeof(SCHEDULE_INDEX_STORAGE) == 32);

struct SEASON_SCHEDULE {
    SEASON_GAME games[SEASON_MAX_GAMES];  // in ascending date order, every date unique
    int32_t game_count;
    uint32_t padding;
    SCHEDULE_ARRAY_VIEW view;
    SCHEDULE_TEAM_INDEX home_index;
    SCHEDULE_TEAM_INDEX away_index;
    SCHEDULE_INDEX_STORAGE home_storage;
    uint16_t home_slots[SEASON_MAX_GAMES];
    SCHEDULE_INDEX_STORAGE away_storage;
    uint16_t away_slots[SEASON_MAX_GAMES];
    // Index of the first game of special kind 1 and 2; 1472 until known.
    int32_t first_special_game[2];
};
static_assert(sizeof(SEASON_SCHEDULE) == 94392);
static_assert(offsetof(SEASON_SCHEDULE, view) == 88328);
static_assert(offsetof(SEASON_SCHEDULE, home_storage) == 88432);
static_assert(offsetof(SEASON_SCHEDULE, first_special_game) == 94384);

// One game of the league night as the online stat service reports it.
struct LIVE_SCORE {
    uint32_t game_code;  // 0: record free
    // Bits 0-1 state, 2-5 period, 6-9 minutes, 10-15 seconds, 16-19 and
    // 24-27 the home counters, 20-23 and 28-31 the away counters.
    uint32_t clock;
    uint8_t period_scores[2][8];
    uint16_t top_scorer[2];
    uint16_t top_points[2];
};
static_assert(sizeof(LIVE_SCORE) == 32);

constexpr int SEASON_LIVE_SCORE_CAPACITY = 15;
constexpr int SEASON_TEXT_CAPACITY = 32;
constexpr int SEASON_TEXT_CHARS = 128;
constexpr int SEASON_SEED_COUNT = 16;
constexpr int SEASON_AWARD_SLOTS = 140;
constexpr int SEASON_FAN_VOTE_CAPACITY = 450;
constexpr int SEASON_VOTE_LIST_CONFERENCES = 2;
constexpr int SEASON_VOTE_LIST_CATEGORIES = 4;
constexpr int SEASON_VOTE_LIST_PLACES = 32;

struct FAN_VOTE_ENTRY {
    uint16_t player_id;  // 0xFFFF: empty
    uint16_t padding;
    uint32_t flags;  // bits 0-1 the vote category
    uint32_t votes;
};
static_assert(sizeof(FAN_VOTE_ENTRY) == 12);

struct SEASON {
    SEASON_BOXSCORE_LINE lines[SEASON_BOXSCORE_LINE_CAPACITY];
    SEASON_PLAYER_TOTALS player_totals[SEASON_PLAYER_TOTALS_CAPACITY];
    SEASON_TEAM_TOTALS team_totals[SEASON_TEAM_TOTALS_CAPACITY];
    SEASON_PLAYER_SPLITS player_splits[SEASON_PLAYER_SPLITS_CAPACITY];
    SEASON_TEAM_SPLITS team_splits[SEASON_TEAM_SPLITS_CAPACITY];
    GAMEDATE current_date;
    int32_t current_phase;
    uint8_t reserved[8];
    int32_t current_game_index;  // 1472: no current game
    int32_t first_unplayed_index;
    SEASON_SCHEDULE schedule;
    LIVE_SCORE live_scores[SEASON_LIVE_SCORE_CAPACITY];
    uint32_t live_score_count;
    uint32_t live_score_padding;
    SEASON_BOXSCORE_STORE boxscores;
    SEASON_TOTALS_STORE totals;
    SEASON_SPLITS_STORE splits;
    uint32_t text_count;
    char16_t texts[SEASON_TEXT_CAPACITY][SEASON_TEXT_CHARS];
    int32_t playoff_seeds[SEASON_SEED_COUNT];
    uint16_t award_slots[SEASON_AWARD_SLOTS];
    uint32_t fan_vote_count;
    FAN_VOTE_ENTRY fan_votes[SEASON_FAN_VOTE_CAPACITY];
    GAMEDATE fan_vote_dates[2];
    uint32_t vote_lists_built;
    FAN_VOTE_ENTRY vote_lists[SEASON_VOTE_LIST_CONFERENCES][SEASON_VOTE_LIST_CATEGORIES][SEASON_VOTE_LIST_PLACES];
    uint32_t loaded;
};
static_assert(sizeof(SEASON) == 2151472);
static_assert(offsetof(SEASON, current_date) == 2015248);
static_assert(offsetof(SEASON, schedule) == 2015272);
static_assert(offsetof(SEASON, live_scores) == 2109664);
static_assert(offsetof(SEASON, boxscores) == 2110152);
static_assert(offsetof(SEASON, totals) == 2110168);
static_assert(offsetof(SEASON, splits) == 2134400);
static_assert(offsetof(SEASON, texts) == 2134444);
static_assert(offsetof(SEASON, award_slots) == 2142700);
static_assert(offsetof(SEASON, fan_votes) == 2142984);
static_assert(offsetof(SEASON, vote_lists) == 2148396);
static_assert(offsetof(SEASON, loaded) == 2151468);

// The current season.
SEASON* Season_Get();
bool Season_Exists();
// Makes the season current only when none is; answers the current one.
SEASON* Season_Attach(SEASON* season);
void Season_Detach();
void Season_ClearGlobals();
bool Season_IsLoaded();
void Season_SetLoaded(SEASON* season, bool loaded);
GAMEDATE Season_GetCurrentDate();
bool Season_HasInsertedGame();
int Season_GetTextCount();
const char16_t* Season_GetText(int n);

// The online stat service switches; the season keeps the suspended flag.
void Season_StopStatService();
void Season_SuspendStatService(bool deactivate);
void Season_ResumeStatService(bool activate);
void Season_RestartStatService();
bool Season_IsStatSyncDone();

// Schedule access on the current season: null or 0 without a season or out of range.
SEASON_GAME* Season_GetSchedule();
SEASON_GAME* Season_GetScheduleOf(SEASON* season);
int Season_GetGameCount();
SEASON_GAME* Season_GetGameByIndex(int i);
SEASON_GAME* Season_GetFirstGame();
SEASON_GAME* Season_GetLastGame();
SEASON_GAME* Season_GetNextGame(const SEASON_GAME* game);
SEASON_GAME* Season_GetCurrentGameOf(SEASON* season);
SEASON_GAME* Season_GetCurrentGameUnchecked();
SEASON_GAME* Season_GetFirstUnplayedGame();
void Season_AdvanceFirstUnplayed();
bool Season_HasUnplayedGames();
SEASON_GAME* Season_GetFirstRegularSeasonGame();
int Season_CountPlayedGames(int phase);
SEASON_GAME* Season_FindFlaggedGameAfter(GAMEDATE date);
int Season_CountMeetings(const TEAMDATA* team, const TEAMDATA* other);
bool Season_GetHeadToHead(const TEAMDATA* team, const TEAMDATA* opponent, int* wins, int* losses);
SEASON_BOXSCORE_STORE* Season_GetBoxScoreStore();
bool Season_HasTotals();
// Renews the pointers the block holds into itself after a restore; refuses
// (false, and leaves the season empty) a block whose counts exceed their
// capacities.
bool Season_RebindSchedule(SEASON* season);

// On a given schedule block.
SEASON_GAME* Schedule_GetGame(SEASON_SCHEDULE* schedule, int i);
SEASON_GAME* Schedule_GetNextGame(SEASON_SCHEDULE* schedule, const SEASON_GAME* game);
SEASON_GAME* Schedule_FindFirstGameOfStatus(SEASON_SCHEDULE* schedule, int phase);
int Schedule_CountGames(const SEASON_SCHEDULE* schedule, int phase);
int Schedule_CountPlayedGames(const SEASON_SCHEDULE* schedule, int phase);
SEASON_GAME* Schedule_GetFirstGame(SEASON_SCHEDULE* schedule);
SEASON_GAME* Schedule_GetLastGame(SEASON_SCHEDULE* schedule);
void Schedule_BindIndexes(SEASON_SCHEDULE* schedule);
void Schedule_AdvanceFirstUnplayed(const SEASON_SCHEDULE* schedule, int32_t* first_unplayed);
// A team's home (or away) games in schedule order, at most capacity of them;
// answers how many were found.
int Schedule_QueryHomeGames(SEASON_SCHEDULE* schedule, const TEAMDATA* team, SEASON_GAME** games, int capacity);
int Schedule_QueryAwayGames(SEASON_SCHEDULE* schedule, const TEAMDATA* team, SEASON_GAME** games, int capacity);
bool Schedule_GetHeadToHead(SEASON_SCHEDULE* schedule, const TEAMDATA* team, const TEAMDATA* opponent, int* wins,
                            int* losses);
// Marks the index over the home (side 0) or away (side 1) team ids stale
// when the game lies in the schedule's array.
void Schedule_MarkTeamIndexStale(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int side);

// Live scores.
void LiveScores_Clear();
LIVE_SCORE* LiveScores_Add(uint32_t code);
void LiveScore_SetState(LIVE_SCORE* score, int state, int period, int minutes, int seconds);
void LiveScore_SetSideCounters(LIVE_SCORE* score, int side, int first, int second);
void LiveScore_SetPeriodScore(LIVE_SCORE* score, int side, int period, int points);
int LiveScore_GetTotal(const LIVE_SCORE* score, int side);
void LiveScore_SetTopScorer(LIVE_SCORE* score, int side, const PLAYERDATA* player, int points);
PLAYERDATA* LiveScore_GetTopScorer(const LIVE_SCORE* score, int side);
bool LiveScore_IsValid(const LIVE_SCORE* score);
LIVE_SCORE* Season_FindLiveScore(const SEASON_GAME* game);

// Box scores through the current season.
bool Season_AllocateBoxScore(SEASON_GAME* game, int home_count, int away_count);
float SeasonGame_GetPlayerStat(const SEASON_GAME* game, const PLAYERDATA* player, int stat_id,
                               const SEASON_BOXSCORE_LINE* line);
float SeasonGame_GetTeamStat(const SEASON_GAME* game, const TEAMDATA* team, int stat_id);
bool SeasonGame_HasPlayerLine(const SEASON_GAME* game, const PLAYERDATA* player);
SEASON_BOXSCORE_LINE* Season_GetBestLine(const SEASON_GAME* game, int side, int stat_id, PLAYERDATA** player,
                                         float* value);
SEASON_BOXSCORE_LINE* Season_GetBestLineOfGame(const SEASON_GAME* game, int stat_id, PLAYERDATA** player,
                                               float* value);
SEASON_GAME* Season_FindFirstGameOfPlayer(const PLAYERDATA* player);
SEASON_GAME* Season_FindNextGameOfPlayer(const SEASON_GAME* game, const PLAYERDATA* player);
float Season_GetPlayerSeasonHighIn(SEASON* season, const PLAYERDATA* player, int stat_id);
float Season_GetPlayerSeasonHigh(const PLAYERDATA* player, int stat_id);
float Player_GetCareerHigh(const PLAYERDATA* player, int stat_id);

// Splits of the current season, looked up without creating.
SEASON_PLAYER_SPLITS* Season_GetPlayerSplits(const PLAYERDATA* player);
SEASON_TEAM_SPLITS* Season_GetTeamSplits(const TEAMDATA* team);
