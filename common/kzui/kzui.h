// The UI system's start and per-frame turn: a heap of its own, a canvas the
// UI lays itself out on and the capacities of its item pools.
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;

struct KZUI_SYSTEM {
    KZHEAPINTERFACE* heap = nullptr;
    // Where the UI's passing allocations go (null: its own heap).
    KZHEAPINTERFACE* allocation_heap = nullptr;
    int32_t canvas_width = 0;
    int32_t canvas_height = 0;
    int32_t item_capacity = 0;
    int32_t value_capacity = 0;
    float time = 0.0f;
    int32_t started = 0;
};

// The UI canvas for a display: 1280 x 720 when it is flagged wide-screen and
// not taller than wide, else 960 x 720.
void KZUI_ComputeCanvas(bool wide_screen, bool narrow, int32_t* width, int32_t* height);

// Starts the UI system on the heap with the canvas; false without a heap.
bool KZUI_Start(KZHEAPINTERFACE* heap, int32_t canvas_width, int32_t canvas_height);
void KZUI_SetCanvas(int32_t width, int32_t height);
void KZUI_SetCapacities(int32_t items, int32_t values);
void KZUI_SetAllocationHeap(KZHEAPINTERFACE* heap);
// The allocation heap when one was given, else the UI's own heap.
KZHEAPINTERFACE* KZUI_GetAllocationHeap();
// Per-frame update with the stack's UI time.
void KZUI_Update(float ui_time);
KZUI_SYSTEM* KZUI_GetSystem();
// Back to the state before the start (tests).
void KZUI_Reset();
