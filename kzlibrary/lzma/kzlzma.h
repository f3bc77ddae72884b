// LZMA compression over liblzma's raw LZMA1 coder, in three framings:
//  0 plain: 5 property bytes, a 64-bit uncompressed size (all ones: unknown),
//    the stream;
//  1 gzip-style: gzip header with method 14, the 9-byte LZMA header of the ZIP
//    framing, the stream, then the CRC-32 and the low 32 bits of the size;
//  2 ZIP entry: a 2-byte coder version, a 2-byte properties size (5) and the 5
//    property bytes (lc/lp/pb byte, little-endian dictionary size). The stream
//    has no size field: the uncompressed size comes from the ZIP entry.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// The framings.
constexpr int32_t KZLZMA_HEADER_PLAIN = 0;
constexpr int32_t KZLZMA_HEADER_GZIP = 1;
constexpr int32_t KZLZMA_HEADER_ZIP = 2;
// Bytes before the raw stream in the ZIP framing.
constexpr uint64_t KZLZMA_ZIP_HEADER_SIZE = 9;

// Named after the coder's error codes, so callers can tell them apart.
constexpr KZRESULT KZRESULT_SZ_ERROR_DATA = KZStringCrcConst("SZ_ERROR_DATA");
constexpr KZRESULT KZRESULT_SZ_ERROR_CRC = KZStringCrcConst("SZ_ERROR_CRC");
constexpr KZRESULT KZRESULT_SZ_ERROR_UNSUPPORTED = KZStringCrcConst("SZ_ERROR_UNSUPPORTED");
constexpr KZRESULT KZRESULT_SZ_ERROR_PARAM = KZStringCrcConst("SZ_ERROR_PARAM");
constexpr KZRESULT KZRESULT_SZ_ERROR_INPUT_EOF = KZStringCrcConst("SZ_ERROR_INPUT_EOF");
constexpr KZRESULT KZRESULT_SZ_ERROR_OUTPUT_EOF = KZStringCrcConst("SZ_ERROR_OUTPUT_EOF");
constexpr KZRESULT KZRESULT_SZ_ERROR_FAIL = KZStringCrcConst("SZ_ERROR_FAIL");
// Coder answers without a name of their own.
constexpr KZRESULT KZRESULT_LZMA_UNKNOWN_ERROR = 0x750f0156u;
// Framing faults of the gzip-style and ZIP headers, and a CRC mismatch.
constexpr KZRESULT KZRESULT_LZMA_BAD_GZIP_MAGIC = 0x586b193cu;
constexpr KZRESULT KZRESULT_LZMA_BAD_GZIP_METHOD = 0xd11c1686u;
constexpr KZRESULT KZRESULT_LZMA_BAD_PROPERTIES_SIZE = 0x2bbc64e4u;
constexpr KZRESULT KZRESULT_LZMA_CRC_MISMATCH = 0x38a9f9e7u;

// The coder's numeric answers (0 success, 1 data error, 2 out of memory, ...)
// as result words.
KZRESULT KZLzma_Result(int32_t coder_answer);
// The 8-bit dictionary byte of callers' compression flags (same grid as the
// code below, which it equals).
uint32_t KZLzma_DictionaryByte(uint64_t size);
uint64_t KZLzma_DictionarySize(uint32_t byte);
// The dictionary a level uses when none is given (levels 0-9; others as 5).
uint64_t KZLzma_LevelDictionarySize(int32_t level);

// One-call coders over a raw stream. Encode writes the 5 property bytes to
// properties and the stream to destination (*destination_size: capacity in,
// written out), no end marker. Decode reads *source_size bytes (consumed out)
// into destination (*destination_size: capacity in, produced out); with a
// known size the stream must give exactly that many bytes, with
// KZLZMA_SIZE_UNKNOWN decoding ends at an end marker or when the destination
// is full. The heap (null: the global heap) serves the coder's memory.
constexpr uint64_t KZLZMA_SIZE_UNKNOWN = UINT64_MAX;
KZRESULT* KZLzma_Encode(KZRESULT* result, void* destination, uint64_t* destination_size, const void* source,
                        uint64_t source_size, uint8_t properties[5], int32_t level, uint64_t dictionary_size,
                        KZHEAPINTERFACE* heap);
KZRESULT* KZLzma_Decode(KZRESULT* result, void* destination, uint64_t* destination_size, const void* source,
                        uint64_t* source_size, const uint8_t properties[5], uint64_t known_size,
                        KZHEAPINTERFACE* heap);

// Compresses data in a framing. *buffer null: a new block from the heap (the
// global heap when null), shrunk to the written size; otherwise the caller's
// block of *size bytes. *size receives the written size; on failure a block
// made here is freed and both outputs are cleared.
KZRESULT* KZLzma_Compress(KZRESULT* result, void** buffer, uint64_t* size, const void* data, uint64_t data_size,
                          int32_t framing, int32_t level, uint64_t dictionary_size, KZHEAPINTERFACE* heap);
// Decompresses a framed buffer. *buffer null and a size known from the
// framing: a new block of that size from the heap; otherwise the caller's
// block of *size bytes. With verify, gzip-style data must match its CRC-32.
KZRESULT* KZLzma_Decompress(KZRESULT* result, void** buffer, uint64_t* size, const void* data, uint64_t data_size,
                            int32_t framing, KZHEAPINTERFACE* heap, int32_t verify);

// The 7-bit code of a dictionary for data of this length: lengths below 4,097
// count as 4,096; the length is rounded to the nearer size of the form
// (2 | (code & 1)) << (code / 2 + 11), halfway values upward.
uint32_t KZLzma_DictionaryCode(uint64_t length);
// The dictionary size of a code: (2 + (code & 1)) << (((code >> 1) & 31) + 11).
uint64_t Zip_LzmaDictionarySize(uint32_t code);

// Decodes a framed buffer. *out_size gives the expected uncompressed size and
// receives the decoded one; the block (expected size + 1 when zero_terminate,
// the extra byte zero) comes from the heap (null: the global heap) and is the
// caller's. A stream with or without an end marker is taken; one that stops
// short of the expected size or runs past it fails.
KZRESULT* KZLzma_DecodeBuffer(KZRESULT* result, void** out_buffer, uint64_t* out_size, const void* source,
                              uint64_t source_size, int32_t mode, KZHEAPINTERFACE* heap, int32_t zero_terminate);
// The same for the data of a ZIP entry; null data or size 0 fails.
KZRESULT* Zip_LzmaDecode(KZRESULT* result, void** out_block, uint64_t* size, const void* data,
                         uint64_t compressed_size, int32_t header_kind, KZHEAPINTERFACE* heap, int32_t zero_terminate);
// Encodes data as a ZIP LZMA entry (no end marker). Level < 0 means 5, > 9
// means 9; dictionary size 0: the level's default. The block is the caller's.
KZRESULT* Zip_LzmaEncode(KZRESULT* result, void** out_block, uint64_t* out_size, const void* data,
                         uint64_t data_size, int32_t header_kind, int32_t level, uint64_t dictionary_size,
                         KZHEAPINTERFACE* heap);
