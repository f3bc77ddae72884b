// Display lists: one large buffer per list; commands grow upward from its start
// and the data they refer to is allocated downward from its end. Recording runs
// on one thread, execution later on the render thread.
#pragma once

#include <atomic>

#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzsemaphorequeue.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/thread/kzevent.h"

class KZTEXTURE;
class KZSCENEVIEW;
struct KZVERTEXDECLARATION;
struct KZVERTEXSTREAMSET;
struct KZINDEXBUFFER;
struct KZDISPLAYLIST_MATRIXBLOCK;
class KZDISPLAYLIST_COMMON;

// Run after the list was presented, with the list and the argument.
using KZDISPLAYLIST_LIST_CALLBACK = void (*)(KZDISPLAYLIST_COMMON* list, void* argument);

struct KZDISPLAYLIST_CALLBACK_NODE {
    KZDISPLAYLIST_CALLBACK_NODE* next;
    KZDISPLAYLIST_LIST_CALLBACK function;
    void* argument;
};

// Display-list states.
constexpr int32_t KZDISPLAYLIST_STATE_IDLE = 0;
constexpr int32_t KZDISPLAYLIST_STATE_RECORDING = 1;
constexpr int32_t KZDISPLAYLIST_STATE_SUBMITTED = 2;
constexpr int32_t KZDISPLAYLIST_STATE_EXECUTING = 3;
constexpr int32_t KZDISPLAYLIST_STATE_PRESENTED = 4;
constexpr int32_t KZDISPLAYLIST_STATE_HELD_DONE = 5;

// The jobs recorded into a list, run at submit.
struct KZDISPLAYLIST_JOBS {
    KZJOBGRAPH_BATCH batch;
    int32_t count;
};

class KZDISPLAYLIST_COMMON : public KZSEMAPHOREQUEUE_ENTRY {
    KZ_CLASS("KZDISPLAYLIST_COMMON", KZSEMAPHOREQUEUE_ENTRY)

    KZDISPLAYLIST_COMMON();
    ~KZDISPLAYLIST_COMMON() override;

    // Gives the list its memory (not owned).
    void SetBuffer(uint8_t* start, uint64_t size);

    // Resets the list for a new recording and writes the first command.
    void Begin(int32_t new_stamp);
    // Ends the recording with the End command.
    void End();

    // Room for a command of the given size at the cursor, zero-filled, with its
    // header written; null (and the list marked overflowed) when it does not fit.
    uint8_t* WriteCommand(uint8_t opcode, uint16_t size, uint8_t argument);
    // Room at the top, aligned down; null (and the list marked overflowed) when
    // it would meet the commands.
    uint8_t* AllocateTop(uint64_t size, uint32_t alignment);
    // A Call command: the render thread calls function(argument).
    void AddCall(void (*function)(void*), void* argument, uint32_t tag);
    // A job at the top, run on the graphics job threads at submit.
    KZJOBGRAPH_JOB* AddJob(KZJOBGRAPH_FUNCTION callback, void* data, uint16_t dependency_count);
    // Hands the recorded jobs to the job graph (or drops them when the buffer
    // overflowed); the jobs-done event is signalled when they have run.
    void FinalizeJobs();

    // Waits for the render thread to finish the list; true when it did in time.
    bool WaitForCompletion(float timeout_seconds);
    // The render thread's end of the list: executed, and waiters released.
    void MarkExecuted();

    // True when some write did not fit, or commands and top allocations met.
    bool HasOverflowed() const { return overflowed || cursor >= top; }
    uint64_t BytesUsed() const {
        return static_cast<uint64_t>(buffer_end - top) + static_cast<uint64_t>(cursor - buffer_start);
    }

    int32_t row;
    std::atomic<int32_t> state;
    int32_t stamp;
    int32_t frame_number;
    uint8_t hold;
    uint8_t wait_on_submit;
    uint8_t overflowed;
    uint8_t* cursor;
    uint8_t* top;
    uint8_t* buffer_start;
    uint8_t* buffer_end;
    int32_t high_water_mark;
    int32_t mode_words[3];
    KZDISPLAYLIST_JOBS jobs;
    KZDISPLAYLIST_CALLBACK_NODE* after_execution_callbacks;
    KZEVENT jobs_done_event;
    KZEVENT completion_event;
    uint8_t present;
};

class KZDISPLAYLIST : public KZDISPLAYLIST_COMMON {
    KZ_CLASS("KZDISPLAYLIST", KZDISPLAYLIST_COMMON)
};
