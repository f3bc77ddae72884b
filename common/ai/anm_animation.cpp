#include "common/ai/anm_animation.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "kzlibrary/math/kzquat.h"

namespace {

struct IDENTITY_MAP {
    ANM_CHANNEL_MAP entries[ANM_MAX_SLOTS];
    IDENTITY_MAP() {
        for (int n = 0; n < ANM_MAX_SLOTS; ++n) entries[n] = {ANM_SLOT_TRANSFORM, uint8_t(n), uint8_t(n)};
    }
};

template <typename T>
T ReadUnaligned(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

bool IsUnrelocated(uint64_t link) { return (link & 1u) != 0; }

const uint8_t* TokenListStart(const ANM_ANIMATION* anim) {
    const uint8_t* data = Anm_GetData(anim);
    if (!data) return nullptr;
    return data + Anm_TokenListOffset(Anm_GetWeightTrackCount(anim), Anm_GetChannelCount(anim));
}

bool IsEnd(const ANM_TOKEN* token) { return token->payload_offset == ANM_TOKEN_LIST_END; }

}  // namespace

const ANM_CHANNEL_MAP* Anm_GetIdentityChannelMap() {
    static const IDENTITY_MAP map;
    return map.entries;
}

const uint8_t* Anm_GetData(const ANM_ANIMATION* anim) {
    if (!anim || !anim->data || IsUnrelocated(anim->data)) return nullptr;
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(anim->data));
}

const ANM_ANIMATION* Anm_GetCompanion(const ANM_ANIMATION* anim) {
    if (!anim || !anim->data || !anim->companion || IsUnrelocated(anim->companion)) return nullptr;
    return reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(anim->companion));
}

ANM_DATA_LAYOUT Anm_ReadDataLayout(const ANM_ANIMATION* anim, const uint8_t* data) {
    ANM_DATA_LAYOUT layout{};
    layout.rotation_mask = ReadUnaligned<uint64_t>(data);
    layout.translation_mask = ReadUnaligned<uint64_t>(data + 8);
    const uint64_t offsets = ReadUnaligned<uint64_t>(data + 16);
    layout.track_count = static_cast<int32_t>(offsets & 0xfu);
    layout.spacing_offset = static_cast<uint32_t>((offsets >> 4) & 0x7ffu) * 2;
    layout.root_offset = static_cast<uint32_t>((offsets >> 15) & 0x3fffu) * 2;
    layout.track_table_offset = static_cast<uint32_t>((offsets >> 29) & 0xffffu) * 2;
    layout.bone_key_offset = static_cast<uint32_t>(offsets >> 45) * 2;
    const uint32_t weight_tracks = static_cast<uint32_t>(Anm_GetWeightTrackCount(anim));
    layout.reference_offset = (24 + 2 * weight_tracks + 3) & ~3u;
    layout.token_offset = Anm_TokenListOffset(Anm_GetWeightTrackCount(anim), Anm_GetChannelCount(anim));
    return layout;
}

int32_t Anm_BoneValueSize(int32_t encoding) {
    static const int32_t kSizes[4] = {4, 6, 16, 16};
    return kSizes[encoding & 3];
}

int32_t Anm_RootKeySize(int32_t encoding) {
    static const int32_t kSizes[4] = {6, 4, 12, 8};
    return kSizes[encoding & 3];
}

uint32_t Anm_WeightTrackEndTicks(float duration) {
    return static_cast<uint32_t>(std::ceil(std::fmax(0.0f, duration) * 300.0f));
}

uint32_t Anm_TokenListOffset(int32_t weight_track_count, int32_t channel_count) {
    const uint32_t references = (24u + 2u * static_cast<uint32_t>(weight_track_count) + 3u) & ~3u;
    return references + 16u * static_cast<uint32_t>(channel_count);
}

KZVECTOR4 Anm_DecodeSmallestThree(uint32_t packed) { return KZQuat_FromPacked32(packed); }

KZVECTOR4 Anm_DecodeRotation16(const int16_t xyz[3]) {
    const float x = xyz[0] / 32768.0f, y = xyz[1] / 32768.0f, z = xyz[2] / 32768.0f;
    return {x, y, z, std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y - z * z))};
}

