#include "kzlibrary/file/kzsteamcloudfiledevice.h"

#include <climits>
#include <cstring>

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/kzonline/kzsteam.h"
#include "kzlibrary/time/kztime.h"
#include "platform/store/plat_store.h"

namespace {

int64_t UnixEpochEngineTime() {
    static const int64_t epoch = [] {
        int64_t time = 0;
        Time_CalendarToMilliseconds(&time, 1970, 0, 0, 0, 0, 0, 0, 0);
        return time;
    }();
    return epoch;
}

// Name, size and time of a remote file known to exist; false when it went away.
bool FillCloudInfo(KZSTEAM* steam, const char* name, KZFILE_INFO* info) {
    std::memset(info, 0, sizeof *info);
    if (!steam || !steam->FileExists(name)) return false;
    std::strncpy(info->name, name, sizeof info->name - 1);
    info->size = static_cast<uint64_t>(steam->GetFileSize(name));
    info->time = steam->GetFileTimestamp(name) * 1000 + UnixEpochEngineTime();
    return true;
}

uint64_t QuotaBytes(bool total_wanted) {
    KZRESULT result;
    uint64_t total = 0, available = 0;
    if (KZSTEAM* steam = KZSteam_Get()) steam->GetQuota(&result, &total, &available);
    return total_wanted ? total : available;
}

}  // namespace

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::Init(KZRESULT* out, const KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS* parameters) {
    if (!parameters || parameters->tag != KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS::TAG ||
        SetNameHash(parameters->device_name_hash) != KZRESULT_SUCCESS) {
        return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

bool KZSTEAM_CLOUD_FILE_DEVICE::IsValidPath(const char* text) {
    return text && plat::store::IsValidRemoteName(text);
}

uint64_t KZSTEAM_CLOUD_FILE_DEVICE::GetFreeSpace() { return QuotaBytes(false); }

uint64_t KZSTEAM_CLOUD_FILE_DEVICE::GetTotalSpace() { return QuotaBytes(true); }

char* KZSTEAM_CLOUD_FILE_DEVICE::MakeTemporaryPath(KZHEAPINTERFACE*, const char*, const char*, int32_t, char**) {
    return nullptr;
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    bool found = path && FillCloudInfo(KZSteam_Get(), path, info);
    return KZResult_Set(out, found ? KZRESULT_SUCCESS : KZRESULT_FILE_NOT_FOUND);
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char*,
                                                   KZFILE_INFO** entries, int32_t* count) {
    *entries = nullptr;
    *count = 0;
    KZSTEAM* steam = KZSteam_Get();
    int32_t files = steam ? steam->GetFileCount() : 0;
    if (files <= 0) return KZResult_Set(out, KZRESULT_SUCCESS);
    auto* list = static_cast<KZFILE_INFO*>(
        KZFileHeap_Allocate(heap, sizeof(KZFILE_INFO) * static_cast<uint64_t>(files), 0, KZ_FILE_HASH, __LINE__));
    if (!list) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    static_assert(alignof(KZFILE_INFO) <= 8);
    for (int32_t i = 0; i < files; ++i) {
        int32_t size = 0;
        const char* name = steam->GetFileNameAndSize(i, &size);
        if (!name || !FillCloudInfo(steam, name, &list[i])) {
            KZHeap_Free(list);
            return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
        }
    }
    *entries = list;
    *count = files;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path,
                                          int32_t read_access, int32_t write_access, int32_t disposition) {
    KZSTEAM* steam = KZSteam_Get();
    if (read_access == KZFILE_READ) {
        if (write_access != KZFILE_NO_WRITE || disposition != KZFILE_NO_CREATE) {
            return KZResult_Set(out, FailHandle(handle, KZRESULT_INVALID_MODE_COMBINATION, 0));
        }
        if (!steam || !path || !steam->FileExists(path)) {
            return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 0));
        }
        InitHandle(handle, reinterpret_cast<uintptr_t>(this), 0, static_cast<uint64_t>(steam->GetFileSize(path)));
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    if (write_access != KZFILE_WRITE && disposition != KZFILE_CREATE_NEW_ALWAYS) {
        return KZResult_Set(out, FailHandle(handle, KZRESULT_INVALID_MODE_COMBINATION, 0));
    }
    // Appending has nothing to append to: the one write replaces the file.
    InitHandle(handle, reinterpret_cast<uintptr_t>(this), 0, 0);
    handle->position = 0;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::Delete(KZRESULT* out, const char* path) {
    KZSTEAM* steam = KZSteam_Get();
    if (!steam) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    return steam->FileDelete(out, path);
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                            uint64_t count) {
    if (position != 0) return KZResult_Set(out, KZRESULT_INVALID_OPERATION);
    KZSTEAM* steam = KZSteam_Get();
    if (!steam || count > INT32_MAX) return KZResult_Set(out, KZRESULT_READ_ERROR);
    int32_t read = steam->FileRead(handle->GetDevicePath(), buffer, static_cast<int32_t>(count));
    bool whole = static_cast<uint64_t>(read) == count && (count > 0 || steam->FileExists(handle->GetDevicePath()));
    return KZResult_Set(out, whole ? KZRESULT_SUCCESS : KZRESULT_READ_ERROR);
}

KZRESULT* KZSTEAM_CLOUD_FILE_DEVICE::WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data,
                                             uint64_t position, uint64_t count) {
    if (position != 0) return KZResult_Set(out, KZRESULT_INVALID_OPERATION);
    KZSTEAM* steam = KZSteam_Get();
    if (!steam || count > INT32_MAX) return KZResult_Set(out, KZRESULT_WRITE_ERROR);
    const char* name = handle->GetDevicePath();
    int32_t written = steam->FileWrite(name, data, static_cast<int32_t>(count));
    // An empty file answers 0 either way: its existence tells.
    bool whole = static_cast<uint64_t>(written) == count && (count > 0 || steam->FileExists(name));
    return KZResult_Set(out, whole ? KZRESULT_SUCCESS : KZRESULT_WRITE_ERROR);
}
