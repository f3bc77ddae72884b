#include "kzlibrary/scene/kzanimclipchannel.h"

#include <cmath>
#include <cstring>

#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzmath_types.h"

namespace {

constexpr int kComponents = 12;
constexpr float kNoDuration = 3.4028235e38f;
constexpr uint32_t kNotifyFlagBit = 0x10;

struct CURVE {
    uint32_t word;
    uint32_t unused;
    uint64_t times;     // float[last + 1]
    uint64_t segments;  // float[4] per segment: a, b, c, d
    float inverse_loop_length;
    uint32_t unused2;
};

template <class T>
T* Address(uint64_t value) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
}
void RelocateField(uint64_t* field) {
    if (*field != 0) *field = reinterpret_cast<uintptr_t>(field) + *field - 1;
}

uint32_t PresentMask(const KZANIMCLIP_CHANNEL* c) { return c->Packed & KZANIMCLIP_PRESENT_MASK; }
uint32_t ConstantMask(const KZANIMCLIP_CHANNEL* c) { return (c->Packed >> KZANIMCLIP_CONSTANT_SHIFT) & KZANIMCLIP_PRESENT_MASK; }
uint32_t OutputKind(const KZANIMCLIP_CHANNEL* c) { return (c->Packed >> KZANIMCLIP_OUTPUT_SHIFT) & KZANIMCLIP_OUTPUT_MASK; }
int HighestComponent(uint32_t mask) { return mask ? 31 - __builtin_clz(mask) : -1; }
uint32_t CurveBytes(const CURVE* curve) {
    return curve->word & KZANIMCURVE_LOOPING ? KZANIMCURVE_LOOPING_BLOCK_BYTES : KZANIMCURVE_BLOCK_BYTES;
}

// Walks the data block: calls visit(component, constant value or null, curve or null).
template <class VISIT>
void WalkComponents(const KZANIMCLIP_CHANNEL* channel, VISIT visit) {
    uint8_t* data = Address<uint8_t>(channel->Data);
    uint32_t present = PresentMask(channel), constant = ConstantMask(channel);
    for (int i = 0; i <= HighestComponent(present); ++i) {
        if (!(present & (1u << i))) continue;
        if (constant & (1u << i)) {
            visit(i, reinterpret_cast<float*>(data), static_cast<CURVE*>(nullptr));
            data += sizeof(float);
        } else {
            CURVE* curve = reinterpret_cast<CURVE*>(data);
            visit(i, static_cast<float*>(nullptr), curve);
            data += CurveBytes(curve);
        }
    }
}

float EvaluateSegment(const float* segment, float t) { return ((segment[0] * t + segment[1]) * t + segment[2]) * t + segment[3]; }

float EvaluateCurve(CURVE* curve, float time, int32_t key) {
    const float* times = Address<float>(curve->times);
    const float* segments = Address<float>(curve->segments);
    int last = static_cast<int>(curve->word & KZANIMCURVE_LAST_KEY_MASK);
    float first_time = times[0], last_time = times[last];
    if (curve->word & KZANIMCURVE_LOOPING) {
        float u = (time - first_time) * curve->inverse_loop_length;
        float fraction = u - std::trunc(u);
        if (fraction < 0.0f) fraction += 1.0f;
        time = first_time + (last_time - first_time) * fraction;
        key = KZAnimTime_OrderedKey(time);
    }
    if (last == 0 || key <= KZAnimTime_OrderedKey(first_time)) return EvaluateSegment(segments, 0.0f);
    if (key >= KZAnimTime_OrderedKey(last_time)) return EvaluateSegment(segments + 4 * (last - 1), last_time - times[last - 1]);
    int k = static_cast<int>((curve->word >> KZANIMCURVE_CACHE_SHIFT) & KZANIMCURVE_LAST_KEY_MASK);
    if (k > last - 1) k = last - 1;
    while (k > 0 && key < KZAnimTime_OrderedKey(times[k])) --k;
    while (k < last - 1 && key >= KZAnimTime_OrderedKey(times[k + 1])) ++k;
    curve->word = (curve->word & ~(KZANIMCURVE_LAST_KEY_MASK << KZANIMCURVE_CACHE_SHIFT)) |
                  (static_cast<uint32_t>(k) << KZANIMCURVE_CACHE_SHIFT);
    return EvaluateSegment(segments + 4 * k, time - times[k]);
}

