// Name hashes computed by the compiler, for class ids and result words that
// must be constants. Same value as the run-time narrow name hash for ASCII text.
#pragma once

#include "kzlibrary/core/kztypes.h"

namespace kzdetail {

constexpr uint32_t Crc32ConstByte(uint32_t crc, unsigned char byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    return crc;
}

}  // namespace kzdetail

// The name hash of a narrow text at compile time: 0 for an empty text.
constexpr string_crc KZStringCrcConst(const char* text) {
    if (text == nullptr || text[0] == 0) return 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* p = text; *p; ++p) crc = kzdetail::Crc32ConstByte(crc, static_cast<unsigned char>(*p));
    return ~crc;
}

static_assert(KZStringCrcConst("123456789") == 0xCBF43926u);
