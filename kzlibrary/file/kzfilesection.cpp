#include "kzlibrary/file/kzfilesection.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/file/kzdoublebuffer.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzfilethread.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr uint64_t kHeadSize = 16;

KZRESULT Fail(KZFILEHANDLE* handle, KZRESULT word) {
    handle->SetResult(word, 0);
    return word;
}

int32_t Threshold(int32_t minimum_level) { return std::min(minimum_level, KZFILE_HIGHEST_CHUNK_LEVEL); }

// The chunk's place in the destination after relocation; false when the
// table puts the chunk (or a run of length bytes from it) outside.
bool PlaceChunk(const KZFILE_CHUNK& chunk, uint64_t length, const KZFILE_RELOCATION* relocations, int32_t count,
                uint64_t capacity, uint64_t* place) {
    uint64_t target = chunk.offset;
    if (relocations) {
        const KZFILE_RELOCATION* end = relocations + count;
        const KZFILE_RELOCATION* after = std::upper_bound(
            relocations, end, chunk.offset,
            [](uint64_t offset, const KZFILE_RELOCATION& entry) { return offset < entry.source; });
        const KZFILE_RELOCATION& entry = after == relocations ? relocations[0] : after[-1];
        // Unsigned wrap-around: a chunk before the first entry's source lands
        // far outside and is refused below.
        target = entry.destination + (chunk.offset - entry.source);
    }
    if (target > capacity || length > capacity - target) return false;
    *place = target;
    return true;
}

// Where the compressed data begins and how long it is, from its first bytes:
// a zlib stream is read from its own header, a "ZLIB" container from behind
// its 16 bytes. False for anything else.
bool LocateStream(const unsigned char* head, uint64_t head_length, uint64_t* position, uint64_t* stored_size) {
    if (KZZlib_IsZlibHeader(head, head_length)) return true;
    if (head_length == kHeadSize && std::memcmp(head, "ZLIB", 4) == 0 && *stored_size > kHeadSize) {
        *position += kHeadSize;
        *stored_size -= kHeadSize;
        return true;
    }
    return false;
}

// Output into the destination that remembers data beyond its end.
struct SECTION_OUTPUT {
    KZZLIB_BOUNDED_OUTPUT bounded;
    bool overflowed;
};

int SectionOutput(void* context, unsigned char* data, unsigned length) {
    auto* output = static_cast<SECTION_OUTPUT*>(context);
    if (length > static_cast<uint64_t>(output->bounded.end - output->bounded.next)) {
        output->overflowed = true;
        return 1;
    }
    if (length) KZZlib_BoundedOutput(&output->bounded, data, length);
    return 0;
}

// Chunks that need no data are delivered as they come.
void SkipEmptyChunks(KZFILE_CHUNK_OUTPUT_STATE* state) {
    if (state->pending != 0) return;
    while (state->next_chunk < state->count && state->chunks[state->next_chunk].GetSize() == 0) ++state->next_chunk;
}

bool AllChunksDelivered(KZFILE_CHUNK_OUTPUT_STATE* state) {
    SkipEmptyChunks(state);
    return !state->out_of_bounds && state->pending == 0 && state->next_chunk >= state->count;
}

bool IsWanted(const KZFILE_CHUNK_OUTPUT_STATE* state, int32_t index) {
    return state->chunks[index].GetLevel() >= state->threshold;
}

// Sets up what the next inflated bytes are for: skipping the following
// unwanted chunks, or one run of wanted chunks that follow each other in the
// unpacked data, written from the first one's place.
bool TakeNextChunks(KZFILE_CHUNK_OUTPUT_STATE* state) {
    const KZFILE_CHUNK* chunks = state->chunks;
    if (!IsWanted(state, state->next_chunk)) {
        uint64_t skip = 0;
        while (state->next_chunk < state->count && !IsWanted(state, state->next_chunk)) {
            uint64_t size = chunks[state->next_chunk++].GetSize();
            if (size > static_cast<uint64_t>(INT64_MAX) - skip) return false;
            skip += size;
        }
        state->pending = -static_cast<int64_t>(skip);
        return true;
    }
    const KZFILE_CHUNK& first = chunks[state->next_chunk++];
    uint64_t run = first.GetSize();
    uint64_t end_offset = first.offset + run;
    while (state->next_chunk < state->count && IsWanted(state, state->next_chunk) &&
           chunks[state->next_chunk].offset == end_offset) {
        uint64_t size = chunks[state->next_chunk++].GetSize();
        if (size > state->capacity - std::min(run, state->capacity)) return false;
        run += size;
        end_offset += size;
    }
    uint64_t place = 0;
    if (!PlaceChunk(first, run, state->relocations, state->count, state->capacity, &place)) return false;
    state->write = state->destination + place;
    state->pending = static_cast<int64_t>(run);
    return true;
}

}  // namespace

