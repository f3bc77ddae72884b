// Fuzzes packed section blocks (ZLIB and LZ).
//
// The input is a block. When it states a small unpacked length, it is unpacked
// directly into a buffer with the variant's margin, and through a work buffer
// smaller than the output; each may refuse the block, and when both succeed
// they must give the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/resource/kzpackedblock.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "packed_block: %s\n", what);
    std::abort();
}

uint32_t BigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < KZLZBLOCK_HEADER_SIZE) {
        std::vector<uint8_t> out(64);
        KZResource_UnpackBlock(data, size, out.data(), out.size(), nullptr, 0);
        return 0;
    }
    const uint64_t n = BigEndian(data + 4);
    const uint32_t k = BigEndian(data + 16);
    if (n == 0 || n > (1u << 20)) return 0;
    const uint64_t margin = k >= 1 && k <= 15 ? KZLzBlock_Margin(static_cast<int32_t>(k)) : 0;
    std::vector<uint8_t> direct(n + margin);
    uint64_t direct_length = KZResource_UnpackBlock(data, size, direct.data(), direct.size(), nullptr, 0);
    if (direct_length > direct.size()) Fail("answered more than the destination holds");
    if (std::memcmp(data, "ZLIB", 4) == 0 || !direct_length) return 0;
    const uint64_t work_size = (uint64_t{1} << k) + margin + 1024;
    if (work_size >= n + margin) return 0;
    std::vector<uint8_t> work(work_size);
    std::vector<uint8_t> windowed(n);
    uint64_t windowed_length =
        KZResource_UnpackBlock(data, size, windowed.data(), windowed.size(), work.data(), work.size());
    if (windowed_length != n) Fail("windowed decoding refused what direct decoding took");
    if (std::memcmp(direct.data(), windowed.data(), n) != 0) Fail("windowed and direct decoding differ");
    return 0;
}
