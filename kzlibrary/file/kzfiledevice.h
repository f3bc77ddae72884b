// File devices: everything behind a path prefix ("GAME:", "PLS:", "TMP:" ...).
//
// A device is named by the name hash of its prefix including the colon and sees
// only the part of a path after the colon. The base answers every operation with
// a default, so a device overrides only what it supports.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZFILEHANDLE;
class KZHEAPINTERFACE;

// Result words of the file devices and the file module.
constexpr KZRESULT KZRESULT_DEVICE_NOT_FOUND = KZStringCrcConst("DEVICE_NOT_FOUND");
constexpr KZRESULT KZRESULT_DEVICE_NOT_PRESENT = KZStringCrcConst("DEVICE_NOT_PRESENT");
constexpr KZRESULT KZRESULT_MEDIA_NOT_PRESENT = KZStringCrcConst("MEDIA_NOT_PRESENT");
constexpr KZRESULT KZRESULT_NOT_FORMATTED = KZStringCrcConst("NOT_FORMATTED");
constexpr KZRESULT KZRESULT_NULL_DEVICE_NAME = KZStringCrcConst("NULL_DEVICE_NAME");
constexpr KZRESULT KZRESULT_READ_ERROR = KZStringCrcConst("READ_ERROR");
constexpr KZRESULT KZRESULT_WRITE_ERROR = KZStringCrcConst("WRITE_ERROR");
constexpr KZRESULT KZRESULT_NO_DEVICE = KZStringCrcConst("NO_DEVICE");
constexpr KZRESULT KZRESULT_CORRUPT = KZStringCrcConst("CORRUPT");
constexpr KZRESULT KZRESULT_INVALID_SIZE = KZStringCrcConst("INVALID_SIZE");
// A memory device given no table memory.
constexpr KZRESULT KZRESULT_MEMORY_DEVICE_NO_MEMORY = 0xDBA22522u;

// Access words of an open: read access, write access and disposition.
constexpr int32_t KZFILE_INVALID = 0;
constexpr int32_t KZFILE_READ = 1;
constexpr int32_t KZFILE_STREAM_READ = 2;
constexpr int32_t KZFILE_NO_READ = 3;
constexpr int32_t KZFILE_SHARE_READ = 4;
constexpr int32_t KZFILE_WRITE = 1;
constexpr int32_t KZFILE_WRITE_THROUGH = 2;
constexpr int32_t KZFILE_APPEND_WRITE = 3;
constexpr int32_t KZFILE_STREAM_WRITE = 4;
constexpr int32_t KZFILE_NO_WRITE = 5;
constexpr int32_t KZFILE_CREATE_IF_NOT_EXIST = 1;
constexpr int32_t KZFILE_CREATE_NEW_ALWAYS = 2;
constexpr int32_t KZFILE_NO_CREATE = 3;

// What a device tells about a file or folder.
struct KZFILE_INFO {
    int64_t time;  // engine time in milliseconds
    uint64_t size;
    uint32_t words[2];  // kept for devices that carry two further numbers
    uint32_t attributes;
    uint32_t block;     // where the file starts on block-addressed devices
    char name[256];
};

// Attribute words of a file information record.
constexpr uint32_t KZFILE_ATTRIBUTES_READ_ONLY = 0x124;
constexpr uint32_t KZFILE_ATTRIBUTES_WRITABLE = 0x092;
constexpr uint32_t KZFILE_ATTRIBUTE_FOLDER = 0x200;

class KZFILEDEVICE : public KZBASECLASS {
    KZ_CLASS("KZFILEDEVICE", KZBASECLASS)

    KZFILEDEVICE();
    ~KZFILEDEVICE() override;
    KZFILEDEVICE(const KZFILEDEVICE&) = delete;
    KZFILEDEVICE& operator=(const KZFILEDEVICE&) = delete;

    string_crc* GetNameHash(string_crc* out) const override;

