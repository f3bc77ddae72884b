// What the pose pass may bend an actor's pose toward after animation: the
// offsets that keep each foot on its spot, the reach targets of the hands
// while the movement is damped, and the damping's own settings.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// A six-entry list of weighted targets; an entry with a weight above 0 asks
// the pose pass to solve its limb.
struct MVS_TARGET_ENTRY {
    float weight;
    KZVECTOR4 target;
    int32_t value;
};
struct MVS_TARGET_LIST {
    MVS_TARGET_ENTRY entries[6];
};

// Where a foot should be placed, as a world offset from where animation put
// it; weight 0 means the record is not in use.
struct AI_FOOT_OFFSET {
    float weight = 0.0f;
    KZVECTOR4 offset{0, 0, 0, 0};
    int32_t source = 0;  // who set it: AI_FOOT_OFFSET_BY_*
};
constexpr int32_t AI_FOOT_OFFSET_BY_NONE = 0;
constexpr int32_t AI_FOOT_OFFSET_BY_PLANT = 1;
constexpr int32_t AI_FOOT_OFFSET_BY_LEAN = 2;
constexpr int32_t AI_FOOT_OFFSET_BY_DAMPING = 3;

constexpr int32_t AI_FOOT_OFFSET_B = 0;  // foot node 9
constexpr int32_t AI_FOOT_OFFSET_A = 1;  // foot node 6
// Hand entries of the target list.
constexpr int32_t AI_HAND_TARGET_B = 0;  // node 17
constexpr int32_t AI_HAND_TARGET_A = 1;  // node 13

struct AI_POSE_CORRECTIONS {
    AI_FOOT_OFFSET feet[2];
    // Game-clock time the current damping began; it blends in over 0.2 s.
    float damping_start = 0.0f;
    // 1 keeps the feet along the constraint direction only; otherwise the
    // feet stay where they were and the hands reach for near obstacles.
    float second_damping = 1.0f;
    KZVECTOR4 constraint_direction{0, 0, 1, 0};
    int32_t constraint_fresh = 0;
    MVS_TARGET_LIST hand_targets{};
};