// Evaluates every present component into values; returns which were written.
uint32_t EvaluateComponents(KZANIMCLIP_CHANNEL* channel, float time, int32_t key, float* values) {
    uint32_t written = 0;
    WalkComponents(channel, [&](int i, float* constant, CURVE* curve) {
        values[i] = constant ? *constant : EvaluateCurve(curve, time, key);
        written |= 1u << i;
    });
    return written;
}

void CrossArrays(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
void Normalize(float* v) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    for (int i = 0; i < 3; ++i) v[i] *= inverse;
}
void ScaleRows(KZMATRIX* m, const float* scale) {
    if (scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 1.0f) return;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m->m[row][col] *= scale[row];
}

void WriteTransform(KZMATRIX* m, const float* v) {
    float angle[3] = {std::trunc(v[6]), std::trunc(v[7]), std::trunc(v[8])};
    std::memset(m, 0, sizeof *m);
    if (angle[0] == 0.0f && angle[1] == 0.0f && angle[2] == 0.0f) {
        m->m[0][0] = m->m[1][1] = m->m[2][2] = 1.0f;
    } else {
        float c[3], s[3];
        for (int i = 0; i < 3; ++i) s[i] = KZMath_SinCosQuarterTurns(angle[i] * (1.0f / 16384.0f), &c[i]);
        const float cx = c[0], sx = s[0], cy = c[1], sy = s[1], cz = c[2], sz = s[2];
        const float rows[3][3] = {{cz * cy, sz * cy, -sy},
                                  {cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx},
                                  {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) m->m[r][col] = rows[r][col];
    }
    ScaleRows(m, v + 3);
    for (int i = 0; i < 3; ++i) m->m[3][i] = v[i];
    m->m[3][3] = 1.0f;
}

void WriteCameraFrame(KZMATRIX* m, const float* v, uint32_t present) {
    const float* position = v;
    float up_point[3] = {position[0], position[1] + 100.0f, position[2]};
    if (present & (7u << 9)) std::memcpy(up_point, v + 9, sizeof up_point);
    float forward[3], up_direction[3], right[3], up[3];
    for (int i = 0; i < 3; ++i) {
        forward[i] = v[6 + i] - position[i];
        up_direction[i] = up_point[i] - position[i];
    }
    Normalize(forward);
    CrossArrays(forward, up_direction, right);
    Normalize(right);
    CrossArrays(right, forward, up);
    std::memset(m, 0, sizeof *m);
    for (int i = 0; i < 3; ++i) {
        m->m[0][i] = right[i];
        m->m[1][i] = up[i];
        m->m[2][i] = -forward[i];
        m->m[3][i] = position[i];
    }
    m->m[3][3] = 1.0f;
    ScaleRows(m, v + 3);
}

uint8_t ColourByte(float value) {
    float limited = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    float scaled = limited * 255.0f + 0.5f;
    return static_cast<uint8_t>(scaled > 255.0f ? 255.0f : scaled);
}

void Notify(const KZANIMCLIP_CHANNEL* channel) {
    KZANIMCLIP_NOTIFY_TARGET* notify = Address<KZANIMCLIP_NOTIFY_TARGET>(channel->NotifyTarget);
    if (!notify) return;
    notify->Dirty = 1;
    notify->Flags = (notify->Flags & ~kNotifyFlagBit) | ((channel->FlagWord & 1u) ? kNotifyFlagBit : 0u);
}

}  // namespace

