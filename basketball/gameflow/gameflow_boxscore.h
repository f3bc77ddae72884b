// The box score of the game in progress: the recorders that the game events
// call for made baskets and free throws, steals, turnovers, fouls, offensive
// rebounds and changes of possession, and the per-play shot context they
// read. Every player write goes to the player's line min(period, 5) and to
// line 0 (the whole game), and to the same lines of his team's block; the
// team block's points are the team's score.
#pragma once

#include <cstdint>

#include "basketball/gameflow/gamestatblock.h"

class AI_ACTOR;
class AI_BALL;
class AI_TEAM;

constexpr uint32_t BOXSCORE_BALL_COUNTS_FLAG = 0x20u;
constexpr uint32_t BOXSCORE_BALL_THREE_POINT_FLAG = 0x40u;

// Filled at each shot's release by the team AI, cleared by the play reset.
struct GAME_SHOT_CONTEXT {
    int32_t live_change;  // the shot follows a change of possession in live play
    int32_t paint;
    int32_t after_turnover;
    int32_t open;
    int32_t contested;
    int32_t context_f, context_g, context_h;
    float possession_time_left;
    int32_t shot_value;
};

// The rest of the box score's per-play state.
struct BOXSCORE_PLAY_STATE {
    GAME_SHOT_CONTEXT shot;
    int32_t pending_live_change;
    int32_t pending_after_turnover;
    int32_t free_throw;      // the shot being resolved is a free throw
    int32_t offensive_foul;  // the basket does not count
    int32_t shooting_foul;
    int32_t third_foul_flag;
    int32_t steal_bonus;
    const AI_ACTOR* rebound_candidate;
    const AI_ACTOR* putback_rebounder;
    const AI_ACTOR* pending_thief;
    const AI_ACTOR* pending_victim;
    const AI_ACTOR* last_thief;
    const AI_ACTOR* last_victim;
    int64_t last_steal_step;  // -1: no steal a goaltending call may take back
    int32_t steal_taken_back;
    const AI_ACTOR* last_catcher;
    const AI_ACTOR* first_defensive_toucher;
    const AI_ACTOR* last_foul_players[2];
    // The restart of the free throws being shot: kind, sub-kind, count left.
    int32_t restart_kind, restart_sub_kind, restart_count;
    // The shot of the play: its time, the previous one's, its index (-1
    // none) and whether its shooter's team counter is still to be bumped.
    float pending_shot_time, previous_shot_time;
    int32_t shot_index;
    int32_t pending_bump;
    int32_t play_counters[2];
    uint8_t last_event_block[96];
    float live_change_timers[2];
};

// Callbacks run with 0 at every play reset (the shot-context detectors).
using GAMESTATS_PLAY_RESET_CALLBACK = void (*)(int32_t argument);
constexpr int32_t GAMESTATS_PLAY_RESET_CALLBACKS = 8;
// False when the table is full or the callback is null or already there.
bool GameStats_RegisterPlayResetCallback(GAMESTATS_PLAY_RESET_CALLBACK callback);
void GameStats_ClearPlayResetCallbacks();

BOXSCORE_PLAY_STATE* GameStats_GetPlayState();
GAME_SHOT_CONTEXT* GameStats_GetShotContext();
// Clears the play state (a new game).
void GameStats_ResetBoxScore();

// Counting is off in free practice and the practice modes (scrimmage
// practice counts).
bool GameStats_IsCounting();
// The side (0 home, 1 away) of a player; -1 when he is on neither.
int GameStats_GetActorSide(const AI_ACTOR* actor);
// Line min(period, 5) of the current period.
int GameStats_GetCurrentLine();

// Applies write(block, line) to the current period's line and to line 0.
template <typename WRITE>
void GameStats_ForCurrentLines(GAME_STAT_BLOCK* block, WRITE write) {
    if (!block) return;
    const int line = GameStats_GetCurrentLine();
    write(*block, line);
    if (line != 0) write(*block, 0);
}

// A player's write lands in his block and in his team's block.
template <typename WRITE>
void GameStats_ForPlayerAndTeamLines(const AI_ACTOR* player, WRITE write) {
    GameStats_ForCurrentLines(GameStats_GetPeriodStats(player), write);
    GameStats_ForCurrentLines(GameStats_GetTeamBlock(GameStats_GetActorSide(player)), write);
}

void GameStats_RecordFreeThrowMade(const AI_ACTOR* player);
void GameStats_RecordFreeThrowMadeSimple(const AI_ACTOR* player);
void GameStats_RecordTwoPointMade(const AI_ACTOR* player, const AI_BALL* ball);
void GameStats_RecordThreePointMade(const AI_ACTOR* player);
void GameStats_RecordSteal(const AI_ACTOR** thief, const AI_ACTOR** victim);
void GameStats_RecordTurnover(const AI_ACTOR* player, int32_t kind);
void GameStats_RecordPersonalFoul(const AI_ACTOR* fouler, const AI_ACTOR* fouled, int32_t counts, int32_t kind);
void GameStats_CreditOffensiveRebound(const AI_ACTOR* rebounder);
void GameStats_RevokeOffensiveRebound(const AI_ACTOR* rebounder);
void GameStats_BumpTeamCounter(const AI_TEAM* team);
void GameStats_ResetPlayTracking();
void GameStats_OnChangeOfPossession(AI_TEAM* new_offense, AI_TEAM* new_defense);
void GameStats_AddTeamAdjustment(const AI_TEAM* team, int32_t amount);
// 0 for the home team, 1 for the away team, -1 for neither.
int GameStats_GetTeamSide(const AI_TEAM* team);
void GameStats_OnBallCaught(const AI_ACTOR* catcher, const AI_BALL* ball);
void GameStats_OnBallTouched(const AI_ACTOR* toucher, const AI_BALL* ball);
// The game clock's step count (0 without a world).
int64_t GameStats_GetWorldStep();
// Takes a steal back from its thief (a goaltending call in the same step):
// his steals and the team's steal tallies go down, never below zero.
void GameStats_TakeBackSteal(const AI_ACTOR* thief);
// The team's points: its block's game points plus its adjustment.
int GameStats_GetSideScore(int side);
