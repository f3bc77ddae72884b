// Drawing a mesh's primitive list, merging runs of adjacent visible
// primitives into single draws, and reserving an object's shader constants.
#pragma once

#include <cstdint>

class KZRENDERCONTEXT;
class KZDISPLAYLIST_COMMON;
struct KZDISPLAYLIST_MATRIXBLOCK;

// A primitive record (56 bytes).
struct KZMESH_PRIMITIVE {
    uint32_t first;
    uint32_t count;
    int32_t base;
    uint16_t material;
    uint16_t merge_count;       // how many following records one draw may take with it
    uint16_t visibility_word;   // index into the context's visibility words
    uint16_t reserved0;
    uint32_t visibility_bits;   // any of them set in the word: visible
    uint32_t reserved[8];
};
static_assert(sizeof(KZMESH_PRIMITIVE) == 56);

struct KZMESH_PRIMITIVE_LIST {
    uint32_t count;
    const KZMESH_PRIMITIVE* records;
    // The two alternative arrays the instance kinds 'E' and 'F' draw, one by one.
    uint32_t alternative_counts[2];
    const KZMESH_PRIMITIVE* alternatives[2];
};

// What an instance's type tells: where its count value lies and its kind letter.
struct KZMESH_INSTANCE_TYPE {
    int32_t count_offset;  // -1: none (one instance)
    char kind;
};
struct KZMESH_INSTANCE {
    const KZMESH_INSTANCE_TYPE* type;
    const uint8_t* data;
};

// Draws the list (null instance: one instance); answers the last draw's answer
// (0 when nothing was drawn).
int32_t KZMesh_DrawPrimitives(KZRENDERCONTEXT* context, const KZMESH_INSTANCE* instance,
                              const KZMESH_PRIMITIVE_LIST* list);
// The instances a draw makes: the count value + 0.5 truncated, not below 0.
uint32_t KZMesh_GetInstanceCount(const KZMESH_INSTANCE* instance);

// A constant block of count 3x4 matrices at the top of the list, or null.
KZDISPLAYLIST_MATRIXBLOCK* KZSceneConstants_Reserve(KZDISPLAYLIST_COMMON* list, int32_t count);
