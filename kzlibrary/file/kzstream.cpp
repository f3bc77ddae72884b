#include "kzlibrary/file/kzstream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/heap/kzheapinterface.h"

// --- KZFILEHANDLE -----------------------------------------------------------

KZFILEHANDLE::~KZFILEHANDLE() {
    KZRESULT result;
    Close(&result);
    Reset();
}

KZRESULT* KZFILEHANDLE::ReadAt(KZRESULT* out, void* buffer, uint64_t at, uint64_t count) {
    return TransferAt(out, buffer, nullptr, at, count);
}

KZRESULT* KZFILEHANDLE::WriteAt(KZRESULT* out, const void* data, uint64_t at, uint64_t count) {
    return TransferAt(out, nullptr, data, at, count);
}

// One read (data null) or write at the position through the device; the
// position and the furthest extent follow a successful transfer.
KZRESULT* KZFILEHANDLE::TransferAt(KZRESULT* out, void* buffer, const void* data, uint64_t at, uint64_t count) {
    bool refused = data ? write_access == KZFILE_NO_WRITE : read_access == KZFILE_NO_READ;
    KZRESULT refusal = refused ? KZRESULT_INVALID_MODE : !device ? KZRESULT_NOT_INITIALIZED : KZRESULT_SUCCESS;
    if (refusal != KZRESULT_SUCCESS) {
        SetResult(refusal, 0);
        return KZResult_Set(out, refusal);
    }
    position = at;
    if (data) {
        device->WriteAt(out, this, data, at, count);
    } else {
        device->ReadAt(out, this, buffer, at, count);
    }
    if (*out == KZRESULT_SUCCESS) {
        position = at + count;
        size = std::max(size, position);
    }
    return out;
}

// Reads into the buffer (data null) or writes the data at the position and
// answers how far the position moved.
uint64_t KZFILEHANDLE::Transfer(void* buffer, const void* data, uint64_t count) {
    uint64_t start = position;
    KZRESULT result;
    if (data) {
        WriteAt(&result, data, start, count);
    } else {
        if (start >= size) return 0;
        ReadAt(&result, buffer, start, std::min(count, size - start));
    }
    return result == KZRESULT_SUCCESS ? position - start : 0;
}

uint64_t KZFILEHANDLE::Read(void* buffer, uint64_t count) { return Transfer(buffer, nullptr, count); }

uint64_t KZFILEHANDLE::Write(const void* data, uint64_t count) {
    static const unsigned char nothing = 0;
    return Transfer(nullptr, data ? data : &nothing, data ? count : 0);
}

uint64_t KZFILEHANDLE::Peek(void* buffer, uint64_t count) {
    uint64_t start = position;
    uint64_t moved = Read(buffer, count);
    position = start;
    return moved;
}

bool KZFILEHANDLE::SetPosition(uint64_t new_position) {
    position = new_position;
    return true;
}

