#include "kzlibrary/graphics/kzscreenbars.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

// One tick a microsecond: 15 pixels per millisecond make 1,000 ticks 15 pixels.
constexpr double kMicrosecond = 1e-6;

KZTIMINGBAR_GRAPH Graph() {
    KZTIMINGBAR_GRAPH graph{};
    graph.enable = 1;
    graph.x = 48.0f;
    graph.y = 32.0f;
    graph.scale = 15.0f;
    return graph;
}

bool SameRectangle(const KZSCREEN_RECTANGLE& a, const KZSCREEN_RECTANGLE& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.colour == b.colour;
}

std::vector<KZSCREEN_RECTANGLE> Layout(const KZTIMINGBAR_GRAPH& graph, float width, float height) {
    std::vector<KZSCREEN_RECTANGLE> out(KZTIMINGBAR_MAX_BARS * (KZTIMINGBAR_MAX_SEGMENTS + 1));
    out.resize(KZTimingBars_Layout(graph, width, height, out.data(), uint32_t(out.size())));
    return out;
}

TEST(TimingBarLayout, BarsStackUpFromTheBottomWithSegmentsChainedFromTheFrameStart) {
    KZTIMINGBAR_GRAPH graph = Graph();
    KZTIMINGBAR* main = KZTimingBars_Add(&graph, "Main", 0xff008000u, kMicrosecond);
    KZTimingBar_AddSegment(main, 0xff00ff00u, 4000);
    KZTimingBar_AddSegment(main, 0xff008080u, 6000);
    KZTimingBar_AddSegment(main, 0xff800080u, 6000);  // empty: nothing drawn
    main->total = 10000;
    KZTIMINGBAR* gpu = KZTimingBars_Add(&graph, "Gpu", 0xff800000u, 0.0);  // no GPU frequency yet
    KZTimingBar_AddSegment(gpu, 0x80400040u, 500);
    gpu->total = 500;
    KZTIMINGBAR* render = KZTimingBars_Add(&graph, "DrawD3D", 0xff008000u, kMicrosecond);
    KZTimingBar_AddSegment(render, 0xff0000ffu, 1000);
    render->total = 1000000;  // a second: cut at the view's edge

    const std::vector<KZSCREEN_RECTANGLE> got = Layout(graph, 1280.0f, 720.0f);
    const KZSCREEN_RECTANGLE expected[] = {
        {48, 678, 198, 688, 0xff008000u},   // Main: 10 ms
        {48, 678, 108, 688, 0xff00ff00u},   // 0-4 ms
        {108, 678, 138, 688, 0xff008080u},  // 4-6 ms
        {48, 654, 1280, 664, 0xff008000u},  // third row, two rows up
        {48, 654, 63, 664, 0xff0000ffu},
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(SameRectangle(got[i], expected[i]))
            << i << ": " << got[i].x0 << "," << got[i].y0 << " " << got[i].x1 << "," << got[i].y1 << " "
            << std::hex << got[i].colour;

    // Room for two: the rest is left out.
    KZSCREEN_RECTANGLE two[2];
    EXPECT_EQ(KZTimingBars_Layout(graph, 1280.0f, 720.0f, two, 2), 2u);
    EXPECT_TRUE(SameRectangle(two[1], expected[1]));
}

TEST(TimingBarLayout, EachBarsNameIsPrintedAtTheStartOfItsRow) {
    KZTIMINGBAR_GRAPH graph = Graph();
    KZTimingBars_Add(&graph, "Main", 0xff008000u, kMicrosecond);
    KZTimingBars_Add(&graph, "Gpu", 0xff800000u, kMicrosecond);
    KZSCREEN_LABEL labels[KZTIMINGBAR_MAX_BARS];
    ASSERT_EQ(KZTimingBars_LayoutNames(graph, 720.0f, labels, KZTIMINGBAR_MAX_BARS), 2u);
    EXPECT_EQ(std::u16string(labels[0].text), u"Main");
    EXPECT_EQ(std::u16string(labels[1].text), u"Gpu");
    // Rows at 678 and 666, each 10 high; the 16-pixel text line is centred on them.
    EXPECT_EQ(labels[0].x, 50.0f);
    EXPECT_EQ(labels[0].y, 675.0f);
    EXPECT_EQ(labels[1].y, 663.0f);
    EXPECT_EQ(KZTimingBars_LayoutNames(graph, 720.0f, labels, 1), 1u);
}

TEST(TimingBarLayout, RowsAndSegmentsBeyondTheLimitsAreIgnored) {
    KZTIMINGBAR_GRAPH graph = Graph();
    KZTIMINGBAR* bar = KZTimingBars_Add(&graph, "Main", 0xff008000u, kMicrosecond);
    bar->total = 1000;
    bar->segment_count = 1000;  // damaged: only the 32 a bar holds are read
    graph.bar_count = 40;
    EXPECT_LE(Layout(graph, 1280.0f, 720.0f).size(), size_t(KZTIMINGBAR_MAX_BARS) * (KZTIMINGBAR_MAX_SEGMENTS + 1));
}

// The coloured-textured vertex as recorded.
struct Vertex {
    float x, y, z;
    std::array<uint8_t, 4> colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24);

constexpr uint32_t kQuadBuffer = 0x2F2;

class OverlayRecording : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPrim_Init();
        KZDisplayList_SetSharedIndexBuffers(0x1F1, kQuadBuffer);
        list_ = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list_, nullptr);
        mark_ = list_->cursor;
    }
    void TearDown() override {
        if (list_) KZDisplayListPool_Submit(list_, 0);
        KZDisplayList_SetSharedIndexBuffers(0, 0);
    }
    // The vertices of the quad draw recorded first since SetUp (the bars' names
    // follow it in debug text), after checking that it is drawn through the
    // shared quad buffer.
    std::vector<Vertex> RecordedQuads() {
        std::vector<kztest::RecordedCommand> commands;
        for (const kztest::RecordedCommand& c : kztest::ReadCommands(list_))
            if (c.bytes >= mark_) commands.push_back(c);
        const kztest::RecordedCommand* data = nullptr;
        const kztest::RecordedCommand* index_buffer = nullptr;
        const kztest::RecordedCommand* draw = nullptr;
        for (const kztest::RecordedCommand& c : commands) {
            if (c.opcode == KZDL_OP_VERTEX_DATA && !data) data = &c;
            if (c.opcode == KZDL_OP_INDEX_BUFFER && !index_buffer) index_buffer = &c;
            if (c.opcode == KZDL_OP_DRAW_INDEXED && !draw) draw = &c;
        }
        if (!data || !index_buffer || !draw) {
            ADD_FAILURE() << "no quad draw recorded";
            return {};
        }
        EXPECT_EQ(KZDisplayList_Get<uint64_t>(index_buffer->bytes, 24), kQuadBuffer);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(data->bytes, 4), sizeof(Vertex));
        const uint32_t bytes = KZDisplayList_Get<uint32_t>(data->bytes, 8);
        std::vector<Vertex> vertices(bytes / sizeof(Vertex));
        std::memcpy(vertices.data(), KZDisplayList_GetPointer<const uint8_t>(data->bytes, 16), bytes);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(draw->bytes, 4), vertices.size() / 4 * 6) << "6 indices a quad";
        return vertices;
    }
    bool NothingRecorded() {
        for (const kztest::RecordedCommand& c : kztest::ReadCommands(list_))
            if (c.bytes >= mark_ && (c.opcode == KZDL_OP_DRAW_INDEXED || c.opcode == KZDL_OP_DRAW)) return false;
        return true;
    }
    static void ExpectQuad(const Vertex* quad, float x0, float y0, float x1, float y1, std::array<uint8_t, 4> rgba) {
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(quad[c].x, corners[c][0]) << c;
            EXPECT_EQ(quad[c].y, corners[c][1]) << c;
            EXPECT_EQ(quad[c].colour, rgba) << c;
        }
    }

    kztest::ScopedPool pool_;
    KZDISPLAYLIST* list_ = nullptr;
    const uint8_t* mark_ = nullptr;
};

