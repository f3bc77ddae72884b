// What mesh drawing needs of a render context: the material state loader and
// the draw of a primitive range. The context owns the display list it records
// into; mesh code only chooses what to draw.
#pragma once

#include <cstdint>

struct KZRENDERCONTEXT_DRAW {
    uint32_t first;  // first index (or vertex)
    uint32_t count;
    int32_t base;    // base vertex
};

class KZRENDERCONTEXT {
public:
    virtual ~KZRENDERCONTEXT() = default;
    // Makes the material's state current for the draws that follow.
    virtual void LoadMaterialState(uint16_t material_index) = 0;
    // Draws the range; answers the context's last command (0 when none was written).
    virtual int32_t DrawPrimitive(const KZRENDERCONTEXT_DRAW& draw, uint32_t instance_count) = 0;
    // The visibility words primitives test their bits against.
    const uint32_t* visibility_words = nullptr;
    uint32_t visibility_word_count = 0;
};
