// The store-platform wrapper: the user's remote storage (and, later, the rest
// of the store platform's services) behind one object.
//
// On Linux the platform is the store module of platform/ with its local-folder
// backend. Until Init succeeded (and after Shutdown) every call answers a
// neutral value: false, 0, null or NOT_INITIALIZED, as if the storage were
// empty, so callers need no test of their own.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"

// A remote file that could not be deleted.
constexpr KZRESULT KZRESULT_STEAM_FILE_DELETE_FAILED = KZStringCrcConst("FAILED:SteamRemoteStorage()->FileDelete()");

class KZSTEAM : public KZBASECLASS {
    KZ_CLASS("KZSTEAM", KZBASECLASS)

    KZSTEAM();
    ~KZSTEAM() override;
    KZSTEAM(const KZSTEAM&) = delete;
    KZSTEAM& operator=(const KZSTEAM&) = delete;

    // Opens the user's storage (again, when already open); NOT_INITIALIZED
    // when no store folder can be found.
    KZRESULT* Init(KZRESULT* out);
    void Shutdown();
    bool IsInitialized();

    // Remote storage: whole files under flat names.
    KZRESULT* FileDelete(KZRESULT* out, const char* name);
    bool FileExists(const char* name);
    int32_t GetFileSize(const char* name);
    // Seconds since 1 January 1970 of the file's last write.
    int64_t GetFileTimestamp(const char* name);
    // The bytes read: the whole file, or 0 when it does not fit the size.
    int32_t FileRead(const char* name, void* buffer, int32_t size);
    // The size when the file was written, 0 otherwise.
    int32_t FileWrite(const char* name, const void* data, int32_t size);
    int32_t GetFileCount();
    // The index-th file in name order, or null. The text stays valid for the
    // life of the process.
    const char* GetFileNameAndSize(int32_t index, int32_t* size);
    KZRESULT* GetQuota(KZRESULT* out, uint64_t* total_bytes, uint64_t* available_bytes);

private:
    struct STATE;

    KZCRITICALSECTION lock_;
    STATE* state_ = nullptr;  // null until Init succeeded
};

// The process's wrapper, built on first use.
KZSTEAM* KZSteam_Get();
