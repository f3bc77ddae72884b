#include "kzlibrary/resource/kzpackedblock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "kzlibrary/zlib/kzzlib.h"

namespace {

struct LZ_STATE {
    const uint8_t* in;
    const uint8_t* in_end;
    uint8_t* base;     // the earliest byte a match may reach back to
    uint8_t* out;
    uint8_t* out_end;  // no write may pass this
    bool in_place;     // the input lies in the output buffer: writes stay behind it
};

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The furthest a write may reach: the buffer's end, or in place the input not
// yet read.
uint8_t* WriteLimit(const LZ_STATE& s) {
    if (!s.in_place) return s.out_end;
    auto input = reinterpret_cast<uintptr_t>(s.in);
    return input < reinterpret_cast<uintptr_t>(s.out_end) ? const_cast<uint8_t*>(s.in) : s.out_end;
}

// Decodes whole groups while the output is before stop; false when the stream
// breaks a rule (short input, a match before the first byte or not repeating
// in 8-byte words, a write past the limit).
template <int K>
bool DecodeGroups(LZ_STATE& s, const uint8_t* stop) {
    constexpr uint32_t kDistanceMask = (1u << K) - 1;
    while (s.out < stop) {
        if (s.in >= s.in_end) return false;
        const uint8_t control = *s.in;
        const size_t group = control == 0 ? 9 : 9 + static_cast<size_t>(std::popcount(control));
        if (static_cast<size_t>(s.in_end - s.in) < group) return false;
        uint8_t bytes[17];
        std::memcpy(bytes, s.in, group);
        s.in += group;
        uint8_t* limit = WriteLimit(s);
        if (limit < s.out) return false;
        if (control == 0) {
            if (limit - s.out < 8) return false;
            std::memcpy(s.out, bytes + 1, 8);
            s.out += 8;
            continue;
        }
        const uint8_t* item = bytes + 1;
        for (int bit = 0; bit < 8; ++bit) {
            if (!(control & (1 << bit))) {
                if (limit - s.out < 1) return false;
                *s.out++ = *item++;
                continue;
            }
            const uint32_t code = uint32_t{item[0]} << 8 | item[1];
            item += 2;
            const uint32_t distance = code & kDistanceMask;
            const uint32_t length = (code >> K) + 3;
            if (distance == 0 || distance > static_cast<uint64_t>(s.out - s.base)) return false;
            if (distance < 8 && length > distance) return false;
            const uint64_t covered = (uint64_t{length} + 7) & ~uint64_t{7};
            if (static_cast<uint64_t>(limit - s.out) < covered) return false;
            // Word by word: each word is read before it is written, as the
            // stream's packer expects.
            for (uint64_t done = 0; done < covered; done += 8) {
                uint64_t word;
                std::memcpy(&word, s.out + done - distance, 8);
                std::memcpy(s.out + done, &word, 8);
            }
            s.out += length;
        }
    }
    return true;
}

using DECODE_GROUPS = bool (*)(LZ_STATE&, const uint8_t*);

template <int... K>
constexpr auto MakeTable(std::integer_sequence<int, K...>) {
    return std::array<DECODE_GROUPS, sizeof...(K)>{&DecodeGroups<K + 1>...};
}

constexpr auto kDecoders = MakeTable(std::make_integer_sequence<int, 15>{});

bool Overlaps(const void* a, uint64_t a_length, const void* b, uint64_t b_length) {
    auto a_start = reinterpret_cast<uintptr_t>(a);
    auto b_start = reinterpret_cast<uintptr_t>(b);
    return a_start < b_start + b_length && b_start < a_start + a_length;
}

}  // namespace

uint64_t KZLzBlock_Decode(const void* stream, uint64_t stream_length, void* destination, uint64_t capacity,
                          uint64_t n, int32_t k, void* work, uint64_t work_size) {
    if (k < 1 || k > 15 || !stream || !destination || capacity < n) return 0;
    if (n == 0) return 0;
    DECODE_GROUPS decode = kDecoders[static_cast<size_t>(k - 1)];
    auto* dest = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(stream);
    LZ_STATE s{in, in + stream_length, nullptr, nullptr, nullptr, false};
    const uint64_t margin = KZLzBlock_Margin(k);

    if (!work) {
        s.base = s.out = dest;
        s.out_end = dest + capacity;
        s.in_place = Overlaps(stream, stream_length, destination, capacity);
        return decode(s, dest + n) ? n : 0;
    }
    auto* window = static_cast<uint8_t*>(work);
    if (Overlaps(work, work_size, destination, capacity) || Overlaps(work, work_size, stream, stream_length)) {
        return 0;
    }
    if (work_size >= n + margin) {
        s.base = s.out = window;
        s.out_end = window + work_size;
        if (!decode(s, window + n)) return 0;
        if (Overlaps(stream, stream_length, destination, capacity) &&
            reinterpret_cast<uintptr_t>(dest + n) > reinterpret_cast<uintptr_t>(s.in)) {
            return 0;
        }
        std::memcpy(dest, window, n);
        return n;
    }
    // Windows: each decodes behind the history of the last 2^k - 1 bytes and
    // stops where its last group still fits the work buffer.
    const uint64_t history_most = (uint64_t{1} << k) - 1;
    const uint64_t overshoot = margin + 8;
    if (work_size <= history_most + overshoot) return 0;
    const bool in_place = Overlaps(stream, stream_length, destination, capacity);
    uint64_t history = 0;
    uint64_t filled = 0;
    while (filled < n) {
        uint8_t* start = window + history;
        s.base = window;
        s.out = start;
        s.out_end = window + work_size;
        uint8_t* stop = std::min(window + work_size - overshoot, start + (n - filled));
        if (!decode(s, stop)) return 0;
        uint64_t produced = static_cast<uint64_t>(s.out - start);
        uint64_t copied = std::min(produced, n - filled);
        if (in_place && reinterpret_cast<uintptr_t>(dest + filled + copied) > reinterpret_cast<uintptr_t>(s.in)) {
            return 0;
        }
        std::memcpy(dest + filled, start, copied);
        filled += copied;
        history = std::min<uint64_t>(history_most, static_cast<uint64_t>(s.out - window));
        std::memmove(window, s.out - history, history);
    }
    return n;
}

uint64_t KZResource_UnpackBlock(const void* block, uint64_t block_length, void* destination, uint64_t capacity,
                                void* work, uint64_t work_size) {
    if (!block || block_length < KZLZBLOCK_HEADER_SIZE - 4) return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const uint64_t n = ReadBigEndian32(bytes + 4);
    if (std::memcmp(bytes, "ZLIB", 4) == 0) {
        uint64_t packed = std::min<uint64_t>(ReadBigEndian32(bytes + 8), block_length);
        if (packed <= 16) return 0;
        uint64_t produced = std::min(n, capacity);
        return KZZlib_InflateMemory(destination, &produced, bytes + 16, packed - 16, 0) ? produced : 0;
    }
    if (block_length < KZLZBLOCK_HEADER_SIZE) return 0;
    const int32_t k = static_cast<int32_t>(ReadBigEndian32(bytes + 16));
    return KZLzBlock_Decode(bytes + KZLZBLOCK_HEADER_SIZE, block_length - KZLZBLOCK_HEADER_SIZE, destination,
                            capacity, n, k, work, work_size);
}
