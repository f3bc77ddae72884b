// The engine's random generator: an additive lagged-Fibonacci generator (lags
// 24 and 55) over 64-bit words, seeded through a shuffled linear congruential
// sequence. One global state serves the whole system; a state has no lock and
// must not be used by two threads at once.
#pragma once

#include <cstdint>

struct KZRANDOM {
    int32_t j;
    int32_t k;
    uint64_t words[55];
    uint64_t last;
};

KZRANDOM* KZRandom_GetGlobal();
void KZRandom_Seed(KZRANDOM* state, uint32_t seed);
// Seeds the global state.
void KZRandom_Seed(uint32_t seed);
uint64_t KZRandom_Next(KZRANDOM* state);
// A float in [0, 1) from the low 23 bits of a drawn value.
float KZRandom_ToUnitFloat(uint64_t value);
