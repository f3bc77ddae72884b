#include "kzlibrary/file/kzfilesystem.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/system/kzsystem.h"

// The image is little-endian and read and written as these records directly.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint64_t kHeaderSize = sizeof(DEVICE_IMAGE_FILE);
constexpr uint64_t kRootPosition = 16;
constexpr uint64_t kFreePosition = 80;
constexpr uint64_t kEntrySize = sizeof(DEVICE_IMAGE_ENTRY);
constexpr uint64_t kEntriesPerBatch = 256;
// A folder visitor's answer that ends the visit successfully.
constexpr KZRESULT kStopVisiting = KZStringCrcConst("STOP_VISITING");

DEVICE_IMAGE_ENTRY NamedEntry(const char* name, size_t length, uint32_t kind) {
    DEVICE_IMAGE_ENTRY entry{};
    std::memcpy(entry.name, name, std::min<size_t>(length, KZFILESYSTEM_NAME_LENGTH));
    entry.kind = kind;
    return entry;
}

bool NameEquals(const DEVICE_IMAGE_ENTRY& entry, const char* name, size_t length) {
    return length <= KZFILESYSTEM_NAME_LENGTH && std::memcmp(entry.name, name, length) == 0 &&
           (length == KZFILESYSTEM_NAME_LENGTH || entry.name[length] == 0);
}

uint64_t BlocksFor(uint64_t bytes, uint64_t block_size) { return (bytes + block_size - 1) / block_size; }

}  // namespace

struct KZFILESYSTEM::LOCATION {
    DEVICE_IMAGE_ENTRY entry;
    DEVICE_IMAGE_ENTRY parent;
    uint64_t position;
    uint64_t parent_position;
    uint32_t index;
    bool has_parent;
};

// The blocks a write runs through: the entry's own chain, and from its last
// block on (or from the start when it owns none) the head of the free list.
struct KZFILESYSTEM::CURSOR {
    uint32_t start;
    uint32_t own_last;    // the own chain's last block when free blocks follow it
    uint32_t free_last;   // the last free block the write takes
    uint64_t free_taken;  // how many free blocks it takes
    const uint32_t* map;
    uint32_t free_head;

    uint32_t Next(uint32_t block, bool* in_free) const {
        if (!*in_free && free_taken && block == own_last) {
            *in_free = true;
            return free_head;
        }
        return map[block];
    }
};

KZFILESYSTEM::KZFILESYSTEM() { KZCriticalSection_Init(&lock_); }

KZFILESYSTEM::~KZFILESYSTEM() {
    Release();
    KZCriticalSection_Delete(&lock_);
}

KZFILE* KZFILESYSTEM::Module() const { return module_ ? module_ : KZFile_Get(); }

int64_t KZFILESYSTEM::Now() const {
    int64_t now = 0;
    KZSystem_Get()->GetCurrentTime(&now);
    return now;
}

void KZFILESYSTEM::Release() {
    KZSCOPEDLOCK hold(&lock_);
    KZRESULT ignored;
    host_.Close(&ignored);
    KZHeap_Free(map_);
    map_ = nullptr;
}

// Also leaves the device list: the file module unlinks every device it lets go of.
void KZFILESYSTEM::Unlink() {
    Release();
    KZFILEDEVICE::Unlink();
}

// Read under the lock: writers change the free-space entry.
uint64_t KZFILESYSTEM::GetFreeSpace() {
    KZSCOPEDLOCK hold(&lock_);
    return header_.free.size;
}

// --- Geometry and the host file ---------------------------------------------

bool KZFILESYSTEM::SetGeometry(uint64_t image_size, uint64_t block_size) {
    if (block_size < 64 || block_size % 64 || block_size > image_size / 3 || image_size % block_size) return false;
    uint64_t blocks = image_size / block_size;
    if (blocks > UINT32_MAX) return false;
    uint64_t first_data = (block_size + 4 * blocks + kHeaderSize - 1) / block_size;
    // At least one data block, so that the map never reaches the image's last byte.
    if (first_data >= blocks) return false;
    header_.image_size = image_size;
    header_.block_size = block_size;
    block_count_ = static_cast<uint32_t>(blocks);
    first_data_block_ = static_cast<uint32_t>(first_data);
    return true;
}

KZRESULT KZFILESYSTEM::OpenHost(bool writing) {
    bool ready = host_.device && (writing ? host_.write_access == KZFILE_WRITE
                                          : host_.read_access == KZFILE_READ && host_.write_access == KZFILE_NO_WRITE);
    if (ready) return KZRESULT_SUCCESS;
    KZRESULT result;
    host_.Close(&result);
    // Writing keeps read access: a write operation also walks folders.
    return *Module()->Open(&result, host_device_, &host_, host_path_, KZFILE_READ,
                           writing ? KZFILE_WRITE : KZFILE_NO_WRITE, KZFILE_NO_CREATE);
}

// The host file holds the image only as far as it was ever written (the
// header and block map, then the data blocks in use): what lies beyond reads
// as zeros, as an unwritten stretch of the image would.
KZRESULT KZFILESYSTEM::HostRead(uint64_t offset, void* buffer, uint64_t count) {
    const uint64_t stored = offset < host_.size ? std::min(count, host_.size - offset) : 0;
    if (stored < count) std::memset(static_cast<unsigned char*>(buffer) + stored, 0, count - stored);
    if (stored == 0) return KZRESULT_SUCCESS;
    KZRESULT result;
    return *host_.ReadAt(&result, buffer, offset, stored);
}

bool KZFILESYSTEM::HostSizeFits() const {
    return host_.size <= header_.image_size && host_.size >= kHeaderSize + uint64_t{4} * block_count_;
}

KZRESULT KZFILESYSTEM::HostWrite(uint64_t offset, const void* data, uint64_t count) {
    KZRESULT result;
    return *host_.WriteAt(&result, data, offset, count);
}

// --- Entries and chains -----------------------------------------------------

