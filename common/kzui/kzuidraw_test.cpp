#include "common/kzui/kzuidraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuilighting.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/scene/kzscene.h"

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
    void DrawScene(KZUIELEMENT*, const KZSCENE*, const KZUI_MATRIX&) override { ++scenes; }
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

TEST_F(Drawing, AnEighthNestedCameraOrLightingPushIsIgnored) {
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
    // Seven pushes stand (depths 0-6); the eighth and later are ignored.
    EXPECT_EQ(sink_.texts[0].camera_depth, 6);
    EXPECT_EQ(sink_.texts[0].lighting_depth, 6);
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

TEST(UiLighting, PackingWritesTheConeFalloffAndTheShadingParameters) {
    KZUILIGHTING record;
    record.Init();
    float registers[KZUILIGHTING_REGISTERS][4];
    record.Pack(registers);
    // Light 0: inner 2.0, outer 2.0 + 0.01, both as 16-bit angles.
    const float unit = 2.0f * 3.14159265358979f / 65536.0f;
    const float c_in = std::cos(std::lround(2.0f / unit) * unit);
    const float c_out = std::cos(std::lround(2.01f / unit) * unit);
    const float scale = 1.0f / (c_out - c_in);
    EXPECT_FLOAT_EQ(registers[0][1], 1000.0f);
    EXPECT_FLOAT_EQ(registers[0][3], scale);
    EXPECT_FLOAT_EQ(registers[1][1], -1.0f);
    EXPECT_FLOAT_EQ(registers[1][3], scale * c_out);
    EXPECT_FLOAT_EQ(registers[2][0], 3.0f);  // colour 1 times intensity 3
    EXPECT_FLOAT_EQ(registers[6][0], 0.0f);  // light 1 is off
    const struct {
        int32_t reg;
        float value;
    } parameters[] = {{32, 1.0f}, {33, 1.0f}, {39, 1.0f}, {42, 1.0f}, {40, 0.8f}, {46, 15.0f},
                      {41, 0.5f}, {48, 0.75f}, {49, 3.0f}, {45, 0.0f}, {38, 0.0f}};
    for (const auto& p : parameters) EXPECT_FLOAT_EQ(registers[p.reg][0], p.value) << p.reg;
    record.switch_a = 0;
    record.switch42 = 0;
    record.lights[0].colour[0] = 0.5f;
    record.Pack(registers);
    EXPECT_FLOAT_EQ(registers[39][0], 0.0f);
    EXPECT_FLOAT_EQ(registers[42][0], 0.0f);
    EXPECT_FLOAT_EQ(registers[33][0], 0.5f);

    // A light whose outer angle lies 0.01 inside its inner one has no falloff, not an infinite one.
    KZUILIGHT narrow = record.lights[0];
    narrow.outer_angle = narrow.inner_angle - 0.01f;
    record.SetLight(narrow, 1);
    record.Pack(registers);
    EXPECT_TRUE(std::isfinite(registers[4][3]));

    // The matrix switch moves the lights by the light matrix.
    record.matrix_switch = 1;
    for (int k = 0; k < 4; ++k) record.light_matrix[5 * k] = 1.0f;
    record.light_matrix[12] = 50.0f;
    record.Pack(registers);
    EXPECT_FLOAT_EQ(registers[0][0], 50.0f);
    EXPECT_FLOAT_EQ(record.lights[0].cached_position[0], 50.0f);
    EXPECT_FLOAT_EQ(registers[1][1], -1.0f);
}

}  // namespace

namespace {

// A rig scene built in memory: lights with their attribute tables and one marker.
struct RIG {
    std::vector<KZSCENE_ATTRIBUTE> attributes[7];
    KZSCENE_ATTRIBUTES tables[7];
    KZSCENE_LIGHT lights[7] = {};
    KZSCENE_MARKER marker = {};
    std::u16string marker_name = u"Aim";
    KZSCENE scene;

