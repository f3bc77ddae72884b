// Immediate drawing of small geometry: the vertex declarations it draws with,
// the choice of built-in primitive effect for a material, and the attribute
// lists of scene and UI data. The effects themselves come with the effect system.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZTEXTURE;
class KZDISPLAYLIST_COMMON;
struct KZEFFECT_BINDING;
struct KZVERTEXDECLARATION;
struct KZDISPLAYLIST_MATRIXBLOCK;
struct KZPREPARED_DRAW;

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

    // The built-in primitive effect ChooseEffect names, with the material
    // applied (and an identity colour matrix when the effect has one); null
    // when the program carries no such effect.
    KZEFFECT_BINDING* GetEffect(int use_vertex_colours) const;
    // The same for ChooseEffectWithColorMatrix: the rows (identity when
    // null), a multiplier of (1, 1, 1, 1) and the offset when given.
    KZEFFECT_BINDING* GetEffectWithColorMatrix(const float* matrix_rows, const float* color_offset) const;
    // Pass mask (all or none by the flag), "Diffuse", "ColorOffset", blending
    // and the "Texture" sampler's address and filter values (0 keeps the
    // effect's own). The texture itself is bound by the binding's owner.
    void Apply(KZEFFECT_BINDING* binding) const;
    // The untextured effect that draws the vertex colours times "Diffuse",
    // with the material applied; null when the program carries no such effect.
    KZEFFECT_BINDING* GetVertexColourEffect() const;
};

// A material over the texture (or none) that draws in every pass with a white
// diffuse, blending by source alpha, or replacing the target when opaque.
PRIM_MATERIAL PrimMaterial_Make(KZTEXTURE* texture, bool opaque);

// Once: builds the two declarations and hangs the counter reset on the frame start.
void DrawPrim_Init();
// The library start-up's name for the drawing utilities' one-time set-up.
inline void KZDraw_InitModule() { DrawPrim_Init(); }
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

// Immediate batches, one open at a time, in the current display list. A batch
// draws once per pass of the effect binding that the list's masks let draw
// (a null binding draws once with the list's current state). Begin answers
// the vertex memory to fill (null without a list); with every pass masked out
// the kind becomes 0 and nothing is drawn, though memory is still handed out.
// Constants default to one identity 3x4 matrix.
uint8_t* DrawPrim_Begin(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                        KZDISPLAYLIST_MATRIXBLOCK* constants);
// The second half of DrawPrim_Begin, with the effect already recorded.
uint8_t* DrawPrim_Start(int32_t kind, const KZVERTEXDECLARATION* declaration, KZDISPLAYLIST_MATRIXBLOCK* constants);
// Ends the open batch with count vertices and opens a new one of the kind
// with the same declaration and effect; a count of 0 keeps the open batch
// and answers its memory.
uint8_t* DrawPrim_Restart(uint32_t count, int32_t kind);
// Closes and draws the batch; its ticks, or 0 without an open batch.
uint64_t DrawPrim_End(uint32_t count);
// Draws prepared vertices (and 16- or 32-bit indices; other sizes draw
// nothing) through every drawing pass at once.
void DrawPrim_Draw(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                   KZDISPLAYLIST_MATRIXBLOCK* constants, const void* vertices, uint32_t vertex_count,
                   uint32_t vertex_offset, const void* indices, uint32_t index_count, uint32_t index_offset,
                   uint32_t index_size);
void DrawPrim_DrawIndexed16(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                            KZDISPLAYLIST_MATRIXBLOCK* constants, const void* vertices, uint32_t vertex_count,
                            uint32_t vertex_offset, const uint16_t* indices, uint32_t index_count,
                            uint32_t index_offset);
// A batch of the coloured-textured declaration under a world matrix (row-major 4x4).
uint8_t* DrawPrim_BeginTextured(int32_t kind, KZEFFECT_BINDING* effect, const float* world);

// Draws the prepared record once per drawing pass of the effect binding (a
// null binding draws once with the list's current state).
void DrawPrim_DrawPrepared(const KZPREPARED_DRAW* draw, KZEFFECT_BINDING* effect);

// A reusable batch: it keeps its effect, declaration and constants, so a
// caller fills vertices batch after batch without naming them again.
class PRIM_BATCH {
public:
    // Flag bits: ENDED_FLAGS once End ran, OPEN while vertices are being written.
    static constexpr uint32_t ENDED_FLAGS = 0x1 | 0x4;
    static constexpr uint32_t OPEN = 0x8;

    // Opens a batch of count vertices of the kind. A batch still open is first
    // drawn with its own count: ended when marked ended, else restarted in
    // place, keeping the effect and declaration.
    uint8_t* Begin(int32_t kind, uint32_t count);
    // Draws the open batch and marks it ended; a closed one is only marked.
    void End();
    // Writes count vertices' element of that semantic from first_vertex on,
    // from floats stride floats apart (one float per component: 32-bit
    // components as they are, 8-bit ones as 0-1 scaled to bytes). Other
    // elements stay as they are; an unknown semantic writes nothing.
    void SetAttribute(uint32_t first_vertex, string_crc semantic, const float* source, uint32_t count,
                      uint32_t source_stride);

    KZEFFECT_BINDING* effect = nullptr;
    // Null: the coloured-textured declaration.
    const KZVERTEXDECLARATION* declaration = nullptr;
    // Null: the batch's matrix, uploaded as one 3x4 matrix.
    KZDISPLAYLIST_MATRIXBLOCK* constants = nullptr;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t flags = 0;
    uint32_t count = 0;
    uint8_t* memory = nullptr;
};
