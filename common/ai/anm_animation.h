// Packed animation records, used in place: the header, its data block, the
// channel map that sends record bones to pose slots, and the timed tokens.
//
// A record is read-only once its two self-relative links are relocated, so
// the main thread and job threads read it without locking.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/math/kzmath_types.h"

constexpr string_crc ANM_ANIMATION_TYPE = 0x60900d71u;
constexpr string_crc ANM_MULTI_ANIMATION_TYPE = 0x39f61d57u;
constexpr string_crc ANM_POSE_TABLE_TYPE = 0x217fa807u;
// The hash of "NULL": no animation.
constexpr string_crc ANM_NULL_NAME = 0x135e11fbu;
constexpr int32_t ANM_MAX_CHANNELS = 63;
constexpr int32_t ANM_MAX_SLOTS = 64;
constexpr uint16_t ANM_RATE_ONE = 16384;

// Header flags (word 0x08).
constexpr uint32_t ANM_FLAG_MIRRORED = 1u << 0;
constexpr uint32_t ANM_FLAG_LOOPING = 1u << 1;
// Second flags (word 0x0C).
constexpr uint32_t ANM_FLAG2_FREEZE_ON_REPLACE = 1u << 0;
constexpr uint32_t ANM_FLAG2_NO_RATE_SYNC = 1u << 1;

struct ANM_ANIMATION {
    uint32_t in_use;  // not read by the animation code; the resource lookups mark records here
    uint32_t layout;
    uint32_t flags;
    uint32_t flags2;
    uint16_t rate;
    uint16_t reserved;
    float duration;
    // Before relocation a self-relative offset (+1), or with a null data link
    // the name hash of the record whose data this one shares; afterwards an
    // address.
    uint64_t companion;
    uint64_t data;
};
static_assert(sizeof(ANM_ANIMATION) == 40);

struct ANM_MULTI_PARTICIPANT {
    uint64_t animation;
    float x;
    float z;
    uint32_t direction;
    uint32_t reserved;
};
struct ANM_MULTI_ANIMATION {
    uint64_t reserved;
    uint64_t companion;
    uint32_t participant_count;
    uint32_t reserved2;
    ANM_MULTI_PARTICIPANT* Participants() { return reinterpret_cast<ANM_MULTI_PARTICIPANT*>(this + 1); }
};
static_assert(sizeof(ANM_MULTI_ANIMATION) == 24 && sizeof(ANM_MULTI_PARTICIPANT) == 24);

struct ANM_TOKEN {
    int16_t type;
    // Bytes from the token to its payload; 0 none, 1 ends the list.
    uint16_t payload_offset;
    float time;
};
static_assert(sizeof(ANM_TOKEN) == 8);
constexpr uint16_t ANM_TOKEN_LIST_END = 1;

// One entry per pose slot: the slot's kind and where record bone n goes.
struct ANM_CHANNEL_MAP {
    uint8_t kind;  // 0 transform, 1 weight set
    uint8_t slot;
    uint8_t mirrored_slot;
};
static_assert(sizeof(ANM_CHANNEL_MAP) == 3);
constexpr uint8_t ANM_SLOT_TRANSFORM = 0;
constexpr uint8_t ANM_SLOT_WEIGHT_SET = 1;

// The identity map: 64 transform slots, entry n = {0, n, n}.
const ANM_CHANNEL_MAP* Anm_GetIdentityChannelMap();

// Header fields.
inline int32_t Anm_GetFrameRate(const ANM_ANIMATION* a) { return static_cast<int32_t>(a->layout & 0xffu); }
inline int32_t Anm_GetChannelCount(const ANM_ANIMATION* a) { return static_cast<int32_t>((a->layout >> 8) & 0x3fu); }
inline int32_t Anm_GetRotationCount(const ANM_ANIMATION* a) { return static_cast<int32_t>((a->layout >> 14) & 0x3fu); }
inline int32_t Anm_GetTranslationCount(const ANM_ANIMATION* a) {
    return static_cast<int32_t>((a->layout >> 20) & 0x3fu);
}
inline int32_t Anm_GetWeightTrackCount(const ANM_ANIMATION* a) { return static_cast<int32_t>(a->layout >> 26); }
inline bool Anm_IsMirrored(const ANM_ANIMATION* a) { return (a->flags & ANM_FLAG_MIRRORED) != 0; }
inline bool Anm_IsLooping(const ANM_ANIMATION* a) { return (a->flags & ANM_FLAG_LOOPING) != 0; }
inline int32_t Anm_GetCycleCount(const ANM_ANIMATION* a) {
    const int32_t cycles = static_cast<int32_t>((a->flags >> 2) & 0xfu);
    return cycles ? cycles : 1;
}
inline int32_t Anm_GetBoneEncoding(const ANM_ANIMATION* a) { return static_cast<int32_t>((a->flags >> 13) & 3u); }
inline int32_t Anm_GetRootEncoding(const ANM_ANIMATION* a) { return static_cast<int32_t>((a->flags >> 15) & 3u); }
inline int32_t Anm_GetKeyCount(const ANM_ANIMATION* a) { return static_cast<int32_t>(a->flags >> 17); }
inline int32_t Anm_GetRootShift(const ANM_ANIMATION* a) { return static_cast<int32_t>((a->flags2 >> 24) & 0xfu); }
inline int32_t Anm_GetTranslationShift(const ANM_ANIMATION* a) { return static_cast<int32_t>(a->flags2 >> 28); }
// The relocated data block and companion record (null before relocation).
const uint8_t* Anm_GetData(const ANM_ANIMATION* anim);
const ANM_ANIMATION* Anm_GetCompanion(const ANM_ANIMATION* anim);