    static KZSCENE_ATTRIBUTE Int(uint32_t key, int32_t value) {
        KZSCENE_ATTRIBUTE a{};
        a.kind = KZSCENE_ATTRIBUTE::INTEGER;
        a.key = key;
        std::memcpy(a.value, &value, sizeof value);
        return a;
    }
    static KZSCENE_ATTRIBUTE Float(uint32_t key, float value) {
        KZSCENE_ATTRIBUTE a{};
        a.kind = KZSCENE_ATTRIBUTE::FLOAT;
        a.key = key;
        std::memcpy(a.value, &value, sizeof value);
        return a;
    }
    // A light at (0, height, 0) facing down, of the kind and intensity.
    void Light(int i, uint32_t kind, float intensity, bool in_game) {
        lights[i].kind = kind;
        lights[i].intensity = intensity;
        lights[i].colour = 0x00336699u;
        lights[i].local[9] = 1.0f;  // row 2 points up: the light faces down
        lights[i].local[13] = 100.0f + float(i);
        lights[i].local[15] = 1.0f;
        if (in_game) attributes[i].push_back(Int(KZStringCrcConst("KZ_INGAME_LIGHT"), 1));
    }
    RIG() {
        Light(0, 3, 2.0f, true);
        attributes[0].push_back(Float(KZStringCrcConst("CONEANGLE"), 1.0f));
        attributes[0].push_back(Float(KZStringCrcConst("PENUMBRAANGLE"), 0.2f));
        attributes[0].push_back(Float(KZStringCrcConst("KZ_WRAP"), 0.5f));
        attributes[0].push_back(Float(0xC075EF51u, 0.6f));  // a float switch rounds to on
        Light(1, 3, 2.0f, false);                           // not an in-game light
        Light(2, 3, 0.0f, true);                            // counted, but dark
        Light(3, 1, 2.0f, true);                            // counted, not a spot
        Light(4, 3, 1.0f, true);                            // aimed at the marker
        KZSCENE_ATTRIBUTE name{};
        name.kind = KZSCENE_ATTRIBUTE::STRING;
        name.key = 0xFD26794Eu;
        const char16_t* text = marker_name.c_str();
        std::memcpy(name.value, &text, sizeof text);
        attributes[4].push_back(name);
        Light(5, 3, 2.0f, true);  // a fifth in-game light: the walk stops before it
        for (int i = 0; i < 7; ++i) {
            tables[i] = {static_cast<int32_t>(attributes[i].size()), attributes[i].data()};
            lights[i].attributes = &tables[i];
        }
        marker.name = marker_name.data();
        marker.local[12] = 5.0f;
        marker.local[15] = 1.0f;
        scene.light_count = 6;
        scene.lights = lights;
        scene.marker_count = 1;
        scene.markers = &marker;
    }
};

TEST(UiLighting, ARigGivesItsInGameSpotLightsUpToTheFirstFourCounted) {
    RIG rig;
    KZUILIGHTING lighting;
    lighting.Init();
    lighting.SetRig(nullptr);
    EXPECT_EQ(lighting.count, 1);  // a null rig changes nothing
    lighting.SetRig(&rig.scene);
    EXPECT_EQ(lighting.GetRig(), &rig.scene);
    ASSERT_EQ(lighting.count, 2);
    const KZUILIGHT& first = lighting.lights[0];
    EXPECT_EQ(first.enabled, 1);
    EXPECT_FLOAT_EQ(first.position[1], 100.0f);
    EXPECT_FLOAT_EQ(first.target[1], 0.0f);  // the point of its axis nearest the origin
    EXPECT_FLOAT_EQ(first.colour[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(first.colour[2], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(first.colour[3], 2.0f);
    EXPECT_FLOAT_EQ(first.inner_angle, 0.5f);
    EXPECT_NEAR(first.outer_angle, 0.71f, 1e-6f);
    EXPECT_FLOAT_EQ(first.wrap, 0.5f);
    EXPECT_FLOAT_EQ(first.cached_direction[1], -1.0f);
    EXPECT_EQ(first.source, &rig.lights[0]);
    const KZUILIGHT& second = lighting.lights[1];
    EXPECT_EQ(second.source, &rig.lights[4]);
    EXPECT_FLOAT_EQ(second.target[0], 5.0f);  // the marker's position
    EXPECT_FLOAT_EQ(second.inner_angle, 3.14159265f);  // no cone angle: a half turn
    EXPECT_FLOAT_EQ(second.colour[3], 0.0f);
    for (int i = 2; i < KZUILIGHTING_LIGHTS; ++i) {
        EXPECT_EQ(lighting.lights[i].enabled, 0) << i;
        EXPECT_FLOAT_EQ(lighting.lights[i].intensity, 0.0f) << i;
    }
}

const KZSCENE* g_preset_scene = nullptr;

TEST(UiLighting, PresetsTakeTheirRigAndCameraSwitchOrSwitchEverythingOff) {
    RIG rig;
    g_preset_scene = &rig.scene;
    KZUILighting_SetRigLookup([](uint32_t name) { return name == 0x3BFE3BF4u ? g_preset_scene : nullptr; });
    KZUILIGHTING lighting(2);
    EXPECT_EQ(lighting.count, 2);
    EXPECT_EQ(lighting.camera_relative, 1);
    EXPECT_FLOAT_EQ(lighting.camera_offset[3], 1.0f);

    lighting.matrix_switch = 1;
    lighting.SetRigPreset(1);  // not loaded: the lights stay, the switches follow the preset
    EXPECT_EQ(lighting.count, 2);
    EXPECT_EQ(lighting.camera_relative, 0);
    EXPECT_EQ(lighting.matrix_switch, 0);

    lighting.SetRigPreset(0);
    EXPECT_EQ(lighting.count, 0);
    for (const KZUILIGHT& light : lighting.lights) EXPECT_EQ(light.enabled, 0);
    lighting.SetRigPreset(7);  // no such preset
    EXPECT_EQ(lighting.camera_relative, 0);

    KZUILIGHTING copy;
    KZUILIGHTING::CopyDefaults(&copy);
    EXPECT_EQ(copy.count, 1);
    EXPECT_FLOAT_EQ(copy.registers45_44_40_46_41_48_49[3], 15.0f);
    EXPECT_FLOAT_EQ(copy.lights[2].target[3], 1.0f);
    KZUILighting_SetRigLookup(nullptr);
}

}  // namespace

namespace {

TEST(UiLighting, AnUploadTurnsCameraRelativeLightsByTheCameraAndFillsSixtyFourRegisters) {
    KZUILIGHTING record;
    record.Init();
    record.lights[0].position[1] = 0.0f;
    record.lights[0].position[2] = 10.0f;  // 10 along the camera's z
    record.lights[0].target[2] = 0.0f;
    record.camera_offset[0] = 1.0f;
    // The camera's axes: x turned onto -z, z onto x (a quarter turn about y).
    const float camera[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 5, 5, 1};
    float registers[KZUILIGHTING_UPLOAD_REGISTERS][4];
    std::memset(registers, 0x7F, sizeof registers);
    record.Upload(camera, registers);
    // Not camera relative: the stored position goes out as it is.
    EXPECT_FLOAT_EQ(registers[0][2], record.lights[0].cached_position[2]);
    EXPECT_FLOAT_EQ(registers[63][0], 0.0f);  // the unused registers are cleared

    record.camera_relative = 1;
    record.Upload(camera, registers);
    EXPECT_FLOAT_EQ(registers[0][0], 11.0f);  // z 10 became x 10, then the offset
    EXPECT_FLOAT_EQ(registers[0][2], 0.0f);
    EXPECT_FLOAT_EQ(registers[1][0], -1.0f);  // it looks back along -x
    record.camera_relative = 0;
}

}  // namespace
