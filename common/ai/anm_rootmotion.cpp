#include "common/ai/anm_rootmotion.h"

#include <cmath>
#include <cstring>

#include "common/ai/anm_sample.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

template <typename T>
T Read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Root key k as (x, 0, z, angle).
KZVECTOR4 DecodeRootKey(const ANM_ANIMATION* anim, const uint8_t* block, int32_t k) {
    const int32_t encoding = Anm_GetRootEncoding(anim);
    const uint8_t* at = block + k * Anm_RootKeySize(encoding);
    switch (encoding) {
    case 0:
        return {Read<int16_t>(at) / 8.0f, 0.0f, Read<int16_t>(at + 2) / 8.0f, Read<int16_t>(at + 4) * 8.0f};
    case 1:
        return {Read<int16_t>(at) / 8.0f, 0.0f, Read<int16_t>(at + 2) / 8.0f, 0.0f};
    case 2:
        return {Read<float>(at), 0.0f, Read<float>(at + 4), Read<float>(at + 8)};
    default:
        return {Read<float>(at), 0.0f, Read<float>(at + 4), 0.0f};
    }
}

struct ROOT_KEYS {
    ANM_INTERVAL interval;
    KZVECTOR4 p[4];
};

ROOT_KEYS ReadRootKeys(const ANM_ANIMATION* anim, float time) {
    ROOT_KEYS keys{};
    const uint8_t* data = Anm_GetData(anim);
    const uint8_t* block = data + Anm_ReadDataLayout(anim, data).root_offset;
    keys.interval = Anm_FindInterval(anim, time);
    for (int k = 0; k < 4; ++k) keys.p[k] = DecodeRootKey(anim, block, keys.interval.index - 1 + k);
    return keys;
}

ANM_ROOT_SAMPLE ToRootSample(const KZVECTOR4& v, float time, bool mirrored) {
    ANM_ROOT_SAMPLE sample{v.x, v.z, static_cast<int32_t>(v.w), time};
    if (mirrored) {
        sample.x = -sample.x;
        sample.angle = -sample.angle;
    }
    return sample;
}

