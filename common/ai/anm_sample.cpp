#include "common/ai/anm_sample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kTwoOverPi = 0.636619772f;

const ANM_CHANNEL_MAP* MapOrIdentity(const ANM_CHANNEL_MAP* map) { return map ? map : Anm_GetIdentityChannelMap(); }

uint8_t TargetSlot(const ANM_CHANNEL_MAP& entry, bool mirrored) { return mirrored ? entry.mirrored_slot : entry.slot; }

KZVECTOR4 Add(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
KZVECTOR4 Sub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
KZVECTOR4 Scale(const KZVECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float Dot4(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
KZVECTOR4 Lerp(const KZVECTOR4& a, const KZVECTOR4& b, float w) { return Add(Scale(a, 1.0f - w), Scale(b, w)); }

// Makes each key quaternion follow the one before without a sign flip.
void AlignRotations(KZVECTOR4 q[4]) {
    for (int k = 1; k < 4; ++k)
        if (Dot4(q[k], q[k - 1]) < 0.0f) q[k] = Scale(q[k], -1.0f);
}

template <typename VISIT>
void ForEachSlot(uint64_t mask, VISIT visit) {
    while (mask) {
        visit(std::countr_zero(mask));
        mask &= mask - 1;
    }
}

uint8_t KeySpacing(const uint8_t* spacing, int32_t k) { return spacing[k]; }

// Decodes key `key` of the record into a 64-slot buffer.
void DecodeKey(const ANM_ANIMATION* anim, const uint8_t* data, const ANM_DATA_LAYOUT& layout,
               const uint8_t (&rotation_slot)[ANM_MAX_SLOTS], const uint8_t (&translation_slot)[ANM_MAX_SLOTS],
               int32_t key, ANM_POSE_SLOT* out) {
    const int32_t channels = Anm_GetChannelCount(anim);
    for (int32_t n = 0; n < channels; ++n) out[n] = ANM_IDENTITY_SLOT;
    const int32_t rotations = Anm_GetRotationCount(anim);
    const int32_t translations = Anm_GetTranslationCount(anim);
    const int64_t stride = static_cast<int64_t>(rotations + translations) * Anm_BoneValueSize(Anm_GetBoneEncoding(anim));
    const uint8_t* at = data + layout.bone_key_offset + key * stride;
    const bool mirrored = Anm_IsMirrored(anim);
    for (int32_t r = 0; r < rotations; ++r) {
        KZVECTOR4 q;
        Anm_DecodeBoneValue(anim, at, r, true, &q);
        if (mirrored) q = {q.x, -q.y, -q.z, q.w};
        out[rotation_slot[r]].rotation = q;
    }
    for (int32_t j = 0; j < translations; ++j) {
        KZVECTOR4 t;
        Anm_DecodeBoneValue(anim, at, rotations + j, false, &t);
        if (mirrored) t.x = -t.x;
        out[translation_slot[j]].translation = t;
    }
}

// Sends each rotation and translation channel to its slot (63 when unused).
void BuildChannelSlots(const ANM_ANIMATION* anim, const ANM_DATA_LAYOUT& layout, const ANM_CHANNEL_MAP* map,
                       uint8_t (&rotation_slot)[ANM_MAX_SLOTS], uint8_t (&translation_slot)[ANM_MAX_SLOTS]) {
    std::memset(rotation_slot, ANM_MAX_SLOTS - 1, sizeof(rotation_slot));
    std::memset(translation_slot, ANM_MAX_SLOTS - 1, sizeof(translation_slot));
    const bool mirrored = Anm_IsMirrored(anim);
    int32_t r = 0, j = 0;
    for (int32_t n = 0; n < Anm_GetChannelCount(anim); ++n) {
        const uint8_t slot = std::min<uint8_t>(TargetSlot(map[n], mirrored), ANM_MAX_SLOTS - 1);
        if (layout.rotation_mask >> n & 1) rotation_slot[r++] = slot;
        if (layout.translation_mask >> n & 1) translation_slot[j++] = slot;
    }
}

void SplineSlot(const ANM_POSE_SLOT* keys[4], int32_t slot, const ANM_HERMITE& w, ANM_POSE_SLOT* out) {
    KZVECTOR4 q[4] = {keys[0][slot].rotation, keys[1][slot].rotation, keys[2][slot].rotation, keys[3][slot].rotation};
    AlignRotations(q);
    out->rotation = KZQuat_Normalize(Anm_HermiteCombine(w, q[0], q[1], q[2], q[3]));
    out->translation = Anm_HermiteCombine(w, keys[0][slot].translation, keys[1][slot].translation,
                                          keys[2][slot].translation, keys[3][slot].translation);
}

void SplineSlotDerivative(const ANM_POSE_SLOT* keys[4], int32_t slot, const ANM_HERMITE& w, float factor,
                          ANM_POSE_SLOT* out) {
    KZVECTOR4 q[4] = {keys[0][slot].rotation, keys[1][slot].rotation, keys[2][slot].rotation, keys[3][slot].rotation};
    AlignRotations(q);
    // The derivative of P1 + ... drops P1 itself.
    auto derivative = [&](const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2, const KZVECTOR4& p3) {
        return Scale(Sub(Anm_HermiteCombine(w, p0, p1, p2, p3), p1), factor);
    };
    out->rotation = derivative(q[0], q[1], q[2], q[3]);
    out->translation = derivative(keys[0][slot].translation, keys[1][slot].translation, keys[2][slot].translation,
                                  keys[3][slot].translation);
}

}  // namespace

ANM_INTERVAL Anm_FindInterval(const ANM_ANIMATION* anim, float time) {
    const uint8_t* data = Anm_GetData(anim);
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(anim, data);
    const uint8_t* spacing = data + layout.spacing_offset;
    const float h = static_cast<float>(Anm_GetFrameRate(anim)) * (anim->rate / 16384.0f) * time;
    const int32_t last_interval = Anm_GetKeyCount(anim) - 2;
    int32_t i = 0;
    float start = 0.0f;
    for (; i < last_interval; ++i) {
        const float end = start + KeySpacing(spacing, i) + 1.0f;
        if (end >= h) break;
        start = end;
    }
    ANM_INTERVAL interval{};
    interval.index = i;
    interval.dp = KeySpacing(spacing, i - 1) + 1.0f;
    interval.dc = KeySpacing(spacing, i) + 1.0f;
    interval.dn = KeySpacing(spacing, i + 1) + 1.0f;
    interval.t = std::min(1.0f, (h - start) / interval.dc);
    return interval;
}

ANM_HERMITE Anm_HermiteWeights(const ANM_INTERVAL& iv) {
    const float t = iv.t;
    const float h10 = t * t * t - 2.0f * t * t + t;
    const float h11 = t * t * t - t * t;
    return {(3.0f - 2.0f * t) * t * t, h10 * iv.dc / (iv.dp + iv.dc), h11 * iv.dc / (iv.dc + iv.dn)};
}

ANM_HERMITE Anm_HermiteDerivativeWeights(const ANM_INTERVAL& iv) {
    const float t = iv.t;
    const float h10 = 3.0f * t * t - 4.0f * t + 1.0f;
    const float h11 = 3.0f * t * t - 2.0f * t;
    return {6.0f * t - 6.0f * t * t, h10 * iv.dc / (iv.dp + iv.dc), h11 * iv.dc / (iv.dc + iv.dn)};
}

KZVECTOR4 Anm_HermiteCombine(const ANM_HERMITE& w, const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2,
                             const KZVECTOR4& p3) {
    return Add(Add(p1, Scale(Sub(p2, p1), w.h01)), Add(Scale(Sub(p2, p0), w.a), Scale(Sub(p3, p1), w.d)));
}

float Anm_VelocityFactor(const ANM_ANIMATION* anim, const ANM_INTERVAL& interval, float velocity_scale) {
    return (anim->rate / 16384.0f) * static_cast<float>(Anm_GetFrameRate(anim)) * velocity_scale / interval.dc;
}

void Anm_SampleAnimation(const ANM_ANIMATION* anim, float time, float velocity_scale, uint64_t mask,
                         const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out, ANM_POSE_SLOT* out_velocity) {
    const uint8_t* data = Anm_GetData(anim);
    if (!data) return;
    map = MapOrIdentity(map);
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(anim, data);
    const ANM_INTERVAL interval = Anm_FindInterval(anim, time);
    uint8_t rotation_slot[ANM_MAX_SLOTS], translation_slot[ANM_MAX_SLOTS];
    BuildChannelSlots(anim, layout, map, rotation_slot, translation_slot);

    ANM_POSE_SLOT buffers[4][ANM_MAX_SLOTS];
    const ANM_POSE_SLOT* keys[4];
    for (int k = 0; k < 4; ++k) {
        DecodeKey(anim, data, layout, rotation_slot, translation_slot, interval.index - 1 + k, buffers[k]);
        keys[k] = buffers[k];
    }

    const int32_t channels = Anm_GetChannelCount(anim);
    const uint64_t below_channels = channels >= 64 ? ~0ull : (1ull << channels) - 1;
    const uint64_t working = mask & below_channels;
    const ANM_HERMITE weights = Anm_HermiteWeights(interval);
    const ANM_HERMITE derivative = Anm_HermiteDerivativeWeights(interval);
    const float factor = Anm_VelocityFactor(anim, interval, velocity_scale);
    ForEachSlot(working, [&](int32_t slot) {
        if (map[slot].kind == ANM_SLOT_WEIGHT_SET) {
            Anm_BlendWeightSets(&out[slot], &keys[1][slot], &keys[2][slot], interval.t);
            return;
        }
        SplineSlot(keys, slot, weights, &out[slot]);
        if (out_velocity) SplineSlotDerivative(keys, slot, derivative, factor, &out_velocity[slot]);
    });

    // The root bone's translation was stored with its own shift.
    if (working & 1) {
        const float correction = std::ldexp(1.0f, Anm_GetTranslationShift(anim) - Anm_GetRootShift(anim));
        out[0].translation.x *= correction;
        out[0].translation.y *= correction;
        out[0].translation.z *= correction;
        if (out_velocity && map[0].kind == ANM_SLOT_TRANSFORM) {
            out_velocity[0].translation.x *= correction;
            out_velocity[0].translation.y *= correction;
            out_velocity[0].translation.z *= correction;
        }
    }

    const bool mirrored = Anm_IsMirrored(anim);
    const int32_t weight_tracks = Anm_GetWeightTrackCount(anim);
    const uint32_t end_ticks = Anm_WeightTrackEndTicks(anim->duration);
    ForEachSlot(mask & ~below_channels, [&](int32_t slot) {
        const int32_t j = TargetSlot(map[slot], mirrored) - channels;
        const uint16_t offset = j >= 0 && j < weight_tracks ? reinterpret_cast<const uint16_t*>(data + 24)[j] : 0;
        if (!offset) {
            std::memset(&out[slot], 0, sizeof(ANM_POSE_SLOT));
            return;
        }
        const auto* track = reinterpret_cast<const uint32_t*>(data + 2u * offset);
        Anm_SampleWeightTrack(track, time * anim->rate / 16384.0f, &out[slot], end_ticks);
    });
}

void Anm_BlendSlot(ANM_POSE_SLOT* out, const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, float weight,
                   int32_t kind) {
    if (kind == ANM_SLOT_WEIGHT_SET) {
        Anm_BlendWeightSets(out, from, to, weight);
        return;
    }
    const KZVECTOR4 translation = Lerp(from->translation, to->translation, weight);
    out->rotation = KZQuat_Slerp(from->rotation, to->rotation, weight);
    out->translation = translation;
}

void Anm_BlendPoses(const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, uint64_t mask, const ANM_CHANNEL_MAP* map,
                    float weight, ANM_POSE_SLOT* out) {
    map = MapOrIdentity(map);
    // A negative weight would extrapolate past the from pose.
    weight = std::clamp(weight, 0.0f, 1.0f);
    ForEachSlot(mask, [&](int32_t slot) { Anm_BlendSlot(&out[slot], &from[slot], &to[slot], weight, map[slot].kind); });
}

void Anm_BlendPosesPerBone(const ANM_POSE_SLOT* from, const ANM_POSE_SLOT* to, uint64_t mask,
                           const ANM_CHANNEL_MAP* map, const float* weights, ANM_POSE_SLOT* out) {
    map = MapOrIdentity(map);
    ForEachSlot(mask, [&](int32_t slot) {
        const int32_t kind = map[slot].kind;
        const float w = kind == ANM_SLOT_WEIGHT_SET ? std::min(weights[slot], 1.0f) : std::clamp(weights[slot], 0.0f, 1.0f);
        Anm_BlendSlot(&out[slot], &from[slot], &to[slot], w, kind);
    });
}

void Anm_SplinePoses(const ANM_POSE_SLOT* k0, const ANM_POSE_SLOT* k1, const ANM_POSE_SLOT* k2,
                     const ANM_POSE_SLOT* k3, uint64_t mask, const ANM_CHANNEL_MAP* map, float dp, float dc, float dn,
                     float t, ANM_POSE_SLOT* out) {
    map = MapOrIdentity(map);
    const ANM_INTERVAL interval{0, dp, dc, dn, std::min(t, 1.0f)};
    const ANM_HERMITE weights = Anm_HermiteWeights(interval);
    const ANM_POSE_SLOT* keys[4] = {k0, k1, k2, k3};
    ForEachSlot(mask, [&](int32_t slot) {
        if (map[slot].kind == ANM_SLOT_WEIGHT_SET)
            Anm_BlendWeightSets(&out[slot], &k1[slot], &k2[slot], interval.t);
        else
            SplineSlot(keys, slot, weights, &out[slot]);
    });
}

void Anm_NormalizePose(const ANM_POSE_SLOT* from, uint64_t mask, const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out) {
    ForEachSlot(mask, [&](int32_t slot) {
        if (map[slot].kind == ANM_SLOT_TRANSFORM) {
            out[slot].rotation = KZQuat_Normalize(from[slot].rotation);
            out[slot].translation = from[slot].translation;
        } else {
            out[slot] = from[slot];
        }
    });
}

void Anm_EvaluatePoseTable(const ANM_ANIMATION* table, const ANM_POSE_SLOT* request, uint64_t mask,
                           const ANM_CHANNEL_MAP* map, ANM_POSE_SLOT* out) {
    const uint8_t* data = Anm_GetData(table);
    if (!data) return;
    map = MapOrIdentity(map);
    ForEachSlot(mask, [&](int32_t slot) {
        if (map[slot].kind <= ANM_SLOT_WEIGHT_SET) out[slot] = ANM_IDENTITY_SLOT;
    });
    const ANM_WEIGHT_PAIR* pairs = Anm_WeightPairs(request);
    int32_t total = 0;
    for (int p = 0; p < 8; ++p) total += pairs[p].weight;
    float accumulated = static_cast<float>(255 - total);

    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(table, data);
    uint8_t rotation_slot[ANM_MAX_SLOTS], translation_slot[ANM_MAX_SLOTS];
    BuildChannelSlots(table, layout, map, rotation_slot, translation_slot);
    ANM_POSE_SLOT key[ANM_MAX_SLOTS];
    for (int p = 0; p < 8 && pairs[p].weight; ++p) {
        accumulated += pairs[p].weight;
        // An index past the table would read beyond its keys.
        if (pairs[p].pose >= Anm_GetKeyCount(table)) continue;
        DecodeKey(table, data, layout, rotation_slot, translation_slot, pairs[p].pose, key);
        const float x = std::min(1.0f, pairs[p].weight / accumulated);
        ForEachSlot(mask, [&](int32_t slot) { Anm_BlendSlot(&out[slot], &out[slot], &key[slot], x, map[slot].kind); });
    }
}

void Anm_BlendWeightSets(ANM_POSE_SLOT* out, const ANM_POSE_SLOT* a, const ANM_POSE_SLOT* b, float x) {
    struct MERGED {
        float weight;
        int32_t pose;
    } merged[16];
    int32_t count = 0;
    const ANM_WEIGHT_PAIR* pa = Anm_WeightPairs(a);
    const ANM_WEIGHT_PAIR* pb = Anm_WeightPairs(b);
    int32_t ia = 0, ib = 0;
    auto live = [](const ANM_WEIGHT_PAIR* pairs, int32_t i) { return i < 8 && pairs[i].weight != 0; };
    // Both sets are walked in increasing pose index; a set is not assumed sorted,
    // so each step takes the smaller index of the two heads.
    while (live(pa, ia) || live(pb, ib)) {
        const bool take_a = live(pa, ia) && (!live(pb, ib) || pa[ia].pose <= pb[ib].pose);
        const bool take_b = live(pb, ib) && (!live(pa, ia) || pb[ib].pose <= pa[ia].pose);
        float weight = 0.0f;
        int32_t pose = take_a ? pa[ia].pose : pb[ib].pose;
        if (take_a) weight += pa[ia++].weight * (1.0f - x);
        if (take_b) weight += pb[ib++].weight * x;
        merged[count++] = {weight, pose};
    }
    std::memset(out, 0, sizeof(ANM_POSE_SLOT));
    ANM_WEIGHT_PAIR* pairs = Anm_WeightPairs(out);
    int32_t written = 0;
    for (int p = 0; p < 8; ++p) {
        int32_t best = -1;
        for (int32_t m = 0; m < count; ++m) {
            if (merged[m].weight <= 0.0f) continue;
            if (best < 0 || merged[m].weight > merged[best].weight ||
                (merged[m].weight == merged[best].weight && merged[m].pose < merged[best].pose))
                best = m;
        }
        if (best < 0) break;
        const int32_t rounded = std::min(static_cast<int32_t>(std::floor(merged[best].weight + 0.5f)), 255 - written);
        if (rounded <= 0) break;
        pairs[p] = {static_cast<uint8_t>(rounded), static_cast<uint8_t>(merged[best].pose)};
        written += rounded;
        merged[best].weight = 0.0f;
    }
}

void Anm_SampleWeightTrack(const uint32_t* track, float time, ANM_POSE_SLOT* out, uint32_t end_ticks) {
    std::memset(out, 0, sizeof(ANM_POSE_SLOT));
    auto ticks_of = [](uint32_t entry) { return static_cast<int64_t>(entry >> 8); };
    const int64_t ticks = std::llround(static_cast<double>(time) * 300.0);
    const uint32_t* current = track;
    while (ticks_of(*current) < end_ticks && ticks_of(current[1]) < ticks) ++current;
    ANM_WEIGHT_PAIR* pairs = Anm_WeightPairs(out);
    const uint8_t current_pose = static_cast<uint8_t>(*current);
    if (ticks_of(*current) >= end_ticks) {
        pairs[0] = {255, current_pose};
        return;
    }
    const uint32_t next = current[1];
    const uint8_t next_pose = static_cast<uint8_t>(next);
    const int64_t span = ticks_of(next) - ticks_of(*current);
    if (current_pose == next_pose || span <= 0) {
        // Equal times: the later entry holds.
        pairs[0] = {255, next_pose};
        return;
    }
    const int64_t w = std::clamp<int64_t>((ticks - ticks_of(*current)) * 255 / span, 0, 255);
    if (w >= 128) {
        pairs[0] = {static_cast<uint8_t>(w), next_pose};
        pairs[1] = {static_cast<uint8_t>(255 - w), current_pose};
    } else {
        pairs[0] = {static_cast<uint8_t>(255 - w), current_pose};
        pairs[1] = {static_cast<uint8_t>(w), next_pose};
    }
}

void Anm_PoseToMatrices(KZMATRIX* out, const ANM_POSE_SLOT* pose, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const KZVECTOR4& q = pose[i].rotation;
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        float(&m)[4][4] = out[i].m;
        m[0][0] = 1 - 2 * (y * y + z * z), m[0][1] = 2 * (x * y + z * w), m[0][2] = 2 * (x * z - y * w), m[0][3] = 0;
        m[1][0] = 2 * (x * y - z * w), m[1][1] = 1 - 2 * (x * x + z * z), m[1][2] = 2 * (y * z + x * w), m[1][3] = 0;
        m[2][0] = 2 * (x * z + y * w), m[2][1] = 2 * (y * z - x * w), m[2][2] = 1 - 2 * (x * x + y * y), m[2][3] = 0;
        std::memcpy(m[3], &pose[i].translation, sizeof(m[3]));
    }
}

void Anm_QuatFromRotationVector(KZQUAT* out, const KZVECTOR4& v) {
    const float n = std::sqrt(Dot4(v, v));
    float c;
    const float s = KZMath_SinCosQuarterTurns(n * kTwoOverPi, &c);
    if (n == 0.0f) {
        *out = {0, 0, 0, c};
        return;
    }
    *out = {v.x / n * s, v.y / n * s, v.z / n * s, c};
}

bool Anm_ValidateChannelMap(const ANM_CHANNEL_MAP* map, int32_t entries, int32_t slot_count) {
    if (!map || slot_count > ANM_MAX_CHANNELS || entries > ANM_MAX_SLOTS) return false;
    for (int32_t n = 0; n < entries; ++n) {
        if (map[n].kind > ANM_SLOT_WEIGHT_SET) return false;
        if (map[n].slot >= slot_count || map[n].mirrored_slot >= slot_count) return false;
    }
    return true;
}
