// The box score of the game being played: one statistics record per team,
// a box-score block per player with a game row and a row per period, the
// clocks of possession time and minutes played, the context of the last
// shot stretch, and five statistics plug-ins the presentation registers. It
// starts, runs and ends with the full AI world.
#pragma once

#include <cstdint>

#include "common/ai/ai_clock.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_SNAPSHOT_STREAM;

constexpr int32_t STATS_ROWS = 6;  // the game row, then periods 1-4 and overtime
constexpr int32_t STATS_PLAYER_BLOCKS = 40;
constexpr int32_t STATS_PLUGINS = 5;
constexpr int32_t STATS_TIMER_SLOTS = 20;

// Box-score words counted here.
enum STATS_WORD : int32_t {
    STATS_WORD_EVENT11 = 265,
    STATS_WORD_EVENT276 = 276,
    STATS_WORD_EVENT283 = 283,
    STATS_WORD_PLUS_MINUS = 288,
    STATS_WORD_SHOT_START = 289,
    STATS_WORD_EVENT290 = 290,
    STATS_WORD_EVENT291 = 291,
};

struct STATS_PLAYER_BLOCK {
    AI_PLAYER* actor;
    // The counted words by row, indexed by STATS_WORD minus 265.
    int16_t words[STATS_ROWS][27];
    float seconds_rows[STATS_ROWS];
    double seconds_played;
    AI_CLOCK minutes_clock;
    int32_t starting_slot;
    int32_t game_flags[6];
    // Makes the game flow counts, and whether the period totals take him.
    int32_t two_point_makes;
    int32_t three_point_makes;
    int32_t free_throw_makes;
    int32_t counted_for_periods;
    int32_t period_points[STATS_ROWS];
};

struct STATS_BEST_SLOT {
    AI_QBL_ACTOR* actor;
    int32_t value;
};

struct STATS_TEAM_RECORD {
    int32_t score;
    int16_t counters[16];
    int32_t period_points[6];
    STATS_BEST_SLOT best[3];
    AI_CLOCK possession_clock;
    AI_QBL_ACTOR* top_scorers[5];
    int32_t top_points[5];
    int32_t score_adjustment;
};

struct SHOT_CONTEXT {
    int32_t live_stretch;
    float stretch_time;
    float unchanged_time;
    float possession_time_left;
    AI_QBL_ACTOR* shooter;
    int32_t in_paint;
    int32_t open_shot;
    int32_t high_quality;
    int32_t active;
    int32_t shooter_user;
    KZVECTOR4 stretch_positions[2];
    int32_t shot_value;
    int32_t stretch_shots;
    float shot_time;
    int32_t player_controlled;
    int32_t marker;
    int32_t previous_marker;
};

// A plug-in's operations; absent ones are skipped.
struct STATS_PLUGIN {
    void (*start)();
    void (*end)();
    void (*update)(float step, int32_t flag);
    void (*clear)(int32_t flag);
};

void Stats_StartGame();
void Stats_EndGame();
void Stats_UpdateFrame(float step);
void Stats_Clear();
void Stats_ResetShotContext();
void Stats_UpdateShotContext(float step);
void Stats_CaptureShotContext(AI_QBL_ACTOR* shooter, uint32_t shot_flags, float quality);
float Stats_OnShotReleased(AI_QBL_ACTOR* shooter, uint32_t shot_flags, float quality);
void Stats_UpdatePlusMinus(int32_t scoring_side, int32_t points);
int32_t Stats_CountShotStart(AI_PLAYER* player);
void Stats_CountEvent276(AI_PLAYER* player);
void Stats_CountEvent290(AI_PLAYER* player);
void Stats_CountEvent291(AI_PLAYER* player);
void Stats_CountEvent11(AI_PLAYER* player);
void Stats_UncountEvent11(AI_PLAYER* player);
void Stats_SetShooterUser(AI_QBL_ACTOR* actor);
void Stats_AggregateTeam(bool home);
void Stats_AggregateBothTeams();
void Stats_WriteSnapshot(AI_SNAPSHOT_STREAM* stream);
void Stats_FillPositionTable();
STATS_PLAYER_BLOCK* Stats_GetBoxScoreBlock(const AI_QBL_ACTOR* actor);

// The module's state for its callers and tests.
STATS_TEAM_RECORD* Stats_GetTeamRecord(int32_t side);
const SHOT_CONTEXT* Stats_GetShotContext();
// Who shot for a user (a user index, 1 a user without a profile, -1 nobody).
void Stats_SetShooterUser(int32_t user);
int32_t Stats_GetWord(const STATS_PLAYER_BLOCK* block, int32_t row, int32_t word);
// The period-clock correction the clock code leaves (negative when the
// clock ran below zero); the next shot-context update charges it.
void Stats_SetClockAdjustment(float seconds);
float Stats_GetClockAdjustment();
void Stats_RegisterPlugin(int32_t index, const STATS_PLUGIN& plugin);
// The value timers: flag a player index 0..19; the second row accumulates.
void Stats_SetValueTimerFlag(int32_t index, bool on);
float Stats_GetValueTimer(int32_t index);
// The grade category of a grade slot 0..19 set by the position table, and
// the position code of a roster position r (0..7) and player type c (0..8).
int32_t Stats_GetSlotCategory(int32_t slot);
int32_t Stats_GetPositionCode(int32_t position, int32_t type);
