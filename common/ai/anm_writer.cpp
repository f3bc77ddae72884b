#include "common/ai/anm_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "common/ai/anm_animation.h"
#include "kzlibrary/math/kzquat.h"

namespace {

class BYTE_SINK {
public:
    explicit BYTE_SINK(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
    size_t Size() const { return bytes_->size(); }
    void Align(size_t alignment) { bytes_->resize((bytes_->size() + alignment - 1) / alignment * alignment); }
    template <typename T>
    void Put(const T& value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes_->insert(bytes_->end(), raw, raw + sizeof(T));
    }
    template <typename T>
    void PutAt(size_t at, const T& value) {
        std::memcpy(bytes_->data() + at, &value, sizeof(T));
    }

private:
    std::vector<uint8_t>* bytes_;
};

int16_t Clamp16(float value) {
    return static_cast<int16_t>(std::clamp(std::nearbyint(value), -32768.0f, 32767.0f));
}

int32_t ClampBits(float value, int bits) {
    const float limit = static_cast<float>(1 << (bits - 1));
    return static_cast<int32_t>(std::clamp(std::nearbyint(value), -limit, limit - 1.0f));
}

// Keys -1 and K are written too: the sampler reads one key either side.
// Positions continue the first and last intervals; rotations repeat.
template <typename T, typename LERP>
T PaddedKey(const std::vector<T>& keys, int32_t k, LERP extrapolate) {
    const int32_t last = static_cast<int32_t>(keys.size()) - 1;
    if (k < 0) return extrapolate(keys[0], keys[1]);
    if (k > last) return extrapolate(keys[last], keys[last - 1]);
    return keys[k];
}

KZVECTOR4 Continue(const KZVECTOR4& edge, const KZVECTOR4& inner) {
    return {2 * edge.x - inner.x, 2 * edge.y - inner.y, 2 * edge.z - inner.z, edge.w};
}

void PutRotation(BYTE_SINK* sink, int32_t encoding, KZVECTOR4 q) {
    if (encoding == 0) {
        uint32_t packed;
        KZQuat_ToPacked32(q, &packed);
        sink->Put(packed);
    } else if (encoding == 1) {
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        sink->Put(Clamp16(q.x * 32768.0f));
        sink->Put(Clamp16(q.y * 32768.0f));
        sink->Put(Clamp16(q.z * 32768.0f));
    } else {
        sink->Put(q);
    }
}

void PutTranslation(BYTE_SINK* sink, int32_t encoding, const KZVECTOR4& t, int32_t shift) {
    const float scale = static_cast<float>(1u << shift);
    if (encoding == 0) {
        const uint32_t x = static_cast<uint32_t>(ClampBits(t.x * scale, 11)) & 0x7ffu;
        const uint32_t y = static_cast<uint32_t>(ClampBits(t.y * scale, 10)) & 0x3ffu;
        const uint32_t z = static_cast<uint32_t>(ClampBits(t.z * scale, 11)) & 0x7ffu;
        sink->Put(x | (y << 11) | (z << 21));
    } else if (encoding == 1) {
        sink->Put(Clamp16(t.x * scale));
        sink->Put(Clamp16(t.y * scale));
        sink->Put(Clamp16(t.z * scale));
    } else {
        sink->Put(KZVECTOR4{t.x, t.y, t.z, 1.0f});
    }
}

void PutRootKey(BYTE_SINK* sink, int32_t encoding, const ANM_ROOT_KEY& key) {
    switch (encoding) {
    case 0:
        sink->Put(Clamp16(key.x * 8.0f));
        sink->Put(Clamp16(key.z * 8.0f));
        sink->Put(Clamp16(static_cast<float>(key.angle) / 8.0f));
        break;
    case 1:
        sink->Put(Clamp16(key.x * 8.0f));
        sink->Put(Clamp16(key.z * 8.0f));
        break;
    case 2:
        sink->Put(key.x);
        sink->Put(key.z);
        sink->Put(static_cast<float>(key.angle));
        break;
    default:
        sink->Put(key.x);
        sink->Put(key.z);
        break;
    }
}

float LastKeyTime(const ANM_CLIP_SOURCE& clip) {
    uint32_t frames = 0;
    for (uint8_t s : clip.spacing) frames += s + 1u;
    return static_cast<float>(frames) / (clip.frame_rate * (clip.rate / 16384.0f));
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool CheckShape(const ANM_CLIP_SOURCE& clip, std::string* error) {
    const int32_t keys = AnmWriter_KeyCount(clip);
    const size_t rotations = static_cast<size_t>(std::popcount(clip.rotation_mask));
    const size_t translations = static_cast<size_t>(std::popcount(clip.translation_mask));
    if (keys < 2) return Fail(error, "a record needs at least two keys");
    if (keys >= (1 << 15)) return Fail(error, "too many keys");
    if (clip.channel_count < 0 || clip.channel_count > ANM_MAX_CHANNELS) return Fail(error, "more than 63 channels");
    const uint64_t channel_bits = (1ull << clip.channel_count) - 1;
    if ((clip.rotation_mask | clip.translation_mask) & ~channel_bits)
        return Fail(error, "a channel mask names a bone past the channel count");
    if (clip.bone_encoding < 0 || clip.bone_encoding > 2 || clip.root_encoding < 0 || clip.root_encoding > 3)
        return Fail(error, "unknown key encoding");
    if (clip.frame_rate == 0 || clip.rate == 0) return Fail(error, "frame rate and rate must not be 0");
    if (clip.weight_tracks.size() > 63 || clip.tracks.size() > 15) return Fail(error, "too many tracks");
    if (clip.translation_shift < 0 || clip.translation_shift > 15 || clip.root_shift < 0 || clip.root_shift > 15)
        return Fail(error, "shifts run 0-15");
    if (clip.root.size() != static_cast<size_t>(keys)) return Fail(error, "one root key per key");
    if (clip.rotations.size() != static_cast<size_t>(keys) && rotations)
        return Fail(error, "one rotation key set per key");
    if (clip.translations.size() != static_cast<size_t>(keys) && translations)
        return Fail(error, "one translation key set per key");
    for (int32_t k = 0; k < keys; ++k) {
        if (rotations && clip.rotations[k].size() != rotations) return Fail(error, "rotation key of the wrong width");
        if (translations && clip.translations[k].size() != translations)
            return Fail(error, "translation key of the wrong width");
    }
    for (const ANM_TRACK_SOURCE& track : clip.tracks)
        if (track.keys.size() != static_cast<size_t>(keys)) return Fail(error, "one track key per key");
    return true;
}

uint32_t HeaderLayoutWord(const ANM_CLIP_SOURCE& clip) {
    return clip.frame_rate | (static_cast<uint32_t>(clip.channel_count) << 8) |
           (static_cast<uint32_t>(std::popcount(clip.rotation_mask)) << 14) |
           (static_cast<uint32_t>(std::popcount(clip.translation_mask)) << 20) |
           (static_cast<uint32_t>(clip.weight_tracks.size()) << 26);
}

uint32_t HeaderFlags(const ANM_CLIP_SOURCE& clip) {
    return (clip.mirrored ? ANM_FLAG_MIRRORED : 0u) | (clip.looping ? ANM_FLAG_LOOPING : 0u) |
           ((clip.cycles & 0xfu) << 2) | (static_cast<uint32_t>(clip.bone_encoding) << 13) |
           (static_cast<uint32_t>(clip.root_encoding) << 15) |
           (static_cast<uint32_t>(AnmWriter_KeyCount(clip)) << 17);
}

void WriteHeader(const ANM_CLIP_SOURCE& clip, BYTE_SINK* sink) {
    ANM_ANIMATION header{};
    header.layout = HeaderLayoutWord(clip);
    header.flags = HeaderFlags(clip);
    header.flags2 = (clip.flags2 & 0x00ffffffu) | (static_cast<uint32_t>(clip.root_shift) << 24) |
                    (static_cast<uint32_t>(clip.translation_shift) << 28);
    header.rate = clip.rate;
    header.duration = clip.duration > 0.0f ? clip.duration : LastKeyTime(clip);
    if (clip.shares_data_of) {
        header.companion = clip.shares_data_of;
    } else {
        // The data block follows the header directly.
        header.data = sizeof(ANM_ANIMATION) - offsetof(ANM_ANIMATION, data) + 1;
    }
    sink->Put(header);
}

void WriteTokens(const ANM_CLIP_SOURCE& clip, BYTE_SINK* sink) {
    std::vector<ANM_TOKEN_SOURCE> tokens = clip.tokens;
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const ANM_TOKEN_SOURCE& a, const ANM_TOKEN_SOURCE& b) { return a.time < b.time; });
    const size_t list = sink->Size();
    size_t payload_at = list + sizeof(ANM_TOKEN) * (tokens.size() + 1);
    for (const ANM_TOKEN_SOURCE& source : tokens) {
        const size_t here = sink->Size();
        ANM_TOKEN token{source.type, 0, source.time};
        if (!source.payload.empty()) {
            token.payload_offset = static_cast<uint16_t>(payload_at - here);
            payload_at += 4 * source.payload.size();
        }
        sink->Put(token);
    }
    sink->Put(ANM_TOKEN{0, ANM_TOKEN_LIST_END, 0.0f});
    for (const ANM_TOKEN_SOURCE& source : tokens)
        for (uint32_t word : source.payload) sink->Put(word);
}

void WriteWeightTrack(const std::vector<ANM_WEIGHT_ENTRY>& track, float duration, BYTE_SINK* sink) {
    const uint32_t end_ticks = Anm_WeightTrackEndTicks(duration);
    for (const ANM_WEIGHT_ENTRY& entry : track) sink->Put(entry.pose | (entry.ticks << 8));
    // Sampling stops at the first entry at or after the end.
    if (track.back().ticks < end_ticks) sink->Put(track.back().pose | (end_ticks << 8));
}

}  // namespace

