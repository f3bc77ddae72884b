// How a game or a scrimmage begins, who gets the first ball, how play is
// restarted after a stop and put live again, what happens in the seconds
// after a made basket in half-court and street games, how the balls of
// multi-ball modes are handed out, and when the game is over.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

// First possession by the game rules' first-possession rule (0 home, 1
// away, 2 free throws, 3 a random team); both teams attack toward the given
// direction. With check, the check ball is set up.
void GameFlow_StartGameFromRule(bool check, int32_t direction);
// First possession by the same rule, the ball placed or checked by
// GameFlow_StartPossession.
void GameFlow_StartFirstPossession(bool place, bool check);
// The away team on offense and play live at once.
void GameFlow_StartAwayPossessionLive();
void GameFlow_StartHalfCourtGame();
void GameFlow_StartHalfCourtGameWithDirector();
void Scrimmage_Start();

// The restart for (or, with change, against) the player's team after a
// stop; nothing without a player.
void GameFlow_RestartAfterPlay(AI_QBL_ACTOR* player, bool change);
// The action of the delayed restart after free throws and stoppages.
void GameFlow_OnRestartTimer();
bool GameFlow_IsRestartTimerPending();
// Live play after a jump ball or a restart; other is the player the ball
// went to (needed whenever player is computer-controlled).
void GameFlow_StartLivePlay(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other);
void GameFlow_ResetActorsAfterRestart();

void GameFlow_OnWorldStart();
void GameFlow_OnWorldEnd();
// Once a frame: decides whether the game is over, names the winner and
// stops the period clock.
void GameFlow_CheckGameEnd();
// Once a frame after a made basket in half-court and street games: clock
// stop, the inbound clock and the wait for the inbound.
void GameType_OnMadeBasket();
void GameFlow_DistributeBalls();

bool AI_IsBeyondArcUnderRule21(const AI_QBL_ACTOR* player);

// The states of the made-basket sequence (the game-flow state's
// made_basket_state word).
constexpr int32_t MADE_BASKET_IDLE = 0;
constexpr int32_t MADE_BASKET_CELEBRATE = 1;
constexpr int32_t MADE_BASKET_HOLD = 2;
constexpr int32_t MADE_BASKET_AWAIT_INBOUND = 3;
