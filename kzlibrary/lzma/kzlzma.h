// LZMA entries of ZIP archives (method 14) over liblzma's raw LZMA1 coder.
//
// The ZIP framing puts a 4-byte header before the raw stream: a 2-byte coder
// version, a 2-byte properties size (5) and the 5 property bytes (lc/lp/pb
// byte, little-endian dictionary size). The stream itself has no size field:
// the uncompressed size comes from the ZIP entry.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// The header kind of the ZIP framing (the only one these functions know).
constexpr int32_t KZLZMA_HEADER_ZIP = 2;
// Bytes before the raw stream in the ZIP framing.
constexpr uint64_t KZLZMA_ZIP_HEADER_SIZE = 9;

// Named after the coder's error codes, so callers can tell them apart.
constexpr KZRESULT KZRESULT_SZ_ERROR_DATA = KZStringCrcConst("SZ_ERROR_DATA");
constexpr KZRESULT KZRESULT_SZ_ERROR_UNSUPPORTED = KZStringCrcConst("SZ_ERROR_UNSUPPORTED");
constexpr KZRESULT KZRESULT_SZ_ERROR_PARAM = KZStringCrcConst("SZ_ERROR_PARAM");
constexpr KZRESULT KZRESULT_SZ_ERROR_INPUT_EOF = KZStringCrcConst("SZ_ERROR_INPUT_EOF");
constexpr KZRESULT KZRESULT_SZ_ERROR_FAIL = KZStringCrcConst("SZ_ERROR_FAIL");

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