bool File_ReadSection(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t stored_size,
                      uint64_t unpacked_size, void* work, uint64_t work_size, const KZFILE_CHUNK_TABLE* chunks,
                      const KZFILE_RELOCATION* relocations, int32_t minimum_level) {
    if (!handle || (!destination && unpacked_size)) return false;
    if (chunks && chunks->count > 0) {
        uint64_t total = 0;
        for (int32_t i = 0; i < chunks->count; ++i) {
            uint64_t size = chunks->GetChunks()[i].GetSize();
            total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
        }
        if (total == stored_size) {
            return File_ReadChunks(handle, destination, position, unpacked_size, chunks, relocations, minimum_level);
        }
        return File_ReadCompressedChunks(handle, destination, position, stored_size, unpacked_size, work, work_size,
                                         chunks, relocations, minimum_level);
    }
    KZRESULT result;
    if (stored_size != unpacked_size) {
        return *File_ReadCompressed(&result, handle, destination, position, stored_size, unpacked_size, work,
                                    work_size) == KZRESULT_SUCCESS;
    }
    return *handle->ReadAt(&result, destination, position, stored_size) == KZRESULT_SUCCESS;
}

KZRESULT* File_ReadCompressed(KZRESULT* out, KZFILEHANDLE* handle, void* destination, uint64_t position,
                              uint64_t stored_size, uint64_t unpacked_size, void* work, uint64_t work_size) {
    if (!handle) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    if (!work || work_size < KZFILE_COMPRESSED_WORK_MINIMUM) return KZResult_Set(out, Fail(handle, KZRESULT_OUT_OF_MEMORY));
    // Only equal sizes mean stored as it is: more stored bytes than the
    // destination holds would be written past its end.
    if (stored_size == unpacked_size) return handle->ReadAt(out, destination, position, stored_size);
    if (handle->read_access == KZFILE_NO_READ) return KZResult_Set(out, Fail(handle, KZRESULT_INVALID_MODE));
    unsigned char head[kHeadSize];
    uint64_t head_length = std::min(stored_size, kHeadSize);
    if (*handle->ReadAt(out, head, position, head_length) != KZRESULT_SUCCESS) return out;
    // Data that is not a compressed stream is not the section: handing the
    // stored bytes out as its contents would pass corrupt data on as good.
    if (!LocateStream(head, head_length, &position, &stored_size)) {
        return KZResult_Set(out, Fail(handle, KZRESULT_FAILURE_TO_DECOMPRESS));
    }
    auto* start = static_cast<unsigned char*>(destination);
    SECTION_OUTPUT output{{start, start + unpacked_size}, false};
    KZDOUBLEBUFFER* buffer = KZDoubleBuffer_Get();
    bool complete = false;
    KZRESULT read_failure = KZRESULT_SUCCESS;
    {
        KZSCOPEDLOCK hold(&buffer->section_lock);
        handle->SetPosition(position);
        buffer->Start(handle, stored_size, work, work_size);
        complete = KZZlib_InflateBackStream(&buffer->inflate_state, SectionOutput, &output, KZDoubleBuffer_NextInput,
                                            buffer);
        read_failure = buffer->GetReadFailure();
        buffer->Release();
    }
    uint64_t produced = static_cast<uint64_t>(output.bounded.next - start);
    // Anything but exactly the unpacked size leaves the block wrong: a short
    // or broken stream fails instead of leaving stale bytes behind.
    if (complete && produced == unpacked_size) return KZResult_Set(out, KZRESULT_SUCCESS);
    KZRESULT word = output.overflowed                      ? KZRESULT_BUFFER_OVERFLOW
                    : read_failure != KZRESULT_SUCCESS ? read_failure
                                                       : KZRESULT_FAILURE_TO_DECOMPRESS;
    return KZResult_Set(out, Fail(handle, word));
}