void Anm_DecodeBoneValue(const ANM_ANIMATION* anim, const uint8_t* key, int32_t value_index, bool rotation,
                         KZVECTOR4* out) {
    const int32_t encoding = Anm_GetBoneEncoding(anim);
    const uint8_t* at = key + value_index * Anm_BoneValueSize(encoding);
    const float unshift = 1.0f / static_cast<float>(1u << Anm_GetTranslationShift(anim));
    if (encoding == 0) {
        const uint32_t word = ReadUnaligned<uint32_t>(at);
        if (rotation) {
            *out = Anm_DecodeSmallestThree(word);
            return;
        }
        const int32_t x = static_cast<int32_t>(word << 21) >> 21;
        const int32_t y = static_cast<int32_t>(word << 11) >> 22;
        const int32_t z = static_cast<int32_t>(word) >> 21;
        *out = {x * unshift, y * unshift, z * unshift, 1.0f};
    } else if (encoding == 1) {
        int16_t xyz[3];
        std::memcpy(xyz, at, sizeof(xyz));
        *out = rotation ? Anm_DecodeRotation16(xyz) : KZVECTOR4{xyz[0] * unshift, xyz[1] * unshift, xyz[2] * unshift, 1.0f};
    } else {
        std::memcpy(out, at, sizeof(KZVECTOR4));
    }
}

// ---------------------------------------------------------------------------
// Tokens

const ANM_TOKEN* Anm_GetFirstToken(const ANM_ANIMATION* anim) {
    const auto* first = reinterpret_cast<const ANM_TOKEN*>(TokenListStart(anim));
    return first && !IsEnd(first) ? first : nullptr;
}

const ANM_TOKEN* Anm_GetNextToken(const ANM_ANIMATION*, const ANM_TOKEN* token) {
    if (!token || IsEnd(token)) return nullptr;
    const ANM_TOKEN* next = token + 1;
    return IsEnd(next) ? nullptr : next;
}

const ANM_TOKEN* Anm_GetLastToken(const ANM_ANIMATION* anim) {
    const ANM_TOKEN* last = nullptr;
    for (const ANM_TOKEN* t = Anm_GetFirstToken(anim); t; t = Anm_GetNextToken(anim, t)) last = t;
    return last;
}

const ANM_TOKEN* Anm_GetPrevToken(const ANM_ANIMATION* anim, const ANM_TOKEN* token) {
    const ANM_TOKEN* first = Anm_GetFirstToken(anim);
    return first && token && token > first ? token - 1 : nullptr;
}

const ANM_TOKEN* Anm_FindNextToken(const ANM_ANIMATION* anim, int32_t type, const ANM_TOKEN* token) {
    for (const ANM_TOKEN* t = Anm_GetNextToken(anim, token); t; t = Anm_GetNextToken(anim, t))
        if (t->type == type) return t;
    return nullptr;
}

const ANM_TOKEN* Anm_FindToken(const ANM_ANIMATION* anim, int32_t type) {
    const ANM_TOKEN* first = Anm_GetFirstToken(anim);
    if (!first || first->type == type) return first;
    return Anm_FindNextToken(anim, type, first);
}

const ANM_TOKEN* Anm_FindPrevToken(const ANM_ANIMATION* anim, int32_t type, const ANM_TOKEN* token) {
    for (const ANM_TOKEN* t = Anm_GetPrevToken(anim, token); t; t = Anm_GetPrevToken(anim, t))
        if (t->type == type) return t;
    return nullptr;
}

const ANM_TOKEN* Anm_FindLastToken(const ANM_ANIMATION* anim, int32_t type) {
    const ANM_TOKEN* last = Anm_GetLastToken(anim);
    if (!last || last->type == type) return last;
    return Anm_FindPrevToken(anim, type, last);
}

const ANM_TOKEN* Anm_GetFirstTokenAfterTime(const ANM_ANIMATION* anim, float time) {
    for (const ANM_TOKEN* t = Anm_GetFirstToken(anim); t; t = Anm_GetNextToken(anim, t))
        if (t->time > time) return t;
    return nullptr;
}

const ANM_TOKEN* Anm_GetLastTokenBeforeTime(const ANM_ANIMATION* anim, float time) {
    const ANM_TOKEN* before = nullptr;
    for (const ANM_TOKEN* t = Anm_GetFirstToken(anim); t && t->time < time; t = Anm_GetNextToken(anim, t)) before = t;
    return before;
}

const ANM_TOKEN* Anm_FindTokenAfterTime(const ANM_ANIMATION* anim, int32_t type, float time) {
    const ANM_TOKEN* start = Anm_GetFirstTokenAfterTime(anim, time);
    if (!start || start->type == type) return start;
    return Anm_FindNextToken(anim, type, start);
}

const ANM_TOKEN* Anm_FindLastTokenBeforeTime(const ANM_ANIMATION* anim, int32_t type, float time) {
    const ANM_TOKEN* before = Anm_GetLastTokenBeforeTime(anim, time);
    if (!before || before->type == type) return before;
    return Anm_FindPrevToken(anim, type, before);
}

