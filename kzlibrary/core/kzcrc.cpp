#include "kzlibrary/core/kzcrc.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kzlibrary/core/kzstring.h"

namespace {

// Entry i is i shifted right eight times, XOR-ing the reflected polynomial
// after every shift that drops a one bit.
template <class T>
constexpr std::array<T, 256> BuildByteTable(T polynomial) {
    std::array<T, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        T crc = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<T>((crc >> 1) ^ polynomial) : (crc >> 1);
        table[i] = crc;
    }
    return table;
}

// Slice k advances a byte that is followed by k more bytes, so eight bytes are
// folded into the register with eight independent look-ups.
using Crc32Slices = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32Slices BuildCrc32Slices() {
    Crc32Slices slices{};
    slices[0] = BuildByteTable<uint32_t>(0xEDB88320u);
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i) slices[k][i] = (slices[k - 1][i] >> 8) ^ slices[0][slices[k - 1][i] & 0xFF];
    return slices;
}

constexpr Crc32Slices kCrc32 = BuildCrc32Slices();
constexpr std::array<uint64_t, 256> kCrc64 = BuildByteTable<uint64_t>(0xC96C5795D7870F42ull);
constexpr std::array<uint16_t, 256> kCrc16 = BuildByteTable<uint16_t>(0xA001);

static_assert(std::endian::native == std::endian::little, "the sliced CRC-32 reads little-endian words");

inline uint32_t Crc32Byte(uint32_t crc, uint8_t byte) { return kCrc32[0][(crc ^ byte) & 0xFF] ^ (crc >> 8); }

uint32_t Crc32Sliced(uint32_t crc, const uint8_t* bytes, uint64_t count) {
    while (count > 0 && (reinterpret_cast<uintptr_t>(bytes) & 7) != 0) {
        crc = Crc32Byte(crc, *bytes++);
        --count;
    }
    for (; count >= 8; count -= 8, bytes += 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        uint32_t low = static_cast<uint32_t>(word) ^ crc;
        uint32_t high = static_cast<uint32_t>(word >> 32);
        crc = kCrc32[7][low & 0xFF] ^ kCrc32[6][(low >> 8) & 0xFF] ^ kCrc32[5][(low >> 16) & 0xFF] ^
              kCrc32[4][low >> 24] ^ kCrc32[3][high & 0xFF] ^ kCrc32[2][(high >> 8) & 0xFF] ^
              kCrc32[1][(high >> 16) & 0xFF] ^ kCrc32[0][high >> 24];
    }
    while (count-- > 0) crc = Crc32Byte(crc, *bytes++);
    return crc;
}

#if defined(__x86_64__)
// Folds 16-byte blocks with carry-less multiplication: four lanes of 128 bits
// run in parallel, are folded into one, and a Barrett reduction leaves the
// 32-bit register. Takes and gives the raw register; count is at least 64
// and a multiple of 16. The constants are powers of x modulo the polynomial,
// bit-reflected, for fold distances of 512 and 128 bits.
#define KZ_CARRY_LESS __attribute__((target("pclmul,sse4.1")))

// Moves a 128-bit lane forward by the distance k stands for and adds the next block.
KZ_CARRY_LESS inline __m128i FoldLane(__m128i lane, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x11), _mm_clmulepi64_si128(lane, k, 0x00)), next);
}

KZ_CARRY_LESS uint32_t Crc32Folded(uint32_t crc, const uint8_t* bytes, uint64_t count) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };

    __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(bytes + 16), x3 = load(bytes + 32), x4 = load(bytes + 48);
    for (bytes += 64, count -= 64; count >= 64; bytes += 64, count -= 64) {
        x1 = FoldLane(x1, k1k2, load(bytes));
        x2 = FoldLane(x2, k1k2, load(bytes + 16));
        x3 = FoldLane(x3, k1k2, load(bytes + 32));
        x4 = FoldLane(x4, k1k2, load(bytes + 48));
    }
    x1 = FoldLane(FoldLane(FoldLane(x1, k3k4, x2), k3k4, x3), k3k4, x4);
    for (; count >= 16; bytes += 16, count -= 16) x1 = FoldLane(x1, k3k4, load(bytes));

    // 128 bits to 64, then to 32 by Barrett reduction.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i quotient = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10), low32);
    x1 = _mm_xor_si128(x1, _mm_clmulepi64_si128(quotient, barrett, 0x00));
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}
#undef KZ_CARRY_LESS

