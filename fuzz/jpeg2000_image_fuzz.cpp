// Fuzzes the JPEG 2000 glue: recognition, the decoder's stream callbacks and
// the texel conversions. Any bytes must be refused or decoded without a fault;
// a decoded image fills exactly its own texels.
#include <cstdio>
#include <cstdlib>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jpeg2000/kzjpeg2000.h"

// Every decoding path is reachable in small images; a header claiming a
// large one is refused before the decoder allocates it, as the game's limit
// refuses larger ones.
constexpr uint64_t kPixelLimit = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 16)) return 0;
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