float Anm_GetTokenTime(const ANM_ANIMATION* anim, int32_t type) {
    const ANM_TOKEN* token = anim ? Anm_FindToken(anim, type) : nullptr;
    return token ? token->time : -FLT_MAX;
}

const uint32_t* Anm_GetTokenPayload(const ANM_TOKEN* token) {
    if (!token || token->payload_offset == 0 || IsEnd(token)) return nullptr;
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(token) + token->payload_offset);
}

// ---------------------------------------------------------------------------
// Bone references and attachment tracks

const float* Anm_GetBoneReference(const ANM_ANIMATION* anim, int32_t bone) {
    const uint8_t* data = Anm_GetData(anim);
    if (!data || bone < 0 || bone >= Anm_GetChannelCount(anim)) return nullptr;
    const uint32_t references = (24u + 2u * static_cast<uint32_t>(Anm_GetWeightTrackCount(anim)) + 3u) & ~3u;
    return reinterpret_cast<const float*>(data + references + 16u * static_cast<uint32_t>(bone));
}

KZVECTOR4 Anm_BoneReferenceToVector(const float* entry) {
    if (!entry) return {0, 0, 0, 0};
    float xyz[3];
    std::memcpy(xyz, entry, sizeof(xyz));
    return {xyz[0], xyz[1], xyz[2], 0.0f};
}

int32_t Anm_GetAttachmentTrackCount(const ANM_ANIMATION* anim) {
    const uint8_t* data = Anm_GetData(anim);
    return data ? Anm_ReadDataLayout(anim, data).track_count : 0;
}

string_crc Anm_GetAttachmentTrackName(const ANM_ANIMATION* anim, int32_t index) {
    const uint8_t* data = Anm_GetData(anim);
    if (!data) return 0;
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(anim, data);
    if (index < 0 || index >= layout.track_count) return 0;
    return ReadUnaligned<uint32_t>(data + layout.track_table_offset + 8u * static_cast<uint32_t>(index));
}