bool KZFILESYSTEM::IsValidEntry(const DEVICE_IMAGE_ENTRY& entry, bool free_entry) {
    if (entry.kind != KZFILESYSTEM_KIND_FILE && entry.kind != KZFILESYSTEM_KIND_FOLDER) return false;
    if (entry.first_block == 0 ? entry.size != 0 : !IsDataBlock(entry.first_block)) return false;
    if (entry.size >= header_.image_size) return false;
    if (entry.kind == KZFILESYSTEM_KIND_FOLDER && entry.size % kEntrySize) return false;
    if (free_entry && entry.size % header_.block_size) return false;
    if (NameEquals(entry, "/", 1) || NameEquals(entry, " ", 1)) return true;
    if (entry.name[0] == 0) return false;
    for (int i = 0; i < KZFILESYSTEM_NAME_LENGTH && entry.name[i]; ++i) {
        if (!KZFILEDEVICE::IsValidNameChar(static_cast<unsigned char>(entry.name[i]))) return false;
    }
    return true;
}

bool KZFILESYSTEM::ChainOffset(uint32_t first, uint64_t offset, uint64_t* image_offset) const {
    uint64_t block_size = header_.block_size;
    uint32_t block = first;
    if (!IsDataBlock(block)) return false;
    for (uint64_t skip = offset / block_size; skip > 0; --skip) {
        block = map_[block];
        if (!IsDataBlock(block)) return false;
    }
    *image_offset = uint64_t{block} * block_size + offset % block_size;
    return true;
}

