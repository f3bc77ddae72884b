// Name hashes and checksums.
//
// A name hash (string_crc) is the CRC-32 (zlib's) of the name's UTF-8 bytes;
// wide text hashes like its UTF-8 form, so a name has one hash whichever form
// holds it. Null or empty text and a maximum length of 0 or less hash to 0.
// Text functions stop at the first zero character or at the maximum length in
// characters (bytes or 16-bit units), which is cut to KZCRC_MAX_TEXT_LENGTH;
// pass KZSTRING_WHOLE_TEXT for the whole text. All functions are pure and
// thread-safe.
#pragma once

#include "kzlibrary/core/kztypes.h"

// Bounds the work on unterminated or corrupt text.
constexpr int KZCRC_MAX_TEXT_LENGTH = 0x800000;

// Raw register updates: no initial value, no final complement.
void KZCrc32_Update(uint32_t* crc, const void* bytes, uint64_t count);
void KZCrc64_Update(uint64_t* crc, const void* bytes, uint64_t count);
uint32_t KZCrc32_UpdateNarrow(uint32_t crc, const char* text, int max_length);
uint32_t KZCrc32_UpdateWide(uint32_t crc, const kzwchar* text, int max_length);
// Folded forms: ASCII letters by rule, other characters through the case tables.
uint32_t KZCrc32_UpdateNarrowUpper(uint32_t crc, const char* text, int max_length);
uint32_t KZCrc32_UpdateWideUpper(uint32_t crc, const kzwchar* text, int max_length);
uint32_t KZCrc32_UpdateNarrowLower(uint32_t crc, const char* text, int max_length);
uint32_t KZCrc32_UpdateWideLower(uint32_t crc, const kzwchar* text, int max_length);

// Name hashes.
string_crc KZString_CrcNarrow(const char* text, int max_length);
string_crc KZString_CrcWide(const kzwchar* text, int max_length);
string_crc KZString_CrcNarrowUpper(const char* text, int max_length);
string_crc KZString_CrcWideUpper(const kzwchar* text, int max_length);
string_crc KZString_CrcNarrowLower(const char* text, int max_length);
string_crc KZString_CrcWideLower(const kzwchar* text, int max_length);

// The hash of the earlier text followed by this one: continuing the hash of
// "ab" with "cd" gives the hash of "abcd". An empty text returns the previous
// hash; a previous hash of 0 hashes the text alone.
string_crc KZString_CrcNarrowContinue(string_crc previous, const char* text, int max_length);
string_crc KZString_CrcWideContinue(string_crc previous, const kzwchar* text, int max_length);
string_crc KZString_CrcWideLowerContinue(string_crc previous, const kzwchar* text, int max_length);

// Checksums of byte buffers. CRC-32 equals zlib's crc32; CRC-64 is CRC-64/XZ;
// CRC-16 is CRC-16/USB. Continue gives the checksum of the earlier bytes
// followed by these; a previous value of 0 starts afresh.
uint32_t KZCrc32_Compute(const void* bytes, uint64_t count);
uint32_t KZCrc32_Continue(uint32_t previous, const void* bytes, uint64_t count);
uint64_t KZCrc64_Compute(const void* bytes, uint64_t count);
uint64_t KZCrc64_Continue(uint64_t previous, const void* bytes, uint64_t count);
uint16_t KZCrc16_Compute(const void* bytes, uint64_t count);
