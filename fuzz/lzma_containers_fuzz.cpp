// Fuzzes the three LZMA framings. The first byte picks the framing and
// whether the output block is the decoder's or a caller's; the rest must be
// refused or decoded without a fault. Then the rest is compressed in that
// framing and must decompress back to itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/lzma/kzlzma.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "lzma_containers: %s\n", what);
    std::abort();
}

constexpr uint64_t kLargestOutput = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int32_t framing = data[0] % 3;
    bool callers_block = data[0] & 4;
    const uint8_t* body = data + 1;
    uint64_t body_size = size - 1;

    KZRESULT result = 0;
    std::vector<uint8_t> out(4096);
    void* block = callers_block || framing == KZLZMA_HEADER_ZIP ? out.data() : nullptr;
    uint64_t out_size = block ? out.size() : 0;
    // A stated size beyond what a test should allocate is skipped, not decoded.
    bool huge = false;
    if (!block && framing == KZLZMA_HEADER_PLAIN && body_size >= 13) {
        uint64_t stated = 0;
        std::memcpy(&stated, body + 5, 8);
        huge = stated != UINT64_MAX && stated > kLargestOutput;
    }
    if (!block && framing == KZLZMA_HEADER_GZIP && body_size >= 18) {
        uint32_t stated = 0;
        std::memcpy(&stated, body + body_size - 4, 4);
        huge = stated > kLargestOutput;
    }
    if (!huge) {
        KZLzma_Decompress(&result, &block, &out_size, body, body_size, framing, nullptr, 1);
        if (result == KZRESULT_SUCCESS && block != out.data()) KZHeap_Free(block);
        if (result != KZRESULT_SUCCESS && block && block != out.data()) Fail("failed decode kept its block");
    }

    if (!body_size) return 0;
    void* packed = nullptr;
    uint64_t packed_size = 0;
    KZLzma_Compress(&result, &packed, &packed_size, body, body_size, framing, 1, 0, nullptr);
    if (result != KZRESULT_SUCCESS) Fail("compress failed");
    std::vector<uint8_t> back(body_size);
    void* into = back.data();
    uint64_t back_size = back.size();
    KZLzma_Decompress(&result, &into, &back_size, packed, packed_size, framing, nullptr, 1);
    KZHeap_Free(packed);
    if (result != KZRESULT_SUCCESS || back_size != body_size || std::memcmp(back.data(), body, body_size) != 0) {
        Fail("round trip differs");
    }
    return 0;
}
