// The quick game simulator: plays a game possession by possession from the
// players' ratings, without actors, animation or physics. Every event is a
// weighted draw over small integer tables built from the five players on the
// floor; outcomes go into a per-player, per-period box score and a
// play-by-play log. One global instance exists; callers that want to try a
// future copy the whole instance away and back (Simulator_SaveState).
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_GAME;

constexpr int SIM_SIDES = 2;
constexpr int SIM_ROSTER_SIZE = 13;
constexpr int SIM_LINEUP_SIZE = 5;
constexpr int SIM_PERIOD_BLOCKS = 5;  // quarters 1-4 and every overtime together
constexpr int SIM_RATING_SLOTS = 48;
constexpr int SIM_POSITION_NONE = 5;
constexpr int SIM_SHOT_KINDS = 6;
constexpr int SIM_TURNOVER_KINDS = 4;
constexpr int SIM_OUTCOMES = 5;
constexpr int SIM_LOG_SIZE = 1024;
constexpr int SIM_REGULAR_PERIODS = 4;

// Shot kinds.
enum : int {
    SIM_SHOT_DUNK = 0,
    SIM_SHOT_INSIDE = 1,
    SIM_SHOT_CLOSE = 2,
    SIM_SHOT_MIDRANGE = 3,
    SIM_SHOT_THREE = 4,
    SIM_SHOT_FREE_THROW = 5,
};

// Event types (the log's bits 0-2).
enum : int {
    SIM_EVENT_SHOT = 1,
    SIM_EVENT_TURNOVER = 2,
    SIM_EVENT_FOUL = 3,
    SIM_EVENT_INJURY = 4,
    SIM_EVENT_TIMEOUT = 5,
    SIM_EVENT_SUBSTITUTION = 6,
    SIM_EVENT_END_OF_PERIOD = 7,
};

// Shot outcomes (out of 500 in the outcome model).
enum : int {
    SIM_OUTCOME_MADE = 0,
    SIM_OUTCOME_MISSED = 1,
    SIM_OUTCOME_AND_ONE = 2,
    SIM_OUTCOME_FOULED = 3,
    SIM_OUTCOME_BLOCKED = 4,
};

// Turnover kinds.
enum : int {
    SIM_TURNOVER_STEAL = 0,
    SIM_TURNOVER_OFFENSIVE_FOUL = 1,
    SIM_TURNOVER_LOST_BALL = 2,
    SIM_TURNOVER_SHOT_CLOCK = 3,
};

// Last stoppage codes.
enum : int {
    SIM_STOP_TURNOVER_OR_INJURY = 1,
    SIM_STOP_TEAM_REBOUND_TIMEOUT_FOUL = 2,
    SIM_STOP_SHOOTING_FOUL = 4,
    SIM_STOP_END_OF_PERIOD = 5,
};

// The box-score counters of one period block, in their fixed order.
enum SIM_STAT_FIELD : int {
    SIM_DUNKS_MADE,
    SIM_DUNKS_ATTEMPTED,
    SIM_INSIDE_MADE,
    SIM_INSIDE_ATTEMPTED,
    SIM_CLOSE_MADE,
    SIM_CLOSE_ATTEMPTED,
    SIM_MIDRANGE_MADE,
    SIM_MIDRANGE_ATTEMPTED,
    SIM_THREES_MADE,
    SIM_THREES_ATTEMPTED,
    SIM_FREE_THROWS_MADE,
    SIM_FREE_THROWS_ATTEMPTED,
    SIM_OFFENSIVE_REBOUNDS,
    SIM_DEFENSIVE_REBOUNDS,
    SIM_STEALS,
    SIM_BLOCKS,
    SIM_FOULS,
    SIM_TECHNICAL_FOULS,
    SIM_ASSISTS,
    SIM_TURNOVERS,
    SIM_RESERVED,
    SIM_AND_ONES,
    SIM_POINTS,
    SIM_PAINT_POINTS,
    SIM_FAST_BREAK_POINTS,
    SIM_SECOND_KIND_POINTS,
    SIM_POINTS_OFF_TURNOVERS,
    SIM_PLUS_MINUS,  // signed
    SIM_STAT_FIELD_COUNT
};

