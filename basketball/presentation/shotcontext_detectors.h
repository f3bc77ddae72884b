// The presentation's shot-context detectors: five records, each with an
// optional start callback, an optional play-reset callback and an optional
// event callback, run by the game statistics at the start of a game, at
// each play reset and (the third) on a pass.
#pragma once

#include <cstdint>

constexpr int32_t SHOT_CONTEXT_DETECTOR_COUNT = 5;

struct SHOT_CONTEXT_DETECTOR {
    void (*start)();
    void (*play_reset)(int32_t argument);
    void (*event)(int32_t argument);
};

// Detector 0..4, null outside the table.
const SHOT_CONTEXT_DETECTOR* ShotContextDetectors_Get(int32_t index);
