// Small services of the graphics side: the display-event listeners the
// window, the swap chain and the exit notify; the memory bars drawn over a
// frame; the feature levels a device is asked for; and the text shown for a
// name hash in debug displays.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// A node of the listener list. Unlinked nodes point at themselves (or have
// null links before they were ever added).
struct KZWINDOW_EVENT_LISTENER {
    void (*callback)(int event, const void* argument, KZWINDOW_EVENT_LISTENER* node);
    uint64_t reserved;
    KZWINDOW_EVENT_LISTENER* next;
    KZWINDOW_EVENT_LISTENER* previous;
};

// Argument records of events 0 (device change) and 2 (swap chain created).
struct KZSCREEN_DEVICE_CHANGE_EVENT {
    uint64_t wparam;
    uint64_t lparam;
    uint64_t zero;
};
struct KZSCREEN_SWAP_CHAIN_EVENT {
    uint64_t zero;
    uint8_t fullscreen;
};

// Links the node at the end (a node already in the list is left where it is).
void KZScreen_AddEventListener(KZWINDOW_EVENT_LISTENER* node);
// Unlinks the node and points its links at itself.
void KZScreen_RemoveEventListener(KZWINDOW_EVENT_LISTENER* node);
// Calls every listener with a callback, first to last. A listener may remove
// itself or another listener while it is called.
void KZScreen_SendEvent(int event, const void* argument);

// The zero-terminated feature levels device creation asks for: 11.0, 10.1, 10.0.
const uint32_t* KZScreen_GetFeatureLevels();

// The display text of a name hash: its text from the text cache (only the
// part after the last '\\' or '/' unless full paths are on), else "<0x%08x>"
// in one of 16 rotating buffers, so a caller may hold 16 such texts at once.
const kzwchar* HashName_Text(string_crc hash);
void HashName_SetFullPath(bool on);

// One memory bar: a heap's used blocks as segments over its address range.
struct KZSCREEN_MEMORY_BAR {
    uint8_t enable;
    uint32_t block_colour;
    uint32_t background_colour;  // initial 0x20000000
    float x, y, depth, width, height;  // 0: take the default
    uint64_t low, high;                // the address range shown
    uint64_t lock_word;
    KZHEAPINTERFACE* heap;  // null: no bar
};

// The rectangle a bar covers in a view: a zero width or height takes the
// view's, then x and y default to a tenth of it, the width loses both
// margins and the height is at most 30.
struct KZSCREEN_BAR_RECT {
    float x, y, width, height;
};
KZSCREEN_BAR_RECT KZScreen_LayoutMemoryBar(const KZSCREEN_MEMORY_BAR& bar, float view_width, float view_height);

// One segment per used block: floor and ceiling of its scaled start and end.
struct KZSCREEN_BAR_SEGMENT {
    uint16_t x0, x1;
};
// Walks the bar's heap under its lock and writes up to capacity segments
// with the bounds the bar had before the walk (which then widen to every used
// block); answers the number of used blocks found.
uint32_t KZScreen_MemoryBarSegments(KZSCREEN_MEMORY_BAR* bar, const KZSCREEN_BAR_RECT& rect,
                                    KZSCREEN_BAR_SEGMENT* segments, uint32_t capacity);

// Draws one memory bar over the colour target: nothing when the bar has no
// heap or is not enabled. Its background first, then one segment per used
// block (neighbouring blocks that meet on screen drawn as one).
void KZScreen_DrawMemoryBar(KZSCREEN_MEMORY_BAR* bar);
// The same in a view of the given size, enabled or not.
void KZScreen_DrawMemoryBarIn(KZSCREEN_MEMORY_BAR* bar, float view_width, float view_height);
