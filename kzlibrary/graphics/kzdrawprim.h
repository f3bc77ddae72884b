// Immediate drawing of small geometry: the vertex declarations it draws with,
// the choice of built-in primitive effect for a material, and the attribute
// lists of scene and UI data. The effects themselves come with the effect system.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZTEXTURE;
struct KZVERTEXDECLARATION;

// Material flags.
constexpr uint32_t PRIM_MATERIAL_ALL_PASSES = 0x1;
constexpr uint32_t PRIM_MATERIAL_PREFER_PLAIN = 0x40;

struct PRIM_MATERIAL {
    KZTEXTURE* texture;
    uint32_t flags;
    uint16_t sampler_word;
    uint32_t sampler_value;
    float diffuse[4];
    float color_offset[4];
    uint32_t source_blend;
    uint32_t destination_blend;
    uint32_t blend_operation;
    uint32_t state_values[2];
    uint32_t sampler_values[5];

    // The number (0-15) of the built-in primitive effect the material draws with.
    uint32_t ChooseEffect(int use_vertex_colours) const;
    // The same with a colour matrix (four rows, or null) and colour offset (or null).
    uint32_t ChooseEffectWithColorMatrix(const float* matrix_rows, const float* color_offset) const;
    // Blending is off only for one, zero, add.
    bool Blends() const { return !(source_blend == 1 && destination_blend == 2 && blend_operation == 1); }
};

// Once: builds the two declarations and hangs the counter reset on the frame start.
void DrawPrim_Init();
// "POSITION" 3 floats, "COLOR" 4 bytes, "TEXCOORD" 2 floats; stride 24.
const KZVERTEXDECLARATION* DrawPrim_GetColouredTexturedDeclaration();
// "POSITION" 3 floats, "NORMAL" 3 floats, "TEXCOORD" 2 floats; stride 32.
const KZVERTEXDECLARATION* DrawPrim_GetLitTexturedDeclaration();
// Bytes drawn since the frame started.
uint64_t DrawPrim_GetBytesDrawn();

// A list is a 32-bit count and 48-byte entries from byte 8; an entry keeps its
// value from its byte 8 and its name hash at its byte 28. The value of the
// first entry with the hash, or null (also for a null list).
const void* AttributeList_Find(const void* list, string_crc name_hash);
