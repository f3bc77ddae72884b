#include "kzlibrary/system/kzrandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A second, plain reading of the generator's definition, kept deliberately
// literal so that it can check the engine's version.
std::vector<uint64_t> ReferenceSequence(uint32_t seed, int count) {
    uint32_t x = seed;
    uint32_t table[32];
    for (int i = 0; i < 32; ++i) {
        x = x * 1664525u + 1013904223u;
        table[i] = x;
    }
    x = x * 1664525u + 1013904223u;
    uint32_t p = x;
    auto draw = [&]() {
        uint32_t j = p >> 27;
        uint32_t y = table[j];
        x = x * 1664525u + 1013904223u;
        table[j] = x;
        p = y;
        return y;
    };
    uint64_t words[55];
    for (int i = 0; i < 55; ++i) {
        uint64_t first = draw();
        uint64_t second = draw();
        words[i] = (first << 32) | second;
    }
    words[table[p >> 27] % 55] |= 1;
    int j = 54, k = 23;
    std::vector<uint64_t> out;
    for (int n = 0; n < 255 + count; ++n) {
        uint64_t r = words[j] + words[k];
        words[j] = r;
        if (--j < 0) j = 54;
        if (--k < 0) k = 54;
        if (n >= 255) out.push_back(r);
    }
    return out;
}

TEST(KzRandom, MatchesAPlainReadingOfTheDefinition) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        KZRANDOM state;
        KZRandom_Seed(&state, seed);
        const std::vector<uint64_t> expected = ReferenceSequence(seed, 500);
        for (int i = 0; i < 500; ++i) {
            const uint64_t value = KZRandom_Next(&state);
            ASSERT_EQ(value, expected[i]) << "seed " << seed << " draw " << i;
            ASSERT_EQ(state.last, value);
        }
    }
}

TEST(KzRandom, EqualSeedsGiveEqualSequencesAndOthersDiffer) {
    KZRANDOM a, b, c;
    KZRandom_Seed(&a, 7);
    KZRandom_Seed(&b, 7);
    KZRandom_Seed(&c, 8);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t value = KZRandom_Next(&a);
        ASSERT_EQ(value, KZRandom_Next(&b));
        differences += value != KZRandom_Next(&c);
    }
    EXPECT_GT(differences, 990);
}

TEST(KzRandom, TheGlobalStateIsSeededThroughItsOwnForm) {
    KZRANDOM local;
    KZRandom_Seed(&local, 1);
    KZRandom_Seed(1);
    EXPECT_EQ(KZRandom_Next(KZRandom_GetGlobal()), KZRandom_Next(&local));
}

TEST(KzRandom, UnitFloatCoversZeroToJustBelowOne) {
    EXPECT_EQ(KZRandom_ToUnitFloat(0), 0.0f);
    EXPECT_EQ(KZRandom_ToUnitFloat(0x7FFFFF), 1.0f - 0x1p-23f);
    // Bits above the low 23 are ignored.
    EXPECT_EQ(KZRandom_ToUnitFloat(0xFFFFFFFFFF800000ull), 0.0f);
    EXPECT_EQ(KZRandom_ToUnitFloat(0x400000), 0.5f);
}

TEST(KzRandom, BadStatesAreSurvived) {
    EXPECT_EQ(KZRandom_Next(nullptr), 0u);
    KZRandom_Seed(nullptr, 1);
    KZRANDOM garbage;
    std::memset(&garbage, 0x7F, sizeof garbage);
    KZRandom_Next(&garbage);
    EXPECT_TRUE(garbage.j >= 0 && garbage.j < 55 && garbage.k >= 0 && garbage.k < 55);
}

}  // namespace
