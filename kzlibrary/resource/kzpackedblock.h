// Packed section blocks: a "ZLIB" container, or the engine's LZ coding.
//
// An LZ block: 4 bytes other than "ZLIB", the unpacked length n (big-endian),
// 8 unused bytes, the variant k (big-endian, 1..15) and the LZ stream from
// offset 20. The stream is groups of a control byte and eight items; a set bit
// (bit 0 first) is a 16-bit big-endian match code, a clear bit one literal; a
// control byte 0 is eight literals. A code splits into distance code & (2^k-1)
// and length (code >> k) + 3. Matches are copied in 8-byte words and the end is
// tested between groups only, so output may run up to M(k) bytes past n.
//
// Blocks come from packages that may be downloaded: the decoder checks every
// group against the input's end, every match against the bytes produced and
// every write against the destination's capacity (and, unpacking in place,
// against the input not yet read), and answers 0 for a block that breaks a rule.
#pragma once

#include "kzlibrary/core/kztypes.h"

constexpr uint32_t KZLZBLOCK_HEADER_SIZE = 20;

// The bytes a destination needs beyond n for variant k: 8 × ((0xFFFF >> k) + 3).
constexpr uint64_t KZLzBlock_Margin(int32_t k) { return 8 * ((0xFFFFu >> k) + 3); }

// Distance and length of a match code in variant k.
constexpr void KZLzBlock_SplitCode(int32_t k, uint32_t code, uint32_t* distance, uint32_t* length) {
    *distance = code & ((1u << k) - 1);
    *length = (code >> k) + 3;
}

// Decodes n bytes of an LZ stream of variant k (1..15) into the destination,
// which holds capacity bytes (n + M(k) for a direct decode). With a work buffer
// smaller than n + M(k) the stream is decoded in windows through it and the
// destination receives exactly n bytes. Returns n, or 0 for a bad stream.
uint64_t KZLzBlock_Decode(const void* stream, uint64_t stream_length, void* destination, uint64_t capacity,
                          uint64_t n, int32_t k, void* work, uint64_t work_size);

// Unpacks one block (of block_length bytes) into the destination; the block may
// lie at the destination's end. Returns the unpacked length: what inflate
// produced for a "ZLIB" block, n for an LZ block; 0 when nothing could be unpacked.
uint64_t KZResource_UnpackBlock(const void* block, uint64_t block_length, void* destination, uint64_t capacity,
                                void* work, uint64_t work_size);
