// The game data archive, read through the device "BIN:".
//
// An archive is a table file and volume files beside it on a host device. The
// table lists the volumes (sizes in blocks) and the files, each a contiguous
// byte range of the concatenated volumes found by the 64-bit hash of its path.
// The device is read-only; reads are serialised because the volumes' handles
// are shared.
#pragma once

#include "kzlibrary/file/kzfiledevice.h"

class KZFILE;
class KZFILEHANDLE;

// Result words of the archive device.
constexpr KZRESULT KZRESULT_ARCHIVE_NO_TABLE = 0xCBED45A7u;
constexpr KZRESULT KZRESULT_ARCHIVE_BAD_MAGIC = 0xC4EE3B42u;
constexpr KZRESULT KZRESULT_ARCHIVE_NO_FIRST_VOLUME = 0x3EDCDF5Fu;
constexpr KZRESULT KZRESULT_ARCHIVE_NO_LOCK = 0x89605037u;
constexpr KZRESULT KZRESULT_ARCHIVE_BLOCK_BEYOND_VOLUMES = 0x7E0A9E89u;
constexpr KZRESULT KZRESULT_ARCHIVE_SHORT_READ = 0x98517B5Du;

constexpr uint32_t KZBINFILE_MAGIC = 0xAA00B3BFu;
constexpr uint64_t KZBINFILE_HEADER_SIZE = 48;
constexpr uint64_t KZBINFILE_VOLUME_RECORD_SIZE = 48;
constexpr uint64_t KZBINFILE_ENTRY_RECORD_SIZE = 24;
constexpr int KZBINFILE_VOLUME_NAME_LENGTH = 32;
// The system's status word of a run without the archive.
constexpr uint32_t KZSYSTEM_STATUS_NO_ARCHIVE = 0x4DD5B3C2u;

// CRC-64/XZ of the path's bytes with a-z upper-cased (nothing else folded, so
// "data\x.iff" and "data/x.iff" differ).
uint64_t KZBinFile_PathHash(const char* path);

class KZBINFILEDEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZBINFILEDEVICE", KZFILEDEVICE)

    struct ENTRY {
        uint64_t size;
        uint64_t path_hash;
        uint64_t first_block;
    };
    static_assert(sizeof(ENTRY) == 24);

    struct VOLUME;

    KZBINFILEDEVICE();
    ~KZBINFILEDEVICE() override;

    // Releases the archive (volume handles and table) and leaves the device list.
    void Unlink() override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;

    // Loads the table at table_path of the host device (0: the module's current
    // device) and opens the first volume. module null: the process's module.
    virtual KZRESULT* Init(KZRESULT* out, string_crc name_hash, KZHEAPINTERFACE* heap, string_crc host_device,
                           const char* table_path, KZFILE* module = nullptr);

    // The entry of a path hash, or null.
    const ENTRY* Find(uint64_t path_hash) const;
    bool HasTable() const { return entries_ != nullptr; }
    uint32_t GetEntryCount() const { return entry_count_; }
    const ENTRY* GetEntries() const { return entries_; }
    uint64_t GetBlockSize() const { return block_size_; }

private:
    void Release();
    KZRESULT LoadTable(KZHEAPINTERFACE* heap, const char* table_path);
    KZRESULT ReadRange(KZFILEHANDLE* handle, unsigned char* buffer, uint64_t global_offset, uint64_t count);
    KZFILE* Module() const;

    KZCRITICALSECTION lock_;
    KZFILE* module_ = nullptr;
    string_crc host_device_ = 0;
    void* table_ = nullptr;  // one heap block: the entries, then the volumes
    uint64_t table_size_ = 0;
    uint64_t block_size_ = 0;
    ENTRY* entries_ = nullptr;
    uint32_t entry_count_ = 0;
    VOLUME* volumes_ = nullptr;
    uint32_t volume_count_ = 0;
};

KZRESULT* KZBinFileDevice_Init(KZRESULT* out, KZBINFILEDEVICE* device, string_crc name_hash, KZHEAPINTERFACE* heap,
                               string_crc host_device, const char* table_path);

// Mounts the archive "0A" of the current device as "BIN:", makes it the current
// device and mounts "DEBUG:" over "TMP:". module null: the process's module.
KZRESULT* FileDevices_MountArchive(KZRESULT* out, KZFILE* module = nullptr);
