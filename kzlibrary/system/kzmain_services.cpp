#include "kzlibrary/system/kzmain_services.h"

#include <atomic>
#include <bit>

#include "kzlibrary/thread/kzthread.h"

namespace {

// Written by the main thread, read by any: atomics keep the readers sound.
std::atomic<uint32_t> g_main_thread_id{0};
std::atomic<uint32_t> g_frame_counter{0};
std::atomic<bool> g_network_game{false};

}  // namespace

uint32_t Main_GetProcessorCount() {
    int count = std::popcount(KZSystem_GetProcessAffinity());
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

uint64_t Main_GetDefaultThreadAffinity() { return uint64_t{1} << (Main_GetProcessorCount() - 1); }

int32_t Main_ComputeJobThreadCount(uint32_t processor_count) {
    int32_t n = static_cast<int32_t>(processor_count);
    int32_t count = n < 4 ? n : 4;
    if (n >= count + 2) count = n - 2;
    return count > 10 ? 10 : count;
}

uint32_t Main_MainThreadId() { return g_main_thread_id.load(); }

void Main_SetMainThreadId(uint32_t id) { g_main_thread_id.store(id); }

uint32_t Main_FrameCounter() { return g_frame_counter.load(); }

void Main_AdvanceFrameCounter() { g_frame_counter.fetch_add(1); }

void Main_ResetFrameCounter() { g_frame_counter.store(0); }

bool Main_IsNetworkGame() { return g_network_game.load(); }

void Main_SetNetworkGame(bool running) { g_network_game.store(running); }

void Main_SetFileSystemSwitches(int32_t switches[2]) {
    switches[0] = 1;
    switches[1] = 1;
}