KZRESULT KZFILESYSTEM::ReadChain(uint32_t first, uint64_t offset, void* buffer, uint64_t count) {
    if (count == 0) return KZRESULT_SUCCESS;
    uint64_t block_size = header_.block_size;
    uint32_t block = first;
    if (!IsDataBlock(block)) return KZRESULT_CORRUPT;
    for (; offset >= block_size; offset -= block_size) {
        block = map_[block];
        if (!IsDataBlock(block)) return KZRESULT_CORRUPT;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    for (;;) {
        // One host read per run of consecutive blocks.
        uint32_t last = block;
        uint64_t run = block_size - offset;
        while (run < count - done && map_[last] == last + 1 && IsDataBlock(last + 1)) {
            ++last;
            run += block_size;
        }
        uint64_t take = std::min(run, count - done);
        KZRESULT read = HostRead(uint64_t{block} * block_size + offset, bytes + done, take);
        if (read != KZRESULT_SUCCESS) return read;
        done += take;
        if (done == count) return KZRESULT_SUCCESS;
        block = map_[last];
        if (!IsDataBlock(block)) return KZRESULT_CORRUPT;
        offset = 0;
    }
}

KZRESULT KZFILESYSTEM::WriteChain(const CURSOR& cursor, uint64_t offset, const void* data, uint64_t count) {
    uint64_t block_size = header_.block_size;
    bool in_free = cursor.start == cursor.free_head && cursor.own_last == 0 && cursor.free_taken;
    uint32_t block = cursor.start;
    for (; offset >= block_size; offset -= block_size) block = cursor.Next(block, &in_free);
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t done = 0;
    while (done < count) {
        uint32_t last = block;
        uint64_t run = block_size - offset;
        bool next_in_free = in_free;
        while (run < count - done) {
            bool probe = next_in_free;
            uint32_t next = cursor.Next(last, &probe);
            if (next != last + 1) break;
            next_in_free = probe;
            last = next;
            run += block_size;
        }
        uint64_t take = std::min(run, count - done);
        KZRESULT written = HostWrite(uint64_t{block} * block_size + offset, bytes + done, take);
        if (written != KZRESULT_SUCCESS) return written;
        done += take;
        offset = 0;
        in_free = next_in_free;
        if (done < count) block = cursor.Next(last, &in_free);
    }
    return KZRESULT_SUCCESS;
}

KZRESULT KZFILESYSTEM::SetLink(uint32_t block, uint32_t value) {
    if (block >= block_count_ || (value != 0 && !IsDataBlock(value))) return KZRESULT_CORRUPT;
    map_[block] = value;
    return HostWrite(kHeaderSize + uint64_t{4} * block, &value, 4);
}

KZRESULT KZFILESYSTEM::WriteEntry(uint64_t position, const DEVICE_IMAGE_ENTRY& entry) {
    if (position == kRootPosition) header_.root = entry;
    if (position == kFreePosition) header_.free = entry;
    return HostWrite(position, &entry, kEntrySize);
}

void KZFILESYSTEM::WalkChain(uint32_t first, uint32_t* last, uint32_t* before_last, uint32_t* count) const {
    *last = first;
    *before_last = 0;
    *count = IsDataBlock(first) ? 1 : 0;
    if (!*count) return;
    // Bounded by the block count, so a damaged chain that loops still ends.
    while (IsDataBlock(map_[*last]) && *count < block_count_) {
        *before_last = *last;
        *last = map_[*last];
        ++*count;
    }
}

// Puts a chain (first .. last, blocks long) in front of the free list.
KZRESULT KZFILESYSTEM::ReleaseChain(uint32_t first, uint32_t last, uint32_t blocks) {
    KZRESULT linked = SetLink(last, header_.free.first_block);
    if (linked != KZRESULT_SUCCESS) return linked;
    DEVICE_IMAGE_ENTRY free = header_.free;
    free.first_block = first;
    free.size += uint64_t{blocks} * header_.block_size;
    free.time = Now();
    return WriteEntry(kFreePosition, free);
}

// Writes count bytes at a stream offset of an entry's chain, taking blocks from
// the free list as needed, then links them in and writes the entry. The blocks
// are counted before any byte moves, so NO_SPACE changes nothing.
KZRESULT KZFILESYSTEM::CommitWrite(DEVICE_IMAGE_ENTRY* entry, uint64_t position, uint64_t offset, const void* data,
                                   uint64_t count) {
    uint64_t end;
    if (__builtin_add_overflow(offset, count, &end) || end >= header_.image_size) return KZRESULT_NO_SPACE;
    uint64_t block_size = header_.block_size;
    uint64_t needed = BlocksFor(end, block_size);
    CURSOR cursor{entry->first_block, 0, 0, 0, map_, header_.free.first_block};
    uint64_t own = 0;
    for (uint32_t block = entry->first_block; block != 0 && own < needed; block = map_[block]) {
        if (!IsDataBlock(block)) return KZRESULT_CORRUPT;
        cursor.own_last = block;
        ++own;
        if (map_[block] == 0) break;
    }
    if (own < needed) {
        uint32_t block = header_.free.first_block;
        for (uint64_t taken = 0; taken < needed - own; ++taken, block = map_[block]) {
            if (block == 0) return KZRESULT_NO_SPACE;
            if (!IsDataBlock(block)) return KZRESULT_CORRUPT;
            cursor.free_last = block;
        }
        cursor.free_taken = needed - own;
        if (entry->first_block == 0) cursor.start = header_.free.first_block;
    }
    KZRESULT result = WriteChain(cursor, offset, data, count);
    if (result != KZRESULT_SUCCESS) return result;
    int64_t now = Now();
    if (cursor.free_taken) {
        uint32_t former_head = header_.free.first_block;
        DEVICE_IMAGE_ENTRY free = header_.free;
        free.first_block = map_[cursor.free_last];
        free.size -= cursor.free_taken * block_size;
        free.time = now;
        if ((result = WriteEntry(kFreePosition, free)) != KZRESULT_SUCCESS) return result;
        if ((result = SetLink(cursor.free_last, 0)) != KZRESULT_SUCCESS) return result;
        if (entry->first_block != 0) {
            if ((result = SetLink(cursor.own_last, former_head)) != KZRESULT_SUCCESS) return result;
        } else {
            entry->first_block = former_head;
        }
    }
    entry->size = std::max(entry->size, end);
    entry->time = now;
    return WriteEntry(position, *entry);
}

// --- Folders and paths ------------------------------------------------------

KZRESULT KZFILESYSTEM::ReadFolder(const DEVICE_IMAGE_ENTRY& folder, KZRESULT invalid_word, FOLDER_VISITOR visit,
                                  void* context) {
    uint64_t count = folder.size / kEntrySize;
    std::unique_ptr<DEVICE_IMAGE_ENTRY[]> batch(new (std::nothrow) DEVICE_IMAGE_ENTRY[kEntriesPerBatch]);
    if (!batch) return KZRESULT_OUT_OF_MEMORY;
    for (uint64_t index = 0; index < count; index += kEntriesPerBatch) {
        uint64_t n = std::min(kEntriesPerBatch, count - index);
        KZRESULT read = ReadChain(folder.first_block, index * kEntrySize, batch.get(), n * kEntrySize);
        if (read != KZRESULT_SUCCESS) return read;
        for (uint64_t i = 0; i < n; ++i) {
            if (!IsValidEntry(batch[i], false)) return invalid_word;
            KZRESULT seen = visit(context, batch[i], static_cast<uint32_t>(index + i));
            if (seen == kStopVisiting) return KZRESULT_SUCCESS;
            if (seen != KZRESULT_SUCCESS) return seen;
        }
    }
    return KZRESULT_SUCCESS;
}

KZRESULT KZFILESYSTEM::FindInFolder(const DEVICE_IMAGE_ENTRY& folder, const char* name, size_t length,
                                    LOCATION* found) {
    struct SEARCH {
        const char* name;
        size_t length;
        LOCATION* found;
        bool hit;
    } search{name, length, found, false};
    KZRESULT read = ReadFolder(
        folder, KZRESULT_CORRUPT,
        [](void* context, const DEVICE_IMAGE_ENTRY& entry, uint32_t index) {
            auto* s = static_cast<SEARCH*>(context);
            if (!NameEquals(entry, s->name, s->length)) return KZRESULT_SUCCESS;
            s->hit = true;
            s->found->entry = entry;
            s->found->index = index;
            return kStopVisiting;
        },
        &search);
    if (read != KZRESULT_SUCCESS) return read;
    if (!search.hit) return KZRESULT_FILE_NOT_FOUND;
    return ChainOffset(folder.first_block, uint64_t{found->index} * kEntrySize, &found->position) ? KZRESULT_SUCCESS
                                                                                                  : KZRESULT_CORRUPT;
}

// Walks a path from the root; with a kind, appends the entries that are
// missing (folders, and the kind for the last name).
KZRESULT KZFILESYSTEM::CreatePath(const char* path, uint32_t last_kind, LOCATION* location) {
    *location = LOCATION{header_.root, {}, kRootPosition, 0, 0, false};
    const char* name = path ? path : "";
    for (;;) {
        while (*name == '/') ++name;
        if (!*name) return KZRESULT_SUCCESS;
        const char* end = name;
        while (*end && *end != '/') ++end;
        size_t length = static_cast<size_t>(end - name);
        if (length > KZFILESYSTEM_NAME_LENGTH) return KZRESULT_INVALID_FILE_NAME;
        if (location->entry.kind != KZFILESYSTEM_KIND_FOLDER) return KZRESULT_INVALID_FILE_NAME;
        if (!IsValidEntry(location->entry, false)) return KZRESULT_CORRUPT;
        LOCATION found{};
        KZRESULT result = FindInFolder(location->entry, name, length, &found);
        if (result == KZRESULT_FILE_NOT_FOUND && last_kind != 0) {
            for (const char* c = name; c < end; ++c) {
                if (!IsValidNameChar(static_cast<unsigned char>(*c))) return KZRESULT_INVALID_FILE_NAME;
            }
            const char* rest = end;
            while (*rest == '/') ++rest;
            found.entry = NamedEntry(name, length, *rest ? KZFILESYSTEM_KIND_FOLDER : last_kind);
            DEVICE_IMAGE_ENTRY folder = location->entry;
            uint64_t at = folder.size;
            result = CommitWrite(&folder, location->position, at, &found.entry, kEntrySize);
            if (result != KZRESULT_SUCCESS) return result;
            location->entry = folder;
            found.index = static_cast<uint32_t>(at / kEntrySize);
            result = ChainOffset(folder.first_block, at, &found.position) ? KZRESULT_SUCCESS : KZRESULT_CORRUPT;
        }
        if (result != KZRESULT_SUCCESS) return result;
        found.parent = location->entry;
        found.parent_position = location->position;
        found.has_parent = true;
        *location = found;
        name = end;
    }
}

KZRESULT KZFILESYSTEM::Resolve(const char* path, LOCATION* location) { return CreatePath(path, 0, location); }

// --- Operations -------------------------------------------------------------

char* KZFILESYSTEM::MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path,
                                      int32_t prefix_length, char** out_rest) {
    char* text = KZFILEDEVICE::MakeTemporaryPath(heap, rest, full_path, prefix_length, out_rest);
    if (!text || !out_rest || !*out_rest) return text;
    char* name = std::strrchr(*out_rest, '/');
    name = name ? name + 1 : *out_rest;
    // "name.$" of a name of 39 or 40 characters would not fit an entry: its
    // last characters give way to the marker instead.
    if (std::strlen(name) > KZFILESYSTEM_NAME_LENGTH) std::memcpy(name + KZFILESYSTEM_NAME_LENGTH - 2, ".$", 3);
    return text;
}

