// Sizes of the device's texel formats, as the device needs them to lay out
// resource memory: the element (a texel, or a block of texels) and its bytes.
#pragma once

#include <cstdint>

namespace plat::rhi {

struct FormatLayout {
    uint32_t block_width;   // texels per element across (4 for block formats)
    uint32_t block_height;  // texels per element down
    uint32_t element_bits;  // bits per element; 0 = a format without a layout
};
FormatLayout GetFormatLayout(uint32_t format);

// Bytes of one row of elements and the element rows of a sub-resource of the
// given texel size (at least one element each way).
uint32_t FormatRowPitch(uint32_t format, uint32_t width);
uint32_t FormatRowCount(uint32_t format, uint32_t height);

}  // namespace plat::rhi
