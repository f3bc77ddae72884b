#include "kzlibrary/file/kzbinfiledevice.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/system/kzsystem.h"

struct KZBINFILEDEVICE::VOLUME {
    uint64_t block_count;
    uint64_t first_block;  // global block number of its first block
    char name[KZBINFILE_VOLUME_NAME_LENGTH + 1];
    KZFILEHANDLE handle;
};

namespace {

uint64_t LoadLe(const unsigned char* bytes, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

uint64_t KZBinFile_PathHash(const char* path) {
    uint64_t hash = 0;
    char chunk[256];
    size_t length = std::strlen(path);
    for (size_t done = 0; done < length;) {
        size_t take = std::min(sizeof chunk, length - done);
        for (size_t i = 0; i < take; ++i) {
            char c = path[done + i];
            chunk[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        hash = done ? KZCrc64_Continue(hash, chunk, take) : KZCrc64_Compute(chunk, take);
        done += take;
    }
    return length ? hash : KZCrc64_Compute("", 0);
}

KZBINFILEDEVICE::KZBINFILEDEVICE() { KZCriticalSection_Init(&lock_); }

KZBINFILEDEVICE::~KZBINFILEDEVICE() {
    Release();
    KZCriticalSection_Delete(&lock_);
}

KZFILE* KZBINFILEDEVICE::Module() const { return module_ ? module_ : KZFile_Get(); }

void KZBINFILEDEVICE::Release() {
    KZSCOPEDLOCK hold(&lock_);
    for (uint32_t i = 0; volumes_ && i < volume_count_; ++i) volumes_[i].~VOLUME();
    KZHeap_Free(table_);
    table_ = nullptr;
    table_size_ = 0;
    entries_ = nullptr;
    volumes_ = nullptr;
    entry_count_ = 0;
    volume_count_ = 0;
    block_size_ = 0;
}

void KZBINFILEDEVICE::Unlink() {
    Release();
    KZFILEDEVICE::Unlink();
}

const KZBINFILEDEVICE::ENTRY* KZBINFILEDEVICE::Find(uint64_t path_hash) const {
    if (!entries_) return nullptr;
    const ENTRY* end = entries_ + entry_count_;
    const ENTRY* found = std::lower_bound(static_cast<const ENTRY*>(entries_), end, path_hash,
                                          [](const ENTRY& entry, uint64_t hash) { return entry.path_hash < hash; });
    return found != end && found->path_hash == path_hash ? found : nullptr;
}

KZRESULT* KZBINFILEDEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    std::memset(info, 0, sizeof *info);
    const ENTRY* entry = path ? Find(KZBinFile_PathHash(path)) : nullptr;
    if (!entry) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
    std::strncpy(info->name, path, sizeof info->name - 1);
    info->size = entry->size;
    info->block = static_cast<uint32_t>(entry->first_block);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZBINFILEDEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                                int32_t write_access, int32_t disposition) {
    if (read_access != KZFILE_READ || write_access != KZFILE_NO_WRITE || disposition != KZFILE_NO_CREATE) {
        return KZResult_Set(out, FailHandle(handle, KZRESULT_INVALID_READ_MODE, 0));
    }
    if (!entries_) return KZResult_Set(out, FailHandle(handle, KZRESULT_ARCHIVE_NO_TABLE, 0));
    const ENTRY* entry = Find(KZBinFile_PathHash(path));
    if (!entry) return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 0));
    InitHandle(handle, reinterpret_cast<uintptr_t>(entry), 0, entry->size);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

// Reads count bytes at a global archive offset, volume after volume.
KZRESULT KZBINFILEDEVICE::ReadRange(KZFILEHANDLE* handle, unsigned char* buffer, uint64_t global_offset,
                                    uint64_t count) {
    uint64_t done = 0;
    while (done < count) {
        uint64_t offset = global_offset + done;
        uint64_t block = offset / block_size_;
        VOLUME* volume = nullptr;
        for (uint32_t i = 0; i < volume_count_ && !volume; ++i) {
            const VOLUME& v = volumes_[i];
            if (block >= v.first_block && block - v.first_block < v.block_count) volume = &volumes_[i];
        }
        if (!volume) return FailHandle(handle, KZRESULT_ARCHIVE_BLOCK_BEYOND_VOLUMES, 0);
        KZRESULT result;
        if (!volume->handle.device && *Module()->Open(&result, host_device_, &volume->handle, volume->name, KZFILE_READ,
                                                      KZFILE_NO_WRITE, KZFILE_NO_CREATE) != KZRESULT_SUCCESS) {
            return FailHandle(handle, result, volume->handle.platform_error);
        }
        uint64_t in_volume = offset - volume->first_block * block_size_;
        uint64_t left_in_volume = volume->block_count * block_size_ - in_volume;
        uint64_t take = std::min(count - done, left_in_volume);
        if (*volume->handle.ReadAt(&result, buffer + done, in_volume, take) != KZRESULT_SUCCESS) {
            return FailHandle(handle, KZRESULT_ARCHIVE_SHORT_READ, volume->handle.platform_error);
        }
        done += take;
    }
    return KZRESULT_SUCCESS;
}

KZRESULT* KZBINFILEDEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                  uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    const auto* entry = reinterpret_cast<const ENTRY*>(GetHandleCookie(handle));
    if (!entry || !entries_) return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 0));
    // A read beyond the entry is refused before any byte moves: the bytes behind
    // it belong to other files.
    if (count == 0) {
        FailHandle(handle, KZRESULT_INVALID_SIZE, 0);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    if (position > entry->size || count > entry->size - position) {
        return KZResult_Set(out, FailHandle(handle, KZRESULT_INVALID_SIZE, 0));
    }
    // The table's load checked that every entry's bytes lie inside the volumes.
    uint64_t start = entry->first_block * block_size_ + position;
    return KZResult_Set(out, ReadRange(handle, static_cast<unsigned char*>(buffer), start, count));
}