int32_t Anm_FindAttachmentTrack(const ANM_ANIMATION* anim, string_crc name) {
    const int32_t count = Anm_GetAttachmentTrackCount(anim);
    for (int32_t i = 0; i < count; ++i)
        if (Anm_GetAttachmentTrackName(anim, i) == name) return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Validation and relocation

namespace {

// A byte range [offset, offset + size) inside a block of `limit` bytes.
bool Inside(int64_t offset, uint64_t size, uint64_t limit) {
    return offset >= 0 && static_cast<uint64_t>(offset) <= limit && size <= limit - static_cast<uint64_t>(offset);
}

// A keyed block with one padding key on either side of `keys` keys.
bool PaddedKeysInside(uint32_t offset, uint64_t key_size, int32_t keys, uint64_t limit) {
    return offset >= key_size && Inside(offset - static_cast<int64_t>(key_size), key_size * (keys + 2), limit);
}

bool HeaderIsSound(const ANM_ANIMATION* anim) {
    if (Anm_GetKeyCount(anim) < 2 || Anm_GetBoneEncoding(anim) == 3 || Anm_GetFrameRate(anim) == 0) return false;
    if (!(anim->duration >= 0.0f) || !std::isfinite(anim->duration)) return false;
    return Anm_GetChannelCount(anim) <= ANM_MAX_CHANNELS;
}

bool TokensAreSound(const uint8_t* data, uint64_t size, uint32_t offset) {
    for (uint64_t at = offset;; at += sizeof(ANM_TOKEN)) {
        if (!Inside(static_cast<int64_t>(at), sizeof(ANM_TOKEN), size)) return false;
        const ANM_TOKEN token = ReadUnaligned<ANM_TOKEN>(data + at);
        if (token.payload_offset == ANM_TOKEN_LIST_END) return true;
        // Payloads are read as 32-bit words.
        if (token.payload_offset &&
            ((token.payload_offset & 3) || !Inside(static_cast<int64_t>(at + token.payload_offset), 4, size)))
            return false;
    }
}

bool WeightTracksAreSound(const ANM_ANIMATION* anim, const uint8_t* data, uint64_t size) {
    const uint32_t end_ticks = Anm_WeightTrackEndTicks(anim->duration);
    for (int32_t j = 0; j < Anm_GetWeightTrackCount(anim); ++j) {
        const uint64_t start = 2u * ReadUnaligned<uint16_t>(data + 24 + 2 * j);
        if (!start) continue;
        if (start & 3) return false;  // entries are read as 32-bit words
        for (uint64_t at = start;; at += 4) {
            if (!Inside(static_cast<int64_t>(at), 4, size)) return false;
            if ((ReadUnaligned<uint32_t>(data + at) >> 8) >= end_ticks) break;
        }
    }
    return true;
}

bool TracksAreSound(const ANM_DATA_LAYOUT& layout, const uint8_t* data, uint64_t size, int32_t keys) {
    if (!Inside(layout.track_table_offset, 8u * static_cast<uint64_t>(layout.track_count), size)) return false;
    for (int32_t i = 0; i < layout.track_count; ++i) {
        const uint32_t word = ReadUnaligned<uint32_t>(data + layout.track_table_offset + 8 * i + 4);
        const uint32_t keys_offset = layout.track_table_offset + 2u * (word >> 12);
        if (!PaddedKeysInside(keys_offset, 12, keys, size)) return false;
    }
    return true;
}

bool DataIsSound(const ANM_ANIMATION* anim, const uint8_t* data, uint64_t size) {
    if (size < 24) return false;
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(anim, data);
    const uint64_t channel_bits = Anm_GetChannelCount(anim) >= 64 ? ~0ull : (1ull << Anm_GetChannelCount(anim)) - 1;
    if ((layout.rotation_mask & ~channel_bits) || (layout.translation_mask & ~channel_bits)) return false;
    if (std::popcount(layout.rotation_mask) != Anm_GetRotationCount(anim) ||
        std::popcount(layout.translation_mask) != Anm_GetTranslationCount(anim))
        return false;
    const int32_t keys = Anm_GetKeyCount(anim);
    // The spacing table has a padding byte either side of its keys - 1 entries.
    if (!PaddedKeysInside(layout.spacing_offset, 1, keys - 1, size)) return false;
    const uint64_t stride = static_cast<uint64_t>(Anm_GetRotationCount(anim) + Anm_GetTranslationCount(anim)) *
                            Anm_BoneValueSize(Anm_GetBoneEncoding(anim));
    if (stride && !PaddedKeysInside(layout.bone_key_offset, stride, keys, size)) return false;
    if (!PaddedKeysInside(layout.root_offset, Anm_RootKeySize(Anm_GetRootEncoding(anim)), keys, size)) return false;
    if (!Inside(24, 2u * Anm_GetWeightTrackCount(anim), size) || !WeightTracksAreSound(anim, data, size)) return false;
    if (!TracksAreSound(layout, data, size, keys)) return false;
    return TokensAreSound(data, size, layout.token_offset);
}

}  // namespace

bool Anm_ValidateAnimation(const ANM_ANIMATION* anim, uint64_t item_size) {
    if (!anim || item_size < sizeof(ANM_ANIMATION) || !HeaderIsSound(anim)) return false;
    if (!anim->data) return anim->companion != 0;  // borrows: checked when its companion is
    const auto* base = reinterpret_cast<const uint8_t*>(anim);
    // Only the stored form is checked: an item whose links look relocated
    // would hand out addresses nobody checked.
    if (!IsUnrelocated(anim->data)) return false;
    if (anim->companion && !IsUnrelocated(anim->companion)) return false;
    // Unsigned arithmetic: a wild offset wraps instead of overflowing.
    const uint64_t data_offset = offsetof(ANM_ANIMATION, data) + anim->data - 1;
    if (data_offset < sizeof(ANM_ANIMATION) || (data_offset & 7) || data_offset >= item_size) return false;
    if (anim->companion) {
        const uint64_t companion = offsetof(ANM_ANIMATION, companion) + anim->companion - 1;
        if (companion > item_size || sizeof(ANM_ANIMATION) > item_size - companion) return false;
    }
    return DataIsSound(anim, base + data_offset, item_size - data_offset);
}

namespace {

uint64_t ResolveLink(const uint64_t* field) {
    if (!*field || !IsUnrelocated(*field)) return *field;
    return reinterpret_cast<uintptr_t>(field) + *field - 1;
}

}  // namespace

int Anm_RelocateAnimation(ANM_ANIMATION* anim, ANM_RECORD_LOOKUP lookup, void* user) {
    if (!anim) return 0;
    if (anim->data) {
        anim->data = ResolveLink(&anim->data);
        anim->companion = ResolveLink(&anim->companion);
        return 1;
    }
    // Header only: the companion field names the record whose data we share.
    const string_crc name = static_cast<string_crc>(anim->companion & 0xffffffffu);
    ANM_ANIMATION* source = lookup ? lookup(name, user) : nullptr;
    if (!source || source == anim || !source->data) return 0;
    // The shared data are read with this header's layout: counts, key count
    // and encodings must be the source's.
    constexpr uint32_t kDataShapeFlags = ~((1u << 13) - 1);
    if (source->layout != anim->layout || ((source->flags ^ anim->flags) & kDataShapeFlags)) return 0;
    if (!Anm_RelocateAnimation(source, lookup, user)) return 0;
    anim->data = source->data;
    anim->companion = reinterpret_cast<uintptr_t>(source);
    source->companion = reinterpret_cast<uintptr_t>(anim);
    return 1;
}

// ---------------------------------------------------------------------------
// Multi-actor records

bool Anm_ValidateMultiAnimation(const ANM_MULTI_ANIMATION* multi, uint64_t item_size) {
    if (!multi || item_size < sizeof(ANM_MULTI_ANIMATION)) return false;
    const uint64_t count = multi->participant_count;
    if (count == 0 || count > (item_size - sizeof(ANM_MULTI_ANIMATION)) / sizeof(ANM_MULTI_PARTICIPANT)) return false;
    if (multi->companion && !IsUnrelocated(multi->companion)) return false;
    const auto* participants = reinterpret_cast<const ANM_MULTI_PARTICIPANT*>(multi + 1);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t link = participants[i].animation;
        if (!link || !IsUnrelocated(link)) return false;
        // Unsigned arithmetic: a wild offset wraps instead of overflowing.
        const uint64_t field = sizeof(ANM_MULTI_ANIMATION) + i * sizeof(ANM_MULTI_PARTICIPANT);
        const uint64_t at = field + link - 1;
        if ((at & 7) || at >= item_size) return false;
        const auto* anim = reinterpret_cast<const ANM_ANIMATION*>(reinterpret_cast<const uint8_t*>(multi) + at);
        if (!Anm_ValidateAnimation(anim, item_size - at)) return false;
    }
    return true;
}