TEST_F(OverlayRecording, TimingBarsAreQuadsOfTheirColoursAtTheirPixels) {
    KZTIMINGBAR_GRAPH graph = Graph();
    KZTIMINGBAR* main = KZTimingBars_Add(&graph, "Main", 0xff008000u, kMicrosecond);
    KZTimingBar_AddSegment(main, 0xff00ff00u, 4000);
    KZTimingBar_AddSegment(main, 0x80000040u, 6000);
    main->total = 10000;
    KZTimingBars_Draw(graph, 1280.0f, 720.0f);
    const std::vector<Vertex> vertices = RecordedQuads();
    ASSERT_EQ(vertices.size(), 12u);
    ExpectQuad(&vertices[0], 48, 678, 198, 688, {0x00, 0x80, 0x00, 0xff});
    ExpectQuad(&vertices[4], 48, 678, 108, 688, {0x00, 0xff, 0x00, 0xff});
    ExpectQuad(&vertices[8], 108, 678, 138, 688, {0x00, 0x00, 0x40, 0x80});
}

// The render thread's bar from the frame's tick marks, as the frame start
// builds it, drawn where its milliseconds put it.
TEST_F(OverlayRecording, TheRenderThreadsTicksBecomeItsSegmentsOnTheThirdRow) {
    const uint64_t millisecond = KZSystem_GetTicksPerSecond() / 1000;
    ASSERT_GT(millisecond, 0u);
    KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    const KZSCREEN_FRAME_TICKS saved = *ticks;
    *ticks = {};
    ticks->execute = 2 * millisecond;
    ticks->prepare = millisecond;
    ticks->pump = millisecond;
    ticks->present = 2 * millisecond;
    KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    const KZTIMINGBAR_GRAPH before = *graph;
    graph->x = 48.0f;
    graph->y = 32.0f;
    graph->scale = 15.0f;
    KZScreen_SetTimingBarsOn(true);
    KZScreen_UpdateTimingBars(KZSystem_GetTicks());
    ASSERT_GE(graph->bar_count, 3);
    KZTIMINGBAR_GRAPH render_only = *graph;
    render_only.bar_count = 3;
    render_only.bars[0].segment_count = 0;  // the other rows stay empty
    render_only.bars[0].total = 0;
    render_only.bars[1].segment_count = 0;
    render_only.bars[1].total = 0;
    KZTimingBars_Draw(render_only, 1280.0f, 720.0f);
    *graph = before;
    *ticks = saved;

    const std::vector<Vertex> vertices = RecordedQuads();
    // The bar over 6 ms, then execute, prepare, pump and present; the draw
    // calls took no time and make no segment.
    const struct {
        float x0, x1;
        std::array<uint8_t, 4> colour;
    } expected[] = {{48, 138, {0x00, 0x80, 0x00, 0xff}},
                    {48, 78, {0x00, 0x00, 0xff, 0xff}},
                    {78, 93, {0x40, 0x00, 0x00, 0xff}},
                    {93, 108, {0x40, 0x00, 0x40, 0xff}},
                    {108, 138, {0x40, 0x40, 0x40, 0x80}}};
    ASSERT_EQ(vertices.size(), std::size(expected) * 4);
    for (size_t q = 0; q < std::size(expected); ++q) {
        const Vertex* quad = &vertices[q * 4];
        EXPECT_NEAR(quad[0].x, expected[q].x0, 0.01f) << q;
        EXPECT_NEAR(quad[1].x, expected[q].x1, 0.01f) << q;
        EXPECT_EQ(quad[0].y, 654.0f) << q;
        EXPECT_EQ(quad[2].y, 664.0f) << q;
        EXPECT_EQ(quad[0].colour, expected[q].colour) << q;
    }
}