int32_t KZAnimTime_OrderedKey(float time) {
    uint32_t pattern;
    std::memcpy(&pattern, &time, sizeof pattern);
    if (pattern & 0x80000000u) return static_cast<int32_t>(0u - pattern - 0x80000000u);
    return static_cast<int32_t>(pattern);
}

void KZAnimClipChannel_Relocate(KZANIMCLIP_CHANNEL* channel) {
    RelocateField(&channel->Target);
    RelocateField(&channel->NotifyTarget);
    RelocateField(&channel->Data);
    if (!channel->Data) return;
    WalkComponents(channel, [](int, float*, CURVE* curve) {
        if (!curve) return;
        RelocateField(&curve->times);
        RelocateField(&curve->segments);
    });
}

float KZAnimClipChannel_GetDuration(const KZANIMCLIP_CHANNEL* channel) {
    if (PresentMask(channel) == ConstantMask(channel) || !channel->Data) return kNoDuration;
    float duration = 0.0f;
    bool any = false;
    WalkComponents(channel, [&](int, float*, CURVE* curve) {
        if (!curve) return;
        float last = Address<float>(curve->times)[curve->word & KZANIMCURVE_LAST_KEY_MASK];
        if (!any || last > duration) duration = last;
        any = true;
    });
    return any ? duration : kNoDuration;
}

void KZAnimClipChannel_ApplyAtTime(KZANIMCLIP_CHANNEL* channel, float time) {
    KZAnimClipChannel_Apply(channel, time, KZAnimTime_OrderedKey(time));
}

void KZAnimClipChannel_Apply(KZANIMCLIP_CHANNEL* channel, float time, int32_t key) {
    void* target = Address<void>(channel->Target);
    if (!target || !channel->Data) return;
    float values[kComponents] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    uint32_t kind = OutputKind(channel);
    if (kind == KZANIMCLIP_OUTPUT_ARGB) {
        const uint8_t* bytes = static_cast<const uint8_t*>(target);
        for (int i = 0; i < 4; ++i) values[i] = bytes[i] / 255.0f;
    }
    if (kind == KZANIMCLIP_OUTPUT_MODEL_TOGGLE) values[0] = 0.0f;
    uint32_t written = EvaluateComponents(channel, time, key, values);
    switch (kind) {
        case KZANIMCLIP_OUTPUT_FLOAT:
        case KZANIMCLIP_OUTPUT_VECTOR4: {
            float* out = static_cast<float*>(target);
            for (int i = 0; i <= HighestComponent(PresentMask(channel)); ++i)
                if (written & (1u << i)) out[i] = values[i];
            break;
        }
        case KZANIMCLIP_OUTPUT_TRANSLATE_ROTATE_SCALE:
            WriteTransform(static_cast<KZMATRIX*>(target), values);
            break;
        case KZANIMCLIP_OUTPUT_POSITION_AIM_UP_SCALE:
            WriteCameraFrame(static_cast<KZMATRIX*>(target), values, PresentMask(channel));
            break;
        case KZANIMCLIP_OUTPUT_ARGB: {
            uint8_t* bytes = static_cast<uint8_t*>(target);
            for (int i = 0; i < 4; ++i) bytes[i] = ColourByte(values[i]);
            break;
        }
        case KZANIMCLIP_OUTPUT_MODEL_TOGGLE: {
            KZANIMCLIP_BIT_TARGET* bit = static_cast<KZANIMCLIP_BIT_TARGET*>(target);
            if (!bit->Bits) return;
            uint32_t* word = bit->Bits + bit->Index / 32;
            uint32_t mask = 1u << (bit->Index % 32);
            bool on = values[0] >= 0.5f;
            if (((*word & mask) != 0) != on) *word ^= mask;
            return;  // a boolean notifies nobody
        }
        case KZANIMCLIP_OUTPUT_INT: {
            int32_t* out = static_cast<int32_t*>(target);
            for (int i = 0; i < kComponents; ++i)
                if (written & (1u << i)) out[i] = static_cast<int32_t>(std::nearbyint(values[i]));
            break;
        }
        default:
            break;
    }
    Notify(channel);
}
