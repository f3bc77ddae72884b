// One animation frame of ten actors on the player skeleton, each with a
// primary and a secondary layer and a running transition (three animations
// sampled with velocities, two blends) and their bone matrices. Budget: 0.5 ms
// for all ten (3% of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/anm_writer.h"

namespace {

struct OWNED_RECORD {
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes{nullptr, &std::free};
    const ANM_ANIMATION* Get() const { return reinterpret_cast<const ANM_ANIMATION*>(bytes.get()); }
};

// A looping gait clip for the whole skeleton: every bone turns each key.
OWNED_RECORD GaitClip(float speed, float seconds) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    ANM_CLIP_SOURCE clip;
    clip.looping = true;
    clip.channel_count = skeleton->bone_count;
    clip.rotation_mask = (1ull << skeleton->bone_count) - 1;
    clip.translation_mask = 1;
    const int keys = static_cast<int>(seconds * 30.0f) + 1;
    clip.spacing.assign(keys - 1, 0);
    for (int k = 0; k < keys; ++k) {
        std::vector<KZVECTOR4> rotations;
        for (int b = 0; b < skeleton->bone_count; ++b) {
            const float half = 0.2f * std::sin(0.3f * k + b);
            rotations.push_back({std::sin(half), 0.0f, 0.0f, std::cos(half)});
        }
        clip.rotations.push_back(rotations);
        clip.translations.push_back({{0.0f, std::sin(0.5f * k), 0.0f, 1.0f}});
        clip.root.push_back({0.0f, speed * k / 30.0f, 0});
    }
    clip.references.assign(skeleton->bind_translations, skeleton->bind_translations + skeleton->bone_count);
    std::vector<uint8_t> item;
    AnmWriter_WriteRecord(clip, &item, nullptr);
    OWNED_RECORD record;
    record.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (item.size() + 15) / 16 * 16)));
    std::memcpy(record.bytes.get(), item.data(), item.size());
    auto* anim = reinterpret_cast<ANM_ANIMATION*>(record.bytes.get());
    Anm_ValidateAnimation(anim, item.size());
    Anm_RelocateAnimation(anim, nullptr, nullptr);
    return record;
}

void BM_AnimationFrameOfTenActors(benchmark::State& state) {
    const OWNED_RECORD walk = GaitClip(120.0f, 1.2f), jog = GaitClip(300.0f, 0.8f), run = GaitClip(500.0f, 0.7f);
    std::vector<std::unique_ptr<ANIMATION_ACTOR>> actors;
    for (int i = 0; i < 10; ++i) {
        actors.push_back(std::make_unique<ANIMATION_ACTOR>(AnimSkeleton_GetPlayerSkeleton()));
        AnimActor_BlendToMix(actors.back().get(), walk.Get(), jog.Get(), 0.1f * i, 0.1f * i, 1.0f, 1.0f, 0, 0.5f);
    }
    int frame = 0;
    for (auto _ : state) {
        for (auto& actor : actors) {
            // Keep a transition running: start the next one when it ends.
            if (!(actor->animator->flags & ANIMATOR_BLENDING)) {
                const ANM_ANIMATION* next = frame % 2 ? run.Get() : walk.Get();
                actor->animator->Play(next, jog.Get(), 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, ~0ull, 0.3f, 0, false, 3,
                                      nullptr);
            }
            AnimActor_Update(actor.get(), 1.0f / 60.0f);
            AnimActor_EndFrame(actor.get());
        }
        ++frame;
        benchmark::DoNotOptimize(actors.front()->world_matrices);
    }
}
BENCHMARK(BM_AnimationFrameOfTenActors)->Unit(benchmark::kMicrosecond);

}  // namespace
