// Reading ahead while inflating.
//
// KZDOUBLEBUFFER is a thread that reads a file into the two halves of a
// caller's work memory in turn: while the consumer inflates one half, the
// thread fills the other. At most one half is requested at a time, and the
// thread always waits for the half after the one the consumer holds, so a
// read that is released with a half still being filled must take that half
// first (Release does).
#pragma once

#include <atomic>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzevent.h"
#include "kzlibrary/thread/kzthread.h"
#include "kzlibrary/zlib/kzzlib.h"

class KZFILEHANDLE;

class KZDOUBLEBUFFER : public KZTHREAD {
    KZ_CLASS("KZDOUBLEBUFFER", KZTHREAD)

    static constexpr uint64_t kStackReservation = 0x10000;
    // A half is handed to zlib as one input block, whose length is 32 bits.
    static constexpr uint64_t kLargestHalf = 0x40000000;

    // Creates the events and starts the thread.
    KZDOUBLEBUFFER();
    // Stops the thread and waits for it.
    ~KZDOUBLEBUFFER() override;

    int Run(int32_t argument, void* user_data) override;

    // Attaches the handle: count bytes from its current position will be read
    // into the two halves of the work memory, the first half at once.
    void Start(KZFILEHANDLE* file, uint64_t count, void* work, uint64_t work_size);
    // Takes the next filled half; 0 bytes when the input has ended (all read,
    // a read failed, or nothing attached).
    unsigned TakeHalf(unsigned char** data);
    // Detaches the handle; a half still requested is waited for and counted as
    // taken, so that no read runs on after the section and the next Start
    // requests the half the thread waits for.
    void Release();
    // True while a half is requested and not yet taken.
    bool IsHalfOutstanding() const { return requested_half >= 0; }
    // The first failed read of a taken half since Start, else SUCCESS.
    KZRESULT GetReadFailure() const { return read_failure; }

    KZEVENT fill_request[2];
    KZEVENT filled[2];
    unsigned char* half[2] = {nullptr, nullptr};
    uint64_t half_size[2] = {0, 0};
    uint64_t filled_bytes[2] = {0, 0};
    KZRESULT read_result[2] = {KZRESULT_SUCCESS, KZRESULT_SUCCESS};
    KZFILEHANDLE* handle = nullptr;
    uint64_t bytes_left = 0;
    // The half last handed to the consumer.
    int32_t current_half = 1;
    // The half requested from the thread and not yet taken, -1 when none.
    int32_t requested_half = -1;
    KZRESULT read_failure = KZRESULT_SUCCESS;

    // Held for a whole section read: reads from several threads share the
    // one double buffer and must not interleave.
    KZCRITICALSECTION section_lock;
    // The inflate state of the section being read (guarded by the lock).
    KZZLIB_INFLATE_BACK_STATE inflate_state;

private:
    void Request(int32_t which);
    void Fill(int32_t which);

    std::atomic<bool> stopping_{false};
};

// The process's double buffer, built on first use; it lives for the process.
KZDOUBLEBUFFER* KZDoubleBuffer_Get();

// The inflater's input callback over a started double buffer (the context).
unsigned KZDoubleBuffer_NextInput(void* context, unsigned char** buffer);
