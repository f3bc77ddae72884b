// Devices over the host's file system.
//
// KZWIN32FILEDEVICE serves the files below one host folder ("GAME:" the working
// folder, "PLS:" the user's data folder, "DEBUG:" the debug output folder in
// development runs). The name is the engine's, kept on every host system.
// Paths never leave that folder. KZPREFIXFILEDEVICE has no storage of its own:
// it names a folder of another device and hands each operation back to the file
// module with its root put in front of the path.
#pragma once

#include <atomic>

#include "kzlibrary/file/kzfiledevice.h"

class KZFILE;

namespace plat::fs {
class HostFolder;
}

// Result words of the host device.
constexpr KZRESULT KZRESULT_INVALID_READ_MODE = 0x5E719ACCu;
constexpr KZRESULT KZRESULT_INVALID_WRITE_MODE = 0xDBA13520u;
constexpr KZRESULT KZRESULT_INVALID_CREATE_MODE = 0xE5C2C433u;
constexpr KZRESULT KZRESULT_HOST_OPEN_FAILED = 0xEFD6BCEDu;
constexpr KZRESULT KZRESULT_HOST_READ_FAILED = 0xC1B5E1D4u;
constexpr KZRESULT KZRESULT_HOST_WRITE_FAILED = 0x01C7D5BDu;
constexpr KZRESULT KZRESULT_HOST_CLOSE_FAILED = 0xE8259F7Eu;
constexpr KZRESULT KZRESULT_HOST_CREATE_FOLDER_FAILED = 0x45A30842u;
constexpr KZRESULT KZRESULT_HOST_RENAME_FAILED = 0x29623805u;
constexpr KZRESULT KZRESULT_HOST_DELETE_FAILED = 0x2EABB714u;
constexpr KZRESULT KZRESULT_HOST_INFO_FAILED = 0x249E7A5Du;
constexpr KZRESULT KZRESULT_HOST_SET_TIME_FAILED = 0x7936C089u;
// A joined prefix-device path that does not fit its buffer.
constexpr KZRESULT KZRESULT_PATH_TOO_LONG = KZStringCrcConst("PATH_TOO_LONG");

// Engine time (milliseconds) of the Unix epoch.
constexpr int64_t KZFILE_UNIX_EPOCH_ENGINE_MS = 210866760000000;

class KZWIN32FILEDEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZWIN32FILEDEVICE", KZFILEDEVICE)

    KZWIN32FILEDEVICE();
    ~KZWIN32FILEDEVICE() override;

    // The root folder is created on the first operation that writes.
    // fold_case: names are found whatever their case (data named in the
    // packages in another case than on disk).
    KZRESULT* Init(KZRESULT* out, string_crc name_hash, const char* root, bool fold_case);
    const char* GetRoot() const;
    // Creates the root's folder chain unless an earlier call did.
    void EnsureRoot();
    uint32_t last_os_error = 0;

    bool IsValidPath(const char* text) override;
    bool IsValidNameChar(unsigned char c) override;
    int32_t GetMaxNameLength() override { return 260; }
    int32_t GetMaxPathLength() override { return 260; }
    uint64_t GetFreeSpace() override;
    uint64_t GetTotalSpace() override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                            int32_t* count) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* CreateFolder(KZRESULT* out, const char* path) override;
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override;
    KZRESULT* SetFileTime(KZRESULT* out, const char* path, const int64_t* time) override;
    KZRESULT* ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value) override;
    KZRESULT* ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value) override;
    KZRESULT* ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value) override;
    KZRESULT* CloseFile(KZRESULT* out, KZFILEHANDLE* handle) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;
    KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                      uint64_t count) override;

private:
    KZRESULT Fail(KZRESULT word, int native_error);

    plat::fs::HostFolder* folder_ = nullptr;
    std::atomic<bool> root_ready_{false};
};

// The name older code knows the host device by.
using KZHOSTFILEDEVICE = KZWIN32FILEDEVICE;

// Prepares a host device before it is registered: the name, then every folder
// level of the root (failures there are left to the first write to report).
KZRESULT KZWin32FileDevice_Init(KZWIN32FILEDEVICE* device, string_crc name_hash, const char* root,
                                bool fold_case = false);

class KZPREFIXFILEDEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZPREFIXFILEDEVICE", KZFILEDEVICE)

    static constexpr int kJoinedLength = 1024;

    // root begins with another device's prefix ("GAME:debug/") and must outlive
    // the device; module null: the process's file module.
    KZRESULT* Init(KZRESULT* out, string_crc name_hash, const char* root, KZFILE* module = nullptr);

    bool IsValidPath(const char* text) override;
    char* MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path, int32_t prefix_length,
                            char** out_rest) override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                            int32_t* count) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* CreateFolder(KZRESULT* out, const char* path) override;
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override;
    KZRESULT* SetFileTime(KZRESULT* out, const char* path, const int64_t* time) override;
    KZRESULT* ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value) override;
    KZRESULT* ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value) override;
    KZRESULT* ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value) override;

private:
    // Root and path in the buffer; false when they do not fit (never cut short).
    bool Join(const char* path, char (&joined)[kJoinedLength]) const;
    KZFILE* Module() const;

    const char* root_ = "";
    KZFILE* module_ = nullptr;
};

// Stores the name and the root (which must outlive the device).
KZRESULT KZPrefixFileDevice_Init(KZPREFIXFILEDEVICE* device, string_crc name_hash, const char* root);
