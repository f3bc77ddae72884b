// Runs a display list's commands on the render thread: bindings go into the
// device-state cache, and draws and dispatches flush it before the call.
#pragma once

#include <cstdint>

class KZDISPLAYLIST;
namespace plat::rhi {
class Context;
}

// The repeat-pass state; it carries on from list to list (the stored pass
// mask persists, an End clears the remaining passes).
struct KZDISPLAYLIST_EXEC_STATE
{
    uint32_t pass_bit;
    uint32_t remaining_passes;  // 0 while no repeat is active
    uint32_t pass_mask;
    uint32_t stored_pass_mask;  // the last PassMask executed
    const uint8_t* repeat_start;
    uint64_t draw_ticks;        // ticks spent inside draw and dispatch calls
};
KZDISPLAYLIST_EXEC_STATE* KZDisplayList_GetExecState();

// Walks the commands from the first; null once End was reached, else the
// command where it stopped after too many commands.
const uint8_t* KZDisplayList_Execute(const uint8_t* first_command);
// The render thread's execute seam.
void KZDisplayList_ExecuteList(KZDISPLAYLIST* list);

void KZDisplayList_ResetDevice();
void KZDisplayList_EndExecution();
void KZDisplayList_ApplyTargets(const uint8_t* block, uint32_t srgb, uint32_t depth_writable,
                                uint32_t stencil_writable);
void KZDisplayList_ExecClear(const uint8_t* descriptor);
void KZDisplayList_ApplyViewport(const int32_t* viewport);

// The three render-thread globals opcode 26 writes.
void* KZDisplayList_GetRenderThreadGlobal(uint32_t index);
