// Writes animation graphs in their stored form (pointers as self-relative
// offsets plus one), the form the graph resource handler validates and
// relocates at load. The content tools build the game's graphs through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"

struct ANIM_GRAPH_SOURCE_TRANSITION {
    int32_t target = 0;            // slot index
    uint32_t idWord = 0;           // bits 0-6 the condition, 7-12 the move code, 13-30 the angle window
    uint32_t triggerWord = 0;      // bits 0-7 count, 8-13 blend frames, 14-16 spacing - 1, 17-25 first frame
    uint32_t flags = 0;
    uint32_t chanceWord = 127;     // bits 0-6 the chance in 127ths (127 always)
    std::vector<uint8_t> windows;  // two bytes a trigger: entry frame in the target, heading offset
};

struct ANIM_GRAPH_SOURCE_SLOT {
    string_crc animation = 0;  // the clip's name hash
    uint32_t flags = 0;
    int32_t kind = 0;          // 7 bits, signed (the dribble mode of a dribbler slot)
    int32_t facing = 0;        // 9 bits, 1/511 of a turn
    std::vector<ANIM_GRAPH_SOURCE_TRANSITION> transitions;
};

struct ANIM_GRAPH_SOURCE {
    std::vector<ANIM_GRAPH_SOURCE_SLOT> slots;
};

// The trigger word of count triggers spacing frames apart from the first
// frame (60 Hz); false when a field does not fit.
bool AnimGraph_MakeTriggerWord(int32_t count, int32_t spacing_frames, int32_t first_frame, int32_t blend_frames,
                               uint32_t* word);
// The stored graph item; false (with the reason) when a slot or transition
// does not fit the format.
bool AnimGraph_Write(const ANIM_GRAPH_SOURCE& source, std::vector<uint8_t>* out, std::string* error);
