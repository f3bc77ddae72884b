#include "kzlibrary/file/kzfile.h"

#include <cstring>

#include "kzlibrary/file/kzfile_events.h"
#include "kzlibrary/file/kzfiledevices.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/heap/kzfileheap.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/system/kzmain_services.h"

namespace {

// Answers why a device cannot serve, or SUCCESS.
KZRESULT CheckDevice(KZFILEDEVICE* device, bool check_formatted) {
    if (!device) return KZRESULT_NOT_FOUND;
    if (!device->IsDevicePresent()) return KZRESULT_DEVICE_NOT_PRESENT;
    if (!device->IsMediaPresent()) return KZRESULT_MEDIA_NOT_PRESENT;
    if (check_formatted && !device->IsFormatted()) return KZRESULT_NOT_FORMATTED;
    return KZRESULT_SUCCESS;
}

const char* LastSeparator(const char* text) {
    const char* last = nullptr;
    for (const char* p = text; *p; ++p) {
        if (*p == '/' || *p == '\\') last = p;
    }
    return last;
}

}  // namespace

KZFILE::KZFILE() : heap(KZFile_GetHeap()) {}

KZFILE::~KZFILE() {
    while (event_handlers.next != &event_handlers) event_handlers.next->Unlink();
    while (device_ring.next_device != &device_ring) device_ring.next_device->Unlink();
    Unlink();
}

// --- Devices ----------------------------------------------------------------

