// Reading a package section into its memory block.
//
// A section is stored plainly, zlib-compressed (a zlib stream, or one behind
// the 16-byte "ZLIB" container header), split into chunks of which only the
// ones at or above a detail level are wanted, or chunked and compressed.
// Compressed sections inflate while the process's double buffer reads ahead
// into the caller's work memory.
//
// The destination holds the unpacked size: nothing is ever written outside
// it, whatever the tables say.
#pragma once

#include "kzlibrary/core/kzresult.h"

class KZDOUBLEBUFFER;
class KZFILEHANDLE;

// A compressed section that inflates to more than its unpacked size.
constexpr KZRESULT KZRESULT_BUFFER_OVERFLOW = KZStringCrcConst("BUFFER_OVERFLOW");

// Least work memory for a whole compressed section (two halves of 69,824
// bytes) and for a chunked compressed one.
constexpr uint64_t KZFILE_COMPRESSED_WORK_MINIMUM = 139648;
constexpr uint64_t KZFILE_CHUNKED_WORK_MINIMUM = 44040;
// Detail levels are 5 bits: a higher minimum level means the top one.
constexpr int32_t KZFILE_HIGHEST_CHUNK_LEVEL = 31;

// One chunk: the detail level in bits 0-4 of the packed word, its size in
// bytes from bit 10 up; the offset is the chunk's place in the unpacked data.
struct KZFILE_CHUNK {
    uint64_t packed;
    uint64_t offset;

    int32_t GetLevel() const { return static_cast<int32_t>(packed & 0x1F); }
    uint64_t GetSize() const { return packed >> 10; }
};

// A count followed by that many chunks.
struct KZFILE_CHUNK_TABLE {
    int32_t count;
    uint32_t reserved;

    const KZFILE_CHUNK* GetChunks() const { return reinterpret_cast<const KZFILE_CHUNK*>(this + 1); }
};
static_assert(sizeof(KZFILE_CHUNK_TABLE) == 8 && sizeof(KZFILE_CHUNK) == 16);

// One entry per chunk, sorted by source offset: a chunk lands at
// destination + (chunk offset - source) of the last entry whose source is at
// most the chunk's offset (the first entry when there is none).
struct KZFILE_RELOCATION {
    uint64_t source;
    uint64_t destination;
};

// True when the section arrived whole in the destination. relocations null:
// chunks land at their own offsets.
bool File_ReadSection(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t stored_size,
                      uint64_t unpacked_size, void* work, uint64_t work_size, const KZFILE_CHUNK_TABLE* chunks,
                      const KZFILE_RELOCATION* relocations, int32_t minimum_level);

// SUCCESS only when the stored bytes inflate to exactly the unpacked size
// (equal sizes: a plain read). Failures are also left in the handle.
KZRESULT* File_ReadCompressed(KZRESULT* out, KZFILEHANDLE* handle, void* destination, uint64_t position,
                              uint64_t stored_size, uint64_t unpacked_size, void* work, uint64_t work_size);

// The wanted chunks of an uncompressed section, each read at its place;
// unwanted ones are skipped on disk.
bool File_ReadChunks(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t unpacked_size,
                     const KZFILE_CHUNK_TABLE* chunks, const KZFILE_RELOCATION* relocations, int32_t minimum_level);

// The wanted chunks of a compressed section; each contiguous run of wanted
// chunks is written from the relocated place of its first chunk.
bool File_ReadCompressedChunks(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t stored_size,
                               uint64_t unpacked_size, void* work, uint64_t work_size,
                               const KZFILE_CHUNK_TABLE* chunks, const KZFILE_RELOCATION* relocations,
                               int32_t minimum_level);

// What the chunked inflation's callbacks share.
struct KZFILE_CHUNK_OUTPUT_STATE {
    KZDOUBLEBUFFER* buffer;
    unsigned char* destination;
    uint64_t capacity;
    const KZFILE_CHUNK* chunks;
    int32_t count;
    const KZFILE_RELOCATION* relocations;
    int32_t threshold;
    int32_t next_chunk;
    unsigned char* write;
    // Positive: bytes still to copy into the current run; negative: to skip.
    int64_t pending;
    // A table naming a place outside the destination.
    bool out_of_bounds;
};

// Output callback: places inflated bytes into the wanted chunks; non-zero
// stops the inflation (data beyond the last chunk, or a bad table).
int File_ChunkOutput(void* context, unsigned char* data, unsigned length);
// Input callback: halves from the double buffer until every chunk has
// arrived, then releases the file and ends the input.
unsigned KZDoubleBuffer_NextChunkInput(void* context, unsigned char** buffer);
