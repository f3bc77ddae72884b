// Small helpers the behaviours and motion states share: player archetypes
// from ratings, reaction delays, pass speeds by distance, catch reach rows
// and where a point lies against the court's edges.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct PLAYERDATA;

// The archetype (0-6) of a player by the first rule list his ratings meet;
// 6 when none does.
int32_t PlayerType_Classify(const PLAYERDATA* player);

// The game clock plus the scale times the next factor of an 11-step cycle.
float Random_NextReactionDelay(float scale);
// mean + sign x z x spread, z drawn from bands that follow a normal curve.
float Random_NormalLike(float mean, float spread);

// Pass flags read by the speed lookups.
constexpr uint32_t PASS_FLAG_QUICK = 0x80;
constexpr uint32_t PASS_FLAG_SHORT_FLIP = 0x2000;
constexpr uint32_t PASS_FLAG_SOFT = 0x800;
constexpr uint32_t PASS_FLAG_FIXED_650 = 0x1000;
constexpr uint32_t PASS_FLAG_HAND_OFF = 0x20000;
constexpr uint32_t PASS_FLAG2_FIXED = 0x200000;
constexpr uint32_t PASS_FLAG2_KIND2_SOFT = 0x800;
constexpr uint32_t PASS_CAP_HIGH = 0x800;  // at most 1371.6 cm/s
constexpr uint32_t PASS_CAP_LOW = 0x1000;  // at most 1066.8 cm/s

// Pass speed (cm/s) for a distance (cm) and pass kind 0-4; side is the
// passer's side along z (a kind-3 pass against the attack direction uses the
// backward curve).
float Pass_GetSpeed(float distance, int32_t kind, uint32_t flags, uint32_t extra_bits, uint32_t flags2, uint32_t caps,
                    bool damp, bool lob, float side);
// The form without the special flags: flags 0x200000 the fixed curve.
float Pass_GetSpeedShort(float distance, float side, int32_t kind, bool lob, uint32_t flags, uint32_t caps);
// The lowest (or highest) short speed over kinds 0-3 without the lob factor.
float Pass_GetSpeedBound(float distance, float side, uint32_t flags, uint32_t caps, bool lowest);

// The two-segment map of x over three edges onto a catch row's three values.
float Catch_InterpolateReach(const float edges[3], const float row[3], float x);

// Where a point lies against the court's edges for an attack direction.
struct COURT_EDGE_RECORD {
    int32_t attacked_half;
    int32_t corner;  // -1 when no corner is near
    int32_t kind;    // 0 the half-court line (the baseline in the other half), 1 the baseline, 2 and 3 the -x and +x sidelines, 4 none or a corner
};
float Court_ClassifyEdge(COURT_EDGE_RECORD* out, const KZVECTOR4& point, int32_t side);
