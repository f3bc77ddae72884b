#include "kzlibrary/file/kzhostfiledevice.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/system/kzsystem.h"
#include "platform/fs/plat_fs.h"

namespace {

plat::fs::File* CookieFile(const KZFILEHANDLE* handle) {
    return reinterpret_cast<plat::fs::File*>(KZFILEDEVICE::GetHandleCookie(handle));
}

void FillInfo(const plat::fs::Entry& entry, KZFILE_INFO* info) {
    std::memset(info, 0, sizeof *info);
    info->time = entry.modified_unix_ms + KZFILE_UNIX_EPOCH_ENGINE_MS;
    info->size = entry.size;
    info->attributes = (entry.owner_writable ? KZFILE_ATTRIBUTES_WRITABLE : KZFILE_ATTRIBUTES_READ_ONLY) |
                       (entry.is_folder ? KZFILE_ATTRIBUTE_FOLDER : 0);
    std::strncpy(info->name, entry.name.c_str(), sizeof info->name - 1);
}

bool ToOpenMode(int32_t read_access, int32_t write_access, int32_t disposition, plat::fs::OpenMode* mode,
                KZRESULT* refusal) {
    if (read_access < KZFILE_READ || read_access > KZFILE_SHARE_READ) {
        *refusal = KZRESULT_INVALID_READ_MODE;
        return false;
    }
    if (write_access < KZFILE_WRITE || write_access > KZFILE_NO_WRITE) {
        *refusal = KZRESULT_INVALID_WRITE_MODE;
        return false;
    }
    if (disposition < KZFILE_CREATE_IF_NOT_EXIST || disposition > KZFILE_NO_CREATE) {
        *refusal = KZRESULT_INVALID_CREATE_MODE;
        return false;
    }
    mode->read = read_access != KZFILE_NO_READ;
    mode->write = write_access != KZFILE_NO_WRITE;
    mode->write_through = write_access == KZFILE_WRITE_THROUGH;
    mode->append = write_access == KZFILE_APPEND_WRITE;
    mode->create = disposition == KZFILE_CREATE_IF_NOT_EXIST ? plat::fs::Create::OpenOrCreate
                   : disposition == KZFILE_CREATE_NEW_ALWAYS ? plat::fs::Create::Truncate
                                                              : plat::fs::Create::OpenExisting;
    return true;
}

}  // namespace

// --- KZWIN32FILEDEVICE -------------------------------------------------------

KZWIN32FILEDEVICE::KZWIN32FILEDEVICE() = default;

KZWIN32FILEDEVICE::~KZWIN32FILEDEVICE() {
    if (folder_) {
        folder_->~HostFolder();
        KZHeap_Free(folder_);
    }
}

