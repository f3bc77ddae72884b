// What the post-up option scorers ask of the motion layer, the team AI and
// the set-play and screen behaviours: the post defender and the value of a
// post-up against a man, when the player last posted up, his motion status
// and busy bits, whether he is entering the post, the team's last wing
// post-up, the spot toward the basket and whether a screen engages him.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

AI_QBL_ACTOR* Mvs_GetPostDefender(AI_QBL_ACTOR* player);
// How good a post-up against the target is now (about -20..20); the wing
// flag scores a post-up started from the wing.
float Mvs_GetPostUpValue(AI_QBL_ACTOR* player, const KZVECTOR4& target, int32_t wing);
float Mvs_GetSecondsSinceLastPostUp(const AI_QBL_ACTOR* player);
uint32_t Mvs_GetMotionStatus(const AI_QBL_ACTOR* player);
bool Mvs_IsMotionBusy(const AI_QBL_ACTOR* player);
bool Mvs_IsInPostEntryState(const AI_QBL_ACTOR* player);
float AiTeam_GetSecondsSinceWingPostUp(const AI_TEAM* team);
// The set-play spot toward the basket for the player; false when none.
bool AI_GetSpotTowardBasket(AI_QBL_ACTOR* player, KZVECTOR4* out);
// A team-mate screens for the player.
bool Bhv_IsEngagedWithScreen(AI_QBL_ACTOR* player, AI_QBL_ACTOR** teammate);

// Test answers of the stand-ins.
void PostOptionServices_SetPostUpValue(float value);
void PostOptionServices_SetSecondsSincePostUp(float seconds);
void PostOptionServices_Reset();
