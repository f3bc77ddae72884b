// Provisional decoder until the image conversions exist: unwraps "ZLIB"
// containers and gzip members, one layer a round, and leaves everything else
// as it is.
#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr int32_t kWindowBits = 15;

int32_t ContainerFormat(const void* bytes, uint64_t size) {
    if (!bytes || !size) return 0;
    int32_t format = KZZlib_DetectFormat(bytes, size, false);
    return format == KZZLIB_FORMAT_GZIP || format == KZZLIB_FORMAT_CONTAINER ? format : 0;
}

void FreeFrom(KZHEAPINTERFACE* heap, void* block) {
    if (heap)
        heap->FreeBlock(block, KZ_FILE_HASH, __LINE__);
    else
        KZHeap_Free(block);
}

}  // namespace

bool KZResourceData_IsEncoded(const void* bytes, uint64_t size) { return ContainerFormat(bytes, size) != 0; }

int KZResourceData_Decode(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned, int32_t, int) {
    while (int32_t format = ContainerFormat(*bytes, *size)) {
        auto* decoder = static_cast<KZZLIB_DECODER*>(KZ_ALLOCATE_ALIGNED(sizeof(KZZLIB_DECODER), 16));
        if (!decoder) return 0;
        new (decoder) KZZLIB_DECODER(heap);
        void* output = nullptr;
        uint64_t capacity = 0;
        uint64_t length = decoder->InflateBuffer(&output, &capacity, *bytes, *size, format, kWindowBits);
        decoder->~KZZLIB_DECODER();
        KZHeap_Free(decoder);
        if (!length) {
            if (output) FreeFrom(heap, output);
            return 0;
        }
        if (*owned) FreeFrom(heap, *bytes);
        *bytes = output;
        *size = length;
        *owned = 1;
    }
    return 1;
}