bool File_ReadChunks(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t unpacked_size,
                     const KZFILE_CHUNK_TABLE* chunks, const KZFILE_RELOCATION* relocations, int32_t minimum_level) {
    if (!handle || !chunks) return false;
    if (handle->read_access == KZFILE_NO_READ) {
        Fail(handle, KZRESULT_INVALID_MODE);
        return false;
    }
    int32_t threshold = Threshold(minimum_level);
    auto* start = static_cast<unsigned char*>(destination);
    uint64_t running = position;
    for (int32_t i = 0; i < chunks->count; ++i) {
        const KZFILE_CHUNK& chunk = chunks->GetChunks()[i];
        uint64_t size = chunk.GetSize();
        if (chunk.GetLevel() >= threshold) {
            uint64_t place = 0;
            if (!PlaceChunk(chunk, size, relocations, chunks->count, unpacked_size, &place)) {
                Fail(handle, KZRESULT_BUFFER_OVERFLOW);
                return false;
            }
            KZRESULT result;
            if (*handle->ReadAt(&result, start + place, running, size) != KZRESULT_SUCCESS) return false;
        }
        running += size;
    }
    return true;
}

bool File_ReadCompressedChunks(KZFILEHANDLE* handle, void* destination, uint64_t position, uint64_t stored_size,
                               uint64_t unpacked_size, void* work, uint64_t work_size,
                               const KZFILE_CHUNK_TABLE* chunks, const KZFILE_RELOCATION* relocations,
                               int32_t minimum_level) {
    if (!handle || !chunks || !work || work_size < KZFILE_CHUNKED_WORK_MINIMUM || stored_size < kHeadSize) {
        return false;
    }
    if (handle->read_access == KZFILE_NO_READ) {
        Fail(handle, KZRESULT_INVALID_MODE);
        return false;
    }
    unsigned char head[kHeadSize];
    KZRESULT result;
    if (*handle->ReadAt(&result, head, position, kHeadSize) != KZRESULT_SUCCESS) return false;
    if (!LocateStream(head, kHeadSize, &position, &stored_size)) {
        Fail(handle, KZRESULT_FAILURE_TO_DECOMPRESS);
        return false;
    }
    KZDOUBLEBUFFER* buffer = KZDoubleBuffer_Get();
    KZFILE_CHUNK_OUTPUT_STATE state{};
    state.buffer = buffer;
    state.destination = static_cast<unsigned char*>(destination);
    state.capacity = unpacked_size;
    state.chunks = chunks->GetChunks();
    state.count = chunks->count;
    state.relocations = relocations;
    state.threshold = Threshold(minimum_level);
    KZRESULT read_failure = KZRESULT_SUCCESS;
    {
        KZSCOPEDLOCK hold(&buffer->section_lock);
        handle->SetPosition(position);
        buffer->Start(handle, stored_size, work, work_size);
        // The end of the inflation says nothing here: the input is cut off as
        // soon as the last wanted chunk has arrived.
        KZZlib_InflateBackStream(&buffer->inflate_state, File_ChunkOutput, &state, KZDoubleBuffer_NextChunkInput,
                                 &state);
        read_failure = buffer->GetReadFailure();
        buffer->Release();
    }
    if (AllChunksDelivered(&state)) return true;
    Fail(handle, state.out_of_bounds                      ? KZRESULT_BUFFER_OVERFLOW
                 : read_failure != KZRESULT_SUCCESS ? read_failure
                                                    : KZRESULT_FAILURE_TO_DECOMPRESS);
    return false;
}

int File_ChunkOutput(void* context, unsigned char* data, unsigned length) {
    auto* state = static_cast<KZFILE_CHUNK_OUTPUT_STATE*>(context);
    while (length && !state->out_of_bounds) {
        if (state->pending < 0) {
            unsigned skip = static_cast<unsigned>(std::min<uint64_t>(static_cast<uint64_t>(-state->pending), length));
            state->pending += skip;
            data += skip;
            length -= skip;
        } else if (state->pending > 0) {
            unsigned copy = static_cast<unsigned>(std::min<uint64_t>(static_cast<uint64_t>(state->pending), length));
            std::memcpy(state->write, data, copy);
            state->write += copy;
            state->pending -= copy;
            data += copy;
            length -= copy;
        } else if (state->next_chunk >= state->count) {
            // Data beyond the last chunk: nothing more is wanted.
            return 1;
        } else if (!TakeNextChunks(state)) {
            state->out_of_bounds = true;
        }
    }
    return state->out_of_bounds ? 1 : 0;
}

unsigned KZDoubleBuffer_NextChunkInput(void* context, unsigned char** buffer) {
    auto* state = static_cast<KZFILE_CHUNK_OUTPUT_STATE*>(context);
    if (state->out_of_bounds || AllChunksDelivered(state)) {
        state->buffer->Release();
        *buffer = nullptr;
        return 0;
    }
    return state->buffer->TakeHalf(buffer);
}
