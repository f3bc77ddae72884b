#include "common/kzui/kzuidraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuilighting.h"

namespace {

using namespace kzui_testing;

// Records every printed text with its box and the UI's stack depths.
struct RECORDING_SINK final : KZUI_DRAW_SINK {
    struct TEXT {
        string_crc element;
        std::u16string text;
        float box_x, width, height;
        int32_t camera_depth, lighting_depth;
    };
    void PrintText(KZUIELEMENT* element, const kzwchar* text, float box_x, float width, float height,
                   const KZUI_MATRIX&) override {
        texts.push_back({element->name, text, box_x, width, height, KZUI_Get()->camera_depth,
                         KZUI_Get()->lighting_depth});
    }
    void DrawScene(KZUIELEMENT*, const KZUI_MATRIX&) override { ++scenes; }
    std::vector<TEXT> texts;
    int scenes = 0;
};

class Drawing : public ::testing::Test {
protected:
    Drawing() {
        ui_->Reset();
        ui_->Start();
        ui_->draw_sink = &sink_;
    }
    ~Drawing() override {
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        ui_->Reset();
        KZUI_SetStringLookup(nullptr);
    }
    void Draw(TREE* tree) {
        ui_->PushRoot(tree->Root(), 0, 1);
        ui_->Update(0.0f);
        ui_->Render(nullptr, 1);
    }
    KZUI* ui_ = KZUI_Get();
    RECORDING_SINK sink_;
};

TEST_F(Drawing, HiddenSubtreesAreSkippedAndTextsTakeTheirDefaults) {
    KZUIELEMENT_SOURCE hidden = Element("Hidden", "Group", {Element("Inside", "Text")});
    On(&hidden, "START_STATE", "Init", {Set("Visible", KZUIArg_Int(0))});
    KZUIELEMENT_SOURCE named = Element("Named", "Text");
    On(&named, "START_STATE", "Init", {Set("TextField", KZUIArg_Crc(Crc("Known")))});
    TREE tree(Element("Root", "Group", {hidden, Element("Shown", "Text"), named}));
    KZUI_SetStringLookup([](string_crc id) -> const kzwchar* { return id == Crc("Known") ? u"Hello" : nullptr; });
    Draw(&tree);
    ASSERT_EQ(sink_.texts.size(), 2u);
    EXPECT_EQ(sink_.texts[0].element, Crc("Shown"));
    EXPECT_EQ(sink_.texts[0].text, u"Sample");  // no id: the stand-in text
    EXPECT_FLOAT_EQ(sink_.texts[0].width, 300.0f);
    EXPECT_FLOAT_EQ(sink_.texts[0].height, 100.0f);
    EXPECT_EQ(sink_.texts[1].text, u"Hello");
    ui_->PopRoot(tree.Root());
}

TEST_F(Drawing, CameraAndLightingPushesNestAtMostEightDeep) {
    KZUIELEMENT_SOURCE inner = Element("Text", "Text");
    for (int i = 0; i < 10; ++i) {
        KZUIELEMENT_SOURCE group = Element(("G" + std::to_string(i)).c_str(), "Group", {inner});
        On(&group, "START_STATE", "Init",
           {Set("OverrideCameraScene", KZUIArg_Crc(Crc("NONE"))), Set("OverrideLightingScene", KZUIArg_Crc(Crc("NONE")))});
        inner = group;
    }
    TREE tree(Element("Root", "Group", {inner}));
    Draw(&tree);
    ASSERT_EQ(sink_.texts.size(), 1u);
    EXPECT_EQ(sink_.texts[0].camera_depth, KZUI_DRAW_STACK_DEPTH - 1);
    EXPECT_EQ(sink_.texts[0].lighting_depth, KZUI_DRAW_STACK_DEPTH - 1);
    EXPECT_EQ(ui_->camera_depth, -1);  // everything pushed was taken back
    ui_->PopRoot(tree.Root());
}

TEST_F(Drawing, DrawingOffDrawsNothing) {
    TREE tree(Element("Root", "Group", {Element("T", "Text")}));
    ui_->SetFlags(KZUI_FLAG_DRAWING_OFF, KZUI_FLAG_DRAWING_OFF);
    Draw(&tree);
    EXPECT_TRUE(sink_.texts.empty());
    ui_->PopRoot(tree.Root());
}

TEST_F(Drawing, PlacementAnchorsToTheScreenEdgeAndRotatesInAngleUnits) {
    KZUIELEMENT_SOURCE anchored = Element("A", "Text");
    On(&anchored, "START_STATE", "Init",
       {Set("Anchor.x", KZUIArg_Int(1)), Set("BottomLeft.x", KZUIArg_Float(-50)), Set("Scale.x", KZUIArg_Float(2))});
    TREE tree(Element("Root", "Group", {anchored}));
    ui_->PushRoot(tree.Root(), 0, 1);
    ui_->SetScreenSize(1280, 720);
    KZUIELEMENT* a = tree.Find("A");
    EXPECT_FLOAT_EQ(KZUI_AnchorTerm(ui_, a, false), -540.0f);
    KZUI_MATRIX m;
    KZUI_ComputeElementMatrix(ui_, &m, a, KZUI_MATRIX::Identity());
    EXPECT_FLOAT_EQ(m.m[3][0], -540.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f);
    EXPECT_EQ(KZUI_DegreesToAngle16(0.5f), -91);
    EXPECT_EQ(KZUI_DegreesToAngle16(-0.5f), 91);
    ui_->PopRoot(tree.Root());
}

TEST(UiLighting, TheWrapTermStaysUnderOneAndTheCountFollowsEnabledLights) {
    const float term = KZUILighting_WrapTerm(0.0f);
    uint32_t bits = 0;
    std::memcpy(&bits, &term, 4);
    EXPECT_EQ(bits, 0x3F7FDF77u);
    EXPECT_FLOAT_EQ(KZUILighting_WrapTerm(1.0f), 0.5f);

    KZUILIGHTING record;
    record.Init();
    EXPECT_EQ(record.count, 1);
    KZUILIGHT light;
    light.enabled = 1;
    record.SetLight(light, 2);
    record.SetLight(light, 2);
    EXPECT_EQ(record.count, 2);
    record.SetLight(light, 4);  // no such slot
    EXPECT_EQ(record.count, 2);
    float registers[KZUILIGHTING_REGISTERS][4];
    record.Pack(registers);
    std::memcpy(&bits, &registers[3][0], 4);
    EXPECT_EQ(bits, 0x3F7FDF77u);
}

}  // namespace
