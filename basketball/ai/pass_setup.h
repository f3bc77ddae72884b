// The pass set-up record: the candidates a passer weighed, the chosen one
// and where, when and how the ball is to travel. The pass start fills it; the
// pass state keeps a copy in its PassData and the receiver's catch reads it.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

struct PassCandidate {
    AI_ACTOR* actor = nullptr;
    int32_t style = 0;       // 0-4; 1 the bounce pass, 3 the lob
    int32_t lead_class = 0;  // 0-2
    float quality = 0.0f;
    float speed_values[2] = {0.0f, 0.0f};
    // The pass start's view of a candidate: its speed value 0..1 and height
    // kind.
    float speed = 0.0f;
    int32_t height_kind = 0;
};

// Bits of the first flag word read by the pass code.
constexpr uint32_t PASS_SETUP_DIRECT_TIMING = 0x200000;  // arrival = release + 1.1 x flight
constexpr uint32_t PASS_SETUP_NO_SHIFT = 0x800000;
// Bits of the second flag word read by the catch.
constexpr uint32_t PASS_SETUP_TWO_PLAYER_CATCH = 1u << 2;
constexpr uint32_t PASS_SETUP_FREE_THROW_CATCH = 1u << 3;
constexpr uint32_t PASS_SETUP_FOLLOW_UP = 1u << 11;

struct PassSetup {
    PassCandidate candidates[6];
    int32_t candidate_count = 0;
    int32_t chosen = 0;  // 1-5
    int32_t pass_style = 0;
    int32_t pass_kind = 0;  // 1 a lob to a finisher, 3 a special catch
    AI_ACTOR* partner = nullptr;
    int32_t catch_kind = 0;
    float height_offset = 0.0f;
    KZVECTOR4 release_point{};
    KZVECTOR4 aim_point{};
    KZVECTOR4 catch_point{};
    KZVECTOR4 catch_floor_point{};
    uint32_t catch_heading = 0;
    uint32_t pass_direction = 0;
    float animation_rate = 1.0f;
    float release_time = 0.0f;  // seconds after the start
    float arrival_time = 0.0f;
    float zero = 0.0f;
    float placement_x = 0.0f;
    float placement_z = 0.0f;
    float receiver_speed = 0.0f;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    uint32_t option_words[2] = {0, 0};
    // 0 standing; 1 and above the passer's moving kinds.
    int32_t motion_kind = 0;
    // A candidate that forces the animation's heading sets one of these.
    int32_t force_words[3] = {0, 0, 0};

    const PassCandidate& Chosen() const { return candidates[chosen >= 0 && chosen < 6 ? chosen : 0]; }
};

// The pass choice record as the pass start names it.
using PASS_CHOICE_RECORD = PassSetup;