struct SIM_PERIOD_STATS {
    uint8_t counters[SIM_STAT_FIELD_COUNT];
};

struct SIM_PLAYER {
    PLAYERDATA* player;
    int32_t side;
    int16_t roster_index;
    int16_t number;  // side x 13 + roster index
    SIM_PERIOD_STATS period_stats[SIM_PERIOD_BLOCKS];
    uint32_t injury;  // injury type, 0 healthy
    int32_t injury_length;
    uint8_t injury_tolerance;
    float bench_minutes;
    float minutes_played;
    float minutes_by_period[SIM_PERIOD_BLOCKS];
    float minutes_target;
    float minutes_allowance;
    float energy;  // 0.5-1, 1 fresh
    uint8_t ratings[SIM_RATING_SLOTS];
    float position_fit[SIM_LINEUP_SIZE];
    int32_t primary_position;
    int32_t secondary_position;
    int32_t position;  // 0-4 on the floor, 5 none
    uint8_t starter;
};

struct SIM_COMPOSITES {
    uint8_t c[32];
    float handling;
    float pressure;
};

struct SIM_TEAM {
    TEAMDATA* team;
    int32_t home;
    int32_t team_fouls[SIM_PERIOD_BLOCKS];
    int32_t late_fouls;
    int32_t players;
    int32_t available;
    int32_t eligible;
    SIM_PLAYER player[SIM_ROSTER_SIZE];
    int32_t on_court[SIM_LINEUP_SIZE];
    int32_t five_by_position[SIM_LINEUP_SIZE];
    SIM_COMPOSITES composites;
    int32_t coach_settings[6];  // 1 is the offense focus, 2 the defensive scheme
    float slider_a;             // tempo
    float slider_b;             // defensive pressure
    float slider_c;             // half-court preference
    float slider_d;
    float defensive_blend;
    int32_t timeouts_left;
    int32_t timeouts_used;
    int32_t last_timeout_period;
    float last_timeout_time_left;
    int32_t scoring_run;
    int32_t check_fatigue_and_fouls;
    int32_t ai_timeouts;
    int32_t team_offensive_rebounds;
    int32_t team_defensive_rebounds;
    int32_t largest_lead;
    float possession_time;  // minutes
    int32_t injury_susceptibility;
    float injury_effect;
    int32_t late_game;  // the coach leans on his scorers late
};

struct SIM_TENDENCIES {
    int32_t event[4];   // shot, turnover, foul, injury
    int32_t assist[2];  // no assist, assist
    int32_t shooter[SIM_LINEUP_SIZE];
    int32_t assister[SIM_LINEUP_SIZE];
    int32_t blocker[SIM_LINEUP_SIZE];
    int32_t defensive_rebounder[SIM_LINEUP_SIZE];
    int32_t offensive_rebounder[SIM_LINEUP_SIZE];
    int32_t turnover[SIM_LINEUP_SIZE];
    int32_t stealer[SIM_LINEUP_SIZE];
    int32_t fouler[SIM_LINEUP_SIZE];
    int32_t injured[SIM_LINEUP_SIZE];
    int32_t shot_kind[SIM_LINEUP_SIZE][SIM_SHOT_KINDS];
    int32_t turnover_kind[SIM_LINEUP_SIZE][SIM_TURNOVER_KINDS];
};

struct SIM_LOG_ENTRY {
    float time;
    TEAMDATA* team_a;
    TEAMDATA* team_b;
    PLAYERDATA* player1;
    PLAYERDATA* player2;
    PLAYERDATA* player3;
    TEAMDATA* team_c;
    PLAYERDATA* player4;
    int16_t home_a, home_b;
    int16_t number1, number2, number3;
    int16_t home_c;
    int16_t number4;
    uint32_t flags;  // bits 0-2 event, 3-5 shot kind, 6-8 outcome, 9-10 turnover kind
    float shot_x, shot_y;
    int32_t roster_index1, roster_index2;
    int32_t side1, side2;
};