KZRESULT* KZFILE::RegisterDevice(KZRESULT* out, KZFILEDEVICE* device) {
    string_crc name = device->GetNameHash();
    if (name == 0) return KZResult_Set(out, KZRESULT_DEVICE_WITHOUT_NAME);
    if (device->IsLinked()) return KZResult_Set(out, KZRESULT_IN_USE);
    if (FindDevice(name)) return KZResult_Set(out, KZRESULT_ALREADY_REGISTERED);
    device->LinkAfter(&device_ring);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZFILE::UnregisterDevice(KZRESULT* out, string_crc name_hash) {
    KZFILEDEVICE* device = FindDevice(name_hash);
    if (!device) return KZResult_Set(out, KZRESULT_NOT_FOUND);
    if (current_device == device) current_device = nullptr;
    device->Unlink();
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZFILEDEVICE* KZFILE::FindDevice(string_crc name_hash) {
    for (KZFILEDEVICE* device = device_ring.next_device; device != &device_ring; device = device->next_device) {
        if (device->GetNameHash() == name_hash) return device;
    }
    return nullptr;
}

bool KZFILE::IsDeviceRegistered(string_crc name_hash) { return FindDevice(name_hash) != nullptr; }

KZRESULT* KZFILE::SelectDevice(KZRESULT* out, string_crc name_hash) {
    KZFILEDEVICE* device = FindDevice(name_hash);
    if (!device) return KZResult_Set(out, KZRESULT_NOT_FOUND);
    current_device = device;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

bool KZFILE::IsDevicePresent(string_crc name_hash) {
    KZFILEDEVICE* device = name_hash ? FindDevice(name_hash) : current_device;
    return device && device->IsDevicePresent();
}

bool KZFILE::IsMediaPresent(string_crc name_hash) {
    KZFILEDEVICE* device = name_hash ? FindDevice(name_hash) : current_device;
    return device && device->IsMediaPresent();
}

// --- Paths ------------------------------------------------------------------

KZRESULT* KZFILE::FindDeviceForPath(KZRESULT* out, const char* path, KZFILEDEVICE** device, const char** rest) {
    *device = nullptr;
    *rest = path;
    const char* colon = path ? std::strchr(path, ':') : nullptr;
    if (colon && colon != path) {
        KZFILEDEVICE* named = FindDevice(KZFile_NameHash(path, static_cast<uint64_t>(colon - path) + 1));
        if (named) {
            *device = named;
            *rest = colon + 1;
            return KZResult_Set(out, KZRESULT_SUCCESS);
        }
        if (!current_device) return KZResult_Set(out, KZRESULT_NOT_FOUND);
        if (!current_device->IsValidPath(path)) return KZResult_Set(out, KZRESULT_DEVICE_NOT_FOUND);
    }
    if (!current_device || !path) return KZResult_Set(out, KZRESULT_NOT_FOUND);
    *device = current_device;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

bool KZFILE::IsValidPath(const char* path) {
    KZFILEDEVICE* device;
    const char* rest;
    KZRESULT result;
    return *FindDeviceForPath(&result, path, &device, &rest) == KZRESULT_SUCCESS && device->IsValidPath(rest);
}

KZFILEDEVICE* KZFILE::Resolve(string_crc device_hash, const char* path, const char** rest) {
    *rest = path;
    if (!path) return nullptr;
    if (device_hash) return FindDevice(device_hash);
    KZFILEDEVICE* device;
    KZRESULT result;
    FindDeviceForPath(&result, path, &device, rest);
    return device;
}

// Resolves the device, runs the shared checks and then the operation on the
// device with the rest of the path.
template <class OPERATION>
KZRESULT* KZFILE::RunOnPath(KZRESULT* out, string_crc device_hash, const char* path, OPERATION operation,
                            const char* event_name) {
    const char* rest;
    KZFILEDEVICE* device = Resolve(device_hash, path, &rest);
    KZRESULT check = CheckDevice(device, true);
    if (check != KZRESULT_SUCCESS) return KZResult_Set(out, check);
    operation(device, rest);
    if (event_name) {
        Tell(KZFILE_EVENT{.operation = event_name, .first_key = "Filename", .first = rest,
                          .device = device->GetNameHash(), .result = *out});
    }
    return out;
}

// --- Files and folders ------------------------------------------------------

KZRESULT* KZFILE::Open(KZRESULT* out, string_crc device_hash, KZFILEHANDLE* handle, const char* path,
                       int32_t read_access, int32_t write_access, int32_t disposition) {
    if (!handle) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    if (!path) {
        handle->Reset();
        handle->SetResult(KZRESULT_DEVICE_NOT_FOUND, 0);
        return KZResult_Set(out, KZRESULT_DEVICE_NOT_FOUND);
    }
    char* copy = KZFile_CopyText(heap, path, std::strlen(path));
    if (!copy) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    // A handle still open is closed first, so that its device lets go of the file.
    KZRESULT ignored;
    if (handle->device) handle->Close(&ignored);
    handle->Reset();
    const char* rest;
    KZFILEDEVICE* device = Resolve(device_hash, copy, &rest);
    KZRESULT check = device ? CheckDevice(device, true) : KZRESULT_DEVICE_NOT_FOUND;
    if (check != KZRESULT_SUCCESS) {
        KZHeap_Free(copy);
        handle->SetResult(check, 0);
        return KZResult_Set(out, check);
    }
    bool temporary = disposition == KZFILE_CREATE_NEW_ALWAYS;
    if (disposition == KZFILE_CREATE_IF_NOT_EXIST) {
        KZFILE_INFO info;
        KZRESULT found;
        temporary = *device->GetFileInfo(&found, &info, rest) != KZRESULT_SUCCESS;
    }
    char* temporary_path = nullptr;
    char* temporary_rest = nullptr;
    if (temporary) {
        temporary_path =
            device->MakeTemporaryPath(heap, rest, copy, static_cast<int32_t>(rest - copy), &temporary_rest);
        if (temporary_path) CreateParentFolders(&ignored, device, temporary_rest);
    }
    if (disposition != KZFILE_NO_CREATE) CreateParentFolders(&ignored, device, rest);
    handle->SetOpenState(device, read_access, write_access, disposition, copy, temporary_path);
    device->Open(out, handle, temporary_path ? temporary_rest : rest, read_access, write_access, disposition);
    const int32_t modes[3] = {read_access, write_access, disposition};
    Tell(KZFILE_EVENT{.operation = "Open", .first_key = "Filename", .first = temporary_path,
                      .second_key = "RealFilename", .second = path, .device = device->GetNameHash(), .modes = modes,
                      .result = *out});
    if (*out != KZRESULT_SUCCESS) {
        handle->SetResult(*out, handle->platform_error);
        handle->Reset();
    }
    return out;
}

KZRESULT* KZFILE::OpenSimple(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                             int32_t write_access, int32_t disposition) {
    return Open(out, 0, handle, path, read_access, write_access, disposition);
}

KZRESULT* KZFILE::GetFileInfo(KZRESULT* out, string_crc device_hash, KZFILE_INFO* info, const char* path) {
    return RunOnPath(out, device_hash, path,
                     [&](KZFILEDEVICE* device, const char* rest) { return device->GetFileInfo(out, info, rest); },
                     "GetFileInfo");
}

KZRESULT* KZFILE::GetFileInfoSimple(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    return GetFileInfo(out, 0, info, path);
}

KZRESULT* KZFILE::GetFolderInfo(KZRESULT* out, string_crc device_hash, KZHEAPINTERFACE* entries_heap,
                                const char* path, KZFILE_INFO** entries, int32_t* count) {
    *entries = nullptr;
    *count = 0;
    return RunOnPath(out, device_hash, path, [&](KZFILEDEVICE* device, const char* rest) {
        return device->GetFolderInfo(out, entries_heap, rest, entries, count);
    }, "GetFolderInfo");
}

KZRESULT* KZFILE::GetFolderInfoSimple(KZRESULT* out, KZHEAPINTERFACE* entries_heap, const char* path,
                                      KZFILE_INFO** entries, int32_t* count) {
    return GetFolderInfo(out, 0, entries_heap, path, entries, count);
}

KZRESULT* KZFILE::Delete(KZRESULT* out, string_crc device_hash, const char* path) {
    return RunOnPath(out, device_hash, path,
                     [&](KZFILEDEVICE* device, const char* rest) { return device->Delete(out, rest); }, "Delete");
}

KZRESULT* KZFILE::DeleteSimple(KZRESULT* out, const char* path) { return Delete(out, 0, path); }

KZRESULT* KZFILE::CreateFolder(KZRESULT* out, string_crc device_hash, const char* path) {
    return RunOnPath(out, device_hash, path, [&](KZFILEDEVICE* device, const char* rest) {
        CreateParentFolders(out, device, rest);
        return device->CreateFolder(out, rest);
    }, "CreateFolder");
}

KZRESULT* KZFILE::CreateFolderSimple(KZRESULT* out, const char* path) { return CreateFolder(out, 0, path); }

KZRESULT* KZFILE::Rename(KZRESULT* out, string_crc device_hash, const char* old_path, const char* new_path) {
    return RunOnPath(out, device_hash, old_path, [&](KZFILEDEVICE* device, const char* old_rest) {
        // Both devices are known before anything changes: a rename that cannot
        // happen leaves the file at the new path alone. The device's rename
        // replaces that file itself, so it is never deleted ahead of time.
        const char* new_rest;
        KZFILEDEVICE* new_device = Resolve(device_hash, new_path, &new_rest);
        if (new_device != device) return KZResult_Set(out, KZRESULT_RENAME_ACROSS_DEVICES);
        KZRESULT ignored;
        CreateParentFolders(&ignored, device, new_rest);
        device->Rename(out, old_rest, new_rest);
        Tell(KZFILE_EVENT{.operation = "Rename", .first_key = "From", .first = old_rest, .second_key = "To",
                          .second = new_path, .device = device->GetNameHash(), .result = *out});
        return out;
    });
}

KZRESULT* KZFILE::RenameSimple(KZRESULT* out, const char* old_path, const char* new_path) {
    return Rename(out, 0, old_path, new_path);
}

KZRESULT* KZFILE::Format(KZRESULT* out, string_crc device_hash) {
    KZFILEDEVICE* device = device_hash ? FindDevice(device_hash) : current_device;
    KZRESULT check = CheckDevice(device, false);
    if (check != KZRESULT_SUCCESS) return KZResult_Set(out, check);
    device->Format(out);
    Tell(KZFILE_EVENT{.operation = "Format", .device = device->GetNameHash(), .result = *out});
    return out;
}

KZRESULT* KZFILE::SetFileTime(KZRESULT* out, const char* path, const int64_t* time) {
    return RunOnPath(out, 0, path,
                     [&](KZFILEDEVICE* device, const char* rest) { return device->SetFileTime(out, rest, time); });
}

KZRESULT* KZFILE::ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value) {
    return RunOnPath(out, 0, path, [&](KZFILEDEVICE* device, const char* rest) {
        return device->ReservedPathOperation33(out, rest, value);
    });
}

KZRESULT* KZFILE::ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value) {
    return RunOnPath(out, 0, path, [&](KZFILEDEVICE* device, const char* rest) {
        return device->ReservedPathOperation34(out, rest, value);
    });
}

KZRESULT* KZFILE::ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value) {
    return RunOnPath(out, 0, path, [&](KZFILEDEVICE* device, const char* rest) {
        return device->ReservedPathOperation35(out, rest, value);
    });
}

KZRESULT* KZFILE::CreateParentFolders(KZRESULT* out, KZFILEDEVICE* device, const char* rest) {
    const char* last = rest ? LastSeparator(rest) : nullptr;
    if (!last || last == rest) return KZResult_Set(out, KZRESULT_SUCCESS);
    char* folders = KZFile_CopyText(heap, rest, static_cast<uint64_t>(last - rest));
    if (!folders) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    for (char* p = folders + 1; *p; ++p) {
        if (*p != '/' && *p != '\\') continue;
        char separator = *p;
        *p = 0;
        KZRESULT ignored;
        device->CreateFolder(&ignored, folders);
        *p = separator;
    }
    device->CreateFolder(out, folders);
    KZHeap_Free(folders);
    return out;
}

// --- Whole buffers and files ------------------------------------------------

namespace {

// Opens, moves count bytes at the position, closes: the first failure of the
// three, else SUCCESS. The handle is always closed.
KZRESULT* TransferWholeBuffer(KZFILE* module, KZRESULT* out, string_crc device_hash, const char* path,
                              void* buffer, const void* data, uint64_t position, uint64_t count) {
    KZFILEHANDLE handle;
    bool writing = data != nullptr;
    if (*module->Open(out, device_hash, &handle, path, writing ? KZFILE_NO_READ : KZFILE_READ,
                      writing ? KZFILE_WRITE : KZFILE_NO_WRITE,
                      writing ? KZFILE_CREATE_NEW_ALWAYS : KZFILE_NO_CREATE) != KZRESULT_SUCCESS) {
        return out;
    }
    KZRESULT moved;
    if (writing) {
        handle.WriteAt(&moved, data, position, count);
    } else {
        handle.ReadAt(&moved, buffer, position, count);
    }
    handle.Close(out);
    if (moved != KZRESULT_SUCCESS) *out = moved;
    return out;
}

}  // namespace

KZRESULT* KZFILE::WriteFile(KZRESULT* out, string_crc device_hash, const char* path, const void* data,
                            uint64_t position, uint64_t count) {
    static const unsigned char nothing = 0;
    return TransferWholeBuffer(this, out, device_hash, path, nullptr, data ? data : &nothing, position,
                               data ? count : 0);
}

KZRESULT* KZFILE::WriteFileSimple(KZRESULT* out, const char* path, const void* data, uint64_t position,
                                  uint64_t count) {
    return WriteFile(out, 0, path, data, position, count);
}

KZRESULT* KZFILE::ReadFile(KZRESULT* out, string_crc device_hash, const char* path, void* buffer,
                           uint64_t position, uint64_t count) {
    return TransferWholeBuffer(this, out, device_hash, path, buffer, nullptr, position, count);
}

KZRESULT* KZFILE::ReadFileSimple(KZRESULT* out, const char* path, void* buffer, uint64_t position,
                                 uint64_t count) {
    return ReadFile(out, 0, path, buffer, position, count);
}

KZRESULT* KZFILE::ReadWholeFile(KZRESULT* out, string_crc device_hash, const char* path,
                                KZHEAPINTERFACE* block_heap, void** data, uint64_t* size, int32_t add_terminator) {
    *data = nullptr;
    *size = 0;
    KZFILEHANDLE handle;
    if (*Open(out, device_hash, &handle, path, KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE) !=
        KZRESULT_SUCCESS) {
        return out;
    }
    uint64_t file_size = handle.size;
    uint64_t extra = add_terminator == 1 ? 1 : 0;
    KZRESULT closed;
    // At least one byte, so that an empty file without terminator still gets a block.
    auto* block = file_size < UINT64_MAX - 1
                      ? static_cast<unsigned char*>(KZ_FILE_ALLOCATE(block_heap, file_size + extra ? file_size + extra : 1))
                      : nullptr;
    if (!block) {
        handle.Close(&closed);
        return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    }
    if (file_size) handle.ReadAt(out, block, 0, file_size);
    else KZResult_Set(out, KZRESULT_SUCCESS);
    handle.Close(&closed);
    if (*out != KZRESULT_SUCCESS) {
        KZHeap_Free(block);
        return out;
    }
    if (extra) block[file_size] = 0;
    *data = block;
    *size = file_size + extra;
    return out;
}

KZRESULT* KZFILE::ReadWholeFileSimple(KZRESULT* out, const char* path, KZHEAPINTERFACE* block_heap, void** data,
                                      uint64_t* size, int32_t add_terminator) {
    return ReadWholeFile(out, 0, path, block_heap, data, size, add_terminator);
}

// --- The process's module -----------------------------------------------------

void KZFILE::Init() {
    flags[0] = 0;
    flags[1] = 0;
    Main_SetFileSystemSwitches(flags);
    FileDevices_Init(this);
}

namespace {

// Built on first use, so that static initialisers of other modules may already
// register devices; registered in the init list with priority -1.
KZFILE* BuildModule() {
    static KZFILE module;
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), &module, -1);
    return &module;
}

KZFILE* const g_module_at_start_up = KZFile_Get();

}  // namespace

KZFILE* KZFile_Get() {
    static KZFILE* module = BuildModule();
    return module;
}
