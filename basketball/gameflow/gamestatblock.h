// The statistics of the game in progress: one block per player and one per
// team, each holding six period records (0 the whole game, 1-4 the quarters,
// 5 every overtime together) of scoring, rebounds and play. The recorder
// counts into the current period's record and record 0; readers address a
// record by min(period, 5).
//
// How the box-score recorder's counters land in these records:
//   shots after a live change of possession  -> fast_break_*
//   points after a turnover and its counters  -> after_turnover_*
//   points of a grouped (flagged) player      -> flagged_scorer_points
//   kind-5 shot counters A and B              -> kind5_made, kind5_attempted
//   and-one free throws made                  -> one_shot_free_throws_made
//   the grouped-player word                   -> play[0].marker_word
// Counters without a reader of their own are the extra fields at the end of
// each record (history counters C and D, context groups F, G and H, points
// by nominal value) and the team block's extras.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int GAME_STAT_PERIODS = 6;
constexpr int GAME_STAT_OVERTIME_RECORD = 5;
constexpr int GAME_STAT_STREAKS = 8;

struct PERIOD_SCORING_RECORD {
    int32_t points;
    uint16_t free_throws_made, free_throws_attempted;
    uint16_t twos_made, twos_attempted;
    uint16_t threes_made, threes_attempted;
    uint16_t kind5_made, kind5_attempted;
    uint16_t paint_attempted, paint_made, paint_points;
    uint16_t after_turnover_points, after_turnover_made, after_turnover_attempted;
    uint16_t flagged_scorer_points;
    uint16_t midrange_made, midrange_attempted;
    uint16_t fast_break_attempted, fast_break_made, fast_break_points;
    uint16_t second_chance_points;
    uint16_t one_shot_free_throws_made;
    uint16_t dunks_made, layups_made;
    uint16_t catch_and_shoot_attempted, catch_and_shoot_made, catch_and_shoot_points;
    uint16_t open_attempted, open_made, open_points;
    uint16_t contested_attempted, contested_made, contested_points;
    uint16_t post_attempted, post_made, post_points;
    uint16_t drive_attempted, drive_made, drive_points;
    uint16_t pick_attempted, pick_made, pick_points;
    // Extras of the recorder.
    uint16_t counter_c, counter_d;
    uint16_t context_f_made, context_f_attempted, context_f_points;
    uint16_t context_g_made, context_g_attempted, context_g_points;
    uint16_t context_h_made, context_h_attempted, context_h_points;
    int32_t nominal_points;  // +1, +2, +3 per basket whatever the rules' values
    uint16_t made_context_i, made_context_j;  // the two contexts only a make carries
};

struct PERIOD_REBOUND_RECORD {
    uint16_t offensive;
    uint16_t defensive;
};

struct PERIOD_PLAY_RECORD {
    uint16_t steals, blocks, personal_fouls;
    uint16_t assisted_points;  // points scored on shots a team-mate assisted
    uint16_t assists;
    uint16_t assist_points;  // points team-mates scored on this player's assists
    uint16_t turnovers;
    uint16_t steal_variant;
    float seconds_played;
    int32_t marker_word;
    int16_t plus_minus;
    uint16_t touches, technical_fouls, flagrant_fouls, counter_j;
};

// The streak counters of stats 64-71 in their order: field goals made and
// missed in a row, twos, threes, free throws.
enum GAME_STAT_STREAK : int {
    GAME_STREAK_FG_MADE,
    GAME_STREAK_FG_MISSED,
    GAME_STREAK_TWOS_MADE,
    GAME_STREAK_TWOS_MISSED,
    GAME_STREAK_THREES_MADE,
    GAME_STREAK_THREES_MISSED,
    GAME_STREAK_FREE_THROWS_MADE,
    GAME_STREAK_FREE_THROWS_MISSED,
};

struct GAME_STAT_BLOCK {
    PERIOD_SCORING_RECORD scoring[GAME_STAT_PERIODS];
    PERIOD_REBOUND_RECORD rebounds[GAME_STAT_PERIODS];
    PERIOD_PLAY_RECORD play[GAME_STAT_PERIODS];
};

struct GAME_PLAYER_STAT_BLOCK : GAME_STAT_BLOCK {
    int32_t streaks[GAME_STAT_STREAKS];
    double total_seconds_played;
    int32_t points_since_miss;  // extra of the recorder
};

struct GAME_TEAM_STAT_BLOCK : GAME_STAT_BLOCK {
    int32_t counter_k[GAME_STAT_PERIODS];
    int32_t team_fouls[GAME_STAT_PERIODS];
    int32_t team_turnovers[GAME_STAT_PERIODS];  // not charged to a player
    int32_t possessions[GAME_STAT_PERIODS];
    int32_t counter_l[GAME_STAT_PERIODS];
    int32_t counter_m[GAME_STAT_PERIODS];
    int32_t streaks[GAME_STAT_STREAKS];
    int32_t possession_streaks[2];
    int32_t timeouts_called;
    double possession_seconds;  // the running time-of-possession timer
    int32_t timeouts_left[2];   // the full and short timeouts still to call
    // Extras of the recorder.
    int32_t counter_d2[GAME_STAT_PERIODS];
    int32_t score_adjustment;        // training situations' points added or taken
    int32_t free_throws_made_count;
    int32_t quick_points;            // points inside the quick-play window
    int32_t quick_turnovers;
    float quick_play_stamp;          // world seconds the window opened; < 0 unset
    int32_t possession_clock_running;
    int32_t paint_streaks[2];        // makes and misses in a row inside the paint
};

// The block of a player's actor, null when the actor has none.
GAME_PLAYER_STAT_BLOCK* GameStats_GetPeriodStats(const AI_ACTOR* actor);
// The block of side 0 (home) or 1 (away) of the game, null without one.
GAME_TEAM_STAT_BLOCK* GameStats_GetTeamBlock(int side);
// Points of a shot inside the arc: 2, or 1 under the ones-and-twos rule.
int GameRules_GetShotValue();
// Fouls the side may still commit before the penalty, floored at 0.
int GameStats_GetFoulsToGive(int side);
// The players of a side of the game (their actors), for team counts.
int GameStats_GetSidePlayerCount(int side);
const AI_ACTOR* GameStats_GetSidePlayer(int side, int index);

// Until the recorder keeps blocks of its own, tests and callers hand them in.
void GameStats_SetPeriodStats(const AI_ACTOR* actor, GAME_PLAYER_STAT_BLOCK* block);
void GameStats_SetTeamBlock(int side, GAME_TEAM_STAT_BLOCK* block);
void GameRules_SetShotValue(int value);
void GameStats_AddSidePlayer(int side, const AI_ACTOR* actor);
void GameStats_ResetStandIn();
