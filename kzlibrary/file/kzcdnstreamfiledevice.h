// "CDNSTREAM:": read-only files on the content-delivery server, fetched piece by
// piece. Every read of a handle is one ranged request for exactly the asked
// bytes; nothing is cached. A read blocks its thread; closing the handle (or
// CdnStream_AbortRead) from another thread breaks off a read in flight.
#pragma once

#include <atomic>

#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/thread/kzevent.h"

class KZFILE;
class KZONLINE_SERVICE_MANAGER;

// All stream slots are in use.
constexpr KZRESULT KZRESULT_CDNSTREAM_NO_FREE_SLOT = 0xF3C2F3D0u;
// A read on a handle that holds no stream slot.
constexpr KZRESULT KZRESULT_CDNSTREAM_NO_SLOT = 0x0E650F1Fu;
// Why a read in flight was broken off by a close or an abort.
constexpr KZRESULT KZRESULT_CDNSTREAM_CLOSING = 0x6B38A00Cu;

class KZCDN_STREAMFILE_DEVICE : public KZFILEDEVICE {
    KZ_CLASS("KZCDN_STREAMFILE_DEVICE", KZFILEDEVICE)

    static constexpr int kSlotCount = 32;
    // The in-flight word while a request is being started (no id to cancel yet).
    static constexpr uint64_t kStarting = ~uint64_t{0};
    // The size of a file whose server reported no length.
    static constexpr uint64_t kUnknownSize = 0x7FFFFFFFFFFFFFFFull;

    struct SLOT {
        const char* path;  // the handle's own text, after the prefix
        std::atomic<uint64_t> in_flight;  // 0 idle, kStarting, or the running request's id
        std::atomic<int32_t> cancel;
        bool busy;  // a read (or the opening probe) runs on the slot
        KZEVENT idle;  // signalled whenever a read on the slot ends
    };

    KZCDN_STREAMFILE_DEVICE();
    ~KZCDN_STREAMFILE_DEVICE() override;

    // Names the device and prepares its lock; manager null: the process's request manager.
    KZRESULT* Init(KZRESULT* out, string_crc name_hash, KZONLINE_SERVICE_MANAGER* manager = nullptr);
    void Unlink() override;

    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* CloseFile(KZRESULT* out, KZFILEHANDLE* handle) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;
    // The device never writes: no temporary name is made for it.
    char* MakeTemporaryPath(KZHEAPINTERFACE* heap, const char* rest, const char* full_path, int32_t prefix_length,
                            char** out_rest) override;

    // Stops the handle's read in flight (waiting for it to end) and makes every
    // later read answer QUIT_REQUESTED; the handle stays open.
    void AbortRead(KZFILEHANDLE* handle);
    uint32_t GetSlotMask();

private:
    friend SLOT* CdnStream_AllocateSlot(KZCDN_STREAMFILE_DEVICE* device);
    friend void CdnStream_FreeSlot(KZCDN_STREAMFILE_DEVICE* device, SLOT* slot);

    SLOT* SlotOf(const KZFILEHANDLE* handle);
    // One ranged request on the slot; the slot is busy meanwhile.
    KZRESULT Fetch(SLOT* slot, void* buffer, uint64_t position, uint64_t count, uint64_t* reported_length);
    // Sets the cancel flag, breaks off the request in flight and waits until no
    // read runs on the slot; returns holding the lock.
    void CancelAndWait(SLOT* slot);
    void CancelRunning(SLOT* slot);

    KZCRITICALSECTION lock_;
    bool lock_ready_ = false;
    uint32_t slot_mask_ = 0;
    SLOT slots_[kSlotCount];
    KZONLINE_SERVICE_MANAGER* manager_ = nullptr;
};

// Names and registers the process's "CDNSTREAM:" device with the file module
// (null: the process's file module).
KZRESULT CdnStream_RegisterDevice(KZFILE* module = nullptr);
KZCDN_STREAMFILE_DEVICE* CdnStream_GetDevice();
// The lowest free slot of the device, now in use; null when all are taken.
KZCDN_STREAMFILE_DEVICE::SLOT* CdnStream_AllocateSlot(KZCDN_STREAMFILE_DEVICE* device);
// Empties the slot and gives it back.
void CdnStream_FreeSlot(KZCDN_STREAMFILE_DEVICE* device, KZCDN_STREAMFILE_DEVICE::SLOT* slot);
KZRESULT CdnStream_AbortRead(KZCDN_STREAMFILE_DEVICE* device, KZFILEHANDLE* handle);