TEST_F(OverlayRecording, AnEmptyGraphDrawsNothing) {
    KZTimingBars_Draw(Graph(), 1280.0f, 720.0f);
    EXPECT_TRUE(NothingRecorded());
}

class MemoryBarRecording : public OverlayRecording {
protected:
    void SetUp() override {
        OverlayRecording::SetUp();
        heap_.AddMemory(memory_, sizeof memory_, 0, 0, 0);
    }
    alignas(16) static inline uint8_t memory_[64 * 1024];
    KZHEAP heap_;
};

TEST_F(MemoryBarRecording, ADefaultBarFillsTheViewsMiddleAndShowsUsedBlocksFromTheSecondFrame) {
    void* a = heap_.Allocate(1000, 16, 0, 0, 0);
    void* b = heap_.Allocate(5000, 16, 0, 0, 0);
    ASSERT_TRUE(a && b);
    KZSCREEN_MEMORY_BAR bar{};
    bar.block_colour = 0xff800080u;
    bar.background_colour = 0x20000000u;
    bar.heap = &heap_;
    // The first frame finds the heap's range: the background alone.
    KZScreen_DrawMemoryBarIn(&bar, 1280.0f, 720.0f);
    std::vector<Vertex> vertices = RecordedQuads();
    ASSERT_EQ(vertices.size(), 4u);
    ExpectQuad(&vertices[0], 128, 72, 1152, 102, {0, 0, 0, 0x20});
    ASSERT_LT(bar.low, bar.high);

    // From then on the used blocks, neighbours merged, inside the bar.
    mark_ = list_->cursor;
    KZScreen_DrawMemoryBarIn(&bar, 1280.0f, 720.0f);
    vertices = RecordedQuads();
    ASSERT_GE(vertices.size(), 8u);
    ExpectQuad(&vertices[0], 128, 72, 1152, 102, {0, 0, 0, 0x20});
    float previous_end = 0.0f;
    for (size_t q = 4; q < vertices.size(); q += 4) {
        EXPECT_EQ(vertices[q].colour, (std::array<uint8_t, 4>{0x80, 0x00, 0x80, 0xff}));
        EXPECT_EQ(vertices[q].y, 72.0f);
        EXPECT_EQ(vertices[q + 2].y, 102.0f);
        EXPECT_GE(vertices[q].x, 128.0f);
        EXPECT_LE(vertices[q + 1].x, 1152.0f);
        EXPECT_GT(vertices[q].x, previous_end) << "touching blocks are one segment";
        previous_end = vertices[q + 1].x;
    }
    heap_.Free(b, 0, 0);
    heap_.Free(a, 0, 0);
}

