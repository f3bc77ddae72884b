// Ambient jogs: outside live play a player moves to a spot by playing one
// authored jog or walk instead of his locomotion. These are the choice of
// the jog entry for the spot, the lead-in turn entries, and the steering
// turn of a running jog.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// One entry of the ambient animation sets; static data, resolved at load.
struct AMBIENT_ANIM_ENTRY {
    const void* animation = nullptr;
    // The animation's mirror twin; null when it has none.
    const void* mirror = nullptr;
    uint64_t context_words[2] = {0, 0};
    // Bits 6-21 the style bits the entry needs, 22-26 the mood classes.
    uint32_t selection = 0;
    uint32_t badges = 0;
    float weight = 1.0f;
    int32_t facing_turn = 0;
    int32_t fit_value = 0;
    int32_t whole_turn = 0;
    int32_t start_turn = 0;
    int32_t travel_turn = 0;
    float jog_start = 0.0f;
    float travel_distance = 0.0f;
    uint8_t classes = 0;
};

// Selection word fields.
constexpr uint32_t AMBIENT_SELECTION_STYLE_SHIFT = 6;
constexpr uint32_t AMBIENT_SELECTION_STYLE_MASK = 0xffffu;
constexpr uint32_t AMBIENT_SELECTION_MOOD_SHIFT = 22;
constexpr uint32_t AMBIENT_SELECTION_MOOD_MASK = 0x1fu;
// Classes the lead-in turn entries cover (moving, standing kind).
constexpr uint8_t AMBIENT_CLASS_TURN_MOVING = 8;
constexpr uint8_t AMBIENT_CLASS_TURN_STANDING = 16;

// What the caller asks of a jog.
struct AMBIENT_JOG_REQUEST {
    uint8_t classes = 0;
    int32_t slow = 0;
    int32_t strict = 0;
    int32_t fallback = 0;
    int32_t dunk = 0;
};

struct AMBIENT_JOG_CHOICE {
    const void* animation = nullptr;
    uint64_t context_words[2] = {0, 0};
    uint32_t style_bits = 0;
    uint32_t mood_class = 0;
    uint32_t badges = 0;
    uint32_t value = 0;
    float jog_start = 0.0f;
    int32_t start_heading = 0;
    // The direction tests were skipped: a lead-in turn takes care of them.
    int32_t uses_lead_in = 0;
    int32_t strict = 0;
    int32_t slow = 0;
    int32_t moving_kind = 0;
};

// A lead-in turn entry: the animation covers turns from minimum to maximum.
struct AMBIENT_TURN_START_ENTRY {
    const void* animation = nullptr;
    const void* mirror = nullptr;
    int32_t minimum_angle = 0;
    int32_t maximum_angle = 0;
    int32_t moving = 0;
};

// A spot this close never starts a jog, cm.
constexpr float AMBIENT_JOG_MIN_DISTANCE = 60.96f;

// The weight rule of the ambient entries: 1 or more always qualifies, less
// only when a random fraction is below it.
bool Mvs_AmbientWeightQualifies(float weight);
// The weighted choice among qualifying candidates: the candidate replaces
// the choice when its weight over the running sum is above a random fraction.
bool Mvs_AmbientOfferWeighted(float* running_sum, float weight);

// 1, 2 or 4 by the gait level and motion-mode type.
uint8_t Mvs_GetAmbientGaitClass(int32_t gait_level, int32_t motion_mode_type);
int32_t Mvs_PickAmbientJogEntry(AI_ACTOR* actor, const KZVECTOR4& destination, const AMBIENT_ANIM_ENTRY* entries,
                                int32_t count, const AMBIENT_JOG_REQUEST& request, AMBIENT_JOG_CHOICE* out);
// The animation (or its mirror for the negated angle) of a random entry of
// the asked kind whose range holds the angle; null when none does.
const void* Mvs_PickTurnStartEntry(const AMBIENT_TURN_START_ENTRY* entries, int32_t count, int32_t angle,
                                   int32_t moving);
// Marks the request's classes with the kinds of turn entry that cover the angle.
void Mvs_MarkTurnStartKinds(AMBIENT_JOG_REQUEST* request, const AMBIENT_TURN_START_ENTRY* entries, int32_t count,
                            int32_t angle);
// Turns the actor toward the heading at a rate that ramps up over the
// first second of steering (steering_time, seconds); answers the turn.
int32_t Mvs_TurnTowardInput(AI_ACTOR* actor, int32_t heading, float steering_time, int32_t free_turn);
// The turn limit of one frame after steering_time seconds of steering.
int32_t Mvs_GetAmbientTurnLimit(float frame_time, float steering_time);
