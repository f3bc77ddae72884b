// How the OpenGL backend stores and uploads each texel format: sized internal
// format, pixel format and pixel type of uploads, and whether the data is
// block-compressed (uploaded through the compressed-image calls). Depth
// formats map to real depth storage and typeless families to the storage of
// their members, so views of one family can share one texture.
#pragma once

#include <cstdint>

namespace plat::rhi {

struct GLFormat {
    uint32_t internal_format;
    uint32_t pixel_format;
    uint32_t pixel_type;  // 0 for compressed formats
    bool compressed;
};

// False for formats without an OpenGL form (video, palette and bias formats,
// numbers past the table).
bool GLFormatFor(uint32_t format, GLFormat* out);

// The storage of a texture created in a (possibly typeless) format: a family
// that holds both colour and depth members takes depth storage when the
// texture is bound for depth.
bool GLStorageFor(uint32_t format, uint32_t bind_flags, GLFormat* out);

}  // namespace plat::rhi
