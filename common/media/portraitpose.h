// Player portraits are rendered from a posed character: the pose animation
// of a portrait kind plays on the portrait animation player outside a game;
// during a game the player's character is posed at a fixed time and the
// head's transform frames the portrait camera.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

struct PLAYERDATA;

constexpr int32_t PORTRAIT_KIND_COUNT = 6;
constexpr int32_t PORTRAIT_ALTERNATIVE_COUNT = 11;
constexpr string_crc PORTRAIT_TYPE_PACKAGED = 0x39F61D57u;
constexpr string_crc PORTRAIT_TYPE_ANIMATION = 0x60900D71u;
// Bit 17 of the player's story flags: the portrait camera follows this player.
constexpr uint32_t PLAYER_PORTRAIT_FLAG = 1u << 17;

struct PORTRAIT_POSE {
    string_crc animation;
    uint32_t packaged;  // non-zero: a packaged animation resource
    float start_time;
    uint32_t word;
    float blend_time;
    // Framing of the portrait camera: distance, height, field of view, tilt.
    float framing[4];
};

const PORTRAIT_POSE* PortraitPose_Get(int32_t kind);
string_crc PortraitPose_GetAlternative(int32_t index);
// The kind-1 alternative of a player: the sum of the first three characters
// of the name (fewer when it is shorter) mod 11.
int32_t PortraitPose_ChooseAlternative(const PLAYERDATA* player);

// 0 when the animation is missing; otherwise the player's result outside a
// game, 1 during one.
int32_t PortraitPose_Apply(PLAYERDATA* player, int32_t kind, const PORTRAIT_POSE* caller_pose, KZMATRIX* framing,
                           float* scale);

// What the portrait camera reads.
KZVECTOR4 PortraitPose_GetFramingPosition();
bool PortraitPose_HasMotion();
PLAYERDATA* PortraitPose_GetFlaggedPlayer();
