// Fitting one shared frame to where the participants of a multi-actor
// animation stand now: the animation is laid down so that its participants'
// authored spots sit as close as the weights ask to their actors, instead of
// pinning it on one actor and dragging everyone else.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// What the fit needs of one participant.
struct MultiAnimFitParticipant {
    KZVECTOR4 offset{};     // his spot in the animation (x, z) at the start time
    int32_t offset_angle = 0;  // his facing in the animation, 16-bit units
    KZVECTOR4 position{};   // where he stands now (x, z)
    int32_t facing = 0;     // his current facing, 16-bit units
    float weight = 1.0f;    // how strongly the frame follows him
};

struct MultiAnimFitResult {
    KZVECTOR4 origin{};
    int32_t angle = 0;  // 16-bit units, 0..65535
    // The participants' start spots and facings in the fitted frame.
    KZVECTOR4 targets[13]{};
    int32_t facings[13]{};
};

constexpr int32_t MULTI_ANIM_FIT_MAX_PARTICIPANTS = 13;

// The heading of (x, z) in 16-bit units, 0 along +z, the same turn sense as
// Anm_TurnXZ.
int32_t MultiAnimFit_HeadingOf(float x, float z);

// Fits the frame for up to 13 participants scaled by rate. When every weight
// is 0 the participants count equally: a fit made only of zero weights has
// no centroid at all.
MultiAnimFitResult MultiAnim_FitSharedFrame(const MultiAnimFitParticipant* participants, int32_t count, float rate);
