// Drawing of the development overlay: coloured rectangles in a view's pixels,
// the timing bars laid out as rows of segments, and the memory bars, drawn
// over the colour target at the end of a frame.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZTIMINGBAR_GRAPH;
struct KZSCREEN_MEMORY_BAR;
class KZHEAPINTERFACE;

// A rectangle in pixels of a view (x to the right, y down) and its colour as
// a 0xAARRGGBB word.
struct KZSCREEN_RECTANGLE {
    float x0, y0, x1, y1;
    uint32_t colour;
};

// Draws the rectangles as one batch of quads through the immediate
// primitives with the vertex-colour effect, at the given depth, in the
// current display list. Nothing without a list, or when the list has no room
// left for them: the overlay never makes a frame overflow.
void KZScreen_DrawRectangles(const KZSCREEN_RECTANGLE* rectangles, uint32_t count, float view_width,
                             float view_height, float depth);

// The timing graph stands graph.x pixels from the left and graph.y pixels
// above the bottom edge, the first bar lowest, each bar a row of
// KZTIMINGBAR_ROW_HEIGHT pixels every KZTIMINGBAR_ROW_PITCH pixels upwards.
// graph.scale is pixels per millisecond: a bar is as long as its total, in
// its own colour, and its segments follow one another over it from the
// frame start, each from where the one before ended. Nothing reaches past
// the view's right edge.
constexpr float KZTIMINGBAR_ROW_HEIGHT = 10.0f;
constexpr float KZTIMINGBAR_ROW_PITCH = 12.0f;
// The graph's rectangles, at most capacity of them; answers how many.
uint32_t KZTimingBars_Layout(const KZTIMINGBAR_GRAPH& graph, float view_width, float view_height,
                             KZSCREEN_RECTANGLE* out, uint32_t capacity);
// Where each bar's name is printed: at the start of its row, one text line
// high, so the row says which thread it times. Answers how many (one per bar).
struct KZSCREEN_LABEL {
    const kzwchar* text;
    float x, y;
};
uint32_t KZTimingBars_LayoutNames(const KZTIMINGBAR_GRAPH& graph, float view_height, KZSCREEN_LABEL* out,
                                  uint32_t capacity);
// The rectangles, then the names in debug text over them.
void KZTimingBars_Draw(const KZTIMINGBAR_GRAPH& graph, float view_width, float view_height);

// The two memory bars: the global heap's and, when it is another heap, the
// movie heap's.
KZSCREEN_MEMORY_BAR* KZScreen_GetMemoryBars();
constexpr int KZSCREEN_MEMORY_BAR_COUNT = 2;
// The heaps the bars show; a movie heap equal to the global heap (or null)
// has no bar.
void KZScreen_SetMemoryBarHeaps(KZHEAPINTERFACE* global_heap, KZHEAPINTERFACE* movie_heap);
// Places both bars over a colour target of the given width: from a tenth of
// it, 14 high at y 32 and 48, as wide as 0.8 of the target times the heap's
// share of the larger of the two heaps.
void KZScreen_PlaceMemoryBars(float target_width);

// The end-of-frame overlay over the colour target: with the timing bars on,
// the bars and both memory bars; otherwise the memory bars that are enabled.
void KZScreen_DrawOverlay();
