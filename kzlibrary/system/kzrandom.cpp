#include "kzlibrary/system/kzrandom.h"

#include <bit>

namespace {

constexpr int kWordCount = 55;
constexpr int kShuffleSize = 32;

// The seeding sequence: a linear congruential generator whose outputs are
// drawn through a 32-entry shuffle table to break up its low-bit patterns.
class ShuffledSequence {
public:
    explicit ShuffledSequence(uint32_t seed) : x_(seed) {
        for (uint32_t& entry : table_) entry = Step();
        pick_ = Step();
    }
    uint32_t Draw() {
        const uint32_t slot = pick_ >> 27;
        const uint32_t drawn = table_[slot];
        table_[slot] = Step();
        pick_ = drawn;
        return drawn;
    }
    uint32_t PeekTable() const { return table_[pick_ >> 27]; }

private:
    uint32_t Step() { return x_ = x_ * 1664525u + 1013904223u; }

    uint32_t x_;
    uint32_t table_[kShuffleSize];
    uint32_t pick_;
};

constexpr int kWarmUpDraws = 255;

KZRANDOM g_global;

}  // namespace

KZRANDOM* KZRandom_GetGlobal() { return &g_global; }

void KZRandom_Seed(KZRANDOM* state, uint32_t seed) {
    if (!state) return;
    ShuffledSequence sequence(seed);
    for (uint64_t& word : state->words) {
        const uint64_t high = sequence.Draw();
        word = (high << 32) | sequence.Draw();
    }
    // An additive generator needs at least one odd word, or every output is even.
    state->words[sequence.PeekTable() % kWordCount] |= 1;
    state->j = 54;
    state->k = 23;
    state->last = 0;
    for (int i = 0; i < kWarmUpDraws; ++i) KZRandom_Next(state);
}

void KZRandom_Seed(uint32_t seed) { KZRandom_Seed(&g_global, seed); }

uint64_t KZRandom_Next(KZRANDOM* state) {
    if (!state) return 0;
    // A state that was never seeded or was overwritten must not index outside its words.
    if (static_cast<uint32_t>(state->j) >= kWordCount || static_cast<uint32_t>(state->k) >= kWordCount) {
        state->j = 54;
        state->k = 23;
    }
    const uint64_t sum = state->words[state->j] + state->words[state->k];
    state->words[state->j] = sum;
    state->last = sum;
    state->j = state->j == 0 ? kWordCount - 1 : state->j - 1;
    state->k = state->k == 0 ? kWordCount - 1 : state->k - 1;
    return sum;
}

float KZRandom_ToUnitFloat(uint64_t value) {
    return std::bit_cast<float>(static_cast<uint32_t>((value & 0x7FFFFF) | 0x3F800000)) - 1.0f;
}
