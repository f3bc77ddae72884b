// The game flow of a normal game: what runs every frame under a normal (or
// rec-center) game type and what a change of its game state sets off.
#pragma once

#include <cstdint>

// Once per frame after the game type's own update: the shown clock seconds,
// the restart-event flag, the shot-clock expiry, the pending stoppage, the
// deferred request, the end of a period and the late time-out allowance.
void NormalGame_Update();
void NormalGame_OnGameStateChange(int32_t new_state, int32_t old_state);
// The names the game types' earlier callers use.
inline void GameFlow_UpdateNormalGame() { NormalGame_Update(); }
inline void GameFlow_OnNormalGameStateChange(int32_t new_state, int32_t old_state) {
    NormalGame_OnGameStateChange(new_state, old_state);
}
class AI_QBL_ACTOR;

// A basket or a miss settles the pending call: an and-one's free throw, the
// ball to the scorer's opponent, or the defense's inbound after a basket.
void GameFlow_OnShotMade(AI_QBL_ACTOR* shooter, float seconds);
void GameFlow_OnShotMissed();
// Free throws to shoot: their restart; none: the dead ball after the call.
void GameFlow_StartFoulShots();
void GameFlow_RestartAfterFreeThrowCall();
// A held ball: the whistle, then the alternating possession or a jump ball
// by the game's setting, or a sideline inbound without officials or full sides.
void GameFlow_OnHeldBall(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other);
// The defense inbounds beyond the sideline on the ball's side, level with it
// between the free-throw lines.
void GameFlow_SetUpSidelineInbound(AI_QBL_ACTOR* actor);
// The restart after goaltending: the dead ball before the inbound.
void GameFlow_RestartAfterGoaltend();
// The end of the game: the game-over flag, the period clock at 0.
void GameFlow_SetGameOver(int32_t flag);
bool GameFlow_IsGameOver();
