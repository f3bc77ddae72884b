// Multi-actor animations built in memory for the matching tests: every part
// a standing clip, the parts placed where the test says.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/ai/anm_animation.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/physics_math.h"
#include "common/ai/anm_test_records.h"

struct MULTI_ANIM_TEST_ITEM {
    ANM_TEST_RECORD aligned;
    ANM_MULTI_ANIMATION* Get() const { return reinterpret_cast<ANM_MULTI_ANIMATION*>(aligned.bytes.get()); }
};

struct MULTI_ANIM_TEST_PART {
    float x;
    float z;
    uint32_t direction;
    // cm/s the part's root moves along its own z (0: it stands).
    float speed = 0.0f;
};

// Null Get() when the item does not validate.
inline MULTI_ANIM_TEST_ITEM MultiAnimTest_Build(const std::vector<MULTI_ANIM_TEST_PART>& parts, float seconds = 2.0f) {
    std::vector<ANM_MULTI_PART_SOURCE> sources;
    for (const MULTI_ANIM_TEST_PART& part : parts)
        sources.push_back({AnmTest_RootClip(static_cast<int>(seconds * 30.0f) + 1, part.speed), part.x, part.z, part.direction});
    std::vector<uint8_t> bytes;
    MULTI_ANIM_TEST_ITEM item;
    if (!AnmWriter_WriteMultiRecord(sources, &bytes, nullptr)) return item;
    item.aligned.size = bytes.size();
    item.aligned.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes.size() + 15) / 16 * 16)));
    std::memcpy(item.aligned.bytes.get(), bytes.data(), bytes.size());
    if (!Anm_ValidateMultiAnimation(item.Get(), item.aligned.size) || !Anm_RelocateMultiAnimation(item.Get(), nullptr, nullptr))
        item.aligned.bytes.reset();
    return item;
}

// The scene the matching tests share: the first actor at the origin facing
// +x, the second 100 cm ahead facing back, the third far away; answers the
// two-part record that places its parts the same way.
inline MULTI_ANIM_TEST_ITEM MultiAnimTest_StandFacePair(AI_ACTOR* first, AI_ACTOR* second, AI_ACTOR* far_away) {
    first->position = Vec(0, 0, 0, 1);
    Mvs_SetActorDirection(first, 16384);
    second->position = Vec(100, 0, 0, 1);
    Mvs_SetActorDirection(second, 49152);
    far_away->position = Vec(0, 0, 900, 1);
    return MultiAnimTest_Build({{0, 0, 0}, {0, 100, 32768}});
}
