// Builds animation records in memory for tests: written by the record writer,
// checked and relocated the way the loader does it.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/ai/anm_animation.h"
#include "common/ai/anm_writer.h"

struct ANM_TEST_RECORD {
    struct FREE {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, FREE> bytes;
    uint64_t size = 0;
    ANM_ANIMATION* Get() const { return reinterpret_cast<ANM_ANIMATION*>(bytes.get()); }
};

// The record's item as stored (not relocated); size 0 when the writer refused.
inline ANM_TEST_RECORD AnmTest_Write(const ANM_CLIP_SOURCE& clip, std::string* error = nullptr) {
    std::vector<uint8_t> item;
    ANM_TEST_RECORD record;
    if (!AnmWriter_WriteRecord(clip, &item, error)) return record;
    record.size = item.size();
    record.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (item.size() + 15) / 16 * 16)));
    std::memcpy(record.bytes.get(), item.data(), item.size());
    return record;
}

// Written, validated and relocated; null Get() on any failure.
inline ANM_TEST_RECORD AnmTest_Build(const ANM_CLIP_SOURCE& clip) {
    ANM_TEST_RECORD record = AnmTest_Write(clip);
    if (!record.size || !Anm_ValidateAnimation(record.Get(), record.size) ||
        !Anm_RelocateAnimation(record.Get(), nullptr, nullptr))
        record.bytes.reset();
    return record;
}

// A clip with one root-only bone channel set, `keys` keys one frame apart at
// 30 fps, root moving along z at `speed` cm/s.
inline ANM_CLIP_SOURCE AnmTest_RootClip(int keys, float speed, int root_encoding = 2) {
    ANM_CLIP_SOURCE clip;
    clip.channel_count = 1;
    clip.rotation_mask = 1;
    clip.spacing.assign(keys - 1, 0);
    clip.rotations.assign(keys, {KZVECTOR4{0, 0, 0, 1}});
    clip.root_encoding = root_encoding;
    for (int k = 0; k < keys; ++k) clip.root.push_back({0.0f, speed * k / 30.0f, 0});
    return clip;
}

// A multi-actor item as stored: header, participants, then each
// participant's record (8-byte aligned), the participant links self-relative.
inline std::vector<uint8_t> AnmTest_WriteMultiItem(const std::vector<ANM_CLIP_SOURCE>& clips) {
    std::vector<ANM_MULTI_PART_SOURCE> parts;
    for (const ANM_CLIP_SOURCE& clip : clips) parts.push_back({clip, 0.0f, 0.0f, 0});
    std::vector<uint8_t> bytes;
    AnmWriter_WriteMultiRecord(parts, &bytes, nullptr);
    return bytes;
}
