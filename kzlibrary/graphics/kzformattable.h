// The graphics side's tables of texel formats, indexed by the format number
// 0-120: bits, channels, kinds, family variants and legacy code of each
// format, its OpenGL form, and its name.
//
// The rows are this subsystem's own data and are read as they stand, also
// where they differ from the texel converters' table of the same formats
// (kztexelformat.h), which follows the published definitions: the two tables
// answer different questions and must not be merged.
//
// Format numbers come from files and effects: every lookup is bounded.
#pragma once

#include <cstdint>

#include "kzlibrary/texture/kztexelformat.h"

constexpr uint32_t KZFORMAT_COUNT = 121;

// The format a shader reads a depth format through (its depth, or with
// stencil_view its stencil); any other format answers itself.
uint32_t KZFormat_GetDepthReadable(uint32_t format, bool stencil_view);

// The OpenGL form of a format: internal format 0 = none; pixel type 0 = a
// compressed format (uploaded through the compressed-image calls).
struct KZGL_FORMAT
{
    uint32_t internal_format;
    uint32_t pixel_format;
    uint32_t pixel_type;
    uint32_t zero;
    const char* extension;  // required extension, or null
    uint32_t requires_extension;
};

extern const KZTEXEL_DXGI_PROPERTIES KZFormatTable[KZFORMAT_COUNT];
extern const KZGL_FORMAT KZGLFormatTable[KZFORMAT_COUNT];
extern const char* const KZFormatNames[KZFORMAT_COUNT];

// The row of a format, or null past the table.
const KZTEXEL_DXGI_PROPERTIES* KZFormat_GetInfo(uint32_t format);
// Bits per texel (of a block's texel for block formats); 0 past the table.
uint32_t KZFormat_GetBitsPerTexel(uint32_t format);
// The family variants; a number past the table answers itself.
uint32_t KZFormat_GetTypeless(uint32_t format);
uint32_t KZFormat_GetLinear(uint32_t format);
uint32_t KZFormat_GetSrgb(uint32_t format);
// The name without its prefix ("R8G8B8A8_UNORM"), or null past the table.
const char* KZFormat_GetName(uint32_t format);
// Formats stored in 4x4 blocks (70-84, 94-99).
bool KZFormat_IsBlockCompressed(uint32_t format);
// The two packed 4:2:2 formats stored in 2x1 blocks (68, 69).
bool KZFormat_IsPackedPair(uint32_t format);
// The depth-stencil formats a depth target may take (20, 40, 45, 55, 118).
bool KZFormat_IsDepth(uint32_t format);

// The format a shader reads a depth format through (its depth, or with
// stencil_view its stencil); any other format answers itself.
uint32_t KZFormat_GetDepthReadable(uint32_t format, bool stencil_view);

// The OpenGL form of a format, or null past the table or without one.
const KZGL_FORMAT* KZTexture_GetGLFormat(uint32_t format);
