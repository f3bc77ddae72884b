#include "kzlibrary/graphics/kzscreenbars.h"

#include "kzlibrary/graphics/kzdebugtext.h"
#include "kzlibrary/scene/kzsceneview.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

constexpr int32_t kQuadList = 19;

// The coloured-textured declaration's vertex.
struct OverlayVertex {
    float x, y, z;
    uint8_t colour[4];  // red first
    float u, v;
};
static_assert(sizeof(OverlayVertex) == 24);

void PutColour(uint32_t argb, uint8_t* rgba) {
    rgba[0] = uint8_t(argb >> 16);
    rgba[1] = uint8_t(argb >> 8);
    rgba[2] = uint8_t(argb);
    rgba[3] = uint8_t(argb >> 24);
}

// Pixels (x right, y down) to clip space, in the row-vector form the list
// uploads as a 3x4 matrix.
void PixelsToClip(float width, float height, float (*matrix)[16]) {
    std::memset(matrix, 0, sizeof *matrix);
    (*matrix)[0] = 2.0f / width;
    (*matrix)[5] = -2.0f / height;
    (*matrix)[10] = 1.0f;
    (*matrix)[12] = -1.0f;
    (*matrix)[13] = 1.0f;
    (*matrix)[15] = 1.0f;
}

}  // namespace

void KZScreen_DrawRectangles(const KZSCREEN_RECTANGLE* rectangles, uint32_t count, float view_width,
                             float view_height, float depth) {
    KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
    if (!list || !rectangles || count == 0 || !(view_width > 0.0f) || !(view_height > 0.0f)) return;
    const KZVERTEXDECLARATION* declaration = DrawPrim_GetColouredTexturedDeclaration();
    if (declaration->stride != sizeof(OverlayVertex)) return;  // the primitives were never started
    const uint64_t vertex_bytes = uint64_t{count} * 4 * sizeof(OverlayVertex);
    // Room for the vertices, the matrix and the few commands of the draw.
    constexpr uint64_t kCommandRoom = 1024;
    if (list->HasOverflowed() || uint64_t(list->top - list->cursor) < vertex_bytes + kCommandRoom) return;
    std::vector<OverlayVertex> vertices(size_t{count} * 4);
    for (uint32_t i = 0; i < count; ++i) {
        const KZSCREEN_RECTANGLE& r = rectangles[i];
        OverlayVertex* quad = &vertices[size_t{i} * 4];
        const float corners[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};  // clockwise
        for (int c = 0; c < 4; ++c) {
            quad[c] = {corners[c][0], corners[c][1], depth, {}, 0.0f, 0.0f};
            PutColour(r.colour, quad[c].colour);
        }
    }
    float matrix[1][16];
    PixelsToClip(view_width, view_height, matrix);
    KZDISPLAYLIST_MATRIXBLOCK* constants = list->UploadMatrices3x4(matrix, 1);
    if (!constants) return;
    const PRIM_MATERIAL material = PrimMaterial_Make(nullptr, false);
    DrawPrim_Draw(kQuadList, declaration, material.GetVertexColourEffect(), constants, vertices.data(), count * 4, 0,
                  nullptr, 0, 0, 0);
}

// ---------------------------------------------------------------- timing bars

namespace {

float RowTop(const KZTIMINGBAR_GRAPH& graph, float view_height, int32_t row) {
    return view_height - graph.y - KZTIMINGBAR_ROW_HEIGHT - float(row) * KZTIMINGBAR_ROW_PITCH;
}

}  // namespace

uint32_t KZTimingBars_Layout(const KZTIMINGBAR_GRAPH& graph, float view_width, float view_height,
                             KZSCREEN_RECTANGLE* out, uint32_t capacity) {
    uint32_t written = 0;
    auto add = [&](float from, float to, float top, uint32_t colour) {
        const float x0 = std::clamp(graph.x + from, 0.0f, view_width);
        const float x1 = std::clamp(graph.x + to, 0.0f, view_width);
        if (!(x1 > x0) || written >= capacity) return;
        out[written++] = {x0, top, x1, top + KZTIMINGBAR_ROW_HEIGHT, colour};
    };
    const int32_t bars = std::clamp(graph.bar_count, 0, KZTIMINGBAR_MAX_BARS);
    for (int32_t i = 0; i < bars; ++i) {
        const KZTIMINGBAR& bar = graph.bars[i];
        const float top = RowTop(graph, view_height, i);
        const double pixels_per_tick = bar.seconds_per_tick * 1000.0 * double(graph.scale);
        auto place = [&](double ticks) { return float(std::max(ticks, 0.0) * pixels_per_tick); };
        add(0.0f, place(bar.total), top, bar.colour);
        double start = 0.0;
        const int32_t segments = std::clamp(bar.segment_count, 0, KZTIMINGBAR_MAX_SEGMENTS);
        for (int32_t s = 0; s < segments; ++s) {
            const KZTIMINGBAR_SEGMENT& segment = bar.segments[s];
            add(place(start), place(segment.end), top, segment.colour);
            start = segment.end;
        }
    }
    return written;
}