KZRESULT* KZFILESYSTEM::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    std::memset(info, 0, sizeof *info);
    if (!map_) return KZResult_Set(out, KZRESULT_NO_DEVICE);
    LOCATION location;
    KZRESULT result = Resolve(path, &location);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, result);
    std::memcpy(info->name, location.entry.name, KZFILESYSTEM_NAME_LENGTH - 1);
    info->size = location.entry.size;
    info->time = location.entry.time;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZFILESYSTEM::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                                      int32_t* count) {
    KZSCOPEDLOCK hold(&lock_);
    *entries = nullptr;
    *count = 0;
    if (!map_) return KZResult_Set(out, KZRESULT_NO_DEVICE);
    LOCATION location;
    KZRESULT result = Resolve(path, &location);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, result);
    if (location.entry.kind != KZFILESYSTEM_KIND_FOLDER) return KZResult_Set(out, KZRESULT_INVALID_TYPE);
    uint64_t total = location.entry.size / kEntrySize;
    auto* array = static_cast<KZFILE_INFO*>(KZ_FILE_ALLOCATE(heap, sizeof(KZFILE_INFO) * (total ? total : 1)));
    if (!array) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    result = ReadFolder(
        location.entry, KZRESULT_CORRUPT,
        [](void* context, const DEVICE_IMAGE_ENTRY& entry, uint32_t index) {
            KZFILE_INFO& info = static_cast<KZFILE_INFO*>(context)[index];
            std::memset(&info, 0, sizeof info);
            std::memcpy(info.name, entry.name, KZFILESYSTEM_NAME_LENGTH);
            info.size = entry.size;
            info.time = entry.time;
            return KZRESULT_SUCCESS;
        },
        array);
    if (result != KZRESULT_SUCCESS) {
        KZHeap_Free(array);
        return KZResult_Set(out, result);
    }
    *entries = array;
    *count = static_cast<int32_t>(total);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZFILESYSTEM::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                             int32_t write_access, int32_t disposition) {
    KZSCOPEDLOCK hold(&lock_);
    if (!map_) return KZResult_Set(out, FailHandle(handle, KZRESULT_NO_DEVICE, 0));
    LOCATION location;
    KZRESULT result = Resolve(path, &location);
    bool create = disposition == KZFILE_CREATE_NEW_ALWAYS ||
                  (disposition == KZFILE_CREATE_IF_NOT_EXIST && result != KZRESULT_SUCCESS);
    if (disposition == KZFILE_CREATE_NEW_ALWAYS && result == KZRESULT_SUCCESS) {
        result = DeleteLocked(path);
        if (result != KZRESULT_SUCCESS) return KZResult_Set(out, FailHandle(handle, result, 0));
    }
    if (create) {
        result = OpenHost(true);
        if (result == KZRESULT_SUCCESS) result = CreatePath(path, KZFILESYSTEM_KIND_FILE, &location);
        KZRESULT reopened = OpenHost(false);
        if (result == KZRESULT_SUCCESS) result = reopened;
    }
    if (result == KZRESULT_SUCCESS && location.entry.kind != KZFILESYSTEM_KIND_FILE) result = KZRESULT_INVALID_TYPE;
    if (result == KZRESULT_FILE_NOT_FOUND) result = KZRESULT_INVALID_TYPE;
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, FailHandle(handle, result, 0));
    InitHandle(handle, 0, 0, location.entry.size);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZFILESYSTEM::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    if (!map_) return KZResult_Set(out, FailHandle(handle, KZRESULT_NO_DEVICE, 0));
    LOCATION location;
    KZRESULT result = Resolve(handle->GetDevicePath(), &location);
    if (result == KZRESULT_SUCCESS && (position > location.entry.size || count > location.entry.size - position)) {
        result = KZRESULT_EOF;
    }
    if (result == KZRESULT_SUCCESS) {
        handle->size = location.entry.size;
        result = ReadChain(location.entry.first_block, position, buffer, count);
    }
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? result : FailHandle(handle, result, 0));
}

KZRESULT* KZFILESYSTEM::WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                                uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    if (!map_) return KZResult_Set(out, FailHandle(handle, KZRESULT_NO_DEVICE, 0));
    LOCATION location;
    KZRESULT result = Resolve(handle->GetDevicePath(), &location);
    if (result == KZRESULT_SUCCESS && location.entry.kind != KZFILESYSTEM_KIND_FILE) result = KZRESULT_INVALID_TYPE;
    if (result == KZRESULT_SUCCESS) result = OpenHost(true);
    if (result == KZRESULT_SUCCESS) {
        result = CommitWrite(&location.entry, location.position, position, data, count);
        // The write's own failure is the one to report.
        KZRESULT reopened = OpenHost(false);
        if (result == KZRESULT_SUCCESS) result = reopened;
    }
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? result : FailHandle(handle, result, 0));
}

