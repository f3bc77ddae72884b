#include "kzlibrary/texture/kzddsmips.h"

#include "kzlibrary/texture/kztexturereduce.h"

namespace {

constexpr uint64_t kTexelSize = 4;

bool Readable(const KZMIP_SURFACE& surface) {
    return surface.data && surface.width && surface.height && surface.row_pitch >= kTexelSize * surface.width;
}

// Halves one level into the next, choosing the kernel by the levels' shape.
// The source must hold every texel the reduction reads.
bool ReduceLevel(const KZMIP_SURFACE& source, const KZMIP_SURFACE& destination, bool gamma) {
    if (!Readable(source) || !Readable(destination)) return false;
    if (source.height == 1 && destination.height == 1) {
        if (uint64_t{destination.width} * 2 > source.width) return false;
        (gamma ? KZTexture_Reduce2Gamma : KZTexture_Reduce2Linear)(destination.data, destination.width, kTexelSize,
                                                                   source.data, kTexelSize);
    } else if (source.width == 1 && destination.width == 1) {
        if (uint64_t{destination.height} * 2 > source.height) return false;
        (gamma ? KZTexture_Reduce2Gamma : KZTexture_Reduce2Linear)(destination.data, destination.height,
                                                                   destination.row_pitch, source.data,
                                                                   source.row_pitch);
    } else {
        if (uint64_t{destination.width} * 2 > source.width || uint64_t{destination.height} * 2 > source.height) {
            return false;
        }
        (gamma ? KZTexture_Reduce2x2Gamma : KZTexture_Reduce2x2Linear)(
            destination.data, destination.width, destination.height, destination.row_pitch, source.data,
            source.row_pitch);
    }
    return true;
}

}  // namespace

bool KZDdsImage_CanGenerateMips(uint32_t format) {
    switch (format) {
        case 27: case 28: case 29: case 30: case 87: case 88: case 90: case 91: case 92: case 93: return true;
        default: return false;
    }
}

int32_t KZDdsImage_GenerateMips(KZMIP_IMAGE* image, uint32_t request_flags) {
    if (!image || image->depth > 1 || !KZDdsImage_CanGenerateMips(image->format)) return 0;
    if (request_flags & KZMIP_FLAG_NO_GENERATION) return 0;
    if (image->mip_count > 1 && !image->surfaces) return 0;
    bool gamma = (request_flags & KZMIP_FLAG_GAMMA_MASK) != 0;
    for (uint32_t slice = 0; slice < image->array_size; ++slice) {
        const KZMIP_SURFACE* levels = image->surfaces + uint64_t{slice} * image->mip_count;
        for (uint32_t mip = 1; mip < image->mip_count; ++mip) {
            if (!ReduceLevel(levels[mip - 1], levels[mip], gamma)) return 0;
        }
    }
    return 1;
}
