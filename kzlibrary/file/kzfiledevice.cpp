#include "kzlibrary/file/kzfiledevice.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzstream.h"

char* KZFile_CopyText(KZHEAPINTERFACE* heap, const char* text, uint64_t length) {
    char* copy = static_cast<char*>(KZ_FILE_ALLOCATE(heap, length + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

string_crc KZFile_NameHash(const char* text, uint64_t length) {
    return KZString_CrcNarrow(text, length < KZSTRING_WHOLE_TEXT ? static_cast<int>(length) : KZSTRING_WHOLE_TEXT);
}

// --- KZFILEDEVICE -----------------------------------------------------------

KZFILEDEVICE::KZFILEDEVICE() : next_device(this), previous_device(this) {}

KZFILEDEVICE::~KZFILEDEVICE() { KZFILEDEVICE::Unlink(); }

string_crc* KZFILEDEVICE::GetNameHash(string_crc* out) const {
    *out = name_hash_;
    return out;
}

void KZFILEDEVICE::Unlink() {
    previous_device->next_device = next_device;
    next_device->previous_device = previous_device;
    next_device = this;
    previous_device = this;
}

void KZFILEDEVICE::LinkAfter(KZFILEDEVICE* head) {
    next_device = head->next_device;
    previous_device = head;
    head->next_device->previous_device = this;
    head->next_device = this;
}

string_crc KZFILEDEVICE::GetNameHash() const { return name_hash_; }
bool KZFILEDEVICE::ReservedQuery9() { return false; }
bool KZFILEDEVICE::IsDevicePresent() { return true; }
bool KZFILEDEVICE::ReservedQuery11() { return false; }
bool KZFILEDEVICE::IsMediaPresent() { return true; }
bool KZFILEDEVICE::IsFormatted() { return true; }

bool KZFILEDEVICE::IsValidName(const char* text) {
    if (!text || !text[0]) return false;
    int64_t length = 0;
    for (; text[length]; ++length) {
        if (!IsValidNameChar(static_cast<unsigned char>(text[length]))) return false;
    }
    return length <= GetMaxNameLength();
}

bool KZFILEDEVICE::IsValidPath(const char* text) {
    if (!text) return false;
    int64_t length = 0;
    for (; text[length]; ++length) {
        if (!IsValidPathChar(static_cast<unsigned char>(text[length]))) return false;
    }
    return length <= GetMaxPathLength();
}

bool KZFILEDEVICE::IsValidNameChar(unsigned char c) {
    return c == '$' || c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool KZFILEDEVICE::IsValidPathChar(unsigned char c) {
    return IsValidNameChar(c) || c == ':' || c == '/' || c == '\\';
}

int32_t KZFILEDEVICE::GetMaxNameLength() { return 256; }
int32_t KZFILEDEVICE::GetMaxPathLength() { return 256; }
uint64_t KZFILEDEVICE::GetFreeSpace() { return 0; }
uint64_t KZFILEDEVICE::GetTotalSpace() { return 0; }
uint64_t KZFILEDEVICE::GetSizeUnit() { return 1; }

char* KZFILEDEVICE::MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path,
                                      int32_t prefix_length, char** out_rest) {
    uint64_t rest_length = std::strlen(rest);
    uint64_t prefix = prefix_length > 0 ? static_cast<uint64_t>(prefix_length) : 0;
    char* text = static_cast<char*>(KZ_FILE_ALLOCATE(heap, rest_length + prefix + 3));
    if (!text) return nullptr;
    uint64_t copied = 0;
    while (copied < prefix && full_path[copied]) {
        text[copied] = full_path[copied];
        ++copied;
    }
    std::memcpy(text + copied, rest, rest_length);
    std::memcpy(text + copied + rest_length, ".$", 3);
    if (out_rest) *out_rest = text + copied;
    return text;
}

KZRESULT* KZFILEDEVICE::Format(KZRESULT* out) { return KZResult_Set(out, KZRESULT_NOT_SUPPORTED); }
KZRESULT* KZFILEDEVICE::Unformat(KZRESULT* out) { return KZResult_Set(out, KZRESULT_NOT_SUPPORTED); }

KZRESULT* KZFILEDEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char*) {
    std::memset(info, 0, sizeof *info);
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}

KZRESULT* KZFILEDEVICE::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE*, const char*, KZFILE_INFO**, int32_t*) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}

KZRESULT* KZFILEDEVICE::Open(KZRESULT* out, KZFILEHANDLE*, const char*, int32_t, int32_t, int32_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}