uint32_t KZTimingBars_LayoutNames(const KZTIMINGBAR_GRAPH& graph, float view_height, KZSCREEN_LABEL* out,
                                  uint32_t capacity) {
    uint32_t written = 0;
    const int32_t bars = std::clamp(graph.bar_count, 0, KZTIMINGBAR_MAX_BARS);
    for (int32_t i = 0; i < bars && written < capacity; ++i) {
        // The text cell is a little taller than the row: centre it on the row.
        const float top = RowTop(graph, view_height, i) - (float(KZDEBUGTEXT_LINE_HEIGHT) - KZTIMINGBAR_ROW_HEIGHT) / 2;
        out[written++] = {graph.bars[i].name, graph.x + 2.0f, top};
    }
    return written;
}

void KZTimingBars_Draw(const KZTIMINGBAR_GRAPH& graph, float view_width, float view_height) {
    constexpr uint32_t kMostRectangles = KZTIMINGBAR_MAX_BARS * (KZTIMINGBAR_MAX_SEGMENTS + 1);
    std::vector<KZSCREEN_RECTANGLE> rectangles(kMostRectangles);
    const uint32_t count = KZTimingBars_Layout(graph, view_width, view_height, rectangles.data(), kMostRectangles);
    KZScreen_DrawRectangles(rectangles.data(), count, view_width, view_height, 0.0f);
    KZSCREEN_LABEL labels[KZTIMINGBAR_MAX_BARS];
    const uint32_t names = KZTimingBars_LayoutNames(graph, view_height, labels, KZTIMINGBAR_MAX_BARS);
    if (names == 0) return;
    // Text is placed in pixels: a 2-D view of the target for the names, then
    // the frame's default view again.
    KZSCENEVIEW pixels;
    KZSceneView_Init2D(&pixels, nullptr);
    KZScreen_SetSceneView(&pixels);
    for (uint32_t i = 0; i < names; ++i) {
        // 2-D views see depths from 0.95 on.
        KZDebugText_PrintWide(labels[i].text, labels[i].x, labels[i].y, 1.0f, 0xffffffffu, 0, nullptr, nullptr,
                              KZDEBUGTEXT_KEEP_Y_AXIS, 0);
    }
    KZScreen_SetSceneView(KZScreen_GetSceneView());
}

// ---------------------------------------------------------------- memory bars

namespace {

constexpr uint32_t kGlobalHeapColour = 0xff800080u;
constexpr uint32_t kMovieHeapColour = 0xff800000u;
constexpr uint32_t kBackgroundColour = 0x20000000u;
constexpr float kMemoryBarTops[KZSCREEN_MEMORY_BAR_COUNT] = {32.0f, 48.0f};
constexpr float kMemoryBarHeight = 14.0f;

KZSCREEN_MEMORY_BAR g_memory_bars[KZSCREEN_MEMORY_BAR_COUNT] = {
    {0, kGlobalHeapColour, kBackgroundColour, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {0, kMovieHeapColour, kBackgroundColour, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

// The bytes a heap spans: what its walks found, else what it manages.
uint64_t HeapRange(const KZSCREEN_MEMORY_BAR& bar) {
    if (!bar.heap) return 0;
    if (bar.low && bar.high > bar.low && bar.low != UINT64_MAX) return bar.high - bar.low;
    return bar.heap->GetTotalBytes();
}

}  // namespace

KZSCREEN_MEMORY_BAR* KZScreen_GetMemoryBars() { return g_memory_bars; }

void KZScreen_SetMemoryBarHeaps(KZHEAPINTERFACE* global_heap, KZHEAPINTERFACE* movie_heap) {
    for (KZSCREEN_MEMORY_BAR& bar : g_memory_bars) bar.low = bar.high = 0;
    g_memory_bars[0].heap = global_heap;
    g_memory_bars[1].heap = movie_heap != global_heap ? movie_heap : nullptr;
}

void KZScreen_PlaceMemoryBars(float target_width) {
    uint64_t largest = 0;
    for (const KZSCREEN_MEMORY_BAR& bar : g_memory_bars) largest = std::max(largest, HeapRange(bar));
    for (int i = 0; i < KZSCREEN_MEMORY_BAR_COUNT; ++i) {
        KZSCREEN_MEMORY_BAR& bar = g_memory_bars[i];
        const double share = largest ? double(HeapRange(bar)) / double(largest) : 1.0;
        bar.x = 0.1f * target_width;
        bar.y = kMemoryBarTops[i];
        bar.height = kMemoryBarHeight;
        bar.width = float(0.8 * double(target_width) * share);
    }
}

void KZScreen_DrawOverlay() {
    const KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    const bool timing = graph->enable != 0;
    bool any_bar = false;
    for (const KZSCREEN_MEMORY_BAR& bar : g_memory_bars) any_bar = any_bar || (bar.enable && bar.heap);
    if (!timing && !any_bar) return;
    const KZTEXTURE* target = KZScreen_GetBackBuffer();
    if (!target || !target->width || !target->height) return;
    const float width = float(target->width), height = float(target->height);
    if (timing) {
        KZTimingBars_Draw(*graph, width, height);
        KZScreen_PlaceMemoryBars(width);
    }
    for (KZSCREEN_MEMORY_BAR& bar : g_memory_bars)
        if (timing || bar.enable) KZScreen_DrawMemoryBarIn(&bar, width, height);
}