int32_t AnmWriter_KeyCount(const ANM_CLIP_SOURCE& clip) { return static_cast<int32_t>(clip.spacing.size()) + 1; }

bool AnmWriter_WriteRecord(const ANM_CLIP_SOURCE& clip, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    if (!CheckShape(clip, error)) return false;
    BYTE_SINK sink(out);
    WriteHeader(clip, &sink);
    if (clip.shares_data_of) return true;

    const size_t d = sink.Size();
    const int32_t keys = AnmWriter_KeyCount(clip);
    const float duration = clip.duration > 0.0f ? clip.duration : LastKeyTime(clip);
    sink.Put(clip.rotation_mask);
    sink.Put(clip.translation_mask);
    const size_t offsets_at = sink.Size();
    sink.Put(uint64_t{0});
    const size_t weight_offsets_at = sink.Size();
    for (size_t j = 0; j < clip.weight_tracks.size(); ++j) sink.Put(uint16_t{0});
    sink.Align(4);
    for (int32_t n = 0; n < clip.channel_count; ++n) {
        const bool given = static_cast<size_t>(n) < clip.references.size();
        sink.Put(given ? clip.references[n] : KZVECTOR4{0, 0, 0, 0});
    }
    WriteTokens(clip, &sink);

    // Spacing: a padding byte either side; the table itself starts on a u16.
    if ((sink.Size() - d) % 2 == 0) sink.Put(uint8_t{0});
    const size_t spacing = sink.Size() + 1;
    sink.Put(clip.spacing.front());
    for (uint8_t s : clip.spacing) sink.Put(s);
    sink.Put(clip.spacing.back());

    sink.Align(4);
    const int32_t root_size = Anm_RootKeySize(clip.root_encoding);
    const size_t root = sink.Size() + root_size;
    auto extrapolate_root = [](const ANM_ROOT_KEY& edge, const ANM_ROOT_KEY& inner) {
        return ANM_ROOT_KEY{2 * edge.x - inner.x, 2 * edge.z - inner.z, 2 * edge.angle - inner.angle};
    };
    for (int32_t k = -1; k <= keys; ++k) PutRootKey(&sink, clip.root_encoding, PaddedKey(clip.root, k, extrapolate_root));

    sink.Align(4);
    for (size_t j = 0; j < clip.weight_tracks.size(); ++j) {
        if (clip.weight_tracks[j].empty()) continue;
        sink.PutAt(weight_offsets_at + 2 * j, static_cast<uint16_t>((sink.Size() - d) / 2));
        WriteWeightTrack(clip.weight_tracks[j], duration, &sink);
    }

    sink.Align(4);
    const size_t track_table = sink.Size();
    for (const ANM_TRACK_SOURCE& track : clip.tracks) {
        sink.Put(track.name);
        sink.Put(uint32_t{0});
    }
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ANM_TRACK_SOURCE& track = clip.tracks[i];
        const size_t first_key = sink.Size() + 12;
        const uint32_t word = (static_cast<uint32_t>(track.bone) & 0xfffu) |
                              (static_cast<uint32_t>((first_key - track_table) / 2) << 12);
        sink.PutAt(track_table + 8 * i + 4, word);
        auto extrapolate = [](const ANM_TRACK_KEY& edge, const ANM_TRACK_KEY& inner) {
            return ANM_TRACK_KEY{edge.rotation, Continue(edge.translation, inner.translation)};
        };
        for (int32_t k = -1; k <= keys; ++k) {
            const ANM_TRACK_KEY key = PaddedKey(track.keys, k, extrapolate);
            PutRotation(&sink, 1, key.rotation);
            sink.Put(Clamp16(key.translation.x * 16.0f));
            sink.Put(Clamp16(key.translation.y * 16.0f));
            sink.Put(Clamp16(key.translation.z * 16.0f));
        }
    }

    sink.Align(4);
    const size_t value_size = static_cast<size_t>(Anm_BoneValueSize(clip.bone_encoding));
    const size_t stride = (std::popcount(clip.rotation_mask) + std::popcount(clip.translation_mask)) * value_size;
    const size_t bones = sink.Size() + stride;
    for (int32_t k = -1; k <= keys; ++k) {
        const int32_t source = std::clamp(k, 0, keys - 1);
        for (int32_t c = 0; c < std::popcount(clip.rotation_mask); ++c)
            PutRotation(&sink, clip.bone_encoding, clip.rotations[source][c]);
        int32_t c = 0;
        for (int32_t n = 0; n < clip.channel_count; ++n) {
            if (!(clip.translation_mask >> n & 1)) continue;
            auto channel = [&](int32_t key) { return clip.translations[key][c]; };
            KZVECTOR4 value = channel(source);
            if (k < 0) value = Continue(channel(0), channel(1));
            if (k >= keys) value = Continue(channel(keys - 1), channel(keys - 2));
            PutTranslation(&sink, clip.bone_encoding, value, n == 0 ? clip.root_shift : clip.translation_shift);
            ++c;
        }
    }

    const uint64_t spacing_u16 = (spacing - d) / 2, root_u16 = (root - d) / 2;
    const uint64_t tracks_u16 = (track_table - d) / 2, bones_u16 = (bones - d) / 2;
    if (spacing_u16 >= (1u << 11) || root_u16 >= (1u << 14) || tracks_u16 >= (1u << 16) || bones_u16 >= (1u << 19))
        return Fail(error, "the record is too large for its offsets word");
    const uint64_t offsets = clip.tracks.size() | (spacing_u16 << 4) | (root_u16 << 15) | (tracks_u16 << 29) |
                             (bones_u16 << 45);
    sink.PutAt(offsets_at, offsets);
    sink.Align(8);
    return true;
}

