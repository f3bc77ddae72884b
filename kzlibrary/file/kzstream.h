// Byte streams: the stream interface, open files and memory streams.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzresult.h"

class KZFILEDEVICE;
class KZHEAPINTERFACE;

class KZSTREAM : public KZBASECLASS {
    KZ_CLASS("KZSTREAM", KZBASECLASS)

    // Each returns the bytes moved; the position advances (Peek leaves it).
    virtual uint64_t Read(void* buffer, uint64_t count) = 0;
    virtual uint64_t Write(const void* data, uint64_t count) = 0;
    virtual uint64_t Peek(void* buffer, uint64_t count) = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    // Text in any width, converted to the stream's own character size; each
    // returns the characters written in the stream's units.
    virtual uint64_t WriteTextUtf32(const uint32_t* text, uint64_t count);
    virtual uint64_t WriteTextUtf16(const kzwchar* text, uint64_t count);
    virtual uint64_t WriteTextUtf8(const char* text, uint64_t count);
    // 0, 1 or 2: characters of 1, 2 or 4 bytes.
    virtual int32_t GetCharacterSizeCode() = 0;
};

// An open file: reads and writes go to its device at explicit positions.
class KZFILEHANDLE : public KZSTREAM {
    KZ_CLASS("KZFILEHANDLE", KZSTREAM)

    KZFILEHANDLE() = default;
    ~KZFILEHANDLE() override;
    KZFILEHANDLE(const KZFILEHANDLE&) = delete;
    KZFILEHANDLE& operator=(const KZFILEHANDLE&) = delete;

    uint64_t Read(void* buffer, uint64_t count) override;
    uint64_t Write(const void* data, uint64_t count) override;
    uint64_t Peek(void* buffer, uint64_t count) override;
    uint64_t GetSize() override { return size; }
    uint64_t GetPosition() override { return position; }
    bool SetPosition(uint64_t new_position) override;
    int32_t GetCharacterSizeCode() override { return 0; }

    KZRESULT* ReadAt(KZRESULT* out, void* buffer, uint64_t at, uint64_t count);
    KZRESULT* WriteAt(KZRESULT* out, const void* data, uint64_t at, uint64_t count);
    // Completes a write under a temporary name: the temporary file takes the
    // final name in one rename that replaces the previous file.
    KZRESULT* Close(KZRESULT* out);

    string_crc GetDeviceNameHash() const;
    // The text the device works on: the temporary path when there is one, else
    // the path, without the device's own prefix.
    const char* GetDevicePath() const;
    const char* GetFinalDevicePath() const;

    // Empties the handle and frees both texts; returns the last result.
    KZRESULT Reset();
    // The handle takes ownership of both texts (heap blocks).
    void SetOpenState(KZFILEDEVICE* open_device, int32_t read, int32_t write, int32_t create, char* full_path,
                      char* temporary);
    void SetPlacement(uintptr_t cookie, uint64_t at, uint64_t new_size);
    void SetResult(KZRESULT word, uint32_t error);

    KZFILEDEVICE* device = nullptr;
    uintptr_t device_cookie = 0;
    char* path = nullptr;
    char* temporary_path = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    int32_t read_access = 0;
    int32_t write_access = 0;
    int32_t disposition = 0;
    uint32_t platform_error = 0;
    KZRESULT last_result = KZRESULT_SUCCESS;

private:
    KZRESULT* TransferAt(KZRESULT* out, void* buffer, const void* data, uint64_t at, uint64_t count);
    uint64_t Transfer(void* buffer, const void* data, uint64_t count);
};

// A stream over a memory buffer that it may own and grow.
class KZMEMORYSTREAM : public KZSTREAM {
    KZ_CLASS("KZMEMORYSTREAM", KZSTREAM)

    KZMEMORYSTREAM() = default;
    ~KZMEMORYSTREAM() override;
    KZMEMORYSTREAM(const KZMEMORYSTREAM&) = delete;
    KZMEMORYSTREAM& operator=(const KZMEMORYSTREAM&) = delete;

    uint64_t Read(void* buffer, uint64_t count) override;
    uint64_t Write(const void* data, uint64_t count) override;
    uint64_t Peek(void* buffer, uint64_t count) override;
    uint64_t GetSize() override { return size; }
    uint64_t GetPosition() override { return position; }
    bool SetPosition(uint64_t new_position) override;
    int32_t GetCharacterSizeCode() override { return character_size_code; }

    // character_size: 1, 2 or 4 bytes. The owned flag hands the buffer (a heap
    // block) to the stream.
    void Attach(void* new_buffer, uint64_t new_size, uint64_t new_position, bool owns, bool is_read_only,
                int32_t character_size, bool zero_terminate);
    // An owned, empty block from the heap (null: the global heap).
    bool AttachNew(KZHEAPINTERFACE* heap, int32_t new_character_size_code);
    bool Reserve(uint64_t needed, bool round, string_crc file_hash, int line);
    void SetEnd(uint64_t end);
    bool SetCharacterSize(int32_t character_size);
    uint32_t GetBufferFlags() const { return owns_buffer ? buffer_flags_ : 0; }
    // The bytes the owned block can hold (the size may be smaller).
    uint64_t GetCapacity() const { return capacity_; }

    unsigned char* buffer = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    bool owns_buffer = true;
    bool read_only = false;
    uint8_t character_size_code = 0;
    uint8_t terminator_length = 0;

private:
    void ZeroTerminator();
    void FreeOwned();

    KZHEAPINTERFACE* heap_ = nullptr;
    uint32_t buffer_flags_ = 0;
    uint64_t capacity_ = 0;
};
