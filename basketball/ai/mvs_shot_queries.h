// What the statistics ask of a player's motion: whether he is in a shooting
// move, the shot he is taking and whether he is posting up.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// The current shot of a shooting move: its shot type and secondary kind.
struct MVS_SHOT_DATA {
    int32_t shotType;
    int32_t secondaryKind;
};

bool Mvs_IsInShotState(const AI_QBL_ACTOR* actor);
// Null when the actor takes no shot.
const MVS_SHOT_DATA* Mvs_GetCurrentShotData(const AI_QBL_ACTOR* actor);
bool Mvs_IsInPostUpState(const AI_QBL_ACTOR* actor);

// Until the shooting and post-up moves exist, callers and tests set them.
void MvsShotQueries_SetShooting(const AI_QBL_ACTOR* actor, const MVS_SHOT_DATA* shot);
void MvsShotQueries_SetPostingUp(const AI_QBL_ACTOR* actor);
void MvsShotQueries_Clear();