KZRESULT KZFILESYSTEM::DeleteLocked(const char* path) {
    LOCATION location;
    KZRESULT result = Resolve(path, &location);
    if (result != KZRESULT_SUCCESS) return result;
    if (!location.has_parent) return KZRESULT_INVALID_FILE_NAME;  // the root stays
    if (location.entry.kind == KZFILESYSTEM_KIND_FOLDER && location.entry.size != 0) return KZRESULT_NOT_EMPTY;
    if ((result = OpenHost(true)) != KZRESULT_SUCCESS) return result;
    auto run = [&]() -> KZRESULT {
        DEVICE_IMAGE_ENTRY parent = location.parent;
        uint64_t count = parent.size / kEntrySize;
        KZRESULT r;
        if (location.index + 1 != count) {
            // The folder's last entry fills the gap.
            DEVICE_IMAGE_ENTRY last;
            if ((r = ReadChain(parent.first_block, (count - 1) * kEntrySize, &last, kEntrySize)) != KZRESULT_SUCCESS)
                return r;
            if (!IsValidEntry(last, false)) return KZRESULT_CORRUPT;
            last.time = Now();
            if ((r = WriteEntry(location.position, last)) != KZRESULT_SUCCESS) return r;
        }
        if (location.entry.first_block != 0) {
            uint32_t last, before, blocks;
            WalkChain(location.entry.first_block, &last, &before, &blocks);
            if ((r = ReleaseChain(location.entry.first_block, last, blocks)) != KZRESULT_SUCCESS) return r;
        }
        uint64_t blocks_before = BlocksFor(parent.size, header_.block_size);
        uint32_t former_first = parent.first_block;
        parent.size -= kEntrySize;
        if (parent.size == 0) parent.first_block = 0;
        parent.time = Now();
        if ((r = WriteEntry(location.parent_position, parent)) != KZRESULT_SUCCESS) return r;
        if (BlocksFor(parent.size, header_.block_size) < blocks_before) {
            uint32_t last, before, blocks;
            WalkChain(former_first, &last, &before, &blocks);
            if (before && (r = SetLink(before, 0)) != KZRESULT_SUCCESS) return r;
            if ((r = ReleaseChain(last, last, 1)) != KZRESULT_SUCCESS) return r;
        }
        return KZRESULT_SUCCESS;
    };
    result = run();
    KZRESULT reopened = OpenHost(false);
    return result == KZRESULT_SUCCESS ? reopened : result;
}

KZRESULT* KZFILESYSTEM::Delete(KZRESULT* out, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    return KZResult_Set(out, map_ ? DeleteLocked(path) : KZRESULT_NO_DEVICE);
}

KZRESULT* KZFILESYSTEM::CreateFolder(KZRESULT* out, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    if (!map_) return KZResult_Set(out, KZRESULT_NO_DEVICE);
    KZRESULT result = OpenHost(true);
    LOCATION location;
    if (result == KZRESULT_SUCCESS) result = CreatePath(path, KZFILESYSTEM_KIND_FOLDER, &location);
    if (result == KZRESULT_SUCCESS && location.entry.kind != KZFILESYSTEM_KIND_FOLDER) result = KZRESULT_INVALID_TYPE;
    KZRESULT reopened = OpenHost(false);
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? reopened : result);
}

KZRESULT KZFILESYSTEM::RenameLocked(const char* old_path, const char* new_path) {
    LOCATION location;
    KZRESULT result = Resolve(old_path, &location);
    if (result != KZRESULT_SUCCESS) return result;
    if (!location.has_parent) return KZRESULT_INVALID_FILE_NAME;
    size_t common = 0;
    size_t i = 0;
    for (; old_path[i] && old_path[i] == new_path[i]; ++i) {
        if (old_path[i] == '/') common = i + 1;
    }
    if (!old_path[i] && !new_path[i]) return KZRESULT_SUCCESS;
    const char* old_name = old_path + common;
    const char* new_name = new_path + common;
    if (std::strchr(old_name, '/') || std::strchr(new_name, '/')) return KZRESULT_IMAGE_RENAME_ACROSS_FOLDERS;
    size_t length = std::strlen(new_name);
    // A name is never cut: a cut one could name another entry.
    if (length == 0 || length > KZFILESYSTEM_NAME_LENGTH) return KZRESULT_INVALID_FILE_NAME;
    for (const char* c = new_name; *c; ++c) {
        if (!IsValidNameChar(static_cast<unsigned char>(*c))) return KZRESULT_INVALID_FILE_NAME;
    }
    // An entry of the new name is replaced when both are files (a finished
    // temporary file takes its final name so); two entries never share a name.
    LOCATION target;
    result = FindInFolder(location.parent, new_name, length, &target);
    if (result == KZRESULT_SUCCESS) {
        if (target.entry.kind != KZFILESYSTEM_KIND_FILE || location.entry.kind != KZFILESYSTEM_KIND_FILE) {
            return KZRESULT_ALREADY_EXISTS;
        }
        char target_path[1024];
        if (common + length >= sizeof target_path) return KZRESULT_INVALID_FILE_NAME;
        std::memcpy(target_path, new_path, common + length + 1);
        if ((result = DeleteLocked(target_path)) != KZRESULT_SUCCESS) return result;
        // The deletion may have moved the renamed entry into the gap.
        if ((result = Resolve(old_path, &location)) != KZRESULT_SUCCESS) return result;
    } else if (result != KZRESULT_FILE_NOT_FOUND) {
        return result;
    }
    if (location.position > header_.image_size) return KZRESULT_IMAGE_POSITION_BEYOND_END;
    DEVICE_IMAGE_ENTRY renamed = location.entry;
    std::memset(renamed.name, 0, sizeof renamed.name);
    std::memcpy(renamed.name, new_name, length);
    renamed.time = Now();
    if ((result = OpenHost(true)) != KZRESULT_SUCCESS) return result;
    result = WriteEntry(location.position, renamed);
    KZRESULT reopened = OpenHost(false);
    return result == KZRESULT_SUCCESS ? reopened : result;
}