ANM_ANIMATION* Anm_GetParticipantAnimation(ANM_MULTI_ANIMATION* multi, int32_t participant) {
    if (!multi || participant < 0 || static_cast<uint32_t>(participant) >= multi->participant_count) return nullptr;
    const uint64_t link = multi->Participants()[participant].animation;
    return link && !IsUnrelocated(link) ? reinterpret_cast<ANM_ANIMATION*>(static_cast<uintptr_t>(link)) : nullptr;
}

int Anm_RelocateMultiAnimation(ANM_MULTI_ANIMATION* multi, ANM_MULTI_LOOKUP lookup, void* user) {
    if (!multi) return 0;
    ANM_MULTI_PARTICIPANT* participants = multi->Participants();
    for (uint32_t i = 0; i < multi->participant_count; ++i)
        participants[i].animation = ResolveLink(&participants[i].animation);
    ANM_ANIMATION* first = Anm_GetParticipantAnimation(multi, 0);
    if (first && first->data) {
        for (uint32_t i = 0; i < multi->participant_count; ++i)
            if (!Anm_RelocateAnimation(Anm_GetParticipantAnimation(multi, static_cast<int32_t>(i)), nullptr, nullptr))
                return 0;
        multi->companion = ResolveLink(&multi->companion);
        return 1;
    }
    // Borrowed: participant i shares the data of the other record's participant i.
    const string_crc name = first ? static_cast<string_crc>(first->companion & 0xffffffffu) : 0;
    ANM_MULTI_ANIMATION* source = lookup && name ? lookup(name, user) : nullptr;
    if (!source || source == multi || source->participant_count != multi->participant_count) return 0;
    if (!Anm_RelocateMultiAnimation(source, lookup, user)) return 0;
    for (uint32_t i = 0; i < multi->participant_count; ++i) {
        ANM_ANIMATION* mine = Anm_GetParticipantAnimation(multi, static_cast<int32_t>(i));
        ANM_ANIMATION* theirs = Anm_GetParticipantAnimation(source, static_cast<int32_t>(i));
        constexpr uint32_t kDataShapeFlags = ~((1u << 13) - 1);
        if (!mine || !theirs || mine->data || theirs->layout != mine->layout ||
            ((theirs->flags ^ mine->flags) & kDataShapeFlags))
            return 0;
        mine->data = theirs->data;
        mine->companion = reinterpret_cast<uintptr_t>(theirs);
        theirs->companion = reinterpret_cast<uintptr_t>(mine);
    }
    multi->companion = reinterpret_cast<uintptr_t>(source);
    source->companion = reinterpret_cast<uintptr_t>(multi);
    return 1;
}
