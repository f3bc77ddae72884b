// Runs a display list's commands on the render thread: bindings go into the
// device-state cache, and draws and dispatches flush it before the call.
#pragma once

#include <cstdint>

#include "kzlibrary/graphics/kzdevicestate.h"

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

// What the executor needs of an effect pass; the effect system fills it in.
constexpr uint16_t KZPASS_SHADER_READS_EFFECT_CONSTANTS = 0x1000;
constexpr uint32_t KZPASS_EFFECT_CONSTANT_SLOT = 12;
struct KZDISPLAYLIST_PASS
{
    KZPASS_SLOTS slots;
    uint32_t shaders[KZDEVICESTATE_STAGES];       // device shaders, 0 where the pass has none
    uint16_t shader_flags[KZDEVICESTATE_STAGES];
    uint32_t pixel_output_count;                   // highest render-target bit + 1
    uint8_t pixel_view_mask;
    uint8_t compute_view_mask;
    uint32_t input_layout;                         // for the pass's vertex declaration
};
// What the executor needs of an effect binding: the device constant buffer it
// makes on first use, and where the constants lie in the parameter block.
struct KZDISPLAYLIST_EFFECT_CONSTANTS
{
    uint32_t device_buffer;
    uint32_t size;
    uint32_t offset;
};
// Opcode 25: +8 effect constants, +16 pass, +24 parameter block, +32 vertex
// declaration, +40 upload flag.
void KZDisplayList_ApplyEffectPass(const uint8_t* command);
// The pass's slots, shaders, output counts and input layout into the cache.
void KZDisplayList_ApplyPass(const KZDISPLAYLIST_PASS* pass);

// The three render-thread globals opcode 26 writes.
void* KZDisplayList_GetRenderThreadGlobal(uint32_t index);