// Checks the table against the file's own size and the volumes' extent, so
// that no count or offset read from disk can overflow or reach past the data.
KZRESULT KZBINFILEDEVICE::LoadTable(KZHEAPINTERFACE* heap, const char* table_path) {
    KZFILEHANDLE file;
    KZRESULT result;
    if (*Module()->Open(&result, host_device_, &file, table_path, KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE) !=
        KZRESULT_SUCCESS) {
        return result;
    }
    unsigned char header[KZBINFILE_HEADER_SIZE];
    if (file.size < sizeof header) return KZRESULT_ARCHIVE_BAD_MAGIC;
    if (*file.ReadAt(&result, header, 0, sizeof header) != KZRESULT_SUCCESS) return result;
    if (LoadLe(header, 4) != KZBINFILE_MAGIC) return KZRESULT_ARCHIVE_BAD_MAGIC;
    uint64_t block_size = LoadLe(header + 8, 8);
    auto volume_count = static_cast<uint32_t>(LoadLe(header + 16, 4));
    auto entry_count = static_cast<uint32_t>(LoadLe(header + 32, 4));
    uint64_t records = KZBINFILE_VOLUME_RECORD_SIZE * volume_count + KZBINFILE_ENTRY_RECORD_SIZE * entry_count;
    if (block_size == 0 || volume_count == 0 || records > file.size - sizeof header) return KZRESULT_CORRUPT;

    uint64_t volumes_offset = (KZBINFILE_ENTRY_RECORD_SIZE * entry_count + 15) & ~uint64_t{15};
    uint64_t size = volumes_offset + sizeof(VOLUME) * volume_count;
    void* table = KZ_FILE_ALLOCATE(heap, size);
    if (!table) return KZRESULT_OUT_OF_MEMORY;
    auto* entries = static_cast<ENTRY*>(table);
    auto* volumes = reinterpret_cast<VOLUME*>(static_cast<unsigned char*>(table) + volumes_offset);
    uint32_t built = 0;
    auto fail = [&](KZRESULT word) {
        for (uint32_t i = 0; i < built; ++i) volumes[i].~VOLUME();
        KZHeap_Free(table);
        return word;
    };
    uint64_t total_blocks = 0;
    uint64_t at = sizeof header;
    for (; built < volume_count; ++built, at += KZBINFILE_VOLUME_RECORD_SIZE) {
        unsigned char record[KZBINFILE_VOLUME_RECORD_SIZE];
        if (*file.ReadAt(&result, record, at, sizeof record) != KZRESULT_SUCCESS) return fail(result);
        VOLUME* volume = new (&volumes[built]) VOLUME{};
        volume->block_count = LoadLe(record, 8);
        volume->first_block = total_blocks;
        std::memcpy(volume->name, record + 16, KZBINFILE_VOLUME_NAME_LENGTH);
        if (__builtin_add_overflow(total_blocks, volume->block_count, &total_blocks)) {
            ++built;
            return fail(KZRESULT_CORRUPT);
        }
    }
    uint64_t total_bytes;
    if (__builtin_mul_overflow(total_blocks, block_size, &total_bytes)) return fail(KZRESULT_CORRUPT);
    for (uint32_t i = 0; i < entry_count; ++i, at += KZBINFILE_ENTRY_RECORD_SIZE) {
        unsigned char record[KZBINFILE_ENTRY_RECORD_SIZE];
        if (*file.ReadAt(&result, record, at, sizeof record) != KZRESULT_SUCCESS) return fail(result);
        ENTRY& entry = entries[i];
        entry = ENTRY{LoadLe(record, 8), LoadLe(record + 8, 8), LoadLe(record + 16, 8)};
        uint64_t start;
        bool outside = entry.first_block > total_blocks ||
                       __builtin_mul_overflow(entry.first_block, block_size, &start) ||
                       entry.size > total_bytes - start;
        // Lookups bisect: the hashes must ascend.
        bool unordered = i > 0 && entries[i - 1].path_hash > entry.path_hash;
        if (outside || unordered) return fail(KZRESULT_CORRUPT);
    }
    file.Close(&result);
    table_ = table;
    table_size_ = size;
    block_size_ = block_size;
    entries_ = entries;
    entry_count_ = entry_count;
    volumes_ = volumes;
    volume_count_ = volume_count;
    return KZRESULT_SUCCESS;
}

