// Small shared helpers of the screens: placing a UI layout (scale, offset and
// per-part overrides) and the three memory-kind resource lists a resource
// container owns.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// A named part of a layout element: which of the element's transforms it moves.
struct LAYOUT_PART {
    string_crc name;
    int32_t transform_index;
};

// One element of a UI layout: its 4 x 4 transforms (rows: three axes, then
// the position), a changed flag per transform and its named parts.
struct LAYOUT_ELEMENT {
    string_crc name;
    float (*transforms)[4][4];
    uint8_t* changed;
    int32_t transform_count;
    const LAYOUT_PART* parts;
    int32_t part_count;
};

struct LAYOUT {
    LAYOUT_ELEMENT* elements;
    int32_t element_count;
};

// Moves one part of one element: x along the part's first axis and y along
// its second, as offsets from the element's first transform (0 keeps the
// part's current offset). A list of overrides ends at a zero element name.
struct LAYOUT_OVERRIDE {
    string_crc element;
    string_crc part;
    float x;
    float y;
};

// Scales the three axis rows of every transform by (scale x, y, z), adds the
// offset to the position row and marks each transform changed; then applies
// the overrides (null: none). Overrides naming no element or part are skipped.
void Layout_ApplyTransform(LAYOUT* layout, const float offset[3], const float scale[3],
                           const LAYOUT_OVERRIDE* overrides);

// One memory kind's list of a resource container: the kind's name hash, the
// heap its resources come from, the owner's value and the list (empty: no
// first entry, count 0).
struct RESOURCE_LIST {
    string_crc memory_kind;
    KZHEAPINTERFACE* heap;
    uint32_t value;
    void* first;
    int32_t count;
};

struct RESOURCE_LISTS {
    RESOURCE_LIST lists[3];
};

// Sets up the container's "CONTEXT_DATA" and "DRAM" lists on the general heap
// (the global heap when null) and its "VRAM" list on the video heap (the
// graphics heap when null), each empty and carrying the value.
void ResourceLists_Init(RESOURCE_LISTS* container, KZHEAPINTERFACE* general_heap, KZHEAPINTERFACE* video_heap,
                        uint32_t value);
