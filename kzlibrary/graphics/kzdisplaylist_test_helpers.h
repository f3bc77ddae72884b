// Test helpers for display lists: a pool installed for one test, a stand-in
// render thread that runs Call commands and render-thread calls, and a reader
// of the recorded commands.
#pragma once

#include <thread>
#include <vector>

#include "kzlibrary/core/kzdonothing.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"

namespace kztest {

// One recorded command: where it starts, its size, opcode and argument.
struct RecordedCommand {
    const uint8_t* bytes;
    uint16_t size;
    uint8_t opcode;
    uint8_t argument;
};

// The commands from the start of the list's buffer up to the cursor, following Jumps.
inline std::vector<RecordedCommand> ReadCommands(const KZDISPLAYLIST_COMMON* list) {
    std::vector<RecordedCommand> commands;
    const uint8_t* command = list->buffer_start;
    while (command < list->cursor) {
        RecordedCommand read{command, KZDisplayList_CommandSize(command), KZDisplayList_CommandOpcode(command),
                             KZDisplayList_CommandArgument(command)};
        if (read.size == 0) break;
        commands.push_back(read);
        command = read.opcode == KZDL_OP_JUMP ? KZDisplayList_GetPointer<const uint8_t>(command, 8)
                                              : command + read.size;
    }
    return commands;
}

// The commands written at or after the mark.
inline std::vector<RecordedCommand> CommandsSince(const KZDISPLAYLIST_COMMON* list, const uint8_t* mark) {
    std::vector<RecordedCommand> after;
    for (const RecordedCommand& c : ReadCommands(list))
        if (c.bytes >= mark) after.push_back(c);
    return after;
}

// Runs the Call commands of a list, as the executor does for them.
inline void RunCalls(const KZDISPLAYLIST_COMMON* list) {
    for (const RecordedCommand& command : ReadCommands(list)) {
        if (command.opcode != KZDL_OP_CALL) continue;
        auto function = KZDisplayList_GetPointer<void(void*)>(command.bytes, 8);
        function(KZDisplayList_GetPointer<void>(command.bytes, 16));
    }
}

// A pool with two small rows, active for the test's lifetime.
class ScopedPool {
public:
    explicit ScopedPool(int32_t frame_lists = 3, int32_t aux_lists = 2, uint64_t bytes = 64 * 1024) {
        KZDisplayListPool_CreateRow(&pool, 0, frame_lists, bytes);
        KZDisplayListPool_CreateRow(&pool, 1, aux_lists, bytes);
        KZDisplayListPool_SetActive(&pool);
    }
    ~ScopedPool() { KZDisplayListPool_SetActive(nullptr); }
    ScopedPool(const ScopedPool&) = delete;
    ScopedPool& operator=(const ScopedPool&) = delete;
    KZDISPLAYLIST_POOL pool;
};

// A render thread that executes only Call commands and stops at the stop marker.
class FakeRenderThread {
public:
    FakeRenderThread()
        : thread_([] {
              while (KZDISPLAYLIST* list = KZDisplayListPool_TakeNext()) {
                  KZEvent_Wait(&list->jobs_done_event, KZ_WAIT_FOREVER);
                  if (!list->HasOverflowed()) RunCalls(list);
                  list->MarkExecuted();
                  KZDisplayListPool_Release(list);
              }
          }) {}
    ~FakeRenderThread() { Stop(); }
    FakeRenderThread(const FakeRenderThread&) = delete;
    FakeRenderThread& operator=(const FakeRenderThread&) = delete;
    void Stop() {
        if (!thread_.joinable()) return;
        KZDisplayListPool_PostRenderThreadCall(DoNothing, nullptr);
        thread_.join();
    }

private:
    std::thread thread_;
};

// The engine's link, except that the module's shared constant buffers (made
// once per process, possibly for another device or with stand-ins) are
// neither noted nor bound: for draws that read none of them.
inline KZDISPLAYLIST_TEXTURE_LINK LinkWithoutSharedConstants() {
    KZDISPLAYLIST_TEXTURE_LINK link = KZDisplayList_EngineTextureLink;
    link.note_use = nullptr;
    link.constant_buffer = [](KZTEXTURE*, const void*, int32_t, uint32_t* byte_size, int* upload) -> void* {
        *byte_size = 0;
        *upload = 0;
        return nullptr;
    };
    return link;
}

}  // namespace kztest
