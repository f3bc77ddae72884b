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

// A pass as the executor applies it: its device shaders, the slots they
// use, its outputs and input layout. Effect passes are turned into one; the
// hand-made built-in effects fill one in themselves.
constexpr uint16_t KZPASS_SHADER_READS_EFFECT_CONSTANTS = 0x1000;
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
// The pass's slots, shaders, output counts and input layout into the cache.
void KZDisplayList_ApplyPass(const KZDISPLAYLIST_PASS* pass);

// Opcode 25: +8 effect binding, +16 effect pass, +24 the binding's data block
// for this draw, +32 vertex declaration, +40 upload flag. The binding's
// constants live in a device constant buffer (made from the block on first
// use, uploaded when the flag is set) at constant slot 12 of the stages that
// read them.
void KZDisplayList_ApplyEffectPass(const uint8_t* command);
// A pass's render state from its numbered values (render states 0-105):
// blend, depth-stencil and rasterizer objects (single- and multisampled) are
// made on first use and kept in objects[4]; the target flags follow from the
// depth, stencil and sRGB states.
void KZDisplayList_ApplyPassRenderState(const uint32_t* states, uint32_t* objects);
// Whether the applied targets are multisampled (colour slot 0, or the depth
// target when slot 0 is empty).
bool KZDisplayList_TargetsAreMultisampled();

// The three render-thread globals opcode 26 writes.
void* KZDisplayList_GetRenderThreadGlobal(uint32_t index);
