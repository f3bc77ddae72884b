#include "common/main/main_layout.h"

#include <gtest/gtest.h>

#include "common/kzui/kzuievents.h"
#include "common/main/main_lighting.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr string_crc kElement = 0xE1u;
constexpr string_crc kPart = 0xA1u;

void SetIdentity(float (&m)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

// One element with two transforms: the element's own and one part's.
struct ONE_ELEMENT_LAYOUT {
    ONE_ELEMENT_LAYOUT() {
        SetIdentity(transforms[0]);
        SetIdentity(transforms[1]);
        element = {kElement, transforms, changed, 2, parts, 1};
        layout = {&element, 1};
    }
    float transforms[2][4][4];
    uint8_t changed[2] = {};
    LAYOUT_PART parts[1] = {{kPart, 1}};
    LAYOUT_ELEMENT element;
    LAYOUT layout;
};

TEST(Layout, ScaleAndOffsetTurnAnIdentityIntoThePlacement) {
    ONE_ELEMENT_LAYOUT l;
    const float offset[3] = {10, 20, 30};
    const float scale[3] = {2, 3, 4};
    Layout_ApplyTransform(&l.layout, offset, scale, nullptr);
    const float expected[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {10, 20, 30, 1}};
    for (int t = 0; t < 2; ++t) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(l.transforms[t][r][c], expected[r][c]) << t << " " << r << c;
        EXPECT_EQ(l.changed[t], 1);
    }
}

TEST(Layout, AnOverrideMovesOnlyTheAxesItNamesAndTheListEndsAtAZeroName) {
    ONE_ELEMENT_LAYOUT l;
    // The part sits 1, 2, 3 away from the element.
    l.transforms[1][3][0] = 1;
    l.transforms[1][3][1] = 2;
    l.transforms[1][3][2] = 3;
    const float offset[3] = {10, 20, 30};
    const float scale[3] = {1, 1, 1};
    const LAYOUT_OVERRIDE overrides[] = {
        {kElement, kPart, 5, 0},
        {0, 0, 0, 0},
        {kElement, kPart, 99, 99},  // after the end: never applied
    };
    Layout_ApplyTransform(&l.layout, offset, scale, overrides);
    EXPECT_EQ(l.transforms[1][3][0], 10 + 5);  // moved along the first axis
    EXPECT_EQ(l.transforms[1][3][1], 20 + 2);  // y 0: offset kept
    EXPECT_EQ(l.transforms[1][3][2], 30 + 3);  // the third axis keeps its offset
    EXPECT_EQ(l.transforms[0][3][0], 10);       // the element itself stays

    // Unknown names are skipped.
    const LAYOUT_OVERRIDE unknown[] = {{0xBAD, kPart, 7, 7}, {kElement, 0xBAD, 7, 7}, {0, 0, 0, 0}};
    Layout_ApplyTransform(&l.layout, offset, scale, unknown);
    EXPECT_EQ(l.transforms[1][3][0], 20 + 5);
}

TEST(ResourceLists, ThreeEmptyMemoryKindListsOnTheDefaultHeaps) {
    RESOURCE_LISTS container;
    ResourceLists_Init(&container, nullptr, nullptr, 0x77);
    const struct {
        string_crc kind;
        KZHEAPINTERFACE* heap;
    } expected[3] = {{0x306CD146u, KZHeap_GetGlobalHeap()},
                     {0xBB05A9C1u, KZHeap_GetGlobalHeap()},
                     {0x411536D5u, KZHeap_GetGraphicsHeap()}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(container.lists[i].memory_kind, expected[i].kind) << i;
        EXPECT_EQ(container.lists[i].heap, expected[i].heap) << i;
        EXPECT_EQ(container.lists[i].value, 0x77u) << i;
        EXPECT_EQ(container.lists[i].first, nullptr) << i;
        EXPECT_EQ(container.lists[i].count, 0) << i;
    }
    EXPECT_NE(KZHeap_GetGraphicsHeap(), KZHeap_GetGlobalHeap());

    KZHEAPINTERFACE* general = reinterpret_cast<KZHEAPINTERFACE*>(0x1000);
    KZHEAPINTERFACE* video = reinterpret_cast<KZHEAPINTERFACE*>(0x2000);
    ResourceLists_Init(&container, general, video, 1);
    EXPECT_EQ(container.lists[0].heap, general);
    EXPECT_EQ(container.lists[1].heap, general);
    EXPECT_EQ(container.lists[2].heap, video);
}

TEST(FrameAlpha, TheMainResetRestoresTheUiFrameAlpha) {
    KZUI_SetFrameAlpha(0.25f);
    Main_ResetFrameAlpha();
    EXPECT_EQ(KZUI_GetFrameAlpha(), 1.0f);
}

}  // namespace
