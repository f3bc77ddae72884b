// One simulation step of a 32 x 32 (1,024-vertex) cloth hanging from its top
// row, with structural constraints and one body capsule.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "kzlibrary/cloth/kzcloth.h"

namespace {

constexpr uint32_t kSide = 32;
constexpr uint32_t kSpacingUnits = 4;  // 4 x 15/512 ~ 0.117

uint32_t Word(uint32_t a, uint32_t offset) { return (kSpacingUnits << 22) | (a << 10) | offset; }

void BM_ClothStep1024(benchmark::State& state) {
    const float spacing = kSpacingUnits * 15.0f / 512.0f;
    std::vector<KZVECTOR4> rest;
    for (uint32_t r = 0; r < kSide; ++r)
        for (uint32_t c = 0; c < kSide; ++c) rest.push_back({c * spacing, -(r * spacing), 0, 1});
    std::vector<uint32_t> words;
    for (uint32_t r = 0; r < kSide; ++r)
        for (uint32_t c = 0; c < kSide; ++c) {
            if (r + 1 < kSide) words.push_back(Word(r * kSide + c, kSide));
            if (r > 0 && c + 1 < kSide) words.push_back(Word(r * kSide + c, 1));
        }
    while (words.size() % 4) words.push_back(0);
    std::vector<CLOTH_CONSTRAINT_BLOCK> blocks(words.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        blocks[i / 4].words[i % 4] = words[i];
        const bool fixed_a = ((words[i] >> 10) & 0xFFF) < kSide;
        blocks[i / 4].weights[2 * (i % 4)] = fixed_a ? 0 : 128;
        blocks[i / 4].weights[2 * (i % 4) + 1] = fixed_a ? 255 : 127;
    }
    std::vector<CLOTH_SKIN_RECORD> skin(kSide / 4);
    for (auto& record : skin)
        for (auto& w : record.weights) w = 1023;
    std::vector<uint16_t> listed;
    for (uint16_t i = kSide; i < kSide * kSide; ++i) listed.push_back(i);
    CLOTH_CAPSULE capsule{0.4f, 0.3f, static_cast<uint16_t>(listed.size()), 0, 0, 0};

    CLOTH_INSTANCE templ{};
    templ.rest = rest.data();
    templ.distances = blocks.data();
    templ.skin_records = skin.data();
    templ.capsules = &capsule;
    templ.capsule_vertices = listed.data();
    templ.counts = (kSide * kSide) | (kSide << CLOTH_COUNTS_FIXED_SHIFT) | (1u << CLOTH_COUNTS_CAPSULE_SHIFT);
    templ.distance_blocks = static_cast<uint16_t>(blocks.size() << 2);
    templ.substep_rate = 120.0f;
    templ.gravity_scale = 1.0f;
    templ.minimum_distance_scale = 1.0f;
    templ.damping = 0.02f;
    templ.velocity_limits[0] = templ.velocity_limits[1] = 1.0f;
    templ.velocity_limits[2] = templ.velocity_limits[3] = 10.0f;
    std::unique_ptr<void, decltype(&std::free)> memory(std::aligned_alloc(16, Cloth_InstanceSize(&templ, false)),
                                                       &std::free);
    CLOTH_INSTANCE* cloth = Cloth_CloneInstance(&templ, memory.get(), false);

    float bone[1][3][4] = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    CLOTH_SKELETON skeleton{};
    for (int i = 0; i < 4; ++i) skeleton.root.m[i][i] = 1.0f;
    skeleton.bones = bone;
    skeleton.bone_count = 1;
    const KZVECTOR4 ends[2] = {{1.8f, -2.0f, -0.5f, 1}, {1.8f, -2.0f, 0.5f, 1}};
    Cloth_Reset(cloth, &skeleton, ends, 1.0f / 60.0f, nullptr);
    for (auto _ : state) {
        Cloth_Simulate(cloth, 1.0f / 60.0f, KZVECTOR4{0, -9.8f, 0, 0}, skeleton, ends, 0x3F800000u, nullptr);
        benchmark::DoNotOptimize(cloth->current);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ClothStep1024);

}  // namespace