KZRESULT* KZFILESYSTEM::Rename(KZRESULT* out, const char* old_path, const char* new_path) {
    KZSCOPEDLOCK hold(&lock_);
    return KZResult_Set(out, map_ ? RenameLocked(old_path, new_path) : KZRESULT_NO_DEVICE);
}

KZRESULT* KZFILESYSTEM::SetFileTime(KZRESULT* out, const char* path, const int64_t* time) {
    KZSCOPEDLOCK hold(&lock_);
    if (!map_) return KZResult_Set(out, KZRESULT_NO_DEVICE);
    if (!time) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    LOCATION location;
    KZRESULT result = Resolve(path, &location);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, result);
    if (location.position > header_.image_size) return KZResult_Set(out, KZRESULT_IMAGE_POSITION_BEYOND_END);
    DEVICE_IMAGE_ENTRY entry = location.entry;
    entry.time = *time;
    if ((result = OpenHost(true)) == KZRESULT_SUCCESS) result = WriteEntry(location.position, entry);
    KZRESULT reopened = OpenHost(false);
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? reopened : result);
}

// --- Format, mount and check ------------------------------------------------

KZRESULT KZFILESYSTEM::FormatLocked() {
    if (!map_) return KZRESULT_NO_DEVICE;
    KZRESULT result;
    host_.Close(&result);
    Module()->Delete(&result, host_device_, host_path_);
    auto fail = [&](KZRESULT word) {
        KZRESULT ignored;
        host_.Close(&ignored);
        Module()->Delete(&ignored, host_device_, host_path_);
        Release();
        return word;
    };
    // Written under a temporary name that takes the final one when closed.
    if (*Module()->Open(&result, host_device_, &host_, host_path_, KZFILE_NO_READ, KZFILE_WRITE,
                        KZFILE_CREATE_NEW_ALWAYS) != KZRESULT_SUCCESS) {
        return fail(result);
    }
    uint64_t image_size = header_.image_size;
    uint64_t block_size = header_.block_size;
    int64_t now = Now();
    header_.root = NamedEntry("/", 1, KZFILESYSTEM_KIND_FOLDER);
    header_.root.time = now;
    header_.free = NamedEntry(" ", 1, KZFILESYSTEM_KIND_FILE);
    header_.free.first_block = first_data_block_;
    header_.free.size = image_size - uint64_t{first_data_block_} * block_size;
    header_.free.time = now;
    // The free list ascends, so files written into a fresh image read in runs.
    for (uint32_t block = 0; block < block_count_; ++block) {
        map_[block] = block >= first_data_block_ && block + 1 < block_count_ ? block + 1 : 0;
    }
    // Only the header and the map are written: the data blocks reach the host
    // file as they are first used, so a fresh image takes no more than its map.
    if ((result = HostWrite(0, &header_, kHeaderSize)) != KZRESULT_SUCCESS ||
        (result = HostWrite(kHeaderSize, map_, uint64_t{4} * block_count_)) != KZRESULT_SUCCESS ||
        *host_.Close(&result) != KZRESULT_SUCCESS || (result = OpenHost(false)) != KZRESULT_SUCCESS) {
        return fail(result);
    }
    return KZRESULT_SUCCESS;
}

KZRESULT* KZFILESYSTEM::Format(KZRESULT* out) {
    KZSCOPEDLOCK hold(&lock_);
    return KZResult_Set(out, FormatLocked());
}

KZRESULT KZFILESYSTEM::Create(uint64_t image_size, uint64_t block_size) {
    Release();
    header_ = {};
    // Whole blocks only: a last partial block would grow the file past its size.
    if (!SetGeometry(block_size ? image_size - image_size % block_size : 0, block_size)) return KZRESULT_INVALID_SIZE;
    map_ = static_cast<uint32_t*>(KZ_FILE_ALLOCATE(heap_, uint64_t{4} * block_count_));
    if (!map_) return KZRESULT_OUT_OF_MEMORY;
    return FormatLocked();
}

KZRESULT KZFILESYSTEM::Mount() {
    Release();
    header_ = {};
    KZRESULT result = OpenHost(false);
    if (result != KZRESULT_SUCCESS) return result;
    // The geometry is checked before anything is sized by it.
    if (host_.size < kHeaderSize) {
        Release();
        return KZRESULT_CORRUPT;
    }
    if ((result = HostRead(0, &header_, kHeaderSize)) != KZRESULT_SUCCESS) {
        Release();
        return result;
    }
    if (!SetGeometry(header_.image_size, header_.block_size) || !HostSizeFits()) {
        Release();
        return KZRESULT_CORRUPT;
    }
    map_ = static_cast<uint32_t*>(KZ_FILE_ALLOCATE(heap_, uint64_t{4} * block_count_));
    if (!map_) {
        Release();
        return KZRESULT_OUT_OF_MEMORY;
    }
    if ((result = HostRead(kHeaderSize, map_, uint64_t{4} * block_count_)) != KZRESULT_SUCCESS) {
        Release();
        return result;
    }
    if (CheckLocked() == KZRESULT_SUCCESS) return KZRESULT_SUCCESS;
    // An interrupted write leaves blocks that no chain claims or a chain longer
    // than its file: mended, the files stay. Anything worse is formatted.
    result = OpenHost(true);
    if (result == KZRESULT_SUCCESS) result = RepairLocked();
    KZRESULT reopened = OpenHost(false);
    if (result == KZRESULT_SUCCESS && reopened == KZRESULT_SUCCESS && CheckLocked() == KZRESULT_SUCCESS) {
        return KZRESULT_SUCCESS;
    }
    return FormatLocked();
}

