#include "kzlibrary/file/kzcdnstreamfiledevice.h"

#include <cstring>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/kzonline/kzhttpstream.h"
#include "kzlibrary/kzonline/kzonlineservice.h"

namespace {

// A closer that waits longer than this asks again for the request to be broken off.
constexpr uint64_t kRecancelMicroseconds = 1000000;

bool IsRequestId(uint64_t word) {
    return word != 0 && word != KZCDN_STREAMFILE_DEVICE::kStarting;
}

}  // namespace

KZCDN_STREAMFILE_DEVICE::KZCDN_STREAMFILE_DEVICE() {
    for (SLOT& slot : slots_) {
        slot.path = nullptr;
        slot.in_flight = 0;
        slot.cancel = 0;
        slot.busy = false;
        KZEvent_Create(&slot.idle, 1);
    }
}

KZCDN_STREAMFILE_DEVICE::~KZCDN_STREAMFILE_DEVICE() {
    Unlink();
    if (lock_ready_) KZCriticalSection_Delete(&lock_);
    for (SLOT& slot : slots_) KZEvent_Close(&slot.idle);
}

KZRESULT* KZCDN_STREAMFILE_DEVICE::Init(KZRESULT* out, string_crc name_hash, KZONLINE_SERVICE_MANAGER* manager) {
    SetNameHash(name_hash);
    manager_ = manager;
    if (!lock_ready_) lock_ready_ = KZCriticalSection_Init(&lock_) != 0;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

void KZCDN_STREAMFILE_DEVICE::Unlink() {
    // Open handles still close through the lock: it goes only with the last of them.
    if (lock_ready_ && GetSlotMask() == 0) {
        KZCriticalSection_Delete(&lock_);
        lock_ready_ = false;
    }
    KZFILEDEVICE::Unlink();
}

KZRESULT* KZCDN_STREAMFILE_DEVICE::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char*) {
    std::memset(info, 0, sizeof *info);
    return KZResult_Set(out, KZRESULT_NOT_IMPLEMENTED);
}

char* KZCDN_STREAMFILE_DEVICE::MakeTemporaryPath(KZHEAPINTERFACE*, const char*, const char*, int32_t, char**) {
    return nullptr;
}

KZCDN_STREAMFILE_DEVICE::SLOT* CdnStream_AllocateSlot(KZCDN_STREAMFILE_DEVICE* device) {
    if (!device->lock_ready_) return nullptr;
    KZSCOPEDLOCK hold(&device->lock_);
    for (int index = 0; index < KZCDN_STREAMFILE_DEVICE::kSlotCount; ++index) {
        uint32_t bit = 1u << index;
        if (device->slot_mask_ & bit) continue;
        device->slot_mask_ |= bit;
        return &device->slots_[index];
    }
    return nullptr;
}

void CdnStream_FreeSlot(KZCDN_STREAMFILE_DEVICE* device, KZCDN_STREAMFILE_DEVICE::SLOT* slot) {
    KZSCOPEDLOCK hold(&device->lock_);
    slot->path = nullptr;
    slot->in_flight = 0;
    slot->cancel = 0;
    slot->busy = false;
    device->slot_mask_ &= ~(1u << (slot - device->slots_));
}

uint32_t KZCDN_STREAMFILE_DEVICE::GetSlotMask() {
    if (!lock_ready_) return 0;
    KZSCOPEDLOCK hold(&lock_);
    return slot_mask_;
}

KZCDN_STREAMFILE_DEVICE::SLOT* KZCDN_STREAMFILE_DEVICE::SlotOf(const KZFILEHANDLE* handle) {
    uintptr_t cookie = GetHandleCookie(handle);
    for (SLOT& slot : slots_) {
        if (reinterpret_cast<uintptr_t>(&slot) == cookie) return &slot;
    }
    return nullptr;
}

KZRESULT KZCDN_STREAMFILE_DEVICE::Fetch(SLOT* slot, void* buffer, uint64_t position, uint64_t count,
                                        uint64_t* reported_length) {
    KZHTTP_STREAM stream(manager_);
    KZRESULT result;
    stream.Get(&result, slot->path, buffer, position, count, &slot->in_flight, &slot->cancel);
    if (reported_length) *reported_length = stream.content_length;
    KZSCOPEDLOCK hold(&lock_);
    slot->in_flight = 0;
    slot->busy = false;
    KZEvent_Signal(&slot->idle, 0);
    return result;
}

