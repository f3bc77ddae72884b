// Packaged textures become KZTEXTUREs: the texture resource handler's factory
// reads the archive's "texture.dds" or "texture.png" (any image the resource
// decoder takes), decodes it to a DDS and creates the texture from its levels.
#pragma once

#include "kzlibrary/resource/kztextureexport.h"

class KZTEXTURE;
struct KZRESOURCE_OBJECT_FACTORY;
class KZSTRINGBUFFER;

// The factory the texture module installs when it starts.
const KZRESOURCE_OBJECT_FACTORY* KZTextureResource_GetFactory();

// The texture's dump line (size, name, format, extent, mips, bound or not);
// the characters appended, 0 without a texture or text.
int32_t KZTexture_AppendDumpLine(const KZTEXTURE* texture, KZSTRINGBUFFER* report);

// A texture as a texture export reads it: from its CPU copy, or, for a
// texture without one (or one the GPU writes), from a temporary read-back
// copy that BeginRead fills on the render thread and EndRead destroys. The
// texture must outlive the view.
class KZTEXTURE_EXPORT_VIEW : public KZTEXTUREEXPORT_SOURCE {
public:
    explicit KZTEXTURE_EXPORT_VIEW(KZTEXTURE* texture) : texture_(texture) {}
    uint32_t GetFormat() const override;
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    uint32_t GetDepth() const override;
    uint32_t GetArraySize() const override;
    uint32_t GetMipCount() const override;
    bool IsCubeKind() const override;
    // The texture's colour class.
    uint32_t GetUsage() const override;
    // Textures keep no export access word: none is written.
    uint32_t GetAccess() const override { return 0; }
    bool ReadLevel(uint32_t face, uint32_t level, uint32_t slice, void* out, uint64_t size) const override;
    // Straight from the texture's (or the read-back copy's) memory.
    bool ReadRegion(uint32_t face, uint32_t level, uint32_t x, uint32_t y, uint32_t slice, uint32_t width,
                    uint32_t height, void* out, uint64_t row_pitch) const override;
    // Any format the texel converter reads; block formats are decoded.
    bool ReadLevelRgba8(uint32_t face, uint32_t level, uint32_t slice, void* out) const override;
    bool BeginRead() const override;
    void EndRead() const override;
    // The read-back copy of the read under way, or null.
    KZTEXTURE* GetTemporary() const { return temporary_; }

private:
    const uint8_t* SliceData(uint32_t face, uint32_t level, uint32_t slice) const;
    KZTEXTURE* Source() const { return temporary_ ? temporary_ : texture_; }
    KZTEXTURE* texture_;
    mutable KZTEXTURE* temporary_ = nullptr;
};
