// What the shooting behaviours ask of the motion layer about a shot: whether
// the player is set for a standing shot, his rim-attack range, how far a
// started shot has advanced, and whether an opponent stands in front of him
// on his line to the basket.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

bool Mvs_IsSetForShot(const AI_QBL_ACTOR* actor);
// 579.12 cm times the player's size scale.
float Mvs_GetRimAttackRange(const AI_QBL_ACTOR* actor);
// 0 before the release motion starts, 1 at the release.
float Mvs_GetShotProgress(const AI_QBL_ACTOR* actor);
// The nearest opponent within `range` whose bearing lies within `arc` of
// the actor's heading to his basket; null when none does.
AI_QBL_ACTOR* Mvs_FindOpponentInFront(AI_QBL_ACTOR* actor, float range, int32_t arc);
inline bool Mvs_IsOpponentInFront(AI_QBL_ACTOR* actor, float range, int32_t arc) {
    return Mvs_FindOpponentInFront(actor, range, arc) != nullptr;
}

// Test answers until the shooting motion states answer themselves.
void MvsShotReadiness_SetSet(const AI_QBL_ACTOR* actor, bool set);
void MvsShotReadiness_SetProgress(const AI_QBL_ACTOR* actor, float progress);
void MvsShotReadiness_Clear();