KZRESULT* KZCDN_STREAMFILE_DEVICE::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t,
                                        int32_t write_access, int32_t disposition) {
    if (write_access != KZFILE_NO_WRITE || disposition != KZFILE_NO_CREATE) {
        return KZResult_Set(out, FailHandle(handle, KZRESULT_NOT_SUPPORTED, 0));
    }
    SLOT* slot = CdnStream_AllocateSlot(this);
    if (!slot) return KZResult_Set(out, FailHandle(handle, KZRESULT_CDNSTREAM_NO_FREE_SLOT, 0));
    {
        KZSCOPEDLOCK hold(&lock_);
        slot->path = path;
        slot->in_flight = kStarting;
        slot->cancel = 0;
        slot->busy = true;
    }
    InitHandle(handle, reinterpret_cast<uintptr_t>(slot), 0, 0);
    // The first byte tells whether the file is there and how long it is.
    unsigned char probe;
    uint64_t length = 0;
    KZRESULT result = Fetch(slot, &probe, 0, 1, &length);
    if (result != KZRESULT_SUCCESS) {
        CdnStream_FreeSlot(this, slot);
        InitHandle(handle, 0, 0, 0);
        return KZResult_Set(out, FailHandle(handle, result, 0));
    }
    InitHandle(handle, reinterpret_cast<uintptr_t>(slot), 0, length ? length : kUnknownSize);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZCDN_STREAMFILE_DEVICE::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                          uint64_t count) {
    SLOT* slot = SlotOf(handle);
    {
        KZSCOPEDLOCK hold(&lock_);
        KZRESULT refusal = KZRESULT_SUCCESS;
        if (!slot || !slot->path) {
            refusal = KZRESULT_CDNSTREAM_NO_SLOT;
        } else if (slot->cancel.load() != 0) {
            refusal = KZRESULT_QUIT_REQUESTED;
        } else if (slot->busy) {
            // One request at a time per handle: a second one would hide the
            // first from the closer.
            refusal = KZRESULT_BUSY;
        }
        if (refusal != KZRESULT_SUCCESS) return KZResult_Set(out, FailHandle(handle, refusal, 0));
        slot->in_flight = kStarting;
        slot->busy = true;
    }
    KZRESULT result = Fetch(slot, buffer, position, count, nullptr);
    if (result != KZRESULT_SUCCESS) FailHandle(handle, result, 0);
    return KZResult_Set(out, result);
}

void KZCDN_STREAMFILE_DEVICE::CancelRunning(SLOT* slot) {
    uint64_t running = slot->in_flight.load();
    if (!IsRequestId(running)) return;
    KZRESULT ignored;
    (manager_ ? manager_ : OnlineServiceManager_Get())->CancelRequest(&ignored, running, KZRESULT_CDNSTREAM_CLOSING);
}

void KZCDN_STREAMFILE_DEVICE::CancelAndWait(SLOT* slot) {
    slot->cancel = 1;
    CancelRunning(slot);
    for (;;) {
        KZCriticalSection_Enter(&lock_);
        if (!slot->busy) return;
        KZCriticalSection_Leave(&lock_);
        // Woken as soon as the read ends; the time-out only re-asks a request
        // that started after the first cancel went out.
        KZEvent_Wait(&slot->idle, kRecancelMicroseconds);
        CancelRunning(slot);
    }
}

KZRESULT* KZCDN_STREAMFILE_DEVICE::CloseFile(KZRESULT* out, KZFILEHANDLE* handle) {
    SLOT* slot = SlotOf(handle);
    if (!slot) return KZResult_Set(out, KZRESULT_SUCCESS);
    CancelAndWait(slot);
    InitHandle(handle, 0, 0, 0);
    CdnStream_FreeSlot(this, slot);
    KZCriticalSection_Leave(&lock_);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

void KZCDN_STREAMFILE_DEVICE::AbortRead(KZFILEHANDLE* handle) {
    SLOT* slot = SlotOf(handle);
    if (!slot) return;
    CancelAndWait(slot);
    KZCriticalSection_Leave(&lock_);
}

KZCDN_STREAMFILE_DEVICE* CdnStream_GetDevice() {
    static KZCDN_STREAMFILE_DEVICE device;
    return &device;
}

KZRESULT CdnStream_RegisterDevice(KZFILE* module) {
    KZCDN_STREAMFILE_DEVICE* device = CdnStream_GetDevice();
    KZRESULT result;
    device->Init(&result, KZStringCrcConst("CDNSTREAM:"), nullptr);
    (module ? module : KZFile_Get())->RegisterDevice(&result, device);
    return result;
}

KZRESULT CdnStream_AbortRead(KZCDN_STREAMFILE_DEVICE* device, KZFILEHANDLE* handle) {
    if (device && handle) device->AbortRead(handle);
    return KZRESULT_SUCCESS;
}
