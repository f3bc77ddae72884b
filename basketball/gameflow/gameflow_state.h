// The rules state of the game in progress: which team has the ball, the
// period, the game-flow clocks (period, shot and violation clocks), the
// shot values, the time-outs and team fouls. One record for the process,
// rebuilt at each game start; the clocks hang in the game world's clock tree.
#pragma once

#include <cstdint>

#include "common/ai/ai_clock.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_TEAM;
class AI_QBL_ACTOR;

constexpr int32_t GAMEFLOW_SLOT_COUNT = 5;

// A pending stoppage: the actors the whistle concerns, the earliest world
// time play may resume, whether the players' whistle reaction is still due,
// and whether a shot released during the stoppage still counts.
struct STOPPAGE_RECORD {
    AI_QBL_ACTOR* first_actor;
    AI_QBL_ACTOR* second_actor;
    float earliest_resume;
    int32_t whistle_pending;
    int32_t continuation;
    int32_t spare;
};

// The last restart decision; kind 8 with a positive count means free throws.
struct RESTART_RECORD {
    AI_QBL_ACTOR* actor;
    int32_t kind;
    int32_t sub_kind;
    int32_t count;
    float time;
};

// A stoppage asks its condition every frame and runs its action once the
// condition lets play resume.
using GAMEFLOW_STOPPAGE_CONDITION = bool (*)();
using GAMEFLOW_STOPPAGE_ACTION = void (*)();

// A presentation request (a substitution, say) that waits for a restart.
class GAMEFLOW_DEFERRED_REQUEST {
public:
    virtual ~GAMEFLOW_DEFERRED_REQUEST() = default;
    virtual AI_QBL_ACTOR* TargetPlayer() = 0;
    virtual bool AcceptsValue(int32_t value) = 0;
};

struct GAME_FLOW_STATE {
    KZVECTOR4 restart_spot;
    int32_t timeout_kind;
    float timeout_length;
    float stoppage_timer;
    int32_t current_period;
    int32_t cleared_before_shown;
    int32_t shot_clock_shown;
    int32_t period_ended;  // the period clock is stopped for good (end of period or game)
    int32_t restart_event;  // raised with the restart's director event, cleared in live play
    int32_t defensive_touch;  // a defender touched the ball this possession
    int32_t flow_flags[2];
    int32_t backcourt;
    int32_t frontcourt_restart;
    int32_t stoppage;
    int32_t deep_restart;
    int32_t keep_clear;
    int32_t free_throw_timeout;
    int32_t cleared_on_timeout;
    AI_TEAM* offense;
    AI_TEAM* defense;
    AI_CLOCK period_clock;
    AI_CLOCK shot_clock;
    AI_CLOCK backcourt_clock;
    AI_CLOCK inbound_clock;
    AI_CLOCK frontcourt_entry_clock;
    AI_CLOCK back_to_basket_clock;
    AI_CLOCK offensive_lane_clocks[GAMEFLOW_SLOT_COUNT];
    AI_CLOCK defensive_lane_clocks[GAMEFLOW_SLOT_COUNT];
    AI_CLOCK third_clocks[GAMEFLOW_SLOT_COUNT];
    int32_t inbound_phase;
    float inbound_phase_timer;
    int32_t period_count;
    float period_length;
    float shot_clock_length;
    float shot_clock_floor_after_stoppage;
    float shot_clock_floor_after_jump_ball;
    AI_QBL_ACTOR* jumpers[2];
    KZVECTOR4 jump_spot;
    int32_t jump_kind;
    RESTART_RECORD restart;
    // The restart record a technical foul interrupted, moved back after it.
    RESTART_RECORD saved_restart;
    int32_t free_throw_flag;
    AI_TEAM* restart_team;
    AI_QBL_ACTOR* clear_the_ball_player;
    AI_TEAM* timeout_team;
    int32_t long_shot_value;
    int32_t shot_value;
    int32_t free_throw_value;
    int32_t game_opening;
    int32_t close_call_decision;
    int32_t cleared_with_decision;
    float time_at_zero;
    // The first close-call word belongs to the game events; the second says
    // the last shot-clock expiry was too close to call.
    int32_t close_call_word_a;
    int32_t close_call_word_b;
    int32_t game_over;
    AI_TEAM* winning_team;
    // Possession bookkeeping of restarts and period starts.
    AI_TEAM* alternating_team;
    AI_TEAM* opening_jump_team;
    AI_QBL_ACTOR* inbound_receiver;
    AI_QBL_ACTOR* designated_catcher;
    AI_QBL_ACTOR* touch_actor;
    int32_t period_clock_shown;
    int32_t backcourt_counts;
    int32_t made_basket;
    int32_t period_started;
    float since_restart;  // zeroed at a period start and after a basket
    int32_t inbound_choice_latch;
    // The practice possession reset: the delay of the armed reset.
    float reset_delay;
    int32_t reset_armed;
    // A presentation request waiting for the next restart.
    int32_t deferred_pending;
    GAMEFLOW_DEFERRED_REQUEST* deferred_request;
    int32_t deferred_value;
    // The pending stoppage: null condition when none.
    GAMEFLOW_STOPPAGE_CONDITION stoppage_condition;
    GAMEFLOW_STOPPAGE_ACTION stoppage_action;
    STOPPAGE_RECORD stoppage_record;
    float stoppage_start;
    // The possession reactions' records: a counted shot is in the air and
    // its result (rebound or team rebound) is still open; the passer of the
    // last pass; the previous catcher and the first defender to touch the
    // ball since that catch; the last event (player, game-clock time); the
    // possession word ((gaining team is not home) | 2); the player whose
    // motion resets at his next live gain; the early-gain flag; and the
    // stored-inbound-spot flag.
    int32_t pending_shot;
    AI_QBL_ACTOR* last_passer;
    AI_QBL_ACTOR* previous_catcher;
    AI_QBL_ACTOR* first_defender_touch;
    AI_QBL_ACTOR* last_event_player;
    float last_event_time;
    int32_t possession_word;
    AI_QBL_ACTOR* pending_shooter;
    int32_t early_gain;
    int32_t stored_inbound_spot;
    // The starts and restarts: the player the controller filter keeps off
    // the ball after a street game's live start, and the made-basket
    // sequence of half-court and street games (its state word, the seconds
    // since the basket, and the mark that holds the skip press back).
    AI_QBL_ACTOR* restricted_player;
    int32_t made_basket_state;
    float made_basket_timer;
    int32_t made_basket_waiting;
};