struct SIM_PLAYER_REF {
    int32_t team;
    int32_t index;  // -1 none
};

struct GAME_SIMULATOR {
    SEASON_GAME* game;
    int32_t possession;
    SIM_TEAM team[SIM_SIDES];
    SIM_TENDENCIES tendencies[SIM_SIDES];
    int32_t dialogs_enabled;
    int32_t regular_periods;
    float period_length;  // minutes
    int32_t overtimes;
    int32_t period;       // 0-3 regulation, 4 and up overtime
    float time_left;      // minutes
    float clock_scale;
    int32_t timeout_setting;
    int32_t period_ended;
    int32_t dead_ball;
    int32_t game_over;
    int32_t paused;
    int32_t result;
    int32_t pending_free_throws;
    int32_t after_turnover;
    int32_t injuries_enabled;
    int32_t career_mode;
    int32_t last_stoppage;
    SIM_PLAYER_REF free_throw_shooter;
    SIM_PLAYER_REF tracked_player;
    void* dialog_context;
    float injury_recovery_scale;
    int32_t active;
    SIM_LOG_ENTRY log[SIM_LOG_SIZE];
    int32_t log_count;
};

GAME_SIMULATOR* Simulator_Get();

// Scheduled games.
bool Simulator_StartScheduledGame(SEASON_GAME* game, void* caller_data, bool dialogs);
int Simulator_SimulateScheduledGame(SEASON_GAME* game, void* caller_data);
bool Simulator_StartPreparedGame(SEASON_GAME* game, void* caller_data);
bool Simulator_StartWithDialogs(SEASON_GAME* game, void* caller_data);
// Plays the started game to its end (pending free throws, periods, overtimes).
void Simulator_PlayToEnd(GAME_SIMULATOR* sim);

// One event; refused while paused or after the game is over.
void Simulator_Step();
void Simulator_EndPeriod(void* caller_data);
bool Simulator_RequestTimeout(void* dialog_context, int team, bool asked_by_user);
bool Simulator_CanCallTimeout(const GAME_SIMULATOR* sim, int team, bool asked_by_user);
void Simulator_ConsiderAiTimeout(GAME_SIMULATOR* sim);
bool Simulator_IsLineupTired(const GAME_SIMULATOR* sim, int team);
bool Simulator_IsLateAndTrailing(const GAME_SIMULATOR* sim);

// The whole instance, for trying a future and coming back.
constexpr int SIMULATOR_STATE_SIZE = sizeof(GAME_SIMULATOR);
void Simulator_SaveState(void* buffer);
void Simulator_RestoreState(const void* buffer);

// Event resolution (each called by the step; exposed for tests).
void Simulator_ResolveShot(GAME_SIMULATOR* sim);
void Simulator_ResolveTurnover(GAME_SIMULATOR* sim);
void Simulator_ResolveFoul(GAME_SIMULATOR* sim);
void Simulator_ResolveInjury(GAME_SIMULATOR* sim);
// The chance that a made inside shot counts as fast-break points.
float Simulator_GetFastBreakChance(const GAME_SIMULATOR* sim, int offense, const SIM_PLAYER* scorer);
void Simulator_RecordMadeShot(GAME_SIMULATOR* sim, int offense, SIM_PLAYER* scorer, int kind);
void Simulator_RecordMissedShot(GAME_SIMULATOR* sim, SIM_PLAYER* shooter, int kind);
void Simulator_ResolveRebound(GAME_SIMULATOR* sim, int shot_kind);
void Simulator_ShootFreeThrows(GAME_SIMULATOR* sim, SIM_PLAYER_REF shooter, int count);
void Simulator_AdvanceClock(GAME_SIMULATOR* sim);
void Simulator_UpdateEnergy(GAME_SIMULATOR* sim, float elapsed_minutes);

