// Moving the game between possessions and dead balls: the restart spot and
// its clamps, the change of possession, the ball after a score, the inbound
// spots of each kind of restart, the check ball of half-court games, the
// jump-ball and free-throw set-ups, and the permission for and granting of
// time-outs.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

// Inbound spot kinds: 0 the side line level with the ball, 1 the side line
// between the free-throw lines, 2 the side line at the nearer free-throw
// line, 3 the side line 28 ft from the attacked end, 4 the same on the
// scorer's side, 5 the side line at half court, 6 behind an end line.
constexpr int32_t INBOUND_SPOT_KINDS = 7;
constexpr float GAMEFLOW_END_LINE_SPOT_X = -335.28f;
constexpr float GAMEFLOW_OUT_OF_BOUNDS_STEP = 105.0f;

void GameFlow_SetRestartSpot(AI_TEAM* team, const KZVECTOR4& spot);
void GameFlow_RestartAtCheckSpot(AI_TEAM* team, AI_QBL_ACTOR* player);
void GameFlow_StartCheckBall(AI_QBL_ACTOR* player, bool set_up_positions);
void GameFlow_SetUpCheckBall(AI_QBL_ACTOR* player);
void GameFlow_StartPossession(bool place_ball, bool check_ball);
void GameFlow_GiveBallAfterScore(AI_TEAM* team);
void GameFlow_ChangePossession();
void GameFlow_SetUpJumpBall();
KZVECTOR4 GameFlow_GetInboundSpot(const KZVECTOR4& ball, int32_t kind, AI_TEAM* team, int32_t side);
void GameFlow_RestartAtInboundSpot(AI_TEAM* team, int32_t kind, int32_t side);
bool GameFlow_MarkInboundComplete(AI_QBL_ACTOR* inbounder);
void GameFlow_AwardFreeThrows(AI_QBL_ACTOR* fouled, int32_t flags);
// The team's best free-throw shooter shoots two (a technical's shots).
bool GameFlow_AwardTeamFreeThrows(AI_TEAM* team, int32_t argument);
// Both teams on their situation set-up points, the ball with the offense's
// receiver, then game state 9.
void GameFlow_SetUpTeamsOnCourt();
bool GameFlow_CanTakeTimeout(AI_TEAM* team, bool allow_without);
bool GameFlow_TakeTimeout(AI_TEAM* team, int32_t kind, int32_t a, int32_t b);

// The check spot of half-court games toward the team's attacked basket,
// and the deep one behind it.
KZVECTOR4 GameFlow_GetCheckSpot(const AI_TEAM* team);
KZVECTOR4 GameFlow_GetDeepCheckSpot(const AI_TEAM* team);

// The free-throw set-up: the shooter, the kind (5 the team's best shooter,
// 7 the fouled player), the attempts and a further count.
struct FREE_THROW_SETUP {
    AI_QBL_ACTOR* shooter;
    int32_t kind;
    int32_t attempts;
    int32_t count;
    int32_t word;
};
FREE_THROW_SETUP* GameFlow_GetFreeThrowSetup();
