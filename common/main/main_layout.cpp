#include "common/main/main_layout.h"

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr int kPositionRow = 3;

LAYOUT_ELEMENT* FindElement(LAYOUT* layout, string_crc name) {
    for (int32_t i = 0; i < layout->element_count; ++i)
        if (layout->elements[i].name == name) return &layout->elements[i];
    return nullptr;
}

const LAYOUT_PART* FindPart(const LAYOUT_ELEMENT* element, string_crc name) {
    for (int32_t i = 0; i < element->part_count; ++i)
        if (element->parts[i].name == name) return &element->parts[i];
    return nullptr;
}

void ScaleAndOffset(LAYOUT_ELEMENT* element, const float offset[3], const float scale[3]) {
    for (int32_t t = 0; t < element->transform_count; ++t) {
        float (&m)[4][4] = element->transforms[t];
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) m[row][column] *= scale[column];
        for (int column = 0; column < 3; ++column) m[kPositionRow][column] += offset[column];
        element->changed[t] = 1;
    }
}

void ApplyOverride(LAYOUT* layout, const LAYOUT_OVERRIDE& change) {
    LAYOUT_ELEMENT* element = FindElement(layout, change.element);
    const LAYOUT_PART* part = element ? FindPart(element, change.part) : nullptr;
    if (!part || part->transform_index < 0 || part->transform_index >= element->transform_count) return;
    const float* origin = element->transforms[0][kPositionRow];
    float (&m)[4][4] = element->transforms[part->transform_index];
    // Each axis keeps the part's current offset from the element unless the
    // override names a new one; the third axis always keeps it.
    const float offsets[3] = {change.x != 0.0f ? change.x : m[kPositionRow][0] - origin[0],
                              change.y != 0.0f ? change.y : m[kPositionRow][1] - origin[1],
                              m[kPositionRow][2] - origin[2]};
    for (int axis = 0; axis < 3; ++axis) m[kPositionRow][axis] = origin[axis] + offsets[axis];
    element->changed[part->transform_index] = 1;
}

}  // namespace

void Layout_ApplyTransform(LAYOUT* layout, const float offset[3], const float scale[3],
                           const LAYOUT_OVERRIDE* overrides) {
    if (!layout) return;
    for (int32_t i = 0; i < layout->element_count; ++i) ScaleAndOffset(&layout->elements[i], offset, scale);
    for (const LAYOUT_OVERRIDE* change = overrides; change && change->element != 0; ++change)
        ApplyOverride(layout, *change);
}

void ResourceLists_Init(RESOURCE_LISTS* container, KZHEAPINTERFACE* general_heap, KZHEAPINTERFACE* video_heap,
                        uint32_t value) {
    if (!general_heap) general_heap = KZHeap_GetGlobalHeap();
    if (!video_heap) video_heap = KZHeap_GetGraphicsHeap();
    container->lists[0] = {KZRESOURCE_SECTION::CONTEXT_DATA, general_heap, value, nullptr, 0};
    container->lists[1] = {KZRESOURCE_SECTION::DRAM, general_heap, value, nullptr, 0};
    container->lists[2] = {KZRESOURCE_SECTION::VRAM, video_heap, value, nullptr, 0};
}
