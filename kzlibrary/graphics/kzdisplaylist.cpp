#include "kzlibrary/graphics/kzdisplaylist.h"

#include <algorithm>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

uint8_t* AlignDown(uint8_t* address, uint32_t alignment) {
    if (alignment <= 1) return address;
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t{alignment - 1});
}

}  // namespace

KZDISPLAYLIST_COMMON::KZDISPLAYLIST_COMMON()
    : row(0),
      state(KZDISPLAYLIST_STATE_IDLE),
      stamp(0),
      frame_number(0),
      hold(0),
      wait_on_submit(0),
      overflowed(0),
      cursor(nullptr),
      top(nullptr),
      buffer_start(nullptr),
      buffer_end(nullptr),
      high_water_mark(0),
      mode_words{-1, 0, -1},
      jobs{},
      after_execution_callbacks(nullptr),
      present(0),
      target_block(own_target_block),
      predraw_count(0),
      predraw{},
      immediate{},
      view_adjustment(0),
      view_adjustment_slot(-1),
      constant_bank_dirty(0),
      constant_bank{},
      element_constants_dirty(0),
      element_constants{{0, 0, 0, 1}, {1, 1, 0, 0}} {
    ResetRecordingState();
    KZEvent_Create(&jobs_done_event, 0);
    KZEvent_Create(&completion_event, 0);
}

KZDISPLAYLIST_COMMON::~KZDISPLAYLIST_COMMON() {
    KZEvent_Close(&jobs_done_event);
    KZEvent_Close(&completion_event);
}

void KZDISPLAYLIST_COMMON::SetBuffer(uint8_t* start, uint64_t size) {
    buffer_start = start;
    buffer_end = start + size;
    cursor = start;
    top = buffer_end;
}

void KZDISPLAYLIST_COMMON::Begin(int32_t new_stamp) {
    if (buffer_start) high_water_mark = std::max<int64_t>(high_water_mark, static_cast<int64_t>(BytesUsed()));
    stamp = new_stamp;
    top = buffer_end;
    cursor = buffer_start;
    overflowed = 0;
    KZRing_Unlink(&jobs.batch.ready);
    KZRing_Unlink(&jobs.batch.waiting);
    jobs.count = 0;
    after_execution_callbacks = nullptr;
    ResetRecordingState();
    // Lists without a view draw in clip space: the view-projection is the identity.
    scene_view = KZSCENEVIEW{};
    for (int i = 0; i < 4; ++i) scene_view.view_projection.m[i][i] = 1.0f;
    if (row == 0) {
        BindBackBuffer();
        if (KZSceneView_GetShared()->use_count == 0) KZSceneView_InitDefault();
        KZDisplayList_SetSceneView(this, KZSceneView_GetDefaultView());
    }
    pending_matrices = UploadMatrices3x4(nullptr, 1);
    constant_bank_dirty = 1;
    element_constants_dirty = 1;
    WriteCommand(KZDL_OP_RESET_DEVICE, KZDL_SIZE_RESET_DEVICE, 0);
}

void KZDISPLAYLIST_COMMON::End() {
    flush_needed = 1;
    view_adjustment = 0;
    predraw_count = 0;
    pending_declaration = current_declaration = nullptr;
    pending_streams = current_streams = nullptr;
    pending_index_buffer = current_index_buffer = nullptr;
    pending_matrices = current_matrices = nullptr;
    WriteCommand(KZDL_OP_END, KZDL_SIZE_END, 0);
}

uint8_t* KZDISPLAYLIST_COMMON::WriteCommand(uint8_t opcode, uint16_t size, uint8_t argument) {
    if (overflowed || static_cast<uint64_t>(top - cursor) < size) {
        overflowed = 1;
        return nullptr;
    }
    uint8_t* command = cursor;
    std::memset(command, 0, size);
    KZDisplayList_Put<uint16_t>(command, 0, size);
    command[2] = opcode;
    command[3] = argument;
    cursor += size;
    return command;
}

