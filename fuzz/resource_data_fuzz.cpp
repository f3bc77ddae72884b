// Fuzzes the resource data decoder.
//
// The first input byte picks the mip drop count (-1 to 2); the rest is the
// resource data. Any bytes must decode or be refused without a fault, and the
// buffer description must stay usable either way.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcedata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t mip_drop_count = data[0] % 4 - 1;
    const uint64_t length = size - 1;
    void* block = KZ_ALLOCATE(length ? length : 1);
    if (!block) return 0;
    std::memcpy(block, data + 1, length);
    void* bytes = block;
    uint64_t decoded_size = length;
    uint8_t owned = 1;
    KZResourceData_Decode(&bytes, &decoded_size, nullptr, &owned, mip_drop_count, 1);
    if (!bytes && decoded_size) {
        std::fprintf(stderr, "resource_data: the buffer description lost its bytes\n");
        std::abort();
    }
    // Touching every byte lets the sanitizers check the size the decoder reports.
    volatile uint8_t sum = 0;
    for (uint64_t i = 0; i < decoded_size; ++i) sum = sum + static_cast<const uint8_t*>(bytes)[i];
    if (owned) KZHeap_Free(bytes);
    return 0;
}