// Player rules.
bool Simulator_IsEligible(const SIM_PLAYER* player);
bool Simulator_IsInFoulTrouble(const GAME_SIMULATOR* sim, int team, int index);
bool Simulator_CanPlay(const GAME_SIMULATOR* sim, int team, int index, bool check);
void Simulator_ChooseLineupAtPeriodStart(GAME_SIMULATOR* sim, int team);
// The period block every stat of the current period goes to.
int Simulator_GetPeriodBlock(const GAME_SIMULATOR* sim);
// The energy factor of a player's energy.
float Simulator_EnergyFactor(float energy);

// Tendencies and shot outcomes.
void Simulator_BuildComposites(GAME_SIMULATOR* sim, int team);
void Simulator_BuildTendencies(GAME_SIMULATOR* sim, int team, SIM_TENDENCIES* table, int opponent);
void Simulator_RebuildAfterLineupChange(GAME_SIMULATOR* sim, int team);
void Simulator_RebuildAll(GAME_SIMULATOR* sim);
void Simulator_ShotKindWeights(const SIM_PLAYER* player, int out[SIM_SHOT_KINDS], int offense_focus,
                               int defensive_scheme);
// The outcome counts out of 500 {made, missed, and-one, foul without make,
// blocked} of a shot of the kind by the shooter against the defender.
void Simulator_ShotOutcomes(const GAME_SIMULATOR* sim, int kind, const SIM_PLAYER* shooter,
                            const SIM_PLAYER* defender, int defense, int out[SIM_OUTCOMES]);
float Simulator_InjuryPenalty(const GAME_SIMULATOR* sim, const SIM_PLAYER* player, int attribute_entry);
void Simulator_AssignPositions(GAME_SIMULATOR* sim, int team, int five[SIM_LINEUP_SIZE]);
void Simulator_NormalizeMinutes(GAME_SIMULATOR* sim, int team);
// The game's length in minutes: regulation plus every overtime.
float Simulator_GetGameLength(const GAME_SIMULATOR* sim);

