// What posing a portrait asks of the scenes (the portrait animation
// player), the animation system (sampling a pose, motion at a time) and the
// characters (applying a pose and reading the head's world transform).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct PLAYERDATA;

// Stops the current animation, plays this one from the start (looping) at
// the start time with the word and blend time, advances one step; its result.
int32_t PortraitPlayer_Play(const void* animation, float start_time, uint32_t word, float blend_time);
// Samples the animation at the time into the player's character, applies
// the pose and multiplies the head's world transform into the framing
// matrix; false when the player has no character.
bool Character_PoseForPortrait(PLAYERDATA* player, const void* animation, float time, KZMATRIX* framing);
// Whether the animation moves its root at the time, and by how much.
bool Animation_GetMotionAt(const void* animation, float time, KZVECTOR4* root_motion);
float Player_GetBodyScale(const PLAYERDATA* player);

// Tests: what the stand-ins were last asked and what they answer.
struct PORTRAIT_SERVICE_LOG {
    const void* played_animation;
    float played_start_time;
    uint32_t played_word;
    float played_blend_time;
    int32_t plays;
    const void* posed_animation;
    float posed_time;
    int32_t poses;
    bool motion;            // answer of Animation_GetMotionAt
    KZVECTOR4 root_motion;  // its movement
    float body_scale;       // answer of Player_GetBodyScale
};
PORTRAIT_SERVICE_LOG* PortraitServices_GetLog();
void PortraitServices_Reset();
