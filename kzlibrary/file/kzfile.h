// The file module: the one entry through which files are opened, inspected and
// changed. It keeps the registered devices, resolves a path's prefix to its
// device and forwards the operation with the part of the path after the colon.
//
// Every operation writes its result word through the out pointer and returns
// the pointer. A device hash of 0 means: resolve the device from the path.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfiledevice.h"

class KZFIELDLIST;
class KZFILEHANDLE;
struct KZFILE_EVENT;
class KZHEAPINTERFACE;

// Registering a device that has no name.
constexpr KZRESULT KZRESULT_DEVICE_WITHOUT_NAME = 0x44244A9Du;
// Renaming a file from one device to another.
constexpr KZRESULT KZRESULT_RENAME_ACROSS_DEVICES = 0xE6572368u;

class KZFILE : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZFILE", KZLIBRARY::INIT_FUNCTION)

    // An observer of file operations: each is told with the operation's name
    // hash and a field list (path, device, result) that lives for the call only.
    class EVENT_HANDLER : public KZBASECLASS {
        KZ_CLASS("KZFILE::EVENT_HANDLER", KZBASECLASS)
        EVENT_HANDLER() : previous(this), next(this) {}
        ~EVENT_HANDLER() override { Unlink(); }
        virtual void HandleEvent(string_crc event, KZFIELDLIST* fields) {}
        void Unlink() {
            previous->next = next;
            next->previous = previous;
            previous = next = this;
        }
        EVENT_HANDLER* previous;
        EVENT_HANDLER* next;
    };
    class EVENT_HANDLER_SENTINEL final : public EVENT_HANDLER {
        KZ_CLASS("KZFILE::EVENT_HANDLER_SENTINEL", EVENT_HANDLER)
    };

    KZFILE();
    ~KZFILE() override;

    // Handlers are told in the order they were added.
    void AddEventHandler(EVENT_HANDLER* handler);

    // Mounts the device table, the archive and "DEBUG:" (FileDevices_Init).
    void Init() override;

    // Devices.
    KZRESULT* RegisterDevice(KZRESULT* out, KZFILEDEVICE* device);
    KZRESULT* UnregisterDevice(KZRESULT* out, string_crc name_hash);
    KZFILEDEVICE* FindDevice(string_crc name_hash);
    bool IsDeviceRegistered(string_crc name_hash);
    KZRESULT* SelectDevice(KZRESULT* out, string_crc name_hash);
    KZFILEDEVICE* GetCurrentDevice() const { return current_device; }
    bool IsDevicePresent(string_crc name_hash);
    bool IsMediaPresent(string_crc name_hash);

    // Paths.
    KZRESULT* FindDeviceForPath(KZRESULT* out, const char* path, KZFILEDEVICE** device, const char** rest);
    bool IsValidPath(const char* path);

    // Files and folders.
    KZRESULT* Open(KZRESULT* out, string_crc device_hash, KZFILEHANDLE* handle, const char* path,
                   int32_t read_access, int32_t write_access, int32_t disposition);
    KZRESULT* OpenSimple(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                         int32_t write_access, int32_t disposition);
    KZRESULT* GetFileInfo(KZRESULT* out, string_crc device_hash, KZFILE_INFO* info, const char* path);
    KZRESULT* GetFileInfoSimple(KZRESULT* out, KZFILE_INFO* info, const char* path);
    // The array comes from the heap (null: the global heap); free it with KZHeap_Free.
    KZRESULT* GetFolderInfo(KZRESULT* out, string_crc device_hash, KZHEAPINTERFACE* heap, const char* path,
                            KZFILE_INFO** entries, int32_t* count);
    KZRESULT* GetFolderInfoSimple(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                                  int32_t* count);
    KZRESULT* Delete(KZRESULT* out, string_crc device_hash, const char* path);
    KZRESULT* DeleteSimple(KZRESULT* out, const char* path);
    KZRESULT* CreateFolder(KZRESULT* out, string_crc device_hash, const char* path);
    KZRESULT* CreateFolderSimple(KZRESULT* out, const char* path);
    // Moves a file onto a new path of the same device, replacing a file there.
    KZRESULT* Rename(KZRESULT* out, string_crc device_hash, const char* old_path, const char* new_path);
    KZRESULT* RenameSimple(KZRESULT* out, const char* old_path, const char* new_path);
    KZRESULT* Format(KZRESULT* out, string_crc device_hash);
    KZRESULT* SetFileTime(KZRESULT* out, const char* path, const int64_t* time);
    KZRESULT* ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value);
    KZRESULT* ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value);
    KZRESULT* ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value);
    // Creates every folder above the last separator of the path.
    KZRESULT* CreateParentFolders(KZRESULT* out, KZFILEDEVICE* device, const char* rest);

    // Whole buffers and files.
    KZRESULT* WriteFile(KZRESULT* out, string_crc device_hash, const char* path, const void* data,
                        uint64_t position, uint64_t count);
    KZRESULT* WriteFileSimple(KZRESULT* out, const char* path, const void* data, uint64_t position, uint64_t count);
    KZRESULT* ReadFile(KZRESULT* out, string_crc device_hash, const char* path, void* buffer, uint64_t position,
                       uint64_t count);
    KZRESULT* ReadFileSimple(KZRESULT* out, const char* path, void* buffer, uint64_t position, uint64_t count);
    // The whole file in a new block from the heap; with the terminator flag a
    // zero byte follows the data and is counted in the size.
    KZRESULT* ReadWholeFile(KZRESULT* out, string_crc device_hash, const char* path, KZHEAPINTERFACE* heap,
                            void** data, uint64_t* size, int32_t add_terminator);
    KZRESULT* ReadWholeFileSimple(KZRESULT* out, const char* path, KZHEAPINTERFACE* heap, void** data,
                                  uint64_t* size, int32_t add_terminator);

    KZFILEDEVICE device_ring;
    EVENT_HANDLER_SENTINEL event_handlers;
    KZFILEDEVICE* current_device = nullptr;
    KZHEAPINTERFACE* heap = nullptr;  // path copies: the file module's heap
    int32_t flags[2] = {0, 0};

private:
    void Tell(const KZFILE_EVENT& event);
    // The device of a hash (the path taken whole) or of the path's prefix.
    KZFILEDEVICE* Resolve(string_crc device_hash, const char* path, const char** rest);
    // Resolves and checks the device, runs the operation on the rest of the
    // path and tells the observers (when the operation has an event name).
    template <class OPERATION>
    KZRESULT* RunOnPath(KZRESULT* out, string_crc device_hash, const char* path, OPERATION operation,
                        const char* event_name = nullptr);
};

// The process's file module.
KZFILE* KZFile_Get();