// Box score.
int Simulator_GetPlayerCounter(const SIM_PLAYER* player, SIM_STAT_FIELD field, int period);
int Simulator_GetPlayerPoints(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerRebounds(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerFieldGoalsMade(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerFieldGoalsAttempted(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerTwosMade(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerTwosAttempted(const SIM_PLAYER* player, int period);
int Simulator_GetPlayerPlusMinus(const SIM_PLAYER* player, int period);
float Simulator_GetPlayerMinutes(const SIM_PLAYER* player, int period);
float Simulator_GetPlayerStat(const SIM_PLAYER* player, int stat_id, int period_kind);
float Simulator_GetStatOfPlayer(const PLAYERDATA* player, int stat_id, int period_kind);
int Simulator_GetTeamTotal(const SIM_TEAM* team, SIM_STAT_FIELD field);
int Simulator_GetTeamPoints(const SIM_TEAM* team);
int Simulator_GetTeamPeriodPoints(const SIM_TEAM* team, int block);
int Simulator_GetTeamFieldGoalsMade(const SIM_TEAM* team);
int Simulator_GetTeamFieldGoalsAttempted(const SIM_TEAM* team);
int Simulator_GetTeamBenchPoints(const SIM_TEAM* team);
int Simulator_GetLargestLead(int side);
int Simulator_GetPossessionSeconds(int side);
SIM_PLAYER* Simulator_GetCourtPlayer(int side, int place);
SIM_PLAYER* Simulator_GetDisplaySlot(int side, int slot);
bool Simulator_SetFiveByPosition(int side, const SIM_PLAYER* const five[SIM_LINEUP_SIZE]);
void Simulator_SetCheckFatigueAndFouls(int side, int on);
void Simulator_SetAiTimeouts(int side, int on);

// Log.
void Simulator_ClearLog();
int Simulator_GetLogCount();
const SIM_LOG_ENTRY* Simulator_GetLogEntry(int index);
int SimLog_GetEventType(const SIM_LOG_ENTRY* entry);
int SimLog_GetShotKind(const SIM_LOG_ENTRY* entry);
int SimLog_GetOutcome(const SIM_LOG_ENTRY* entry);
int SimLog_GetTurnoverKind(const SIM_LOG_ENTRY* entry);
// The entry the next event writes into, and its setters.
SIM_LOG_ENTRY* Simulator_GetCurrentLogEntry(GAME_SIMULATOR* sim);
void SimLog_SetTeamA(SIM_LOG_ENTRY* entry, const SIM_TEAM* team);
void SimLog_SetPlayer1(SIM_LOG_ENTRY* entry, const SIM_PLAYER* player);
void SimLog_SetPlayer2(SIM_LOG_ENTRY* entry, const SIM_PLAYER* player);
void SimLog_SetEventType(SIM_LOG_ENTRY* entry, int event_type);
// Moves to the next entry (the last one is overwritten once the log is full).
void Simulator_AdvanceLog(GAME_SIMULATOR* sim);

// State queries.
bool Simulator_IsGameOver();
bool Simulator_HasPeriodEnded();
int Simulator_GetOvertimes();
int Simulator_GetPeriod();
float Simulator_GetTimeLeft();
int Simulator_GetPossession();
int Simulator_GetLastStoppage();
bool Simulator_IsDeadBall();
bool Simulator_IsHalftime();
void Simulator_SetDialogsEnabled(bool on);

// Rounds to the nearest whole number, halves away from zero.
int Simulator_Round(float value);
// A uniform float in [0, 1) from the engine's generator.
float Simulator_RandomUnit();

// ---------------------------------------------------------------------------
// Live-game and target simulation

struct SIM_RANGE {
    int32_t minimum;
    int32_t maximum;
};

// The player statistics a target constrains, in the evaluators' order.
enum SIM_TARGET_STAT : int {
    SIM_TARGET_POINTS,
    SIM_TARGET_REBOUNDS,
    SIM_TARGET_ASSISTS,
    SIM_TARGET_STEALS,
    SIM_TARGET_BLOCKS,
    SIM_TARGET_TURNOVERS,
    SIM_TARGET_FOULS,
    SIM_TARGET_TWOS_ATTEMPTED,
    SIM_TARGET_TWOS_MADE,
    SIM_TARGET_FREE_THROWS_MADE,
    SIM_TARGET_FREE_THROWS_ATTEMPTED,
    SIM_TARGET_THREES_ATTEMPTED,
    SIM_TARGET_THREES_MADE,
    SIM_TARGET_STAT_COUNT
};

// Evaluators: 0 margin, 1 no tie, then one per target statistic.
constexpr int SIM_CONDITION_COUNT = 2 + SIM_TARGET_STAT_COUNT;

struct SIM_TARGET {
    PLAYERDATA* player;
    int32_t period;
    float time_left;
    float clock_scale;
    SIM_RANGE margin;              // team 0's points minus team 1's
    int32_t possession_after;      // 0, 1, or 2 to keep the simulated one
    int32_t last_stoppage_after;   // a stoppage code, or 6 to keep
    int32_t substitute_after;
    float minimum_time_left_after;
    int32_t ties_allowed;
    int32_t substitute_before;
    int32_t timeouts_cap[SIM_SIDES];
    SIM_RANGE stats[SIM_TARGET_STAT_COUNT];
};

int Simulator_SimulateRestOfGame(SEASON_GAME* game, void* dialog_context);
bool Simulator_StartFollowingPlayer(SEASON_GAME* game, void* dialog_context, PLAYERDATA* player);
bool Simulator_StepLive(void* dialog_context);
bool Simulator_SimulateToTarget(SEASON_GAME* game, void* dialog_context, const SIM_TARGET* target);
// Scores one condition (1 when met) at the search's progress fraction and
// writes how far it is from being met (0-1).
float Simulator_EvaluateCondition(const GAME_SIMULATOR* sim, const SIM_TARGET* target, int condition, float start,
                                  float target_progress, float fraction, float* distance);
// Progress of a moment through regulation: 0 at the start, 1 at the end.
float Simulator_GetProgress(const GAME_SIMULATOR* sim, int period, float time_left);
void Simulator_WriteBack();
void Simulator_RebindToGame();
bool Simulator_IsActive();
// How many simulations have run (a diagnostic).
int Simulator_GetSimulationCount();
