// Sampling animation records into poses, and the pose arithmetic the animator,
// IK and synthesis build on. Poses are arrays of 32-byte slots selected by a
// 64-bit mask; unselected slots are never written. Nothing allocates.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"

// A transform slot (rotation, translation with w = 1), or a weight set: up to
// eight (weight, pose index) byte pairs in the first 16 bytes, the rest zero.
struct alignas(16) ANM_POSE_SLOT {
    KZVECTOR4 rotation;
    KZVECTOR4 translation;
};
static_assert(sizeof(ANM_POSE_SLOT) == 32);

struct ANM_WEIGHT_PAIR {
    uint8_t weight;
    uint8_t pose;
};
inline ANM_WEIGHT_PAIR* Anm_WeightPairs(ANM_POSE_SLOT* slot) { return reinterpret_cast<ANM_WEIGHT_PAIR*>(slot); }
inline const ANM_WEIGHT_PAIR* Anm_WeightPairs(const ANM_POSE_SLOT* slot) {
    return reinterpret_cast<const ANM_WEIGHT_PAIR*>(slot);
}
constexpr ANM_POSE_SLOT ANM_IDENTITY_SLOT = {{0, 0, 0, 1}, {0, 0, 0, 1}};

// Where a time falls among a record's keys: interval i (key i to key i + 1),
// the frame lengths before, of and after it, and the parameter t in it.
struct ANM_INTERVAL {
    int32_t index;
    float dp, dc, dn, t;
};
ANM_INTERVAL Anm_FindInterval(const ANM_ANIMATION* anim, float time);
// The Hermite weights of an interval, and their derivatives.
struct ANM_HERMITE {
    float h01, a, d;  // P1 + h01 (P2 - P1) + a (P2 - P0) + d (P3 - P1)
};
ANM_HERMITE Anm_HermiteWeights(const ANM_INTERVAL& interval);
ANM_HERMITE Anm_HermiteDerivativeWeights(const ANM_INTERVAL& interval);
KZVECTOR4 Anm_HermiteCombine(const ANM_HERMITE& w, const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2,
                             const KZVECTOR4& p3);
// d/dt of sampling time: (rate / 16384) x frame rate x scale / dc.
float Anm_VelocityFactor(const ANM_ANIMATION* anim, const ANM_INTERVAL& interval, float velocity_scale);

void Anm_SampleAnimation(const ANM_ANIMATION* anim, float time, float velocity_scale, uint64_t mask,
                         const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out, ANM_POSE_SLOT* out_velocity);
void Anm_BlendPoses(const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, uint64_t mask, const ANM_CHANNEL_MAP* map,
                    float weight, ANM_POSE_SLOT* out);
void Anm_BlendPosesPerBone(const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, uint64_t mask,
                           const ANM_CHANNEL_MAP* map, const float* weights, ANM_POSE_SLOT* out);
void Anm_SplinePoses(const ANM_POSE_SLOT* k0, const ANM_POSE_SLOT* k1, const ANM_POSE_SLOT* k2,
                     const ANM_POSE_SLOT* k3, uint64_t mask, const ANM_CHANNEL_MAP* map, float dp, float dc, float dn,
                     float t, ANM_POSE_SLOT* out);
void Anm_BlendSlot(ANM_POSE_SLOT* out, const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, float weight, int32_t kind);
void Anm_NormalizePose(const ANM_POSE_SLOT* from, uint64_t mask, const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out);
void Anm_EvaluatePoseTable(const ANM_ANIMATION* table, const ANM_POSE_SLOT* request, uint64_t mask,
                           const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out);
void Anm_BlendWeightSets(ANM_POSE_SLOT* out, const ANM_POSE_SLOT* a, const ANM_POSE_SLOT* b, float x);
// The walk stops at the first entry at or after end_ticks as well, so a
// record's track is never read past its terminator.
void Anm_SampleWeightTrack(const uint32_t* track, float time, ANM_POSE_SLOT* out, uint32_t end_ticks = 0xffffffu);
void Anm_PoseToMatrices(KZMATRIX* out, const ANM_POSE_SLOT* pose, int32_t count);
void Anm_QuatFromRotationVector(KZQUAT* out, const KZVECTOR4& v);
// Whether a channel map is safe for a pose of slot_count slots: every slot
// byte below the count (at most 63) and kinds 0 or 1.
bool Anm_ValidateChannelMap(const ANM_CHANNEL_MAP* map, int32_t entries, int32_t slot_count);