    virtual void Unlink();
    virtual string_crc GetNameHash() const;
    virtual bool ReservedQuery9();
    virtual bool IsDevicePresent();
    virtual bool ReservedQuery11();
    virtual bool IsMediaPresent();
    virtual bool IsFormatted();
    virtual bool IsValidName(const char* text);
    virtual bool IsValidPath(const char* text);
    virtual bool IsValidNameChar(unsigned char c);
    virtual bool IsValidPathChar(unsigned char c);
    virtual int32_t GetMaxNameLength();
    virtual int32_t GetMaxPathLength();
    virtual uint64_t GetFreeSpace();
    virtual uint64_t GetTotalSpace();
    virtual uint64_t GetSizeUnit();
    // A new text on the heap: the first prefix_length characters of the full
    // path, the path after the prefix and ".$"; *out_rest points behind the
    // prefix in it. Null when the device writes in place (or memory ran out).
    virtual char* MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path,
                                    int32_t prefix_length, char** out_rest);
    virtual KZRESULT* Format(KZRESULT* out);
    virtual KZRESULT* Unformat(KZRESULT* out);
    virtual KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path);
    // The array comes from the heap (the caller frees it with KZHeap_Free).
    virtual KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                                    int32_t* count);
    virtual KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                           int32_t write_access, int32_t disposition);
    virtual KZRESULT* Delete(KZRESULT* out, const char* path);
    virtual KZRESULT* CreateFolder(KZRESULT* out, const char* path);
    virtual KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path);
    virtual KZRESULT* SetFileTime(KZRESULT* out, const char* path, const int64_t* time);
    virtual KZRESULT* ReservedPathOperation33(KZRESULT* out, const char* path, uint32_t value);
    virtual KZRESULT* ReservedPathOperation34(KZRESULT* out, const char* path, uint32_t value);
    virtual KZRESULT* ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value);
    virtual KZRESULT* CloseFile(KZRESULT* out, KZFILEHANDLE* handle);
    virtual KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count);
    virtual KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                              uint64_t count);
    virtual uint64_t* ReservedQuery39(uint64_t* out);

    // Stores a non-zero name; 0 is refused with NULL_DEVICE_NAME.
    KZRESULT SetNameHash(string_crc hash);
    // Sets a handle's cookie, size and position (the size under APPEND_WRITE).
    static void InitHandle(KZFILEHANDLE* handle, uintptr_t cookie, uint64_t position, uint64_t size);
    static KZRESULT FailHandle(KZFILEHANDLE* handle, KZRESULT word, uint32_t platform_error);
    static uintptr_t GetHandleCookie(const KZFILEHANDLE* handle);

    bool IsLinked() const { return next_device != this; }
    // Links the device right behind the ring's head (the file module's).
    void LinkAfter(KZFILEDEVICE* head);

    KZFILEDEVICE* next_device;
    KZFILEDEVICE* previous_device;

protected:
    string_crc name_hash_ = 0;
};

// Read-only files over blocks of memory that the caller holds.
class KZMEMORYFILEDEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZMEMORYFILEDEVICE", KZFILEDEVICE)

    struct ENTRY {
        string_crc name_hash;
        uint64_t size;
        const void* data;
    };
    static_assert(sizeof(ENTRY) == 24);

    KZMEMORYFILEDEVICE();
    ~KZMEMORYFILEDEVICE() override;

    // The table lives in the caller's memory, which must outlive the device.
    KZRESULT* Init(KZRESULT* out, string_crc name_hash, void* memory, uint64_t memory_size);
    bool AddFile(string_crc name_hash, const void* data, uint64_t size);
    void Clear();
    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    const ENTRY* GetEntries() const { return entries_; }

    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;

private:
    // The index of the key, or -(insertion point) - 1 when it is absent.
    int32_t Find(string_crc key) const;
    void RemoveAt(int32_t index);
    void InsertOrdered(const ENTRY& entry);

    KZCRITICALSECTION lock_;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
    ENTRY* entries_ = nullptr;
};
