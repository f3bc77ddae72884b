// "SAVE:": the user's saves as whole files in the store platform's remote
// storage. Remote storage has no folders, no partial transfers and no renaming,
// so a file is read with one read and written with one write of its whole
// content, both at position 0. Replacing a file is atomic in the storage
// itself, so the device writes in place and needs no temporary name.
#pragma once

#include "kzlibrary/file/kzfiledevice.h"

// Result words of the cloud device.
constexpr KZRESULT KZRESULT_INVALID_MODE_COMBINATION = KZStringCrcConst("INVALID_MODE_COMBINATION");
constexpr KZRESULT KZRESULT_INVALID_OPERATION = KZStringCrcConst("INVALID_OPERATION");

// The parameter block of the device's Init.
struct KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS {
    static constexpr uint32_t TAG = KZStringCrcConst("KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS");
    uint32_t tag = TAG;
    string_crc device_name_hash = 0;
    uint64_t reserved = 0;
};

class KZSTEAM_CLOUD_FILE_DEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZSTEAM_CLOUD_FILE_DEVICE", KZFILEDEVICE)

    // SUCCESS with a block of the right tag (and a name), else INVALID_PARAMETER.
    KZRESULT* Init(KZRESULT* out, const KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS* parameters);

    // Paths are the storage's flat names: no folders, nothing that could leave it.
    bool IsValidPath(const char* text) override;
    uint64_t GetFreeSpace() override;
    uint64_t GetTotalSpace() override;
    char* MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path, int32_t prefix_length,
                            char** out_rest) override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    // Every remote file, whatever the folder path.
    KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                            int32_t* count) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;
    KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                      uint64_t count) override;
};