KZRESULT* KZFILEDEVICE::Delete(KZRESULT* out, const char*) { return KZResult_Set(out, KZRESULT_NOT_SUPPORTED); }
KZRESULT* KZFILEDEVICE::CreateFolder(KZRESULT* out, const char*) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::Rename(KZRESULT* out, const char*, const char*) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::SetFileTime(KZRESULT* out, const char*, const int64_t*) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::ReservedPathOperation33(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::ReservedPathOperation34(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::ReservedPathOperation35(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::CloseFile(KZRESULT* out, KZFILEHANDLE*) { return KZResult_Set(out, KZRESULT_SUCCESS); }
KZRESULT* KZFILEDEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE*, void*, uint64_t, uint64_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
KZRESULT* KZFILEDEVICE::WriteAt(KZRESULT* out, KZFILEHANDLE*, const void*, uint64_t, uint64_t) {
    return KZResult_Set(out, KZRESULT_NOT_SUPPORTED);
}
uint64_t* KZFILEDEVICE::ReservedQuery39(uint64_t* out) {
    *out = 0;
    return out;
}

KZRESULT KZFILEDEVICE::SetNameHash(string_crc hash) {
    if (hash == 0) return KZRESULT_NULL_DEVICE_NAME;
    name_hash_ = hash;
    return KZRESULT_SUCCESS;
}

void KZFILEDEVICE::InitHandle(KZFILEHANDLE* handle, uintptr_t cookie, uint64_t position, uint64_t size) {
    handle->SetPlacement(cookie, handle->write_access == KZFILE_APPEND_WRITE ? size : position, size);
}

KZRESULT KZFILEDEVICE::FailHandle(KZFILEHANDLE* handle, KZRESULT word, uint32_t platform_error) {
    handle->SetResult(word, platform_error);
    return word;
}

uintptr_t KZFILEDEVICE::GetHandleCookie(const KZFILEHANDLE* handle) { return handle->device_cookie; }

// --- KZMEMORYFILEDEVICE -----------------------------------------------------

namespace {

string_crc PathKey(const char* path) { return KZString_CrcNarrow(path, KZSTRING_WHOLE_TEXT); }

}  // namespace

KZMEMORYFILEDEVICE::KZMEMORYFILEDEVICE() { KZCriticalSection_Init(&lock_); }

KZMEMORYFILEDEVICE::~KZMEMORYFILEDEVICE() { KZCriticalSection_Delete(&lock_); }

KZRESULT* KZMEMORYFILEDEVICE::Init(KZRESULT* out, string_crc name_hash, void* memory, uint64_t memory_size) {
    SetNameHash(name_hash);
    if (!memory) return KZResult_Set(out, KZRESULT_MEMORY_DEVICE_NO_MEMORY);
    uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    uintptr_t aligned = (start + 7) & ~uintptr_t{7};
    uint64_t skipped = aligned - start;
    uint64_t remaining = memory_size > skipped ? memory_size - skipped : 0;
    if (remaining < sizeof(ENTRY)) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    KZSCOPEDLOCK hold(&lock_);
    uint64_t capacity = remaining / sizeof(ENTRY);
    capacity_ = capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
    count_ = 0;
    entries_ = reinterpret_cast<ENTRY*>(aligned);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

int32_t KZMEMORYFILEDEVICE::Find(string_crc key) const {
    int32_t low = 0;
    int32_t high = count_;
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        if (entries_[middle].name_hash < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < count_ && entries_[low].name_hash == key ? low : -low - 1;
}

void KZMEMORYFILEDEVICE::RemoveAt(int32_t index) {
    std::memmove(entries_ + index, entries_ + index + 1, sizeof(ENTRY) * static_cast<size_t>(count_ - index - 1));
    --count_;
}

void KZMEMORYFILEDEVICE::InsertOrdered(const ENTRY& entry) {
    int32_t found = Find(entry.name_hash);
    int32_t at = found >= 0 ? found : -found - 1;
    std::memmove(entries_ + at + 1, entries_ + at, sizeof(ENTRY) * static_cast<size_t>(count_ - at));
    entries_[at] = entry;
    ++count_;
}

bool KZMEMORYFILEDEVICE::AddFile(string_crc name_hash, const void* data, uint64_t size) {
    KZSCOPEDLOCK hold(&lock_);
    if (count_ >= capacity_ || Find(name_hash) >= 0) return false;
    InsertOrdered(ENTRY{name_hash, size, data});
    return true;
}

void KZMEMORYFILEDEVICE::Clear() {
    KZSCOPEDLOCK hold(&lock_);
    while (count_ > 0) RemoveAt(0);
}

KZRESULT* KZMEMORYFILEDEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    std::memset(info, 0, sizeof *info);
    int32_t index = Find(PathKey(path));
    if (index < 0) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
    std::strncpy(info->name, path, sizeof info->name - 1);
    info->size = entries_[index].size;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZMEMORYFILEDEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t, int32_t,
                                   int32_t) {
    KZSCOPEDLOCK hold(&lock_);
    string_crc key = PathKey(path);
    int32_t index = Find(key);
    if (index < 0) return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 0));
    InitHandle(handle, key, 0, entries_[index].size);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZMEMORYFILEDEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                     uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    int32_t index = Find(static_cast<string_crc>(GetHandleCookie(handle)));
    if (index < 0) return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 0));
    // Reads stay inside the entry's data: a range past its end copies nothing.
    const ENTRY& entry = entries_[index];
    if (position > entry.size || count > entry.size - position) {
        return KZResult_Set(out, FailHandle(handle, KZRESULT_READ_ERROR, 0));
    }
    if (count) std::memcpy(buffer, static_cast<const unsigned char*>(entry.data) + position, count);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZMEMORYFILEDEVICE::Delete(KZRESULT* out, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    int32_t index = Find(PathKey(path));
    if (index < 0) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
    RemoveAt(index);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZMEMORYFILEDEVICE::Rename(KZRESULT* out, const char* old_path, const char* new_path) {
    KZSCOPEDLOCK hold(&lock_);
    int32_t index = Find(PathKey(old_path));
    if (index < 0) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
    string_crc new_key = PathKey(new_path);
    ENTRY moved = entries_[index];
    RemoveAt(index);
    // A file already under the new name is replaced, as a rename on disk does.
    int32_t existing = Find(new_key);
    if (existing >= 0) RemoveAt(existing);
    moved.name_hash = new_key;
    InsertOrdered(moved);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}
