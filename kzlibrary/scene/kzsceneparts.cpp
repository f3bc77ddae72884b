#include <cstring>

#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/scene/kzscene.h"

KZSCENE_PART* KZSCENE::GetPart(int32_t index) const {
    return parts && index >= 0 && index < part_count ? &parts[index] : nullptr;
}

void KZSCENE::GetNodeVector(int32_t index, float out[4]) const {
    if (vectors && index >= 0 && index < vector_count)
        std::memcpy(out, vectors[index], 4 * sizeof(float));
    else
        std::memset(out, 0, 4 * sizeof(float));
}

int32_t KZSCENE::SelectParts(const uint8_t* node_visible, const uint32_t* mask_words) {
    for (int32_t l = 0; levels && l < level_count; ++l)
        for (int32_t d = 0; levels[l].draws && d < levels[l].draw_count; ++d)
            levels[l].draws[d].flags &= ~KZSCENE_DRAW_SELECTED;
    const bool level0_draws = levels && level_count > 0 && levels[0].draw_count > 0;
    int32_t selected = 0;
    for (int32_t p = 0; parts && p < part_count; ++p) {
        const KZSCENE_PART& part = parts[p];
        if (mask_words && (mask_words[part.mask_word] & part.mask_bits) == 0) continue;
        // A part naming a node the scene does not have is never visible.
        if (node_visible && (part.node >= node_count || !node_visible[part.node])) continue;
        ++selected;
        if (!level0_draws) continue;
        for (int32_t l = 0; l < level_count; ++l)
            if (levels[l].draws && part.draw_entry >= 0 && part.draw_entry < levels[l].draw_count)
                levels[l].draws[part.draw_entry].flags |= KZSCENE_DRAW_SELECTED;
    }
    return selected;
}

int32_t KZSCENE::GetMatrixSlotCount() const {
    int32_t slots = 0;
    for (int32_t n = 0; nodes && n < node_count; ++n)
        if (nodes[n].matrix_index + 1 > slots) slots = nodes[n].matrix_index + 1;
    return slots;
}

void KZSCENE::ReleaseDeviceData() {
    for (int32_t t = 0; textures && t < texture_count; ++t)
        if (textures[t]) textures[t]->ReleaseDeviceObjects();
    const bool shared = (flags & KZSCENE_DEVICE_DATA_SHARED) && !(flags & KZSCENE_DEVICE_DATA_OWNED);
    if (shared) return;
    for (int32_t l = 0; levels && l < level_count; ++l) {
        KZSCENE_LEVEL& level = levels[l];
        if (level.shares_buffer || !level.buffer) continue;
        level.buffer->Destroy();
        level.buffer = nullptr;
    }
}
