// Per-team bookkeeping between the users' controllers and the team AI:
// which player each of the ten user slots drives (re-bound when a slot's
// player is wrong) and the per-frame upkeep of every controlled player's
// controller record (input freezes at inbounds, flag bits by ball state,
// switch commands).
#pragma once

#include <cstdint>

struct AI_BALL;
class AI_TEAM;

// The flag bits the ball's state gives every controller (0 in game kind 1).
uint32_t Con_GetBallStateBits(const AI_BALL* ball, int32_t game_kind);

void Con_RebindUserSlots();
void Con_CheckUserSlots();
void Con_UpdateControllers();