bool AnmWriter_WriteMultiRecord(const std::vector<ANM_MULTI_PART_SOURCE>& parts, std::vector<uint8_t>* out,
                                std::string* error) {
    if (parts.empty()) {
        if (error) *error = "a multi-actor record needs a participant";
        return false;
    }
    const size_t head = sizeof(ANM_MULTI_ANIMATION) + parts.size() * sizeof(ANM_MULTI_PARTICIPANT);
    std::vector<uint8_t> bytes(head, 0);
    const auto count = static_cast<uint32_t>(parts.size());
    std::memcpy(bytes.data() + offsetof(ANM_MULTI_ANIMATION, participant_count), &count, sizeof(count));
    for (size_t i = 0; i < parts.size(); ++i) {
        std::vector<uint8_t> record;
        if (!AnmWriter_WriteRecord(parts[i].clip, &record, error)) return false;
        const size_t at = (bytes.size() + 7) / 8 * 8;
        bytes.resize(at, 0);
        bytes.insert(bytes.end(), record.begin(), record.end());
        ANM_MULTI_PARTICIPANT participant{};
        const size_t field = sizeof(ANM_MULTI_ANIMATION) + i * sizeof(ANM_MULTI_PARTICIPANT);
        // Self-relative, plus one so that 0 can mean "no link".
        participant.animation = at - field + 1;
        participant.x = parts[i].x;
        participant.z = parts[i].z;
        participant.direction = parts[i].direction;
        std::memcpy(bytes.data() + field, &participant, sizeof(participant));
    }
    *out = std::move(bytes);
    return true;
}
