// Fuzzes the JPEG 2000 glue: recognition, the decoder's stream callbacks and
// the texel conversions. Any bytes must be refused or decoded without a fault;
// a decoded image fills exactly its own texels.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jpeg2000/kzjpeg2000.h"

namespace {

// Every decoding path is reachable in small images; a header claiming a
// large one is refused before the decoder allocates it, as the game's limit
// refuses larger ones.
constexpr uint64_t kPixelLimit = 1 << 16;
// OpenJPEG sets up every tile while it reads the header, before our limit is
// asked: tens of thousands of tiles cost milliseconds an input and explore
// nothing a few tiles do not.
constexpr uint64_t kTileLimit = 64;

uint32_t Big32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint64_t TilesAcross(uint32_t end, uint32_t tile_origin, uint32_t tile_size) {
    if (!tile_size || end <= tile_origin) return 1;
    return (uint64_t{end} - tile_origin + tile_size - 1) / tile_size;
}

// Whether the first image header (SOC then SIZ) asks for many tiles.
bool HasManyTiles(const uint8_t* data, size_t size) {
    static const uint8_t kStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
    const void* found = memmem(data, size, kStart, sizeof kStart);
    if (!found) return false;
    const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(found) - data) + 4;
    // Length and capabilities, then image size, image origin, tile size and tile origin.
    if (size - at < 36) return false;
    const uint8_t* siz = data + at + 4;
    const uint64_t tiles = TilesAcross(Big32(siz), Big32(siz + 24), Big32(siz + 16)) *
                           TilesAcross(Big32(siz + 4), Big32(siz + 28), Big32(siz + 20));
    return tiles > kTileLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 16) || HasManyTiles(data, size)) return 0;
    KZRGBA_IMAGE image;
    uint32_t reduction = data[size - 1] & 1;
    if (KZJpeg2000_DecodeImageWithin(data, size, reduction, &image, nullptr, kPixelLimit)) {
        if (!image.texels || !image.width || !image.height) {
            std::fprintf(stderr, "jpeg2000_image: decoded image without texels\n");
            std::abort();
        }
        KZHeap_Free(image.texels);
    }
    return 0;
}
