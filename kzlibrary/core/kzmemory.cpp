#include "kzlibrary/core/kzmemory.h"

#include <cstring>

namespace {

uint64_t Load64(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

bool Overlap(const uint8_t* destination, const uint8_t* source, uint64_t n) {
    return destination < source + n && source < destination + n;
}

template <class WORD>
void SwapWords(uint8_t*& a, uint8_t*& b, uint64_t& n) {
    for (; n >= sizeof(WORD); n -= sizeof(WORD), a += sizeof(WORD), b += sizeof(WORD)) {
        WORD x, y;
        std::memcpy(&x, a, sizeof(WORD));
        std::memcpy(&y, b, sizeof(WORD));
        std::memcpy(a, &y, sizeof(WORD));
        std::memcpy(b, &x, sizeof(WORD));
    }
}

}  // namespace

int KZMemory_Compare(const void* a, const void* b, uint64_t n) {
    const auto* p = static_cast<const uint8_t*>(a);
    const auto* q = static_cast<const uint8_t*>(b);
    uint64_t i = 0;
    while (i + 8 <= n && Load64(p + i) == Load64(q + i)) i += 8;
    for (; i < n; ++i)
        if (p[i] != q[i]) return static_cast<int>(p[i]) - static_cast<int>(q[i]);
    return 0;
}

void* KZMemory_Set(void* buffer, int byte, uint64_t n) { return n ? std::memset(buffer, byte, n) : buffer; }

void* KZMemory_Copy(void* destination, const void* source, uint64_t n) {
    if (destination == source || n == 0) return destination;
    return std::memmove(destination, source, n);
}

void* KZMemory_Move(void* destination, const void* source, uint64_t n) { return KZMemory_Copy(destination, source, n); }

void* KZMemory_CopyForward(void* destination, const void* source, uint64_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    // Only a destination above an overlapping source sees its own writes.
    if (d <= s || !Overlap(d, s, n)) return KZMemory_Copy(destination, source, n);
    for (uint64_t i = 0; i < n; ++i) d[i] = s[i];
    return destination;
}

void* KZMemory_CopyBackward(void* destination, const void* source, uint64_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    if (d >= s || !Overlap(d, s, n)) return KZMemory_Copy(destination, source, n);
    for (uint64_t i = n; i > 0; --i) d[i - 1] = s[i - 1];
    return destination;
}

void KZMemory_Swap(void* a, void* b, uint64_t n) {
    auto* p = static_cast<uint8_t*>(a);
    auto* q = static_cast<uint8_t*>(b);
    const auto alignment = reinterpret_cast<uintptr_t>(p) ^ reinterpret_cast<uintptr_t>(q);
    if ((alignment & 7) == 0) SwapWords<uint64_t>(p, q, n);
    if ((alignment & 3) == 0) SwapWords<uint32_t>(p, q, n);
    SwapWords<uint8_t>(p, q, n);
}