KZQUAT Mul(const KZQUAT& a, const KZQUAT& b) { return KZQuat_Multiply(a, b); }
KZQUAT Conj(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }
KZQUAT Positive(const KZQUAT& q) { return q.w < 0 ? KZQUAT{-q.x, -q.y, -q.z, -q.w} : q; }
KZVECTOR4 ScaleV(const KZVECTOR4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
KZVECTOR4 AddV(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

KZVECTOR4 Log(const KZQUAT& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (length == 0.0f) return {0, 0, 0, 0};
    const float angle = KZMath_AcosTurns(q.w) * kTwoPi;
    return {q.x / length * angle, q.y / length * angle, q.z / length * angle, 0.0f};
}

KZQUAT Exp(const KZVECTOR4& v) {
    KZQUAT q;
    Anm_QuatFromRotationVector(&q, v);
    return q;
}

struct TRACK_KEY {
    KZQUAT rotation;
    KZVECTOR4 translation;
};

TRACK_KEY DecodeTrackKey(const uint8_t* at, bool mirrored) {
    int16_t raw[6];
    std::memcpy(raw, at, sizeof(raw));
    TRACK_KEY key{Anm_DecodeRotation16(raw), {raw[3] / 16.0f, raw[4] / 16.0f, raw[5] / 16.0f, 1.0f}};
    if (mirrored) {
        key.rotation.y = -key.rotation.y;
        key.rotation.z = -key.rotation.z;
        key.translation.x = -key.translation.x;
    }
    return key;
}

}  // namespace

void Anm_GetRootSampleWithVelocity(const ANM_ANIMATION* anim, float time, float velocity_scale, ANM_ROOT_SAMPLE* out,
                                   ANM_ROOT_SAMPLE* out_velocity) {
    const ROOT_KEYS keys = ReadRootKeys(anim, time);
    const bool mirrored = Anm_IsMirrored(anim);
    const KZVECTOR4 position =
        Anm_HermiteCombine(Anm_HermiteWeights(keys.interval), keys.p[0], keys.p[1], keys.p[2], keys.p[3]);
    *out = ToRootSample(position, time, mirrored);
    if (!out_velocity) return;
    const ANM_HERMITE derivative = Anm_HermiteDerivativeWeights(keys.interval);
    const KZVECTOR4 slope = Anm_HermiteCombine(derivative, keys.p[0], keys.p[1], keys.p[2], keys.p[3]);
    const KZVECTOR4 change = ScaleV(AddV(slope, ScaleV(keys.p[1], -1.0f)), Anm_VelocityFactor(anim, keys.interval, velocity_scale));
    *out_velocity = ToRootSample(change, time, mirrored);
}

void Anm_GetRootSample(const ANM_ANIMATION* anim, float time, ANM_ROOT_SAMPLE* out) {
    Anm_GetRootSampleWithVelocity(anim, time, 1.0f, out, nullptr);
}

int32_t Anm_GetRootDirectionAtTime(const ANM_ANIMATION* anim, float time) {
    ANM_ROOT_SAMPLE sample;
    Anm_GetRootSample(anim, time, &sample);
    return sample.angle;
}

void Anm_GetRootMotionDelta(const ANM_ANIMATION* anim, float a, float b, ANM_ROOT_SAMPLE* out) {
    ANM_ROOT_SAMPLE at_a, at_b;
    Anm_GetRootSample(anim, a, &at_a);
    Anm_GetRootSample(anim, b, &at_b);
    const float dx = at_b.x - at_a.x, dz = at_b.z - at_a.z;
    float c;
    const float s = KZMath_SinCosQuarterTurns(static_cast<float>(at_a.angle) / 16384.0f, &c);
    out->x = dx * c - dz * s;
    out->z = dx * s + dz * c;
    out->angle = at_b.angle - at_a.angle;
    out->time = b - a;
}

float Anm_GetRootMotionBetween(const ANM_ANIMATION* anim, float a, float b, ANM_ROOT_SAMPLE* out) {
    ANM_ROOT_SAMPLE at_a, at_b;
    Anm_GetRootSample(anim, a, &at_a);
    Anm_GetRootSample(anim, b, &at_b);
    *out = {at_b.x - at_a.x, at_b.z - at_a.z, at_b.angle - at_a.angle, b - a};
    return out->z;
}

void Anm_LerpRootSamples(const ANM_ROOT_SAMPLE* a, const ANM_ROOT_SAMPLE* b, float weight_a, float weight_b,
                         ANM_ROOT_SAMPLE* out) {
    const float angle = weight_a * static_cast<float>(a->angle) + weight_b * static_cast<float>(b->angle);
    out->x = weight_a * a->x + weight_b * b->x;
    out->z = weight_a * a->z + weight_b * b->z;
    out->angle = static_cast<int32_t>(std::round(angle));
    out->time = weight_a * a->time + weight_b * b->time;
}

void Anm_SampleTrack(const ANM_ANIMATION* anim, float time, float velocity_scale, int32_t track,
                     ANM_TRACK_SAMPLE* out, ANM_TRACK_SAMPLE* out_velocity) {
    const uint8_t* data = Anm_GetData(anim);
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(anim, data);
    const uint8_t* table = data + layout.track_table_offset;
    const uint32_t word = Read<uint32_t>(table + 8 * track + 4);
    const int32_t bone = static_cast<int32_t>(word << 20) >> 20;
    const uint8_t* first_key = table + 2u * (word >> 12);
    const ANM_INTERVAL interval = Anm_FindInterval(anim, time);
    const bool mirrored = Anm_IsMirrored(anim);
    TRACK_KEY keys[4];
    for (int k = 0; k < 4; ++k) keys[k] = DecodeTrackKey(first_key + 12 * (interval.index - 1 + k), mirrored);

    const KZQUAT d0 = Positive(Mul(keys[1].rotation, Conj(keys[0].rotation)));
    const KZQUAT d1 = Positive(Mul(keys[2].rotation, Conj(keys[1].rotation)));
    const KZQUAT d2 = Positive(Mul(keys[3].rotation, Conj(keys[2].rotation)));
    const KZVECTOR4 logs[3] = {Log(d1), Log(Mul(d1, d0)), Log(Mul(d2, d1))};
    const ANM_HERMITE w = Anm_HermiteWeights(interval);
    const float weights[3] = {w.h01, w.a, w.d};
    KZQUAT e[3];
    for (int k = 0; k < 3; ++k) e[k] = Exp(ScaleV(logs[k], weights[k]));
    const KZQUAT product = Mul(Mul(Mul(e[2], e[1]), e[0]), keys[1].rotation);
    out->rotation = KZQuat_Normalize(product);
    out->translation = Anm_HermiteCombine(w, keys[0].translation, keys[1].translation, keys[2].translation,
                                          keys[3].translation);
    out->translation.w = 1.0f;
    out->bone = bone;
    if (!out_velocity) return;

    const float factor = Anm_VelocityFactor(anim, interval, velocity_scale);
    const ANM_HERMITE dw = Anm_HermiteDerivativeWeights(interval);
    const float rates[3] = {dw.h01 * factor, dw.a * factor, dw.d * factor};
    KZQUAT de[3];
    for (int k = 0; k < 3; ++k) {
        const KZVECTOR4 l = ScaleV(logs[k], rates[k]);
        de[k] = Mul(e[k], KZQUAT{l.x, l.y, l.z, 0.0f});
    }
    const KZQUAT q1 = keys[1].rotation;
    const KZQUAT d_product = AddV(AddV(Mul(Mul(Mul(de[2], e[1]), e[0]), q1), Mul(Mul(Mul(e[2], de[1]), e[0]), q1)),
                                  Mul(Mul(Mul(e[2], e[1]), de[0]), q1));
    const KZQUAT spin = Mul(d_product, Conj(out->rotation));
    out_velocity->rotation = {2.0f * spin.x, 2.0f * spin.y, 2.0f * spin.z, 0.0f};
    const KZVECTOR4 slope = Anm_HermiteCombine(dw, keys[0].translation, keys[1].translation, keys[2].translation,
                                               keys[3].translation);
    out_velocity->translation = ScaleV(AddV(slope, ScaleV(keys[1].translation, -1.0f)), factor);
    out_velocity->translation.w = 0.0f;
    out_velocity->bone = bone;
}

void Anm_LerpTrackSamples(const ANM_TRACK_SAMPLE* a, const ANM_TRACK_SAMPLE* a_velocity, const ANM_TRACK_SAMPLE* b,
                          const ANM_TRACK_SAMPLE* b_velocity, float t, ANM_TRACK_SAMPLE* out,
                          ANM_TRACK_SAMPLE* out_velocity) {
    auto lerp = [t](const KZVECTOR4& x, const KZVECTOR4& y) { return AddV(ScaleV(x, 1.0f - t), ScaleV(y, t)); };
    const int32_t bone = a->bone;
    const ANM_TRACK_SAMPLE velocity{lerp(a_velocity->rotation, b_velocity->rotation),
                                    lerp(a_velocity->translation, b_velocity->translation), a_velocity->bone};
    out->rotation = KZQuat_Slerp(a->rotation, b->rotation, t);
    out->translation = lerp(a->translation, b->translation);
    out->bone = bone;
    if (out_velocity) *out_velocity = velocity;
}
