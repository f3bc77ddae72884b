// How much memory a texture of a given description will take, for callers
// that place textures in memory they manage themselves.
#pragma once

#include <cstdint>

struct KZTEXTURE_PARAMETERS;

// Initialises a temporary texture with the description and creation
// parameters (null: the defaults), reports its total size in bytes and its
// alignment (a power of two), and releases it again, leaving nothing behind.
// usage_flags is the texture's role (callers pass 0 or 2). Always 1; a shape
// no texture can take reports size 0.
int KZTexture_CreateFromData(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t array_size,
                             uint32_t mips, uint32_t* out_size, uint32_t* out_alignment, uint32_t usage_flags,
                             const KZTEXTURE_PARAMETERS* parameters);
