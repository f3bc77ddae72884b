#include "kzlibrary/graphics/kztexturememory.h"

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kztexture.h"

int KZTexture_CreateFromData(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t array_size,
                             uint32_t mips, uint32_t* out_size, uint32_t* out_alignment, uint32_t usage_flags,
                             const KZTEXTURE_PARAMETERS* parameters) {
    KZTEXTURE_DESCRIPTION description{};
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    if (info && info->bits_per_element <= 8) description.flags |= KZTEXTURE_DESCRIPTION_SRGB;
    description.format = static_cast<int32_t>(format);
    for (int i = 0; i < 4; ++i) description.scale[i] = description.extra[i] = 1.0f;

    KZTEXTURE temporary;
    temporary.Init(&description, width, height, depth, array_size, mips, nullptr, 0, usage_flags, parameters, 0, 0,
                   0);
    if (out_size) *out_size = temporary.IsInvalid() ? 0u : static_cast<uint32_t>(temporary.total_size);
    if (out_alignment) *out_alignment = 1u << ((temporary.flags >> KZTEXTURE_FLAG_ALIGNMENT_SHIFT) & 0x1F);
    // Destroying waits for the render thread to pass the texture's last fence
    // and lets go of everything still queued on it under the texture lock.
    temporary.Destroy();
    return 1;
}
