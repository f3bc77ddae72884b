// The game's reactions to what happens in play: a call by the officials,
// the ball becoming live, a change of game state, the end of a period or
// of the game. Each reaction tells every party that must hear of the event
// in a fixed order, because later parties read what earlier ones wrote.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// The calls charged to a player: 1 (a shooting or ball-handling
// infraction), 4 (out of bounds), 8 (back to the basket too long), 9 (a
// special-event infraction) and 12 (the ball's own infraction).
void GameReaction_CallType1(AI_QBL_ACTOR* player);
// Flags bit 0: a call on the offense is charged to the ball's pass target.
void GameReaction_CallType4(AI_QBL_ACTOR* player, uint32_t flags);
void GameReaction_CallType8(AI_QBL_ACTOR* player);
void GameReaction_CallType9(AI_QBL_ACTOR* player);
void GameReaction_CallType12(AI_QBL_ACTOR* player, AI_BALL* ball);

void GameReaction_OnPlayLive();
void GameReaction_OnJumpBallToss();
void GameReaction_OnPeriodStarted(AI_TEAM* team);
void GameReaction_OnBallDeadRestart();
void GameReaction_OnBallCaught(AI_QBL_ACTOR* player, const void* data);
void GameReaction_OnBallSecured(AI_QBL_ACTOR* player);
// Answers whether the offense's team-AI kind word is 1.
bool GameReaction_OnShotReleased(AI_QBL_ACTOR* shooter);
void GameReaction_OnGameStateChanged(int32_t new_state, int32_t old_state);
void GameReaction_MarkBallDead(AI_BALL* ball, AI_QBL_ACTOR* player, const KZVECTOR4& point, int32_t value);
void GameReaction_OnPeriodEnded(int32_t end_kind);
void GameReaction_OnGameEnded();
// The game-flow subscriber's end notice: end kind 2 is the end of the game
// and runs only the game-end reaction; every other kind ends a period.
void GameReaction_OnFlowEnded(int32_t end_kind);

// What the reactions wrote: the player the last call was charged to and
// its game-clock time, the restart actors (the player charged and his
// team's next player), the last two game-flow codes, and the last dead ball.
struct GAME_REACTION_RECORD {
    AI_QBL_ACTOR* call_actor;
    float call_time;
    AI_QBL_ACTOR* restart_actors[2];
    int32_t flow_codes[2];
    float flow_code_times[2];
    AI_QBL_ACTOR* dead_ball_player;
    AI_QBL_ACTOR* dead_ball_toucher;
    KZVECTOR4 dead_ball_point;
    int32_t dead_ball_value;
    int32_t dead_ball_set;
};
const GAME_REACTION_RECORD* GameReaction_GetRecord();
void GameReaction_ResetRecord();
// Pushes a code into the two-entry game-flow code history.
void GameReaction_PushFlowCode(int32_t code);
