// The locomotion's overlay layer (a second animation a node plays over its
// own, faded in and out with the node) and the guarding hands a user's
// defender holds out while he moves in a guard model.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct MVS_MOTION_CANDIDATE;
struct MVS_MOTION_SELECTION;

// Keeps the overlay in step with the current selection; skipped for a
// restart or a caller's request (decision bits 0 and 9).
void Mvs_Motion_UpdateOverlay(AI_ACTOR* actor, uint32_t decision_flags);
// Starts an overlay entry; false when the actor has no animator.
bool Mvs_Motion_StartOverlay(AI_ACTOR* actor, const MVS_MOTION_CANDIDATE* entry);
// Stops the overlay at once (force, not blending, or already fading out),
// otherwise lets it fade out from the next update.
void Mvs_Motion_StopOverlay(AI_ACTOR* actor, int32_t force);
// The overlay the selection's node offers the actor, or null.
const MVS_MOTION_CANDIDATE* Mvs_Motion_FindOverlay(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection);
// The overlay class a node's flags ask for in a mode (0 none).
uint64_t Mvs_Motion_OverlayClass(int32_t mode, uint32_t node_flags);

// The hand targets of a user's defender in a guard model.
void Mvs_Motion_UpdateHandTargets(AI_ACTOR* actor);