KZRESULT* KZWIN32FILEDEVICE::Init(KZRESULT* out, string_crc name_hash, const char* root, bool fold_case) {
    KZRESULT named = SetNameHash(name_hash);
    if (named != KZRESULT_SUCCESS) return KZResult_Set(out, named);
    void* storage = KZ_ALLOCATE_ALIGNED(sizeof(plat::fs::HostFolder), alignof(plat::fs::HostFolder));
    if (!storage) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    if (folder_) {
        folder_->~HostFolder();
        KZHeap_Free(folder_);
    }
    folder_ = new (storage) plat::fs::HostFolder(root ? root : "", fold_case);
    root_ready_ = false;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

const char* KZWIN32FILEDEVICE::GetRoot() const { return folder_ ? folder_->root().c_str() : ""; }

KZRESULT KZWIN32FILEDEVICE::Fail(KZRESULT word, int native_error) {
    last_os_error = static_cast<uint32_t>(native_error);
    return word;
}

void KZWIN32FILEDEVICE::EnsureRoot() {
    if (root_ready_.load(std::memory_order_acquire) || !folder_) return;
    // Creating an existing folder again is harmless: two first writers may both try.
    if (folder_->CreateRoot().ok()) root_ready_.store(true, std::memory_order_release);
}

bool KZWIN32FILEDEVICE::IsValidPath(const char* text) {
    if (!text) return false;
    for (const char* p = text; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (!IsValidPathChar(c)) return false;
        // A colon only as a drive letter's.
        bool drive_colon = c == ':' && p == text + 1 && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z');
        if (c == ':' && !drive_colon) return false;
    }
    return true;
}

bool KZWIN32FILEDEVICE::IsValidNameChar(unsigned char c) {
    return c >= 32 && !std::strchr("\"*/:<>?\\|", c);
}

uint64_t KZWIN32FILEDEVICE::GetFreeSpace() {
    uint64_t free_bytes = 0, total_bytes = 0;
    plat::fs::Outcome outcome = folder_ ? folder_->GetSpace(&free_bytes, &total_bytes) : plat::fs::Outcome{};
    if (!outcome.ok()) Fail(0, outcome.native_error);
    return outcome.ok() ? free_bytes : 0;
}

uint64_t KZWIN32FILEDEVICE::GetTotalSpace() {
    uint64_t free_bytes = 0, total_bytes = 0;
    plat::fs::Outcome outcome = folder_ ? folder_->GetSpace(&free_bytes, &total_bytes) : plat::fs::Outcome{};
    if (!outcome.ok()) Fail(0, outcome.native_error);
    return outcome.ok() ? total_bytes : 0;
}

KZRESULT* KZWIN32FILEDEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    std::memset(info, 0, sizeof *info);
    if (!folder_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    plat::fs::Entry entry;
    plat::fs::Outcome outcome = folder_->Stat(path, &entry);
    if (!outcome.ok()) return KZResult_Set(out, Fail(KZRESULT_HOST_INFO_FAILED, outcome.native_error));
    FillInfo(entry, info);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path,
                                          KZFILE_INFO** entries, int32_t* count) {
    *entries = nullptr;
    *count = 0;
    if (!folder_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    std::vector<plat::fs::Entry> listed;
    plat::fs::Outcome outcome = folder_->List(path, &listed);
    if (!outcome.ok()) return KZResult_Set(out, Fail(KZRESULT_HOST_INFO_FAILED, outcome.native_error));
    if (listed.size() > INT32_MAX) listed.resize(INT32_MAX);
    auto* array = static_cast<KZFILE_INFO*>(KZ_FILE_ALLOCATE(heap, sizeof(KZFILE_INFO) * (listed.size() + 1)));
    if (!array) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    for (size_t i = 0; i < listed.size(); ++i) FillInfo(listed[i], &array[i]);
    *entries = array;
    *count = static_cast<int32_t>(listed.size());
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                                 int32_t write_access, int32_t disposition) {
    plat::fs::OpenMode mode;
    KZRESULT refusal = KZRESULT_SUCCESS;
    if (!ToOpenMode(read_access, write_access, disposition, &mode, &refusal)) {
        return KZResult_Set(out, FailHandle(handle, refusal, 0));
    }
    if (!folder_) return KZResult_Set(out, FailHandle(handle, KZRESULT_NOT_INITIALIZED, 0));
    if (disposition != KZFILE_NO_CREATE) EnsureRoot();
    void* storage = KZ_ALLOCATE_ALIGNED(sizeof(plat::fs::File), alignof(plat::fs::File));
    if (!storage) return KZResult_Set(out, FailHandle(handle, KZRESULT_OUT_OF_MEMORY, 0));
    auto* file = new (storage) plat::fs::File();
    plat::fs::Outcome outcome = folder_->Open(path, mode, file);
    uint64_t size = 0;
    if (outcome.ok()) outcome = file->GetSize(&size);
    if (!outcome.ok()) {
        file->~File();
        KZHeap_Free(storage);
        return KZResult_Set(
            out, FailHandle(handle, KZRESULT_HOST_OPEN_FAILED, static_cast<uint32_t>(outcome.native_error)));
    }
    InitHandle(handle, reinterpret_cast<uintptr_t>(file), 0, size);
    ++KZSystem_Get()->open_files;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::CloseFile(KZRESULT* out, KZFILEHANDLE* handle) {
    plat::fs::File* file = CookieFile(handle);
    if (!file) return KZResult_Set(out, KZRESULT_SUCCESS);
    plat::fs::Outcome outcome = file->Close();
    file->~File();
    KZHeap_Free(file);
    handle->device_cookie = 0;
    --KZSystem_Get()->open_files;
    if (!outcome.ok()) {
        return KZResult_Set(
            out, FailHandle(handle, KZRESULT_HOST_CLOSE_FAILED, static_cast<uint32_t>(outcome.native_error)));
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                   uint64_t count) {
    plat::fs::File* file = CookieFile(handle);
    plat::fs::Outcome outcome = file ? file->ReadAt(position, buffer, count) : plat::fs::Outcome{plat::fs::Status::Failed, EBADF};
    if (!outcome.ok()) {
        return KZResult_Set(
            out, FailHandle(handle, KZRESULT_HOST_READ_FAILED, static_cast<uint32_t>(outcome.native_error)));
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                                    uint64_t count) {
    plat::fs::File* file = CookieFile(handle);
    plat::fs::Outcome outcome = file ? file->WriteAt(position, data, count) : plat::fs::Outcome{plat::fs::Status::Failed, EBADF};
    if (!outcome.ok()) {
        return KZResult_Set(
            out, FailHandle(handle, KZRESULT_HOST_WRITE_FAILED, static_cast<uint32_t>(outcome.native_error)));
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZWIN32FILEDEVICE::Delete(KZRESULT* out, const char* path) {
    if (!folder_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    plat::fs::Outcome outcome = folder_->Delete(path);
    return KZResult_Set(out, outcome.ok() ? KZRESULT_SUCCESS : Fail(KZRESULT_HOST_DELETE_FAILED, outcome.native_error));
}

KZRESULT* KZWIN32FILEDEVICE::CreateFolder(KZRESULT* out, const char* path) {
    if (!folder_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    EnsureRoot();
    plat::fs::Outcome outcome = folder_->CreateFolder(path);
    return KZResult_Set(out, outcome.ok() ? KZRESULT_SUCCESS
                                          : Fail(KZRESULT_HOST_CREATE_FOLDER_FAILED, outcome.native_error));
}

KZRESULT* KZWIN32FILEDEVICE::Rename(KZRESULT* out, const char* old_path, const char* new_path) {
    if (!folder_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    plat::fs::Outcome outcome = folder_->Rename(old_path, new_path);
    return KZResult_Set(out, outcome.ok() ? KZRESULT_SUCCESS : Fail(KZRESULT_HOST_RENAME_FAILED, outcome.native_error));
}

KZRESULT* KZWIN32FILEDEVICE::SetFileTime(KZRESULT* out, const char* path, const int64_t* time) {
    if (!folder_ || !time) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    plat::fs::Entry entry;
    plat::fs::Outcome found = folder_->Stat(path, &entry);
    if (!found.ok()) return KZResult_Set(out, Fail(KZRESULT_NOT_FOUND, found.native_error));
    plat::fs::Outcome outcome = folder_->SetTimes(path, *time - KZFILE_UNIX_EPOCH_ENGINE_MS);
    return KZResult_Set(out, outcome.ok() ? KZRESULT_SUCCESS
                                          : Fail(KZRESULT_HOST_SET_TIME_FAILED, outcome.native_error));
}

KZRESULT* KZWIN32FILEDEVICE::ReservedPathOperation33(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_IMPLEMENTED);
}
KZRESULT* KZWIN32FILEDEVICE::ReservedPathOperation34(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_IMPLEMENTED);
}
KZRESULT* KZWIN32FILEDEVICE::ReservedPathOperation35(KZRESULT* out, const char*, uint32_t) {
    return KZResult_Set(out, KZRESULT_NOT_IMPLEMENTED);
}

KZRESULT KZWin32FileDevice_Init(KZWIN32FILEDEVICE* device, string_crc name_hash, const char* root, bool fold_case) {
    KZRESULT result;
    if (*device->Init(&result, name_hash, root, fold_case) != KZRESULT_SUCCESS) return result;
    device->EnsureRoot();
    return KZRESULT_SUCCESS;
}

// --- KZPREFIXFILEDEVICE -----------------------------------------------------

KZRESULT KZPrefixFileDevice_Init(KZPREFIXFILEDEVICE* device, string_crc name_hash, const char* root) {
    KZRESULT result;
    return *device->Init(&result, name_hash, root);
}

KZRESULT* KZPREFIXFILEDEVICE::Init(KZRESULT* out, string_crc name_hash, const char* root, KZFILE* module) {
    SetNameHash(name_hash);
    root_ = root ? root : "";
    module_ = module;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZFILE* KZPREFIXFILEDEVICE::Module() const { return module_ ? module_ : KZFile_Get(); }

bool KZPREFIXFILEDEVICE::Join(const char* path, char (&joined)[kJoinedLength]) const {
    size_t root_length = std::strlen(root_);
    size_t path_length = path ? std::strlen(path) : 0;
    if (root_length + path_length >= kJoinedLength) return false;
    std::memcpy(joined, root_, root_length);
    if (path_length) std::memcpy(joined + root_length, path, path_length);
    joined[root_length + path_length] = 0;
    return true;
}

bool KZPREFIXFILEDEVICE::IsValidPath(const char* text) {
    char joined[kJoinedLength];
    return Join(text, joined) && Module()->IsValidPath(joined);
}

char* KZPREFIXFILEDEVICE::MakeTemporaryPath(KZHEAPINTERFACE*, const char*, const char*, int32_t, char** out_rest) {
    // The target device's own open makes the temporary name.
    if (out_rest) *out_rest = nullptr;
    return nullptr;
}

// Joins the root and the path, or answers PATH_TOO_LONG rather than cutting it.
#define KZ_PREFIX_FORWARD(PATH, CALL)                                           \
    char joined[kJoinedLength];                                                 \
    if (!Join((PATH), joined)) return KZResult_Set(out, KZRESULT_PATH_TOO_LONG); \
    return CALL

KZRESULT* KZPREFIXFILEDEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    KZ_PREFIX_FORWARD(path, Module()->GetFileInfo(out, 0, info, joined));
}

KZRESULT* KZPREFIXFILEDEVICE::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path,
                                            KZFILE_INFO** entries, int32_t* count) {
    KZ_PREFIX_FORWARD(path, Module()->GetFolderInfo(out, 0, heap, joined, entries, count));
}

KZRESULT* KZPREFIXFILEDEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                                   int32_t write_access, int32_t disposition) {
    char joined[kJoinedLength];
    if (!Join(path, joined)) return KZResult_Set(out, FailHandle(handle, KZRESULT_PATH_TOO_LONG, 0));
    return Module()->Open(out, 0, handle, joined, read_access, write_access, disposition);
}

KZRESULT* KZPREFIXFILEDEVICE::Delete(KZRESULT* out, const char* path) {
    KZ_PREFIX_FORWARD(path, Module()->Delete(out, 0, joined));
}

KZRESULT* KZPREFIXFILEDEVICE::CreateFolder(KZRESULT* out, const char* path) {
    KZ_PREFIX_FORWARD(path, Module()->CreateFolder(out, 0, joined));
}

KZRESULT* KZPREFIXFILEDEVICE::Rename(KZRESULT* out, const char* old_path, const char* new_path) {
    char joined_new[kJoinedLength];
    if (!Join(new_path, joined_new)) return KZResult_Set(out, KZRESULT_PATH_TOO_LONG);
    KZ_PREFIX_FORWARD(old_path, Module()->Rename(out, 0, joined, joined_new));
}

KZRESULT* KZPREFIXFILEDEVICE::SetFileTime(KZRESULT* out, const char* path, const int64_t* time) {
    KZ_PREFIX_FORWARD(path, Module()->SetFileTime(out, joined, time));
}

KZRESULT* KZPREFIXFILEDEVICE::ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value) {
    KZ_PREFIX_FORWARD(path, Module()->ReservedPathOperation35(out, joined, value));
}

KZRESULT* KZPREFIXFILEDEVICE::ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value) {
    KZ_PREFIX_FORWARD(path, Module()->ReservedPathOperation34(out, joined, value));
}

KZRESULT* KZPREFIXFILEDEVICE::ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value) {
    KZ_PREFIX_FORWARD(path, Module()->ReservedPathOperation35(out, joined, value));
}

#undef KZ_PREFIX_FORWARD
