// What a UI element says about the text it prints: its box, transform,
// colour, alignment, drop shadow and font style.
#pragma once

#include <cstdint>

struct KZUI_TEXT_DESCRIPTION {
    float left, top, right, bottom;
    float transform[16];  // four rows
    uint32_t colour;      // 0xAABBGGRR
    uint32_t alignment;   // 0-6: left, left, right, centred, left, right, centred
    uint32_t shadow_kind; // 0-3: 1 and 2 draw a shadow
    float shadow[3];      // offset x, y and the third value
    uint32_t shadow_colour;
    uint32_t font_style_id;
};
