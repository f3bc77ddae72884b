// One channel of a scene animation clip: up to twelve components, each
// absent, a constant or a piecewise cubic curve over key times (optionally
// looping), written into a target in the form the channel's output kind asks
// for. The channel and its data block come from the clip's archive file and
// are relocated in place once.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

enum KZANIMCLIP_OUTPUT : uint32_t {
    KZANIMCLIP_OUTPUT_FLOAT = 0,
    KZANIMCLIP_OUTPUT_TRANSLATE_ROTATE_SCALE = 1,
    KZANIMCLIP_OUTPUT_POSITION_AIM_UP_SCALE = 2,
    KZANIMCLIP_OUTPUT_ARGB = 3,
    KZANIMCLIP_OUTPUT_VECTOR4 = 4,
    KZANIMCLIP_OUTPUT_MODEL_TOGGLE = 5,
    KZANIMCLIP_OUTPUT_INT = 6,
    KZANIMCLIP_OUTPUT_DOUBLE = 7,
};

// Packed word of the channel.
enum : uint32_t {
    KZANIMCLIP_PRESENT_MASK = 0xFFF,
    KZANIMCLIP_CONSTANT_SHIFT = 12,
    KZANIMCLIP_OUTPUT_SHIFT = 24,
    KZANIMCLIP_OUTPUT_MASK = 7,
    KZANIMCLIP_BIND_SHIFT = 27,
    KZANIMCLIP_BIND_DEFAULT = 15,
};

// Curve block word 0.
enum : uint32_t {
    KZANIMCURVE_LAST_KEY_MASK = 0x3FFF,
    KZANIMCURVE_CACHE_SHIFT = 14,
    KZANIMCURVE_LOOPING = 0x80000000u,
    KZANIMCURVE_BLOCK_BYTES = 24,
    KZANIMCURVE_LOOPING_BLOCK_BYTES = 32,
};

// Target of a MODEL_TOGGLE channel: one bit of a bit set.
struct KZANIMCLIP_BIT_TARGET {
    uint32_t* Bits;
    uint32_t Index;
};

// What a channel tells when it wrote its target: the dirty byte becomes 1 and
// bit 4 of the flags follows bit 0 of the channel's flag word.
struct KZANIMCLIP_NOTIFY_TARGET {
    uint8_t Dirty;
    uint32_t Flags;
};

// References are self-relative until KZAnimClipChannel_Relocate: the field's
// own address + value - 1, 0 meaning none.
struct KZANIMCLIP_CHANNEL {
    string_crc ObjectHash;
    string_crc MemberHash;
    uint32_t Packed;
    uint32_t FlagWord;
    uint64_t Target;
    uint64_t NotifyTarget;
    uint64_t Data;
};

void KZAnimClipChannel_Relocate(KZANIMCLIP_CHANNEL* channel);
// Nothing while the target is null.
void KZAnimClipChannel_Apply(KZANIMCLIP_CHANNEL* channel, float time, int32_t time_key);
void KZAnimClipChannel_ApplyAtTime(KZANIMCLIP_CHANNEL* channel, float time);
// The largest last-key time over the curves; 3.4028235e38 without curves.
float KZAnimClipChannel_GetDuration(const KZANIMCLIP_CHANNEL* channel);
// Integer order of the keys equals the float order of the times.
int32_t KZAnimTime_OrderedKey(float time);