KZRESULT* KZBINFILEDEVICE::Init(KZRESULT* out, string_crc name_hash, KZHEAPINTERFACE* heap, string_crc host_device,
                                const char* table_path, KZFILE* module) {
    Release();
    module_ = module;
    SetNameHash(name_hash);
    if (host_device == 0) {
        KZFILEDEVICE* current = Module()->GetCurrentDevice();
        if (!current) return KZResult_Set(out, KZRESULT_NO_DEVICE);
        host_device = current->GetNameHash();
    }
    host_device_ = host_device;
    KZRESULT loaded = LoadTable(heap, table_path);
    if (loaded != KZRESULT_SUCCESS) return KZResult_Set(out, loaded);
    VOLUME& first = volumes_[0];
    KZRESULT opened;
    if (*Module()->Open(&opened, host_device_, &first.handle, first.name, KZFILE_READ, KZFILE_NO_WRITE,
                        KZFILE_NO_CREATE) != KZRESULT_SUCCESS) {
        Release();
        return KZResult_Set(out, KZRESULT_ARCHIVE_NO_FIRST_VOLUME);
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZBinFileDevice_Init(KZRESULT* out, KZBINFILEDEVICE* device, string_crc name_hash, KZHEAPINTERFACE* heap,
                               string_crc host_device, const char* table_path) {
    return device->Init(out, name_hash, heap, host_device, table_path);
}

// --- Mounting ---------------------------------------------------------------

KZRESULT* FileDevices_MountArchive(KZRESULT* out, KZFILE* module) {
    static KZBINFILEDEVICE archive;
    static KZPREFIXFILEDEVICE debug;
    KZFILE* files = module ? module : KZFile_Get();
    // Mounting again (a test's fresh module) starts from released devices.
    archive.Unlink();
    debug.Unlink();
    if (*archive.Init(out, KZStringCrcConst("BIN:"), KZHeap_GetGlobalHeap(), 0, "0A", files) != KZRESULT_SUCCESS) {
        return out;
    }
    if (*files->RegisterDevice(out, &archive) != KZRESULT_SUCCESS) return out;
    files->SelectDevice(out, KZStringCrcConst("BIN:"));
    debug.Init(out, KZStringCrcConst("DEBUG:"), "TMP:", files);
    return files->RegisterDevice(out, &debug);
}