// Walks the tree from the root, cutting chains longer than their entries need
// and shrinking entries whose chains are shorter, then makes every block no
// entry claims the free list again, in ascending order. Gives up (and leaves
// the image to be formatted) on an invalid entry, a link outside the data
// blocks, or a block that two chains share.
KZRESULT KZFILESYSTEM::RepairLocked() {
    uint64_t block_size = header_.block_size;
    std::unique_ptr<uint8_t[]> claimed(new (std::nothrow) uint8_t[block_count_]());
    if (!claimed) return KZRESULT_OUT_OF_MEMORY;
    struct PLACED {
        DEVICE_IMAGE_ENTRY entry;
        uint64_t position;
    };
    auto mend = [&](PLACED* placed) -> KZRESULT {
        DEVICE_IMAGE_ENTRY& entry = placed->entry;
        if (entry.first_block == 0) return entry.size == 0 ? KZRESULT_SUCCESS : KZRESULT_CORRUPT;
        uint64_t needed = BlocksFor(entry.size, block_size);
        uint64_t kept = 0;
        uint32_t last = 0;
        for (uint32_t at = entry.first_block; at != 0; at = map_[at]) {
            if (kept == needed) {
                // The rest of the chain goes back to the free list.
                KZRESULT cut = last ? SetLink(last, 0) : KZRESULT_SUCCESS;
                if (cut != KZRESULT_SUCCESS) return cut;
                if (!last) entry.first_block = 0;
                break;
            }
            if (!IsDataBlock(at) || claimed[at]) return KZRESULT_CORRUPT;
            claimed[at] = 1;
            last = at;
            ++kept;
        }
        bool changed = kept < needed || entry.first_block == 0;
        if (kept < needed) entry.size = kept * block_size;
        if (entry.first_block == 0) entry.size = 0;
        return changed ? WriteEntry(placed->position, entry) : KZRESULT_SUCCESS;
    };
    std::vector<PLACED> folders{{header_.root, kRootPosition}};
    if (header_.root.kind != KZFILESYSTEM_KIND_FOLDER || !IsValidEntry(header_.root, false)) return KZRESULT_CORRUPT;
    KZRESULT result = mend(&folders[0]);
    folders[0].entry = header_.root;
    while (result == KZRESULT_SUCCESS && !folders.empty()) {
        PLACED folder = folders.back();
        folders.pop_back();
        std::vector<PLACED> children;
        result = ReadFolder(
            folder.entry, KZRESULT_CORRUPT,
            [](void* context, const DEVICE_IMAGE_ENTRY& entry, uint32_t) {
                static_cast<std::vector<PLACED>*>(context)->push_back({entry, 0});
                return KZRESULT_SUCCESS;
            },
            &children);
        for (size_t i = 0; result == KZRESULT_SUCCESS && i < children.size(); ++i) {
            PLACED& child = children[i];
            if (!ChainOffset(folder.entry.first_block, i * kEntrySize, &child.position)) {
                result = KZRESULT_CORRUPT;
                break;
            }
            result = mend(&child);
            if (result == KZRESULT_SUCCESS && child.entry.kind == KZFILESYSTEM_KIND_FOLDER && child.entry.size) {
                folders.push_back(child);
            }
        }
    }
    if (result != KZRESULT_SUCCESS) return result;
    // Every block no entry claims: the free list, ascending.
    uint32_t head = 0;
    uint32_t previous = 0;
    uint64_t free_blocks = 0;
    for (uint32_t block = first_data_block_; block < block_count_; ++block) {
        if (claimed[block]) continue;
        if (previous) map_[previous] = block;
        if (!head) head = block;
        previous = block;
        ++free_blocks;
    }
    if (previous) map_[previous] = 0;
    for (uint32_t block = 0; block < first_data_block_; ++block) map_[block] = 0;
    if ((result = HostWrite(kHeaderSize, map_, uint64_t{4} * block_count_)) != KZRESULT_SUCCESS) return result;
    DEVICE_IMAGE_ENTRY free = NamedEntry(" ", 1, KZFILESYSTEM_KIND_FILE);
    free.first_block = head;
    free.size = free_blocks * block_size;
    free.time = Now();
    return WriteEntry(kFreePosition, free);
}

KZRESULT KZFILESYSTEM::Check() {
    KZSCOPEDLOCK hold(&lock_);
    return map_ ? CheckLocked() : KZRESULT_NO_DEVICE;
}