KZRESULT* KZFILEHANDLE::Close(KZRESULT* out) {
    if (!device) {
        Reset();
        last_result = KZRESULT_SUCCESS;
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    device->CloseFile(out, this);
    if (*out != KZRESULT_SUCCESS) return out;
    if (temporary_path) {
        // The temporary file replaces the final one in a single rename: the
        // final file is never deleted first, so a failed rename or a crash
        // leaves the previous file whole (and the new one under its ".$" name).
        device->Rename(out, GetDevicePath(), GetFinalDevicePath());
    }
    KZRESULT answer = *out;
    Reset();
    last_result = answer;
    return out;
}

string_crc KZFILEHANDLE::GetDeviceNameHash() const { return device ? device->GetNameHash() : 0; }

namespace {

// The text behind the device's own prefix, or the whole text.
const char* AfterDevicePrefix(const char* text, const KZFILEDEVICE* device) {
    if (!text || !device) return text;
    const char* colon = std::strchr(text, ':');
    if (!colon) return text;
    uint64_t length = static_cast<uint64_t>(colon - text) + 1;
    return KZFile_NameHash(text, length) == device->GetNameHash() ? colon + 1 : text;
}

}  // namespace

const char* KZFILEHANDLE::GetDevicePath() const {
    return AfterDevicePrefix(temporary_path ? temporary_path : path, device);
}

const char* KZFILEHANDLE::GetFinalDevicePath() const { return AfterDevicePrefix(path, device); }

KZRESULT KZFILEHANDLE::Reset() {
    KZHeap_Free(path);
    KZHeap_Free(temporary_path);
    device = nullptr;
    device_cookie = 0;
    path = nullptr;
    temporary_path = nullptr;
    size = 0;
    position = 0;
    read_access = 0;
    write_access = 0;
    disposition = 0;
    return last_result;
}

void KZFILEHANDLE::SetOpenState(KZFILEDEVICE* open_device, int32_t read, int32_t write, int32_t create,
                                char* full_path, char* temporary) {
    device = open_device;
    read_access = read;
    write_access = write;
    disposition = create;
    if (path != full_path) KZHeap_Free(path);
    if (temporary_path != temporary) KZHeap_Free(temporary_path);
    path = full_path;
    temporary_path = temporary;
}

void KZFILEHANDLE::SetPlacement(uintptr_t cookie, uint64_t at, uint64_t new_size) {
    device_cookie = cookie;
    position = at;
    size = new_size;
}

void KZFILEHANDLE::SetResult(KZRESULT word, uint32_t error) {
    last_result = word;
    platform_error = error;
}

// --- KZMEMORYSTREAM ---------------------------------------------------------

KZMEMORYSTREAM::~KZMEMORYSTREAM() { FreeOwned(); }

void KZMEMORYSTREAM::FreeOwned() {
    if (owns_buffer) KZHeap_Free(buffer);
    buffer = nullptr;
    capacity_ = 0;
}

void KZMEMORYSTREAM::ZeroTerminator() {
    if (!buffer || terminator_length == 0 || position >= size) return;
    std::memset(buffer + position, 0, std::min<uint64_t>(terminator_length, size - position));
}

void KZMEMORYSTREAM::Attach(void* new_buffer, uint64_t new_size, uint64_t new_position, bool owns,
                            bool is_read_only, int32_t character_size, bool zero_terminate) {
    if (buffer != new_buffer) FreeOwned();
    buffer = static_cast<unsigned char*>(new_buffer);
    size = new_size;
    position = new_position;
    owns_buffer = owns;
    read_only = is_read_only;
    character_size_code = character_size == 4 ? 2 : character_size == 2 ? 1 : 0;
    uint64_t width = uint64_t{1} << character_size_code;
    terminator_length = zero_terminate ? static_cast<uint8_t>(std::min(width, new_size)) : 0;
    // An owned block grows on the heap it came from.
    heap_ = owns && new_buffer ? KZHeap_FromBlock(new_buffer) : nullptr;
    buffer_flags_ = 0;
    capacity_ = new_size;
    ZeroTerminator();
}

bool KZMEMORYSTREAM::AttachNew(KZHEAPINTERFACE* heap, int32_t new_character_size_code) {
    uint64_t width = uint64_t{1} << std::clamp(new_character_size_code, 0, 2);
    void* block = KZFileHeap_Allocate(heap, width, KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__);
    if (!block) return false;
    Attach(block, 0, 0, true, false, static_cast<int32_t>(width), false);
    std::memset(block, 0, width);
    heap_ = heap;
    capacity_ = width;
    return true;
}

bool KZMEMORYSTREAM::Reserve(uint64_t needed, bool round, string_crc file_hash, int line) {
    if (!owns_buffer) return false;
    uint64_t width = uint64_t{1} << character_size_code;
    uint64_t capacity = round ? std::max(std::bit_ceil(needed + width - 1), capacity_) : needed + width;
    if (!buffer || capacity > capacity_) {
        void* block = KZFileHeap_Allocate(heap_, capacity, buffer_flags_, file_hash, line);
        if (!block) return false;
        std::memset(block, 0, capacity);
        if (buffer) std::memcpy(block, buffer, std::min(capacity_, capacity));
        KZHeap_Free(buffer);
        buffer = static_cast<unsigned char*>(block);
        capacity_ = capacity;
    }
    size = needed;
    return true;
}

uint64_t KZMEMORYSTREAM::Peek(void* out, uint64_t count) {
    if (position >= size) return 0;
    count = std::min(count, size - position);
    if (buffer && out && count) std::memcpy(out, buffer + position, count);
    return count;
}

uint64_t KZMEMORYSTREAM::Read(void* out, uint64_t count) {
    uint64_t moved = Peek(out, count);
    position += moved;
    return moved;
}

uint64_t KZMEMORYSTREAM::Write(const void* data, uint64_t count) {
    if (read_only) return 0;
    if (position + count + terminator_length > size || !buffer) {
        Reserve(position + count + terminator_length, true, KZ_FILE_HASH, __LINE__);
    }
    if (!buffer) return 0;
    uint64_t room = size > uint64_t{terminator_length} + position ? size - terminator_length - position : 0;
    count = std::min(count, room);
    if (count) {
        if (data) {
            std::memmove(buffer + position, data, count);
        } else {
            std::memset(buffer + position, 0, count);
        }
    }
    position += count;
    ZeroTerminator();
    return count;
}

bool KZMEMORYSTREAM::SetPosition(uint64_t new_position) {
    uint64_t end = size > terminator_length ? size - terminator_length : 0;
    if (new_position > end) {
        Reserve(new_position + terminator_length, true, KZ_FILE_HASH, __LINE__);
        end = size > terminator_length ? size - terminator_length : 0;
    }
    position = std::min(new_position, end);
    return true;
}

void KZMEMORYSTREAM::SetEnd(uint64_t end) {
    position = end;
    ZeroTerminator();
}

bool KZMEMORYSTREAM::SetCharacterSize(int32_t character_size) {
    int32_t old_code = character_size_code;
    if (character_size == (1 << old_code)) return true;
    if (read_only) return false;
    uint8_t new_code = character_size == 4 ? 2 : character_size == 2 ? 1 : 0;
    uint64_t characters = position >> old_code;
    if (position == 0) {
        character_size_code = new_code;
        return true;
    }
    uint64_t old_bytes = position;
    unsigned char* old_text = buffer;
    unsigned char* old_block = nullptr;
    if (owns_buffer) {
        uint64_t bytes = (characters << new_code) + terminator_length;
        void* block = KZFileHeap_Allocate(heap_, bytes, buffer_flags_, KZ_FILE_HASH, __LINE__);
        if (!block) return false;
        std::memset(block, 0, bytes);
        old_block = buffer;
        buffer = static_cast<unsigned char*>(block);
        capacity_ = bytes;
        size = bytes;
    } else {
        // Converted in place from the buffer's end, so the output never
        // overtakes the text still to be read.
        old_text = buffer + size - old_bytes;
        std::memmove(old_text, buffer, old_bytes);
    }
    character_size_code = new_code;
    position = 0;
    switch (old_code) {
        case 0: WriteTextUtf8(reinterpret_cast<const char*>(old_text), characters); break;
        case 1: {
            kzwchar units[256];
            for (uint64_t done = 0; done < characters;) {
                uint64_t chunk = std::min<uint64_t>(256, characters - done);
                std::memcpy(units, old_text + done * 2, chunk * 2);
                WriteTextUtf16(units, chunk);
                done += chunk;
            }
            break;
        }
        default: {
            uint32_t points[256];
            for (uint64_t done = 0; done < characters;) {
                uint64_t chunk = std::min<uint64_t>(256, characters - done);
                std::memcpy(points, old_text + done * 4, chunk * 4);
                WriteTextUtf32(points, chunk);
                done += chunk;
            }
            break;
        }
    }
    KZHeap_Free(old_block);
    return true;
}
