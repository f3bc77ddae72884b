// A file system inside one host file, the device image ("TMP:", "CDN:", "SYNC:").
//
// The image is a fixed-size file of equal blocks: a 144-byte header (sizes, the
// root folder's entry and the free-space entry), a block map with one 32-bit
// link per block, and data blocks. Files and folders are chains of blocks
// linked through the map; a folder's bytes are 64-byte entries; the free blocks
// form the chain of the free-space entry. Header and map live in memory and
// every change is written through at once. One lock serialises all operations.
#pragma once

#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzstream.h"

class KZFILE;

// Result words of the device images.
constexpr KZRESULT KZRESULT_NO_SPACE = KZStringCrcConst("NO_SPACE");
constexpr KZRESULT KZRESULT_INVALID_FILE_NAME = 0xE71B236Au;  // the hash of INVALID_NAME
constexpr KZRESULT KZRESULT_INVALID_TYPE = KZStringCrcConst("INVALID_TYPE");
constexpr KZRESULT KZRESULT_NOT_EMPTY = KZStringCrcConst("NOT_EMPTY");
constexpr KZRESULT KZRESULT_EOF = KZStringCrcConst("EOF");
constexpr KZRESULT KZRESULT_IMAGE_INVALID_BLOCK_SIZE = 0xD207457Au;
constexpr KZRESULT KZRESULT_IMAGE_RENAME_ACROSS_FOLDERS = 0x76D92A46u;
constexpr KZRESULT KZRESULT_IMAGE_POSITION_BEYOND_END = 0x6C160465u;
// Words of the image check, in the order of its steps.
constexpr KZRESULT KZRESULT_IMAGE_HEADER_MISMATCH = 0x51ECE938u;
constexpr KZRESULT KZRESULT_IMAGE_SIZE_NOT_FILE_SIZE = 0xA7F589E2u;
constexpr KZRESULT KZRESULT_IMAGE_INVALID_FREE_ENTRY = 0x32C4C3C0u;
constexpr KZRESULT KZRESULT_IMAGE_INVALID_ROOT_FOLDER = 0x33CDED65u;
constexpr KZRESULT KZRESULT_IMAGE_MAP_MISMATCH = 0xCD6BE4C1u;
constexpr KZRESULT KZRESULT_IMAGE_RESERVED_BLOCK_LINKED = 0x619A57B9u;
constexpr KZRESULT KZRESULT_IMAGE_LINK_NOT_DATA = 0x39DB6D58u;
constexpr KZRESULT KZRESULT_IMAGE_LINK_TO_ITSELF = 0xC990009Bu;
constexpr KZRESULT KZRESULT_IMAGE_CHAIN_LOOPS = 0xCEAE3A43u;
constexpr KZRESULT KZRESULT_IMAGE_FREE_NOT_HEAD = 0xF592924Eu;
constexpr KZRESULT KZRESULT_IMAGE_INVALID_FILE_ENTRY = 0x36533E7Du;
constexpr KZRESULT KZRESULT_IMAGE_EMPTY_WITH_BLOCK = 0x41ED915Au;
constexpr KZRESULT KZRESULT_IMAGE_SIZE_MISMATCH = 0xFBAB3AD8u;
constexpr KZRESULT KZRESULT_IMAGE_BLOCK_NOT_HEAD = 0x39831376u;
constexpr KZRESULT KZRESULT_IMAGE_UNCLAIMED_CHAIN = 0xE51B9762u;

constexpr uint32_t KZFILESYSTEM_KIND_FILE = KZStringCrcConst("FILE");
constexpr uint32_t KZFILESYSTEM_KIND_FOLDER = KZStringCrcConst("FOLDER");
constexpr int KZFILESYSTEM_NAME_LENGTH = 40;

// One directory entry, as stored (little-endian).
struct DEVICE_IMAGE_ENTRY {
    char name[KZFILESYSTEM_NAME_LENGTH];  // NUL-padded; 40 characters have no terminator
    uint64_t size;
    int64_t time;
    uint32_t kind;
    uint32_t first_block;  // 0: no block
};
static_assert(sizeof(DEVICE_IMAGE_ENTRY) == 64);

struct DEVICE_IMAGE_FILE {
    uint64_t image_size;
    uint64_t block_size;
    DEVICE_IMAGE_ENTRY root;
    DEVICE_IMAGE_ENTRY free;
};
static_assert(sizeof(DEVICE_IMAGE_FILE) == 144);

class KZFILESYSTEM : public KZFILEDEVICE {
    KZ_CLASS("KZFILESYSTEM", KZFILEDEVICE)

    struct LOCATION;
    struct CURSOR;

    KZFILESYSTEM();
    ~KZFILESYSTEM() override;

