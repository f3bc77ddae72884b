// Writes packed animation records from a readable clip description: the
// content tool builds the game's clips with it, and tests build records in
// memory with exactly the layout the loader and the sampler read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ROOT_KEY {
    float x;
    float z;
    int32_t angle;  // 65536 a turn, not wrapped
};

struct ANM_TRACK_KEY {
    KZVECTOR4 rotation;
    KZVECTOR4 translation;
};

struct ANM_TRACK_SOURCE {
    string_crc name = 0;
    int32_t bone = -1;
    std::vector<ANM_TRACK_KEY> keys;  // one per record key
};

struct ANM_TOKEN_SOURCE {
    int16_t type = 0;
    float time = 0.0f;
    std::vector<uint32_t> payload;
};

struct ANM_WEIGHT_ENTRY {
    uint8_t pose;
    uint32_t ticks;  // 1/300 s
};

struct ANM_CLIP_SOURCE {
    uint8_t frame_rate = 30;
    uint16_t rate = 16384;
    // 0: the time of the last key at the record's rate.
    float duration = 0.0f;
    bool looping = false;
    bool mirrored = false;
    uint8_t cycles = 0;
    uint32_t flags2 = 0;  // freeze-on-replace and no-rate-sync bits
    int32_t bone_encoding = 1;
    int32_t root_encoding = 2;
    int32_t translation_shift = 0;
    int32_t root_shift = 0;  // the shift record bone 0's translation is stored with
    int32_t channel_count = 0;
    uint64_t rotation_mask = 0;
    uint64_t translation_mask = 0;
    std::vector<uint8_t> spacing;                      // key count - 1 bytes: frames per interval - 1
    std::vector<std::vector<KZVECTOR4>> rotations;     // [key][rotation channel in mask order]
    std::vector<std::vector<KZVECTOR4>> translations;  // [key][translation channel in mask order]
    std::vector<ANM_ROOT_KEY> root;                    // one per key
    std::vector<ANM_TRACK_SOURCE> tracks;
    std::vector<std::vector<ANM_WEIGHT_ENTRY>> weight_tracks;  // an empty track is absent
    std::vector<KZVECTOR4> references;                         // per record bone; missing ones are zero
    std::vector<ANM_TOKEN_SOURCE> tokens;
    // Non-zero: a header-only record sharing the data of the record so named.
    string_crc shares_data_of = 0;
};

// The key count of a description (spacing entries + 1).
int32_t AnmWriter_KeyCount(const ANM_CLIP_SOURCE& clip);
// One record item: the 40-byte header followed by its data block, links
// stored self-relative. False with a reason when the description does not fit
// the format (counts, offsets, key arrays of the wrong length).
bool AnmWriter_WriteRecord(const ANM_CLIP_SOURCE& clip, std::vector<uint8_t>* out, std::string* error);

// One participant of a multi-actor record: his clip and where he starts
// relative to the record's origin (x, z in cm, a 16-bit direction).
struct ANM_MULTI_PART_SOURCE {
    ANM_CLIP_SOURCE clip;
    float x = 0.0f;
    float z = 0.0f;
    uint32_t direction = 0;
};

// A multi-actor record item: the header, the participant table and each
// participant's record (8-byte aligned) behind it, the links self-relative.
// False with a reason when there is no participant or a clip does not fit.
bool AnmWriter_WriteMultiRecord(const std::vector<ANM_MULTI_PART_SOURCE>& parts, std::vector<uint8_t>* out,
                                std::string* error);
