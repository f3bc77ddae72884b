#include "kzlibrary/thread/kzticks.h"

#include "platform/clock/plat_clock.h"
#include "platform/sync/plat_sync.h"

uint64_t KZSystem_GetTicks() { return plat::MonotonicTicks(); }

uint64_t KZSystem_GetTicksPerSecond() { return plat::kTicksPerSecond; }

float KZSystem_GetSecondsPerTick() {
    // Computed in double and kept as a float, as every caller expects.
    static const float seconds_per_tick = static_cast<float>(1.0 / static_cast<double>(plat::kTicksPerSecond));
    return seconds_per_tick;
}

uint64_t KZSystem_SleepMilliseconds(uint64_t microseconds) { return microseconds / 1000; }

void KZSystem_SleepMicroseconds(uint64_t microseconds) {
    uint64_t milliseconds = KZSystem_SleepMilliseconds(microseconds);
    if (milliseconds == 0) plat::YieldProcessor();
    else plat::SleepMilliseconds(milliseconds);
}