GAME_FLOW_STATE* GameFlow_GetState();
// Seconds of the difficulty (back-to-basket) clock at the game's difficulty.
float GameFlow_GetBackToBasketSeconds();
// The game record of side 0 (home) or 1 (away), kept beside the state.
struct AI_TEAM_GAME_RECORD;
AI_TEAM_GAME_RECORD* GameFlow_GetTeamRecord(int32_t side);
// Resets the record and both teams' game records.
void GameFlow_Start();
void GameFlow_ResetState();
// Clears every word of the state that names the team (a team about to go).
void GameFlow_ForgetTeam(const AI_TEAM* team);
// The world start's reset of the game-flow state.
void GameFlow_ResetForGame();
void GameFlow_InitClocks();
// Takes the clocks out of the clock tree (the world's end).
void GameFlow_ReleaseClocks();

// Seconds of game time played so far.
float GameClock_GetElapsedGameTime();
// Whole overtime minutes for a regulation period length.
int32_t GameFlow_GetOvertimeMinutes(float period_length);
// Sets the period clock and pauses it.
void GameClock_SetPeriodTime(float seconds);
// Puts the shot-clock length on the shot clock (a second more when the
// period would end first); answers the whole seconds now shown.
int32_t GameClock_ResetShotClock();

void GameFlow_CapTimeoutsLate();
void GameFlow_RefreshTimeoutsForHalf();
void GameFlow_SetOvertimeTimeouts();
bool AiTeam_IsInPenalty(const AI_TEAM* team);

// The score margin (own points minus the opponent's) of the side on offense
// or on defense; 0 while neither side has the ball.
int GameStats_GetOffenseScoreMargin();
int GameStats_GetDefenseScoreMargin();
// Whether a stoppage carries over the dead ball: kept through the states of a
// dead ball and the inbound until the ball is handed in; any live state
// drops the flag and its timer.
bool GameFlow_IsStoppageFlagKept();

// The end-of-period close call (game rule 25), asked every frame while the
// period clock stands at zero: whether a last shot may still count, the
// decision that a shot left the hand in time (it holds the period open),
// and whether the period may end now.
bool GameFlow_IsCloseCallRelevant();
void GameFlow_UpdateCloseCall();
bool GameFlow_CanEndPeriod();
void GameFlow_ResetLaneClocks();
// Seconds an attacker may stay in the lane (shorter in the world's short-lane games).
double GameFlow_GetOffensiveLaneLimit();
