// Fuzzes the JPEG 2000 glue: recognition, the decoder's stream callbacks and
// the texel conversions. Any bytes must be refused or decoded without a fault;
// a decoded image fills exactly its own texels.
#include <cstdio>
#include <cstdlib>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jpeg2000/kzjpeg2000.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Keep pathological headers from asking for huge images.
    if (size < 2 || size > (1 << 16)) return 0;
    KZRGBA_IMAGE image;
    uint32_t reduction = data[size - 1] & 1;
    if (KZJpeg2000_DecodeImage(data, size, reduction, &image, nullptr)) {
        if (!image.texels || !image.width || !image.height) {
            std::fprintf(stderr, "jpeg2000_image: decoded image without texels\n");
            std::abort();
        }
        KZHeap_Free(image.texels);
    }
    return 0;
}