TEST_F(MemoryBarRecording, ABarWithoutHeapOrSwitchedOffDrawsNothing) {
    KZSCREEN_MEMORY_BAR bar{};
    bar.enable = 1;
    KZScreen_DrawMemoryBarIn(&bar, 1280.0f, 720.0f);
    KZScreen_DrawMemoryBar(&bar);
    bar.heap = &heap_;
    bar.enable = 0;
    KZScreen_DrawMemoryBar(&bar);
    EXPECT_TRUE(NothingRecorded());
}

TEST(MemoryBarPlacement, BarsShareTheWidthByTheirHeapsSizes) {
    alignas(16) static uint8_t big_memory[64 * 1024], small_memory[16 * 1024];
    KZHEAP big, small;
    big.AddMemory(big_memory, sizeof big_memory, 0, 0, 0);
    small.AddMemory(small_memory, sizeof small_memory, 0, 0, 0);
    ASSERT_GT(big.GetTotalBytes(), 0u);
    KZSCREEN_MEMORY_BAR* bars = KZScreen_GetMemoryBars();
    const KZSCREEN_MEMORY_BAR saved[2] = {bars[0], bars[1]};

    KZScreen_SetMemoryBarHeaps(&small, &big);
    KZScreen_PlaceMemoryBars(1000.0f);
    EXPECT_EQ(bars[0].block_colour, 0xff800080u);
    EXPECT_EQ(bars[1].block_colour, 0xff800000u);
    EXPECT_EQ(bars[0].background_colour, 0x20000000u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(bars[i].x, 100.0f);
        EXPECT_FLOAT_EQ(bars[i].height, 14.0f);
    }
    EXPECT_FLOAT_EQ(bars[0].y, 32.0f);
    EXPECT_FLOAT_EQ(bars[1].y, 48.0f);
    EXPECT_FLOAT_EQ(bars[1].width, 800.0f);
    EXPECT_FLOAT_EQ(bars[0].width, float(800.0 * double(small.GetTotalBytes()) / double(big.GetTotalBytes())));

    // The same heap twice: one bar.
    KZScreen_SetMemoryBarHeaps(&big, &big);
    EXPECT_EQ(bars[1].heap, nullptr);
    bars[0] = saved[0];
    bars[1] = saved[1];
}

}  // namespace
