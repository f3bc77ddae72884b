// What the learned play asks of the ball state and the behaviours: the
// ball state's pre-play phase, the pass requests and pass timing, the
// control scripts of the triple-threat moves and the special-state test of
// a player.
#pragma once

#include <cstdint>

class AI_PLAYER;

int32_t Ball_GetPrePlayPhase();
void Ball_SetPrePlayPhaseForTests(int32_t phase);
// Pass request 0 (A: kind 0), 1 (B: kind 1, first option) or 2 (C: kind 1,
// second option, then the receiver's follow-up).
void Bhv_RequestLearnedPass(AI_PLAYER* passer, AI_PLAYER* receiver, int32_t request);
void Bhv_SetPassTiming(AI_PLAYER* passer, float value);
// Pushes the control script of triple-threat move 0..4 on the player.
void Bhv_PushTripleThreatScript(AI_PLAYER* player, int32_t move);
// Whether the actor's current motion entry carries the flag.
bool Mvs_IsCurrentEntryFlagged(const AI_PLAYER* player, uint32_t flag);
// Busy, in a scripted move or in the shot state.
bool Bhv_IsInSpecialState(const AI_PLAYER* player);