    // Releases the image (host file closed, map freed) and leaves the device list.
    void Unlink() override;
    // A released image serves nothing.
    bool IsFormatted() override { return map_ != nullptr; }
    uint64_t GetFreeSpace() override;
    uint64_t GetTotalSpace() override { return header_.image_size; }
    uint64_t GetSizeUnit() override { return header_.block_size; }
    // Temporary names of long file names are shortened to stay within 40 characters.
    char* MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path, int32_t prefix_length,
                            char** out_rest) override;
    KZRESULT* Format(KZRESULT* out) override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                            int32_t* count) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* CreateFolder(KZRESULT* out, const char* path) override;
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override;
    KZRESULT* SetFileTime(KZRESULT* out, const char* path, const int64_t* time) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;
    KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                      uint64_t count) override;

    // Mounts the image at host_path ("PLS:TMP.BIN"), or creates it with the
    // given geometry when the format flag is set or the image cannot be used.
    // module null: the process's module.
    virtual KZRESULT* Init(KZRESULT* out, string_crc name_hash, KZHEAPINTERFACE* heap, const char* host_path,
                           uint64_t image_size, uint64_t block_size, int32_t format, KZFILE* module = nullptr);

    // Checks the whole image against itself; SUCCESS or the first fault's word.
    KZRESULT Check();

    const DEVICE_IMAGE_FILE& GetHeader() const { return header_; }
    uint64_t GetBlockSize() const { return header_.block_size; }
    uint32_t GetBlockCount() const { return block_count_; }
    uint32_t GetFirstDataBlock() const { return first_data_block_; }
    uint32_t GetLink(uint32_t block) const { return map_ && block < block_count_ ? map_[block] : 0; }

private:
    KZFILE* Module() const;
    void Release();
    bool SetGeometry(uint64_t image_size, uint64_t block_size);
    KZRESULT Mount();
    KZRESULT Create(uint64_t image_size, uint64_t block_size);
    KZRESULT FormatLocked();
    KZRESULT OpenHost(bool writing);
    KZRESULT HostRead(uint64_t offset, void* buffer, uint64_t count);
    KZRESULT HostWrite(uint64_t offset, const void* data, uint64_t count);
    // The host file reaches past the block map and not past the image's size.
    bool HostSizeFits() const;

    bool IsDataBlock(uint64_t block) const { return block >= first_data_block_ && block < block_count_; }
    bool IsValidEntry(const DEVICE_IMAGE_ENTRY& entry, bool free_entry);
    bool ChainOffset(uint32_t first, uint64_t offset, uint64_t* image_offset) const;
    KZRESULT ReadChain(uint32_t first, uint64_t offset, void* buffer, uint64_t count);
    KZRESULT WriteChain(const CURSOR& start, uint64_t offset, const void* data, uint64_t count);
    KZRESULT CommitWrite(DEVICE_IMAGE_ENTRY* entry, uint64_t position, uint64_t offset, const void* data,
                         uint64_t count);
    KZRESULT SetLink(uint32_t block, uint32_t value);
    KZRESULT WriteEntry(uint64_t position, const DEVICE_IMAGE_ENTRY& entry);
    KZRESULT ReleaseChain(uint32_t first, uint32_t last, uint32_t blocks);
    void WalkChain(uint32_t first, uint32_t* last, uint32_t* before_last, uint32_t* count) const;
    KZRESULT FindInFolder(const DEVICE_IMAGE_ENTRY& folder, const char* name, size_t length, LOCATION* found);
    KZRESULT Resolve(const char* path, LOCATION* location);
    KZRESULT CreatePath(const char* path, uint32_t last_kind, LOCATION* location);
    KZRESULT DeleteLocked(const char* path);
    KZRESULT RenameLocked(const char* old_path, const char* new_path);
    // Visits every entry of a folder in order; an invalid entry answers the
    // given word, a visitor's failure ends the visit with it.
    using FOLDER_VISITOR = KZRESULT (*)(void* context, const DEVICE_IMAGE_ENTRY& entry, uint32_t index);
    KZRESULT ReadFolder(const DEVICE_IMAGE_ENTRY& folder, KZRESULT invalid_word, FOLDER_VISITOR visit, void* context);
    KZRESULT CheckLocked();
    KZRESULT RepairLocked();
    int64_t Now() const;

    DEVICE_IMAGE_FILE header_{};
    uint32_t* map_ = nullptr;
    uint32_t block_count_ = 0;       // N
    uint32_t first_data_block_ = 0;  // F
    KZFILEHANDLE host_;
    KZCRITICALSECTION lock_;
    string_crc host_device_ = 0;
    char host_path_[32] = {};
    KZHEAPINTERFACE* heap_ = nullptr;
    KZFILE* module_ = nullptr;
};

KZRESULT* KZFileSystem_Init(KZRESULT* out, KZFILESYSTEM* device, string_crc name_hash, KZHEAPINTERFACE* heap,
                            const char* host_path, uint64_t image_size, uint64_t block_size, int32_t format);
