#include "platform/rhi/plat_rhi_format.h"

namespace plat::rhi {

namespace {

bool InRange(uint32_t format, uint32_t first, uint32_t last) { return format >= first && format <= last; }

uint32_t PlainElementBits(uint32_t format) {
    if (InRange(format, 1, 4)) return 128;
    if (InRange(format, 5, 8)) return 96;
    if (InRange(format, 9, 22)) return 64;
    if (InRange(format, 23, 47)) return 32;
    if (InRange(format, 48, 59)) return 16;
    if (InRange(format, 60, 65)) return 8;
    if (format == 66) return 1;
    if (format == 67) return 32;
    if (InRange(format, 85, 86)) return 16;
    if (InRange(format, 87, 93)) return 32;
    if (InRange(format, 100, 101)) return 32;
    if (format == 102) return 64;
    if (InRange(format, 103, 106) || format == 110) return 8;  // planar video: the luma plane
    if (format == 111 || format == 112 || format == 113) return 8;
    if (format == 114 || format == 115) return 16;
    if (InRange(format, 116, 117)) return 32;
    if (InRange(format, 118, 120)) return 24;
    return 0;
}

}  // namespace

FormatLayout GetFormatLayout(uint32_t format) {
    if (InRange(format, 70, 72) || InRange(format, 79, 81)) return {4, 4, 64};
    if (InRange(format, 73, 78) || InRange(format, 82, 84) || InRange(format, 94, 99)) return {4, 4, 128};
    if (format == 68 || format == 69 || format == 107) return {2, 1, 32};
    if (format == 108 || format == 109) return {2, 1, 64};
    return {1, 1, PlainElementBits(format)};
}

uint32_t FormatRowPitch(uint32_t format, uint32_t width) {
    FormatLayout layout = GetFormatLayout(format);
    uint32_t elements = (width + layout.block_width - 1) / layout.block_width;
    if (elements == 0) elements = 1;
    return (elements * layout.element_bits + 7) / 8;
}

uint32_t FormatRowCount(uint32_t format, uint32_t height) {
    FormatLayout layout = GetFormatLayout(format);
    uint32_t rows = (height + layout.block_height - 1) / layout.block_height;
    return rows ? rows : 1;
}

}  // namespace plat::rhi
