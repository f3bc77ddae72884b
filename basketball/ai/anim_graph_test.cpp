#include "basketball/ai/anim_graph.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/ai/anm_animation.h"

namespace {

// A stored graph built field by field: header, two slots, two transitions,
// a window table and a key index of five entries.
struct STORED_GRAPH {
    static constexpr size_t kSlots = 216, kTransitions = kSlots + 2 * 48, kWindows = kTransitions + 2 * 32,
                            kKeys = kWindows + 8, kSize = kKeys + 5 * 20 + 4;
    alignas(16) uint8_t bytes[kSize + 12] = {};
    ANIM_GRAPH* Graph() { return reinterpret_cast<ANIM_GRAPH*>(bytes); }
    template <typename T>
    T* At(size_t offset) {
        return reinterpret_cast<T*>(bytes + offset);
    }
    // Stores a self-relative (+1) link from the field to the target.
    void Link(uint64_t* field, size_t target) {
        *field = static_cast<uint64_t>(bytes + target - reinterpret_cast<uint8_t*>(field)) + 1;
    }
    STORED_GRAPH() {
        ANIM_GRAPH* g = Graph();
        Link(&g->slots, kSlots);
        Link(&g->transitions, kTransitions);
        Link(&g->keys, kKeys);
        g->slot_count = 2;
        g->transition_count = 2;
        g->key_count = 5;
        auto* slots = At<ANIM_GRAPH_SLOT>(kSlots);
        slots[0].name = ANM_NULL_NAME;
        slots[0].packed = 2u << 14;  // two outgoing transitions
        Link(&slots[0].first_transition, kTransitions);
        slots[1].name = 0;
        auto* transitions = At<ANIM_GRAPH_TRANSITION>(kTransitions);
        Link(&transitions[0].target, kSlots + 48);
        transitions[0].timing = 3;  // three windows
        Link(&transitions[0].windows_or_key, kWindows);
        transitions[1].flags = ANIM_GRAPH_KEYED_TARGET;
        transitions[1].windows_or_key = 0x12345u;  // a key, odd or not
        const uint32_t keys[5] = {5, 7, 7, 7, 9};
        for (int i = 0; i < 5; ++i) At<ANIM_GRAPH_KEY>(kKeys)[i] = {keys[i], i, 0, static_cast<uint16_t>(i), 0, 0};
    }
};

TEST(AnimGraph, RelocationTurnsEveryStoredLinkIntoAnAddress) {
    STORED_GRAPH stored;
    ASSERT_TRUE(AnimGraph_Validate(stored.Graph(), STORED_GRAPH::kSize));
    AnimGraph_Relocate(stored.Graph());
    ANIM_GRAPH* g = stored.Graph();
    EXPECT_EQ(g->slots, reinterpret_cast<uintptr_t>(stored.bytes + STORED_GRAPH::kSlots));
    auto* slots = stored.At<ANIM_GRAPH_SLOT>(STORED_GRAPH::kSlots);
    EXPECT_EQ(slots[0].first_transition, reinterpret_cast<uintptr_t>(stored.bytes + STORED_GRAPH::kTransitions));
    EXPECT_EQ(slots[1].first_transition, 0u);
    auto* transitions = stored.At<ANIM_GRAPH_TRANSITION>(STORED_GRAPH::kTransitions);
    EXPECT_EQ(transitions[0].target, reinterpret_cast<uintptr_t>(&slots[1]));
    EXPECT_EQ(transitions[1].windows_or_key, 0x12345u) << "a keyed target keeps its key";
    // Nothing named: no query, no animation.
    AnimGraph_ResolveAnimations(g);
    EXPECT_EQ(slots[0].animation, 0u);
    EXPECT_EQ(slots[1].animation, 0u);
}

TEST(AnimGraph, EmptyGraphRelocatesOnlyItsHeader) {
    alignas(16) uint8_t bytes[216 + 64] = {};
    auto* g = reinterpret_cast<ANIM_GRAPH*>(bytes);
    g->slots = 216 + 1;  // an empty array right after the header
    g->style_lists[3] = 216 - offsetof(ANIM_GRAPH, style_lists) - 3 * 8 + 8 + 1;
    ASSERT_TRUE(AnimGraph_Validate(g, sizeof(bytes)));
    AnimGraph_Relocate(g);
    EXPECT_EQ(g->slots, reinterpret_cast<uintptr_t>(bytes + 216));
    EXPECT_EQ(g->style_lists[3], reinterpret_cast<uintptr_t>(bytes + 224));
    EXPECT_EQ(g->transitions, 0u);
}

TEST(AnimGraph, KeyRangeFindsTheWholeRun) {
    STORED_GRAPH stored;
    AnimGraph_Relocate(stored.Graph());
    const ANIM_GRAPH_KEY* first = nullptr;
    int32_t count = 0;
    AnimGraph_FindKeyRange(stored.Graph(), 7, &first, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(first->value_a, 1);
    AnimGraph_FindKeyRange(stored.Graph(), 9, &first, &count);
    EXPECT_EQ(count, 1);
    AnimGraph_FindKeyRange(stored.Graph(), 6, &first, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
}

TEST(AnimGraph, DamagedGraphsAreRefused) {
    const struct {
        const char* what;
        void (*damage)(STORED_GRAPH*);
    } cases[] = {
        {"negative count", [](STORED_GRAPH* s) { s->Graph()->slot_count = -1; }},
        {"counted array without storage", [](STORED_GRAPH* s) { s->Graph()->slots = 0; }},
        {"slot transitions without storage",
         [](STORED_GRAPH* s) { s->At<ANIM_GRAPH_SLOT>(STORED_GRAPH::kSlots)[0].first_transition = 0; }},
        {"count past the item", [](STORED_GRAPH* s) { s->Graph()->key_count = 50; }},
        {"link outside", [](STORED_GRAPH* s) { s->Graph()->transitions = 0x100001; }},
        {"link already an address", [](STORED_GRAPH* s) { s->Graph()->slots = 0x1000; }},
        {"transitions past the array",
         [](STORED_GRAPH* s) { s->At<ANIM_GRAPH_SLOT>(STORED_GRAPH::kSlots)[0].packed = 511u << 14; }},
        {"window table past the item",
         [](STORED_GRAPH* s) { s->At<ANIM_GRAPH_TRANSITION>(STORED_GRAPH::kTransitions)[0].timing = 255; }},
    };
    for (const auto& c : cases) {
        STORED_GRAPH stored;
        c.damage(&stored);
        EXPECT_FALSE(AnimGraph_Validate(stored.Graph(), STORED_GRAPH::kSize)) << c.what;
    }
    EXPECT_FALSE(AnimGraph_Validate(nullptr, 1000));
}

}  // namespace
