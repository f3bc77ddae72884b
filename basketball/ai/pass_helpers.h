// Stateless geometry and timing helpers that pass planning, shot release
// judgement and steering share. Positions are court centimetres (x across,
// y up, z along); headings are 16-bit angles (0 along +z, 16384 along +x).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// The longest pass lead the planners may ask for (64 ft).
constexpr float PASS_MAX_SCALED_DISTANCE = 1950.72f;

// Stretches a pass distance for lead: 1.2 for a fixed pass, otherwise from
// 1.4 at a 20 ft reference down to 1.2 at 45 ft; never beyond the cap.
float Pass_ScaleDistance(float distance, float reference, int32_t fixed);
// Seconds to cover the full 3-D distance at the speed.
float Motion_TimeToCover(const KZVECTOR4& a, const KZVECTOR4& b, float speed);
// scale / (time to run the floor distance less the pad, plus offset, less
// delay); the time never drops below 1 ms so the rate stays finite.
float Motion_RateToReach(const KZVECTOR4& from, const KZVECTOR4& to, float speed, float offset, float scale, float pad,
                         float delay);
void Motion_OffsetByHeading(KZVECTOR4* point, uint32_t heading, float distance);
// Seconds before the actor reacts to a target seen from the point: quick
// when close, slower the further the actor has to turn to see it.
float Actor_GetReactionDelay(AI_ACTOR* actor, const KZVECTOR4& target, const KZVECTOR4& point, int32_t side_flag);
// A turn sharper than 45 degrees caps the speed (and the direction vector's
// length) at 5 ft/s.
void Motion_LimitTurnSpeed(int32_t turn, float* speed, KZVECTOR4* direction);

// Pushes a spot that lies just inside (or just beyond) the three-point line
// out to the line plus the outer margin; 1 when it was moved.
int32_t Court_PushBeyondThreePointLine(KZVECTOR4* out, const KZVECTOR4& point, float inner_margin, float outer_margin,
                                       float corner_margin);

// Shot timing windows: early, slightly early, slightly late, late (seconds
// from the ideal release), for a timing difficulty 0..1 in steps of 0.25.
struct SHOT_TIMING_WINDOW {
    float early;
    float slightly_early;
    float slightly_late;
    float late;
};
SHOT_TIMING_WINDOW Shot_GetTimingWindowForDifficulty(float difficulty);

// Keeps a pass target inside the court: z within 167.64 cm of the end
// lines and, unless told to ignore it, at least 152.4 cm into the
// frontcourt when the reference point is there already; a target no flatter
// than 1.7:1 from the reference slides along that line to the z bound
// unless direct clamping is asked; x stays 121.92 cm inside the side lines
// (91.44 cm within 457.2 cm of an end line). Returns the x bound used.
float Pass_ClampTargetToCourt(KZVECTOR4* point, const KZVECTOR4& target, const KZVECTOR4& reference,
                              bool ignore_frontcourt, bool direct_clamp);
// Whether a point near the reference is blocked by the blocker standing
// between it and the start; a blocked point is pushed 60.96 cm along the
// way from the reference toward the start.
bool AI_IsPointBlockedByActor(KZVECTOR4* point, const KZVECTOR4& start, const AI_ACTOR* blocker,
                              const KZVECTOR4& reference, const KZVECTOR4& other);
