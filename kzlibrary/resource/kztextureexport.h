// Texture export packages: a texture that exists at run time written as a
// resource package with one "TXTR" record whose data is a ZIP archive holding
// "metadata.json" and the texels as "texture.dds" or "texture.png". Such a
// package loads back like any packaged texture.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZSTREAM;

// What an export reads of a texture. The graphics layer's textures answer
// through this; tests give textures in memory.
class KZTEXTUREEXPORT_SOURCE {
public:
    virtual ~KZTEXTUREEXPORT_SOURCE() = default;
    virtual uint32_t GetFormat() const = 0;  // DXGI number
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetDepth() const = 0;
    virtual uint32_t GetArraySize() const = 0;  // faces; 6 per cube
    virtual uint32_t GetMipCount() const = 0;
    virtual bool IsCubeKind() const = 0;
    virtual uint32_t GetUsage() const = 0;   // 3 bits: 0 ARGB .. 5 LINEAR
    virtual uint32_t GetAccess() const = 0;  // 3 bits: 0 READONLY .. 3 NONE
    // The bytes of one depth slice of a level, rows back to back (rows of
    // blocks for block formats).
    virtual bool ReadLevel(uint32_t face, uint32_t level, uint32_t slice, void* out, uint64_t size) const = 0;
    // A rectangle of texel units of one depth slice of a level (4 x 4 blocks
    // for block formats, texel pairs for the two packed pair formats, texels
    // otherwise), its rows row_pitch bytes apart. The base reads the whole
    // slice with ReadLevel and copies the rectangle out.
    virtual bool ReadRegion(uint32_t face, uint32_t level, uint32_t x, uint32_t y, uint32_t slice, uint32_t width,
                            uint32_t height, void* out, uint64_t row_pitch) const;
    // One slice of a level as 8-bit RGBA, rows back to back.
    virtual bool ReadLevelRgba8(uint32_t face, uint32_t level, uint32_t slice, void* out) const = 0;
    // An export brackets its reads with these: a texture whose texels the
    // processor cannot read is brought where it can (false: it cannot be),
    // and whatever that made is let go at the end.
    virtual bool BeginRead() const { return true; }
    virtual void EndRead() const {}
};

constexpr int32_t KZTEXTUREEXPORT_KIND_DDS = 0;
constexpr int32_t KZTEXTUREEXPORT_KIND_PNG = 1;

// Writes the package; false on an unknown kind, a failed texel export, an
// archive error or a short write. Nothing reaches the target before the
// archive is complete.
bool KZTextureExport_WritePackage(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target,
                                  uint32_t first_face, uint32_t last_face, uint32_t first_mip, uint32_t last_mip,
                                  int32_t kind, uint32_t unused, uint32_t metadata_format);
// The same into a new file at the path (replacing one there).
bool KZTextureExport_WritePackageToFile(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture,
                                        const char* path, uint32_t first_face, uint32_t last_face, uint32_t first_mip,
                                        uint32_t last_mip, int32_t kind, uint32_t unused, uint32_t metadata_format);
// The chosen faces and levels as a DDS file; 0 when the texture cannot be
// described or read. Rows are read in strips that fit 16 KiB, a row longer
// than that in pieces of at most 16 KiB.
int KZTextureExport_WriteDds(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, uint32_t first_face,
                             uint32_t last_face, uint32_t first_mip, uint32_t last_mip);
// Texel units of a format: texels a unit spans across and down, and its bytes
// (0 for a format without a size).
struct KZTEXTUREEXPORT_UNIT {
    uint32_t across, down;
    uint64_t bytes;
};
KZTEXTUREEXPORT_UNIT KZTextureExport_GetUnit(uint32_t dxgi_format);

// The faces (and depth slices) of one mip level stacked into one 8-bit RGBA
// PNG picture; false when a level cannot be read in 8-bit RGBA.
bool KZTexture_WritePng(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, uint32_t first_face,
                        uint32_t last_face, uint32_t mip);
// The "metadata.json" text of an export.
bool KZTextureExport_BuildMetadata(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture,
                                   uint32_t first_face, uint32_t last_face, uint32_t first_mip, uint32_t last_mip,
                                   int32_t kind, uint32_t metadata_format, char* out, uint64_t capacity);