uint8_t* KZDISPLAYLIST_COMMON::AllocateTop(uint64_t size, uint32_t alignment) {
    if (overflowed || static_cast<uint64_t>(top - cursor) < size) {
        overflowed = 1;
        return nullptr;
    }
    uint8_t* block = AlignDown(top - size, alignment);
    if (block < cursor) {
        overflowed = 1;
        return nullptr;
    }
    top = block;
    return block;
}

void KZDISPLAYLIST_COMMON::AddCall(void (*function)(void*), void* argument, uint32_t tag) {
    uint8_t* command = WriteCommand(KZDL_OP_CALL, KZDL_SIZE_CALL, 0);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, tag);
    KZDisplayList_Put<uint64_t>(command, 8, reinterpret_cast<uintptr_t>(function));
    KZDisplayList_PutPointer(command, 16, argument);
}

KZJOBGRAPH_JOB* KZDISPLAYLIST_COMMON::AddJob(KZJOBGRAPH_FUNCTION callback, void* data, uint16_t dependency_count) {
    const uint64_t size = sizeof(KZJOBGRAPH_JOB) + uint64_t{dependency_count} * sizeof(KZJOBGRAPH_JOB*);
    uint8_t* storage = AllocateTop(size, alignof(KZJOBGRAPH_JOB) < 8 ? 8 : alignof(KZJOBGRAPH_JOB));
    if (!storage) return nullptr;
    KZJOBGRAPH_JOB* job = new (storage) KZJOBGRAPH_JOB();
    job->successor_capacity = dependency_count;
    job->successors = reinterpret_cast<KZJOBGRAPH_JOB**>(storage + sizeof(KZJOBGRAPH_JOB));
    job->function = callback;
    job->argument = data;
    job->batch = &jobs.batch;
    KZRing_LinkBefore(job, &jobs.batch.ready);
    ++jobs.count;
    return job;
}

namespace {

// Runs a list's jobs in dependency order on one graphics job thread.
void RunListJobs(void* list_pointer) {
    auto* list = static_cast<KZDISPLAYLIST_COMMON*>(list_pointer);
    KZJobBatch_RunInline(&list->jobs.batch);
}

}  // namespace

void KZDISPLAYLIST_COMMON::FinalizeJobs() {
    KZEvent_Reset(&jobs_done_event);
    high_water_mark = std::max<int64_t>(high_water_mark, static_cast<int64_t>(BytesUsed()));
    if (jobs.count == 0) {
        KZEvent_Signal(&jobs_done_event, 0);
        return;
    }
    if (HasOverflowed()) {
        // The jobs may point into data that never fitted: drop them.
        KZEvent_Signal(&jobs_done_event, 0);
        KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Display list overflowed its buffer: its jobs are dropped\n");
        return;
    }
    KZJOBGRAPH* graph = KZJobGraph_GetGlobal();
    if (!graph || graph->worker_count == 0 || !graph->RunJob(RunListJobs, this, &jobs_done_event, 1, nullptr)) {
        RunListJobs(this);
        KZEvent_Signal(&jobs_done_event, 0);
    }
}

bool KZDISPLAYLIST_COMMON::WaitForCompletion(float timeout_seconds) {
    const uint64_t timeout = hold ? KZ_WAIT_FOREVER : KZSemaphoreQueue_TimeoutMicroseconds(timeout_seconds);
    if (!KZEvent_Wait(&completion_event, timeout)) return false;
    state.store(hold ? KZDISPLAYLIST_STATE_HELD_DONE : KZDISPLAYLIST_STATE_IDLE);
    return true;
}

void KZDISPLAYLIST_COMMON::MarkExecuted() {
    state.store(KZDISPLAYLIST_STATE_PRESENTED);
    KZEvent_Signal(&completion_event, 0);
}