KZRESULT KZFILESYSTEM::CheckLocked() {
    KZRESULT result = OpenHost(false);
    if (result != KZRESULT_SUCCESS) return result;
    DEVICE_IMAGE_FILE disk;
    if ((result = HostRead(0, &disk, kHeaderSize)) != KZRESULT_SUCCESS) return result;
    if (std::memcmp(&disk, &header_, kHeaderSize) != 0) return KZRESULT_IMAGE_HEADER_MISMATCH;
    uint64_t image_size = header_.image_size;
    uint64_t block_size = header_.block_size;
    if (!HostSizeFits()) return KZRESULT_IMAGE_SIZE_NOT_FILE_SIZE;
    if (block_size == 0 || block_size > image_size / 3) return KZRESULT_IMAGE_INVALID_BLOCK_SIZE;
    if (!IsValidEntry(header_.free, true)) return KZRESULT_IMAGE_INVALID_FREE_ENTRY;
    if (header_.root.kind != KZFILESYSTEM_KIND_FOLDER || !IsValidEntry(header_.root, false)) {
        return KZRESULT_IMAGE_INVALID_ROOT_FOLDER;
    }
    uint64_t map_bytes = uint64_t{4} * block_count_;
    {
        std::unique_ptr<uint32_t[]> copy(new (std::nothrow) uint32_t[block_count_]);
        if (!copy) return KZRESULT_OUT_OF_MEMORY;
        if ((result = HostRead(kHeaderSize, copy.get(), map_bytes)) != KZRESULT_SUCCESS) return result;
        if (std::memcmp(copy.get(), map_, map_bytes) != 0) return KZRESULT_IMAGE_MAP_MISMATCH;
    }
    for (uint32_t block = 0; block < first_data_block_; ++block) {
        if (map_[block] != 0) return KZRESULT_IMAGE_RESERVED_BLOCK_LINKED;
    }
    // Every chain's head ends up owning itself. A walk stops at the first block
    // an earlier walk reached (its rest was walked then) and takes it over, so
    // the marking stays linear in the block count.
    std::unique_ptr<uint32_t[]> owner(new (std::nothrow) uint32_t[block_count_]());
    std::unique_ptr<uint8_t[]> claimed(new (std::nothrow) uint8_t[block_count_]());
    if (!owner || !claimed) return KZRESULT_OUT_OF_MEMORY;
    for (uint32_t block = first_data_block_; block < block_count_; ++block) {
        if (owner[block] != 0) continue;
        uint32_t link = map_[block];
        if (link == 0) {
            owner[block] = block;
            continue;
        }
        if (!IsDataBlock(link)) return KZRESULT_IMAGE_LINK_NOT_DATA;
        if (link == block) return KZRESULT_IMAGE_LINK_TO_ITSELF;
        for (uint32_t at = block; at != 0; at = map_[at]) {
            if (!IsDataBlock(at)) return KZRESULT_CORRUPT;
            if (owner[at] == block) return KZRESULT_IMAGE_CHAIN_LOOPS;
            bool walked_before = owner[at] != 0;
            owner[at] = block;
            if (walked_before) break;
        }
    }
    uint32_t free_head = header_.free.first_block;
    if (free_head != 0 && owner[free_head] != free_head) return KZRESULT_IMAGE_FREE_NOT_HEAD;
    // Each chain's blocks counted against its entry's size; a block reached
    // from two chains (merging chains) would let one file overwrite another.
    auto claim_chain = [&](const DEVICE_IMAGE_ENTRY& entry) -> KZRESULT {
        if (entry.size == 0) return entry.first_block == 0 ? KZRESULT_SUCCESS : KZRESULT_IMAGE_EMPTY_WITH_BLOCK;
        uint64_t blocks = 0;
        for (uint32_t at = entry.first_block; at != 0 && blocks <= block_count_; at = map_[at], ++blocks) {
            if (!IsDataBlock(at)) return KZRESULT_CORRUPT;
        }
        if (blocks * block_size - block_size > entry.size || entry.size > blocks * block_size) {
            return KZRESULT_IMAGE_SIZE_MISMATCH;
        }
        if (owner[entry.first_block] != entry.first_block) return KZRESULT_IMAGE_BLOCK_NOT_HEAD;
        owner[entry.first_block] = 0;
        for (uint32_t at = entry.first_block; at != 0; at = map_[at]) {
            if (claimed[at]) return KZRESULT_CORRUPT;
            claimed[at] = 1;
        }
        return KZRESULT_SUCCESS;
    };
    if ((result = claim_chain(header_.free)) != KZRESULT_SUCCESS) return result;
    if ((result = claim_chain(header_.root)) != KZRESULT_SUCCESS) return result;
    // Folders are walked from a list, not by recursion: a damaged image decides
    // the depth.
    struct WALK {
        decltype(claim_chain)* claim;
        std::vector<DEVICE_IMAGE_ENTRY> folders;
    } walk{&claim_chain, {header_.root}};
    while (!walk.folders.empty()) {
        DEVICE_IMAGE_ENTRY folder = walk.folders.back();
        walk.folders.pop_back();
        result = ReadFolder(
            folder, KZRESULT_IMAGE_INVALID_FILE_ENTRY,
            [](void* context, const DEVICE_IMAGE_ENTRY& entry, uint32_t) {
                auto* w = static_cast<WALK*>(context);
                KZRESULT claimed_entry = (*w->claim)(entry);
                if (claimed_entry == KZRESULT_SUCCESS && entry.kind == KZFILESYSTEM_KIND_FOLDER && entry.size) {
                    w->folders.push_back(entry);
                }
                return claimed_entry;
            },
            &walk);
        if (result != KZRESULT_SUCCESS) return result;
    }
    for (uint32_t block = first_data_block_; block < block_count_; ++block) {
        if (owner[block] == block) return KZRESULT_IMAGE_UNCLAIMED_CHAIN;
    }
    return KZRESULT_SUCCESS;
}

KZRESULT* KZFILESYSTEM::Init(KZRESULT* out, string_crc name_hash, KZHEAPINTERFACE* heap, const char* host_path,
                             uint64_t image_size, uint64_t block_size, int32_t format, KZFILE* module) {
    KZSCOPEDLOCK hold(&lock_);
    Release();
    module_ = module;
    heap_ = heap;
    KZRESULT named = SetNameHash(name_hash);
    if (named != KZRESULT_SUCCESS) return KZResult_Set(out, named);
    if (block_size < 64 || block_size % 64) return KZResult_Set(out, KZRESULT_IMAGE_INVALID_BLOCK_SIZE);
    KZFILEDEVICE* host = nullptr;
    const char* rest = nullptr;
    KZRESULT found;
    if (!host_path || *Module()->FindDeviceForPath(&found, host_path, &host, &rest) != KZRESULT_SUCCESS || !host) {
        return KZResult_Set(out, KZRESULT_NO_DEVICE);
    }
    if (std::strlen(rest) >= sizeof host_path_) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    host_device_ = host->GetNameHash();
    std::strcpy(host_path_, rest);
    if (format == 0 && Mount() == KZRESULT_SUCCESS) return KZResult_Set(out, KZRESULT_SUCCESS);
    return KZResult_Set(out, Create(image_size, block_size));
}

KZRESULT* KZFileSystem_Init(KZRESULT* out, KZFILESYSTEM* device, string_crc name_hash, KZHEAPINTERFACE* heap,
                            const char* host_path, uint64_t image_size, uint64_t block_size, int32_t format) {
    return device->Init(out, name_hash, heap, host_path, image_size, block_size, format);
}
