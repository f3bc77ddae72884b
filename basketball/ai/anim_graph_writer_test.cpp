#include "basketball/ai/anim_graph_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "basketball/ai/anim_graph.h"

namespace {

ANIM_GRAPH_SOURCE GraphWriterTest_TwoSlots() {
    ANIM_GRAPH_SOURCE source;
    source.slots.resize(2);
    source.slots[0].animation = 0x1111;
    source.slots[0].kind = -3;
    source.slots[0].facing = 300;
    source.slots[1].animation = 0x2222;
    ANIM_GRAPH_SOURCE_TRANSITION there;
    there.target = 1;
    there.idWord = 6;
    EXPECT_TRUE(AnimGraph_MakeTriggerWord(3, 2, 40, 6, &there.triggerWord));
    there.windows = {10, 0, 11, 0, 12, 0};
    ANIM_GRAPH_SOURCE_TRANSITION back;
    back.target = 0;
    back.idWord = 2;
    EXPECT_TRUE(AnimGraph_MakeTriggerWord(0, 1, 0, 0, &back.triggerWord));
    source.slots[0].transitions = {there};
    source.slots[1].transitions = {back};
    return source;
}

TEST(AnimGraphWriter, WrittenGraphsPassTheLoaderAndRelocate) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AnimGraph_Write(GraphWriterTest_TwoSlots(), &bytes, &error)) << error;
    auto* copy = static_cast<uint8_t*>(std::aligned_alloc(16, bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    auto* graph = reinterpret_cast<ANIM_GRAPH*>(copy);
    ASSERT_TRUE(AnimGraph_Validate(graph, bytes.size()));
    EXPECT_FALSE(AnimGraph_Validate(graph, bytes.size() - 16)) << "a cut item is refused";
    AnimGraph_Relocate(graph);
    const auto* slots = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
    EXPECT_EQ(graph->slot_count, 2);
    EXPECT_EQ(graph->transition_count, 2);
    EXPECT_EQ(slots[0].name, 0x1111u);
    EXPECT_EQ(slots[0].packed & 0x7fu, 0x7du) << "kind -3 in seven bits";
    EXPECT_EQ(slots[0].packed >> 23, 300u);
    EXPECT_EQ((slots[0].packed >> 14) & 0x1ffu, 1u);
    const auto* first = reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(slots[0].first_transition));
    EXPECT_EQ(reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(first->target)), &slots[1]);
    EXPECT_EQ(first->condition, 6u);
    EXPECT_EQ(first->timing & 0xffu, 3u);
    EXPECT_EQ(((first->timing >> 14) & 7u) + 1, 2u);
    EXPECT_EQ((first->timing >> 17) & 0x1ffu, 40u);
    EXPECT_EQ(first->state_flags, 127u);
    const auto* windows = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(first->windows_or_key));
    EXPECT_EQ(windows[2], 11);
    std::free(copy);
}

TEST(AnimGraphWriter, RefusesWhatTheFormatCannotHold) {
    std::vector<uint8_t> bytes;
    std::string error;
    ANIM_GRAPH_SOURCE source = GraphWriterTest_TwoSlots();
    source.slots[0].transitions[0].target = 2;
    EXPECT_FALSE(AnimGraph_Write(source, &bytes, &error));
    source = GraphWriterTest_TwoSlots();
    source.slots[0].transitions[0].windows.pop_back();
    EXPECT_FALSE(AnimGraph_Write(source, &bytes, &error));
    source = GraphWriterTest_TwoSlots();
    source.slots[1].kind = 64;
    EXPECT_FALSE(AnimGraph_Write(source, &bytes, &error));
    uint32_t word = 0;
    EXPECT_FALSE(AnimGraph_MakeTriggerWord(1, 9, 0, 0, &word)) << "spacing beyond 8 frames";
    EXPECT_FALSE(AnimGraph_MakeTriggerWord(1, 1, 512, 0, &word));
    EXPECT_FALSE(AnimGraph_MakeTriggerWord(256, 1, 0, 0, &word));
}

}  // namespace
