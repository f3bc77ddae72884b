#include "kzlibrary/file/kzdoublebuffer.h"

#include <algorithm>
#include <new>

#include "kzlibrary/file/kzstream.h"

KZDOUBLEBUFFER::KZDOUBLEBUFFER() {
    for (int32_t which = 0; which < 2; ++which) {
        KZEvent_Create(&fill_request[which], 0);
        KZEvent_Create(&filled[which], 0);
    }
    KZCriticalSection_Init(&section_lock);
    // The thread's first wait is for half 0: the half after the current one.
    KZThread_Start(this, nullptr, 0, nullptr, KZTHREAD_PRIORITY_BELOW_NORMAL, kStackReservation,
                   KZSystem_GetProcessAffinity(), 0);
}

KZDOUBLEBUFFER::~KZDOUBLEBUFFER() {
    Release();
    stopping_.store(true);
    // The thread waits on one of the two requests; either wakes it to stop.
    KZEvent_Signal(&fill_request[0], 0);
    KZEvent_Signal(&fill_request[1], 0);
    Close();
    for (int32_t which = 0; which < 2; ++which) {
        KZEvent_Close(&fill_request[which]);
        KZEvent_Close(&filled[which]);
    }
    KZCriticalSection_Delete(&section_lock);
}

int KZDOUBLEBUFFER::Run(int32_t, void*) {
    for (int32_t which = 0;; which ^= 1) {
        KZEvent_Wait(&fill_request[which], KZ_WAIT_FOREVER);
        KZEvent_Reset(&fill_request[which]);
        if (stopping_.load()) break;
        Fill(which);
        KZEvent_Signal(&filled[which], 0);
    }
    return 0;
}

// Runs on the thread, between the half's request and its filled signal: the
// consumer touches neither the half nor the handle meanwhile.
void KZDOUBLEBUFFER::Fill(int32_t which) {
    uint64_t count = std::min(half_size[which], bytes_left);
    KZRESULT result = KZRESULT_NOT_INITIALIZED;
    if (handle) handle->ReadAt(&result, half[which], handle->GetPosition(), count);
    read_result[which] = result;
    filled_bytes[which] = result == KZRESULT_SUCCESS ? count : 0;
    if (result == KZRESULT_SUCCESS) bytes_left -= count;
}

void KZDOUBLEBUFFER::Request(int32_t which) {
    requested_half = which;
    KZEvent_Signal(&fill_request[which], 0);
}

void KZDOUBLEBUFFER::Start(KZFILEHANDLE* file, uint64_t count, void* work, uint64_t work_size) {
    Release();
    handle = file;
    bytes_left = count;
    auto* memory = static_cast<unsigned char*>(work);
    uint64_t first = work_size / 2;
    half[0] = memory;
    half[1] = memory + first;
    half_size[0] = std::min(first, kLargestHalf);
    half_size[1] = std::min(work_size - first, kLargestHalf);
    filled_bytes[0] = filled_bytes[1] = 0;
    read_result[0] = read_result[1] = KZRESULT_SUCCESS;
    read_failure = KZRESULT_SUCCESS;
    Request(current_half ^ 1);
}

unsigned KZDOUBLEBUFFER::TakeHalf(unsigned char** data) {
    *data = nullptr;
    // Nothing requested means nothing will arrive: the file's bytes are all
    // read or a read failed. Waiting here would never end.
    if (requested_half < 0) return 0;
    int32_t which = requested_half;
    KZEvent_Wait(&filled[which], KZ_WAIT_FOREVER);
    KZEvent_Reset(&filled[which]);
    requested_half = -1;
    current_half = which;
    if (read_result[which] != KZRESULT_SUCCESS && read_failure == KZRESULT_SUCCESS) {
        read_failure = read_result[which];
    }
    if (bytes_left > 0 && read_result[which] == KZRESULT_SUCCESS) Request(which ^ 1);
    *data = half[which];
    return static_cast<unsigned>(filled_bytes[which]);
}

void KZDOUBLEBUFFER::Release() {
    if (requested_half >= 0) {
        int32_t which = requested_half;
        KZEvent_Wait(&filled[which], KZ_WAIT_FOREVER);
        KZEvent_Reset(&filled[which]);
        requested_half = -1;
        current_half = which;
    }
    handle = nullptr;
    bytes_left = 0;
}

KZDOUBLEBUFFER* KZDoubleBuffer_Get() {
    // Never destroyed: a reader on another thread may still use it while
    // static objects go.
    alignas(KZDOUBLEBUFFER) static unsigned char storage[sizeof(KZDOUBLEBUFFER)];
    static KZDOUBLEBUFFER* buffer = new (storage) KZDOUBLEBUFFER();
    return buffer;
}

unsigned KZDoubleBuffer_NextInput(void* context, unsigned char** buffer) {
    return static_cast<KZDOUBLEBUFFER*>(context)->TakeHalf(buffer);
}
