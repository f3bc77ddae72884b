#include "kzlibrary/graphics/kzscreenevents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

struct RecordingListener : KZWINDOW_EVENT_LISTENER {
    std::vector<int>* log = nullptr;
    int id = 0;
    KZWINDOW_EVENT_LISTENER* remove_on_call = nullptr;
};

void RecordScreenEvent(int event, const void*, KZWINDOW_EVENT_LISTENER* node) {
    auto* self = static_cast<RecordingListener*>(node);
    self->log->push_back(self->id * 100 + event);
    if (self->remove_on_call) KZScreen_RemoveEventListener(self->remove_on_call);
}

class ScreenEvents : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            nodes_[i] = RecordingListener{};
            nodes_[i].callback = &RecordScreenEvent;
            nodes_[i].log = &log_;
            nodes_[i].id = i + 1;
        }
    }
    void TearDown() override {
        for (RecordingListener& node : nodes_) KZScreen_RemoveEventListener(&node);
    }
    RecordingListener nodes_[3];
    std::vector<int> log_;
};

TEST_F(ScreenEvents, ListenersAreCalledInTheOrderTheyWereAdded) {
    for (RecordingListener& node : nodes_) KZScreen_AddEventListener(&node);
    KZScreen_AddEventListener(&nodes_[0]);  // already in the list: stays first
    KZScreen_SendEvent(6, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{106, 206, 306}));
    KZScreen_RemoveEventListener(&nodes_[1]);
    EXPECT_EQ(nodes_[1].next, &nodes_[1]);
    EXPECT_EQ(nodes_[1].previous, &nodes_[1]);
    log_.clear();
    KZScreen_SendEvent(1, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{101, 301}));
}

TEST_F(ScreenEvents, ANodeWithoutCallbackIsSkipped) {
    nodes_[1].callback = nullptr;
    for (RecordingListener& node : nodes_) KZScreen_AddEventListener(&node);
    KZScreen_SendEvent(3, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{103, 303}));
}

// Removal while the walk runs: of the listener itself, and of the one after
// it (which would otherwise leave the walk on a node linked to itself).
TEST_F(ScreenEvents, RemovalDuringTheWalkKeepsTheWalkSound) {
    for (RecordingListener& node : nodes_) KZScreen_AddEventListener(&node);
    nodes_[0].remove_on_call = &nodes_[0];
    KZScreen_SendEvent(0, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{100, 200, 300}));
    log_.clear();
    nodes_[1].remove_on_call = &nodes_[2];
    KZScreen_SendEvent(2, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{202}));
    KZScreen_SendEvent(2, nullptr);
    EXPECT_EQ(log_, (std::vector<int>{202, 202}));
}

TEST(ScreenHelpers, FeatureLevelsAreZeroTerminated) {
    const uint32_t* levels = KZScreen_GetFeatureLevels();
    EXPECT_EQ(levels[0], 0xb000u);
    EXPECT_EQ(levels[1], 0xa100u);
    EXPECT_EQ(levels[2], 0xa000u);
    EXPECT_EQ(levels[3], 0u);
}

std::u16string Text(const kzwchar* text) { return text; }

TEST(ScreenHelpers, UnknownHashesRotateThroughSixteenBuffers) {
    const kzwchar* first = HashName_Text(0x1234abcdu);
    EXPECT_EQ(Text(first), u"<0x1234abcd>");
    EXPECT_EQ(Text(HashName_Text(0)), u"<0x00000000>");
    for (int i = 2; i < 16; ++i) EXPECT_NE(HashName_Text(0xdead0000u + i), first);
    const kzwchar* seventeenth = HashName_Text(0xfeedu);
    EXPECT_EQ(seventeenth, first) << "the 17th text reuses the first buffer";
    EXPECT_EQ(Text(first), u"<0x0000feed>");
}

TEST(MemoryBar, DefaultsTakeTheView) {
    KZSCREEN_MEMORY_BAR bar{};
    const KZSCREEN_BAR_RECT rect = KZScreen_LayoutMemoryBar(bar, 1280.0f, 720.0f);
    EXPECT_FLOAT_EQ(rect.x, 128.0f);
    EXPECT_FLOAT_EQ(rect.y, 72.0f);
    EXPECT_FLOAT_EQ(rect.width, 1024.0f);
    EXPECT_FLOAT_EQ(rect.height, 30.0f);
    bar.x = 10.0f;
    bar.y = 20.0f;
    bar.width = 300.0f;
    bar.height = 14.0f;
    const KZSCREEN_BAR_RECT own = KZScreen_LayoutMemoryBar(bar, 1280.0f, 720.0f);
    EXPECT_FLOAT_EQ(own.x, 10.0f);
    EXPECT_FLOAT_EQ(own.width, 300.0f);
    EXPECT_FLOAT_EQ(own.height, 14.0f);
}

TEST(MemoryBar, UsedBlocksBecomeSegmentsWithinTheBar) {
    alignas(16) static uint8_t memory[64 * 1024];
    KZHEAP heap;
    heap.AddMemory(memory, sizeof memory, 0, 0, 0);
    void* a = heap.Allocate(1000, 16, 0, 0, 0);
    void* b = heap.Allocate(5000, 16, 0, 0, 0);
    ASSERT_TRUE(a && b);
    KZSCREEN_MEMORY_BAR bar{};
    bar.enable = 1;
    bar.heap = &heap;
    const KZSCREEN_BAR_RECT rect{100.0f, 10.0f, 1000.0f, 14.0f};
    KZSCREEN_BAR_SEGMENT segments[16];
    const uint32_t first = KZScreen_MemoryBarSegments(&bar, rect, segments, 16);
    EXPECT_GE(first, 2u);
    EXPECT_LT(bar.low, bar.high) << "the first walk finds the range";
    const uint32_t second = KZScreen_MemoryBarSegments(&bar, rect, segments, 16);
    ASSERT_EQ(second, first);
    for (uint32_t i = 0; i < second; ++i) {
        EXPECT_GE(segments[i].x0, 100);
        EXPECT_LE(segments[i].x1, 1100);
        EXPECT_LE(segments[i].x0, segments[i].x1);
    }
    heap.Free(b, 0, 0);
    heap.Free(a, 0, 0);
}

}  // namespace