bool CpuFoldsCarryLess() {
    // May run during static initialisation, before the runtime has looked at the CPU.
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}
#endif

// Same result as the byte-wise table; large buffers (package checksums) go
// through the fastest method the processor offers.
uint32_t Crc32Buffer(uint32_t crc, const uint8_t* bytes, uint64_t count) {
#if defined(__x86_64__)
    static const bool folds = CpuFoldsCarryLess();
    if (folds && count >= 64) {
        const uint64_t blocks = count & ~uint64_t{15};
        crc = Crc32Folded(crc, bytes, blocks);
        bytes += blocks;
        count -= blocks;
    }
#endif
    return Crc32Sliced(crc, bytes, count);
}

int CappedLength(int max_length) { return max_length > KZCRC_MAX_TEXT_LENGTH ? KZCRC_MAX_TEXT_LENGTH : max_length; }

enum class Fold { None, Upper, Lower };

template <Fold F>
uint32_t FoldCodePoint(uint32_t code_point) {
    if constexpr (F == Fold::Upper) return KZString_CodePointToUpper(code_point);
    if constexpr (F == Fold::Lower) return KZString_CodePointToLower(code_point);
    return code_point;
}

template <Fold F>
uint32_t FeedCodePoint(uint32_t crc, uint32_t code_point) {
    code_point = FoldCodePoint<F>(code_point);
    if (code_point < 0x80) return Crc32Byte(crc, static_cast<uint8_t>(code_point));
    char utf8[KZSTRING_UTF8_MAX_BYTES];
    const char* end = KZString_EncodeUtf8Char(utf8, code_point);
    for (const char* p = utf8; p != end; ++p) crc = Crc32Byte(crc, static_cast<uint8_t>(*p));
    return crc;
}

// Folded narrow text is decoded and re-encoded character by character; the
// maximum is checked between characters, so a sequence that straddles it is
// taken whole.
template <Fold F>
uint32_t UpdateNarrow(uint32_t crc, const char* text, int max_length) {
    if (text == nullptr) return crc;
    const char* end = text + (max_length > 0 ? CappedLength(max_length) : 0);
    const char* p = text;
    if constexpr (F == Fold::None) {
        for (; p < end && *p != 0; ++p) crc = Crc32Byte(crc, static_cast<uint8_t>(*p));
    } else {
        while (p < end && *p != 0) {
            if (static_cast<uint8_t>(*p) < 0x80) {
                crc = FeedCodePoint<F>(crc, static_cast<uint8_t>(*p++));
                continue;
            }
            uint32_t code_point = KZString_DecodeUtf8Char(p, &p, 1);
            crc = FeedCodePoint<F>(crc, code_point);
        }
    }
    return crc;
}

// A surrogate pair is joined only when both units lie within the maximum, so
// a caller's maximum is never read past.
template <Fold F>
uint32_t UpdateWide(uint32_t crc, const kzwchar* text, int max_length) {
    if (text == nullptr) return crc;
    const int limit = max_length > 0 ? CappedLength(max_length) : 0;
    for (int i = 0; i < limit && text[i] != 0;) {
        uint32_t code_point = text[i++];
        if (code_point >= 0xD800 && code_point <= 0xDBFF && i < limit && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (text[i++] - 0xDC00u);
        crc = FeedCodePoint<F>(crc, code_point);
    }
    return crc;
}

template <class CHAR>
bool IsEmptyText(const CHAR* text, int max_length) {
    return text == nullptr || text[0] == 0 || max_length <= 0;
}

template <class CHAR, uint32_t (*UPDATE)(uint32_t, const CHAR*, int)>
string_crc NameHash(const CHAR* text, int max_length) {
    if (IsEmptyText(text, max_length)) return 0;
    return ~UPDATE(0xFFFFFFFFu, text, max_length);
}

template <class CHAR, uint32_t (*UPDATE)(uint32_t, const CHAR*, int)>
string_crc ContinueNameHash(string_crc previous, const CHAR* text, int max_length) {
    if (IsEmptyText(text, max_length)) return previous;
    if (previous == 0) return NameHash<CHAR, UPDATE>(text, max_length);
    return ~UPDATE(~previous, text, max_length);
}

}  // namespace