// The data block's layout, read from its offsets word.
struct ANM_DATA_LAYOUT {
    uint64_t rotation_mask;
    uint64_t translation_mask;
    int32_t track_count;
    uint32_t spacing_offset;  // bytes from the data start, as are the others
    uint32_t root_offset;
    uint32_t track_table_offset;
    uint32_t bone_key_offset;
    uint32_t reference_offset;
    uint32_t token_offset;
};
ANM_DATA_LAYOUT Anm_ReadDataLayout(const ANM_ANIMATION* anim, const uint8_t* data);
// Bytes per bone key value in an encoding (4, 6 or 16).
int32_t Anm_BoneValueSize(int32_t encoding);
// Bytes per root key in an encoding (6, 4, 12 or 8).
int32_t Anm_RootKeySize(int32_t encoding);
// The tick (1/300 s) from which a weight-track entry ends its track.
uint32_t Anm_WeightTrackEndTicks(float duration);
// The offset of the token list from the data start.
uint32_t Anm_TokenListOffset(int32_t weight_track_count, int32_t channel_count);

// Key decoding shared by sampling, root motion and tracks.
KZVECTOR4 Anm_DecodeSmallestThree(uint32_t packed);
KZVECTOR4 Anm_DecodeRotation16(const int16_t xyz[3]);
// Reads bone key value `index` (rotations first, then translations) of key `key`.
void Anm_DecodeBoneValue(const ANM_ANIMATION* anim, const uint8_t* key, int32_t value_index, bool rotation,
                         KZVECTOR4* out);

// Tokens. None of these check the record itself.
const ANM_TOKEN* Anm_GetFirstToken(const ANM_ANIMATION* anim);
const ANM_TOKEN* Anm_GetNextToken(const ANM_ANIMATION* anim, const ANM_TOKEN* token);
const ANM_TOKEN* Anm_GetLastToken(const ANM_ANIMATION* anim);
const ANM_TOKEN* Anm_GetPrevToken(const ANM_ANIMATION* anim, const ANM_TOKEN* token);
const ANM_TOKEN* Anm_FindToken(const ANM_ANIMATION* anim, int32_t type);
const ANM_TOKEN* Anm_FindNextToken(const ANM_ANIMATION* anim, int32_t type, const ANM_TOKEN* token);
const ANM_TOKEN* Anm_FindLastToken(const ANM_ANIMATION* anim, int32_t type);
const ANM_TOKEN* Anm_FindPrevToken(const ANM_ANIMATION* anim, int32_t type, const ANM_TOKEN* token);
const ANM_TOKEN* Anm_GetFirstTokenAfterTime(const ANM_ANIMATION* anim, float time);
const ANM_TOKEN* Anm_GetLastTokenBeforeTime(const ANM_ANIMATION* anim, float time);
const ANM_TOKEN* Anm_FindTokenAfterTime(const ANM_ANIMATION* anim, int32_t type, float time);
const ANM_TOKEN* Anm_FindLastTokenBeforeTime(const ANM_ANIMATION* anim, int32_t type, float time);
// The time of the first token of the type, or -FLT_MAX.
float Anm_GetTokenTime(const ANM_ANIMATION* anim, int32_t type);
// The token's 32-bit payload words, or null.
const uint32_t* Anm_GetTokenPayload(const ANM_TOKEN* token);

// Entry n of the bone reference table: four floats, only 4-byte aligned in
// the record, so they are read through Anm_BoneReferenceToVector.
const float* Anm_GetBoneReference(const ANM_ANIMATION* anim, int32_t bone);
KZVECTOR4 Anm_BoneReferenceToVector(const float* entry);

// Attachment tracks.
int32_t Anm_GetAttachmentTrackCount(const ANM_ANIMATION* anim);
string_crc Anm_GetAttachmentTrackName(const ANM_ANIMATION* anim, int32_t index);
int32_t Anm_FindAttachmentTrack(const ANM_ANIMATION* anim, string_crc name);

// Loading. A record item arrives with self-relative links; it is checked
// against the item's size before anything trusts it, then relocated.
// Whether the record and its data lie in the item and agree with themselves:
// links and blocks inside, counts x sizes fitting, at least two keys, at most
// 63 channels, masks matching their counts, an ended token list with payloads
// inside, weight tracks that end. A header-only record (null data link) is
// checked for its header alone. Only the stored form (links not yet
// relocated) passes.
bool Anm_ValidateAnimation(const ANM_ANIMATION* anim, uint64_t item_size);
// Finds the record a header-only record borrows from, by name hash.
using ANM_RECORD_LOOKUP = ANM_ANIMATION* (*)(string_crc name, void* user);
// Turns the links into addresses; a header-only record borrows its named
// companion's data and the two link to each other. 0 when the companion is
// missing or has no data; relocating twice changes nothing.
int Anm_RelocateAnimation(ANM_ANIMATION* anim, ANM_RECORD_LOOKUP lookup, void* user);

// Multi-actor records: the participants' records lie in the same item. A
// record whose participants carry no data of their own borrows, participant
// by participant, from the multi-actor record its first participant's
// companion field names.
bool Anm_ValidateMultiAnimation(const ANM_MULTI_ANIMATION* multi, uint64_t item_size);
using ANM_MULTI_LOOKUP = ANM_MULTI_ANIMATION* (*)(string_crc name, void* user);
int Anm_RelocateMultiAnimation(ANM_MULTI_ANIMATION* multi, ANM_MULTI_LOOKUP lookup, void* user);
ANM_ANIMATION* Anm_GetParticipantAnimation(ANM_MULTI_ANIMATION* multi, int32_t participant);
