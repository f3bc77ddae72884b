#include "kzlibrary/scene/kzmeshdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzrendercontext.h"

namespace {

struct Call {
    uint16_t material;
    uint32_t first, count;
    int32_t base;
    uint32_t instances;
    bool operator==(const Call&) const = default;
};

class RecordingContext : public KZRENDERCONTEXT {
public:
    void LoadMaterialState(uint16_t material_index) override { material = material_index; }
    int32_t DrawPrimitive(const KZRENDERCONTEXT_DRAW& draw, uint32_t instance_count) override {
        calls.push_back({material, draw.first, draw.count, draw.base, instance_count});
        return static_cast<int32_t>(calls.size());
    }
    uint16_t material = 0xFFFF;
    std::vector<Call> calls;
};

KZMESH_PRIMITIVE Primitive(uint32_t first, uint32_t count, uint16_t material, uint16_t merge, uint32_t bits = 1) {
    KZMESH_PRIMITIVE record{};
    record.first = first;
    record.count = count;
    record.base = 5;
    record.material = material;
    record.merge_count = merge;
    record.visibility_word = 0;
    record.visibility_bits = bits;
    return record;
}

class MeshDraw : public ::testing::Test {
protected:
    MeshDraw() {
        context.visibility_words = &word;
        context.visibility_word_count = 1;
    }
    int32_t Draw(std::vector<KZMESH_PRIMITIVE> records, const KZMESH_INSTANCE* instance = nullptr) {
        stored = std::move(records);
        list.count = static_cast<uint32_t>(stored.size());
        list.records = stored.data();
        return KZMesh_DrawPrimitives(&context, instance, &list);
    }
    uint32_t word = 0x3;
    RecordingContext context;
    std::vector<KZMESH_PRIMITIVE> stored;
    KZMESH_PRIMITIVE_LIST list{};
};

TEST_F(MeshDraw, AdjacentVisiblePrimitivesMergeUpToTheMergeCount) {
    EXPECT_EQ(Draw({Primitive(0, 6, 7, 2), Primitive(6, 3, 8, 0), Primitive(9, 12, 9, 0)}), 1);
    EXPECT_EQ(context.calls, (std::vector<Call>{{7, 0, 21, 5, 1}}));
    context.calls.clear();
    EXPECT_EQ(Draw({Primitive(0, 6, 7, 0), Primitive(6, 3, 8, 0), Primitive(9, 12, 9, 0)}), 3);
    EXPECT_EQ(context.calls, (std::vector<Call>{{7, 0, 6, 5, 1}, {8, 6, 3, 5, 1}, {9, 9, 12, 5, 1}}));
}

TEST_F(MeshDraw, HiddenPrimitivesSplitRunsAndAreSkipped) {
    Draw({Primitive(0, 6, 1, 3), Primitive(6, 3, 2, 0, 0x4), Primitive(9, 3, 3, 1), Primitive(12, 3, 4, 0)});
    EXPECT_EQ(context.calls, (std::vector<Call>{{1, 0, 6, 5, 1}, {3, 9, 6, 5, 1}}));
    context.calls.clear();
    // A merge count longer than the list stops at its end.
    Draw({Primitive(0, 6, 1, 60000), Primitive(6, 4, 2, 0)});
    EXPECT_EQ(context.calls, (std::vector<Call>{{1, 0, 10, 5, 1}}));
}

TEST_F(MeshDraw, VisibilityWordsOutsideTheContextAreHidden) {
    KZMESH_PRIMITIVE far = Primitive(0, 3, 1, 0);
    far.visibility_word = 5;
    EXPECT_EQ(Draw({far}), 0);
    EXPECT_TRUE(context.calls.empty());
}

TEST_F(MeshDraw, InstanceCountsRoundTheTypesCountValue) {
    alignas(4) uint8_t data[8] = {};
    const KZMESH_INSTANCE_TYPE with_count{4, 'M'}, without{-1, 'M'};
    struct Case {
        float value;
        uint32_t expected;
    } cases[] = {{2.4f, 2}, {2.5f, 3}, {-3.0f, 0}, {0.49f, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        std::memcpy(data + 4, &c.value, 4);
        const KZMESH_INSTANCE instance{&with_count, data};
        EXPECT_EQ(KZMesh_GetInstanceCount(&instance), c.expected) << c.value;
    }
    const KZMESH_INSTANCE plain{&without, data};
    EXPECT_EQ(KZMesh_GetInstanceCount(&plain), 1u);
    EXPECT_EQ(KZMesh_GetInstanceCount(nullptr), 1u);
    float four = 4.0f;
    std::memcpy(data + 4, &four, 4);
    const KZMESH_INSTANCE instance{&with_count, data};
    Draw({Primitive(0, 3, 1, 0)}, &instance);
    EXPECT_EQ(context.calls.back().instances, 4u);
}

TEST_F(MeshDraw, KindsEAndFDrawTheirAlternativeArraysOneByOne) {
    const KZMESH_PRIMITIVE e[2] = {Primitive(0, 3, 1, 5), Primitive(3, 3, 2, 0)};
    const KZMESH_PRIMITIVE f[1] = {Primitive(30, 3, 9, 0, 0x8)};
    list.alternatives[0] = e;
    list.alternative_counts[0] = 2;
    list.alternatives[1] = f;
    list.alternative_counts[1] = 1;
    const KZMESH_INSTANCE_TYPE type_e{-1, 'E'}, type_f{-1, 'F'};
    const KZMESH_INSTANCE instance_e{&type_e, nullptr}, instance_f{&type_f, nullptr};
    EXPECT_EQ(Draw({Primitive(100, 1, 0, 0)}, &instance_e), 2);
    EXPECT_EQ(context.calls, (std::vector<Call>{{1, 0, 3, 5, 1}, {2, 3, 3, 5, 1}}));
    context.calls.clear();
    EXPECT_EQ(Draw({}, &instance_f), 0);  // its only record is hidden
    EXPECT_TRUE(context.calls.empty());
}

TEST(SceneConstants, ReserveTakesConstantSpaceAtTheTopOfTheList) {
    kztest::ScopedPool pool{1, 1, 64 * 1024};
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    const uint8_t* top = list->top;
    KZDISPLAYLIST_MATRIXBLOCK* block = KZSceneConstants_Reserve(list, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 3);
    EXPECT_LT(list->top, top);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data) % 16, 0u);
    EXPECT_EQ(KZSceneConstants_Reserve(list, -1), nullptr);
    EXPECT_EQ(KZSceneConstants_Reserve(nullptr, 1), nullptr);
    KZDisplayListPool_Submit(list, 0);
}

}  // namespace