void KZCrc32_Update(uint32_t* crc, const void* bytes, uint64_t count) {
    *crc = Crc32Buffer(*crc, static_cast<const uint8_t*>(bytes), count);
}

void KZCrc64_Update(uint64_t* crc, const void* bytes, uint64_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint64_t value = *crc;
    for (uint64_t i = 0; i < count; ++i) value = kCrc64[(value ^ p[i]) & 0xFF] ^ (value >> 8);
    *crc = value;
}

// The narrow and wide register updates and name hashes of one fold.
#define KZCRC_TEXT_FUNCTIONS(SUFFIX, FOLD)                                                   \
    uint32_t KZCrc32_UpdateNarrow##SUFFIX(uint32_t crc, const char* text, int max_length) {  \
        return UpdateNarrow<FOLD>(crc, text, max_length);                                    \
    }                                                                                        \
    uint32_t KZCrc32_UpdateWide##SUFFIX(uint32_t crc, const kzwchar* text, int max_length) { \
        return UpdateWide<FOLD>(crc, text, max_length);                                      \
    }                                                                                        \
    string_crc KZString_CrcNarrow##SUFFIX(const char* text, int max_length) {                \
        return NameHash<char, KZCrc32_UpdateNarrow##SUFFIX>(text, max_length);               \
    }                                                                                        \
    string_crc KZString_CrcWide##SUFFIX(const kzwchar* text, int max_length) {               \
        return NameHash<kzwchar, KZCrc32_UpdateWide##SUFFIX>(text, max_length);              \
    }

KZCRC_TEXT_FUNCTIONS(, Fold::None)
KZCRC_TEXT_FUNCTIONS(Upper, Fold::Upper)
KZCRC_TEXT_FUNCTIONS(Lower, Fold::Lower)
#undef KZCRC_TEXT_FUNCTIONS

string_crc KZString_CrcNarrowContinue(string_crc previous, const char* text, int max_length) {
    return ContinueNameHash<char, KZCrc32_UpdateNarrow>(previous, text, max_length);
}
string_crc KZString_CrcWideContinue(string_crc previous, const kzwchar* text, int max_length) {
    return ContinueNameHash<kzwchar, KZCrc32_UpdateWide>(previous, text, max_length);
}
string_crc KZString_CrcWideLowerContinue(string_crc previous, const kzwchar* text, int max_length) {
    return ContinueNameHash<kzwchar, KZCrc32_UpdateWideLower>(previous, text, max_length);
}

// Complementing the previous value recovers the raw register; a previous value
// of 0 gives the all-ones start register, so it starts afresh by itself.
uint32_t KZCrc32_Continue(uint32_t previous, const void* bytes, uint64_t count) {
    uint32_t crc = ~previous;
    KZCrc32_Update(&crc, bytes, count);
    return ~crc;
}

uint32_t KZCrc32_Compute(const void* bytes, uint64_t count) { return KZCrc32_Continue(0, bytes, count); }

uint64_t KZCrc64_Continue(uint64_t previous, const void* bytes, uint64_t count) {
    uint64_t crc = ~previous;
    KZCrc64_Update(&crc, bytes, count);
    return ~crc;
}

uint64_t KZCrc64_Compute(const void* bytes, uint64_t count) { return KZCrc64_Continue(0, bytes, count); }

uint16_t KZCrc16_Compute(const void* bytes, uint64_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint16_t crc = 0xFFFF;
    for (uint64_t i = 0; i < count; ++i) crc = static_cast<uint16_t>(kCrc16[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
    return crc ^ 0xFFFF;
}
