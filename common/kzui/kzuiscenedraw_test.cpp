#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzscenematerial.h"
#include "kzlibrary/text/kztext.h"

namespace {

using namespace kzui_testing;

// Remembers everything the scene drawing hands to the drawing backend.
struct SCENE_SINK final : KZUI_DRAW_SINK {
    struct VIEW {
        int32_t view;
        KZUI_MATRIX camera;
        float scale;
    };
    struct TEXT {
        string_crc element;
        std::u16string text;
        float box_x, width, height;
    };
    void PrintText(KZUIELEMENT* element, const kzwchar* text, float box_x, float width, float height,
                   const KZUI_MATRIX&) override {
        texts.push_back({element->name, text, box_x, width, height});
    }
    void DrawScene(KZUIELEMENT* element, const KZSCENE* scene, const KZUI_MATRIX& matrix) override {
        scenes.push_back(scene);
        scene_views.push_back(views.empty() ? VIEW{-1, {}, 0} : views.back());
        scene_lighting.push_back(uploads.empty() ? std::vector<float>{} : uploads.back());
        scene_elements.push_back(element->name);
        scene_matrices.push_back(matrix);
    }
    void SetView(int32_t view, const KZUI_MATRIX& camera, float scale) override { views.push_back({view, camera, scale}); }
    void UploadLighting(const float (*registers)[4], int32_t count, int32_t) override {
        uploads.emplace_back(&registers[0][0], &registers[0][0] + 4 * count);
    }
    void DrawQuad(KZUIELEMENT*, const KZTEXTURE*, const KZUI_SPRITE_VERTEX* v, const KZUI_MATRIX& m) override {
        quads.emplace_back(v, v + 4);
        quad_matrices.push_back(m);
    }
    void DrawLines(const float (*)[2], int32_t count, uint32_t colour, const KZUI_MATRIX&) override {
        lines.push_back({count, colour});
    }
    void ClearDepth() override { ++depth_clears; }

    std::vector<TEXT> texts;
    std::vector<const KZSCENE*> scenes;
    std::vector<VIEW> scene_views;
    std::vector<std::vector<float>> scene_lighting;
    std::vector<string_crc> scene_elements;
    std::vector<KZUI_MATRIX> scene_matrices;
    std::vector<VIEW> views;
    std::vector<std::vector<float>> uploads;
    std::vector<std::vector<KZUI_SPRITE_VERTEX>> quads;
    std::vector<KZUI_MATRIX> quad_matrices;
    std::vector<std::pair<int32_t, uint32_t>> lines;
    int depth_clears = 0;
};

// A scene built in memory with cameras, placed texts, materials and lights.
struct TEST_SCENE {
    KZSCENE scene;
    KZSCENE_CAMERA cameras[2] = {};
    std::vector<KZSITETEXT> texts;
    std::vector<std::u16string> text_names;
    KZSCENE_MATERIAL materials[2] = {};
    KZSCENE_LIGHT light = {};
    KZSCENE_ATTRIBUTE in_game{};
    KZSCENE_ATTRIBUTES light_attributes{1, &in_game};

    explicit TEST_SCENE(const char* name) {
        scene.name_hash = Crc(name);
        // Camera "Near" sits 10 along x, "Far" 20 along x.
        const char* camera_names[2] = {"Near", "Far"};
        for (int i = 0; i < 2; ++i) {
            cameras[i].name_hash = Crc(camera_names[i]);
            for (int k = 0; k < 4; ++k) cameras[i].local[5 * k] = 1.0f;
            cameras[i].local[12] = 10.0f * float(i + 1);
        }
        scene.cameras = cameras;
        scene.camera_count = 2;
        materials[0].name_hash = Crc("Shirt");
        materials[1].name_hash = Crc("Shorts");
        materials[0].enable = materials[1].enable = 7;
        scene.materials = materials;
        scene.material_count = 2;
    }
    // Placed texts named "Label0", "Label1"...: a 100 x 20 box at the origin.
    void AddTexts(int count, uint32_t site_word) {
        texts.resize(count);
        text_names.resize(count);
        for (int i = 0; i < count; ++i) {
            text_names[i] = u"Label" + std::u16string(1, char16_t(u'0' + i));
            texts[i].owned_text = text_names[i].c_str();
            std::memset(texts[i].transform, 0, sizeof texts[i].transform);
            for (int k = 0; k < 4; ++k) texts[i].transform[5 * k] = 1.0f;
            texts[i].rect_left = 0.0f;
            texts[i].rect_right = 100.0f;
            texts[i].rect_bottom = 20.0f;
            texts[i].site_word = site_word;
        }
        scene.site_texts = texts.data();
        scene.site_text_count = count;
    }
    // One in-game spot light of the intensity.
    void AddLight(float intensity) {
        in_game.kind = KZSCENE_ATTRIBUTE::INTEGER;
        in_game.key = KZStringCrcConst("KZ_INGAME_LIGHT");
        in_game.value[0] = 1;
        light.kind = 3;
        light.intensity = intensity;
        light.colour = 0x00FFFFFFu;
        light.local[9] = 1.0f;
        light.local[13] = 100.0f;
        light.local[15] = 1.0f;
        light.attributes = &light_attributes;
        scene.lights = &light;
        scene.light_count = 1;
    }
};

std::map<string_crc, KZSCENE*>& Scenes() {
    static std::map<string_crc, KZSCENE*> scenes;
    return scenes;
}

class SceneDrawing : public ::testing::Test {
protected:
    SceneDrawing() {
        ui_->Reset();
        ui_->Start();
        ui_->draw_sink = &sink_;
        Scenes().clear();
        KZUI_SetSceneSource([](string_crc name) -> KZSCENE* {
            auto found = Scenes().find(name);
            return found == Scenes().end() ? nullptr : found->second;
        });
    }
    ~SceneDrawing() override {
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        ui_->Reset();
        KZUI_SetSceneSource(nullptr);
        KZUI_SetStringLookup(nullptr);
        Scenes().clear();
    }
    // Trees outlive the test body: the fixture pops their roots first.
    TREE& Keep(const KZUIELEMENT_SOURCE& source) {
        trees_.push_back(std::make_unique<TREE>(source));
        return *trees_.back();
    }
    void Add(TEST_SCENE* scene) { Scenes()[scene->scene.name_hash] = &scene->scene; }
    void Push(TREE* tree) {
        ui_->PushRoot(tree->Root(), 0, 1);
        ui_->Update(0.0f);
    }
    void Render() {
        ui_->Update(0.0f);
        ui_->Render(nullptr, 1);
    }
    static KZUIELEMENT_SOURCE SceneElement(const char* name, const char* scene,
                                           std::vector<KZUIELEMENT_SOURCE_COMMAND> more = {},
                                           std::vector<KZUIELEMENT_SOURCE> children = {}) {
        KZUIELEMENT_SOURCE e = Element(name, "Scene3d", std::move(children));
        more.insert(more.begin(), Set("Resource", KZUIArg_Crc(Crc(scene))));
        On(&e, "START_STATE", "Init", std::move(more));
        return e;
    }
    static KZUIELEMENT_SOURCE Group(const char* name, std::vector<KZUIELEMENT_SOURCE_COMMAND> values,
                                    std::vector<KZUIELEMENT_SOURCE> children) {
        KZUIELEMENT_SOURCE e = Element(name, "Group", std::move(children));
        On(&e, "START_STATE", "Init", std::move(values));
        return e;
    }
    KZUI* ui_ = KZUI_Get();
    SCENE_SINK sink_;
    std::vector<std::unique_ptr<TREE>> trees_;
};

TEST_F(SceneDrawing, AMissingSceneIsReportedAndAFoundOneIsDrawnWithItsViewAndTime) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    TREE& tree = Keep(Element("Root", "Group",
                      {SceneElement("Missing", "Nowhere"),
                       SceneElement("Flat", "Stage", {Set("SceneTime", KZUIArg_Float(0.5f))}),
                       SceneElement("Flat2d", "Stage", {Set("SceneTime", KZUIArg_Float(0.5f))})}));
    // The 2-D choice is known by its hash only: store it under the hash.
    Push(&tree);
    tree.Find("Flat2d")->values->SetValue(0x4bb83957u, KZUIVALUE::Int(1));
    ui_->SetScreenSize(1280, 720);
    Render();
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, Crc("Nowhere"), false));
    ASSERT_EQ(sink_.scenes.size(), 2u);
    EXPECT_EQ(sink_.scenes[0], &stage.scene);
    EXPECT_EQ(sink_.scene_views[0].view, 0);
    EXPECT_FLOAT_EQ(sink_.scene_views[0].scale, 1.0f);  // 640 / half of 1280
    EXPECT_EQ(sink_.scene_views[1].view, 1);
    EXPECT_FLOAT_EQ(stage.scene.current_time, 0.5f);
}

TEST_F(SceneDrawing, AGroupCameraViewsTheScenesBelowAndAnEighthPushIsIgnored) {
    TEST_SCENE cameras("Cameras"), stage("Stage");
    Add(&cameras);
    Add(&stage);
    KZUIELEMENT_SOURCE inner = SceneElement("Inner", "Stage");
    // Seven nested groups each push camera "Near"; the eighth asks for
    // "Far", which does not fit any more.
    inner = Group("Deepest", {Set("OverrideCameraScene", KZUIArg_Crc(Crc("Cameras"))),
                              Set("OverrideCameraName", KZUIArg_Crc(Crc("Far")))},
                  {inner});
    for (int i = 0; i < 7; ++i)
        inner = Group(("G" + std::to_string(i)).c_str(),
                      {Set("OverrideCameraScene", KZUIArg_Crc(Crc("Cameras"))),
                       Set("OverrideCameraName", KZUIArg_Crc(Crc("Near")))},
                      {inner});
    TREE& tree = Keep(Element("Root", "Group", {inner, SceneElement("Outside", "Stage")}));
    Push(&tree);
    Render();
    ASSERT_EQ(sink_.scenes.size(), 2u);
    EXPECT_FLOAT_EQ(sink_.scene_views[0].camera.m[3][0], 10.0f);  // "Near", not "Far"
    EXPECT_FLOAT_EQ(sink_.scene_views[1].camera.m[3][0], 0.0f);   // outside: the view's own frame
    EXPECT_EQ(ui_->camera_depth, -1);
}

TEST_F(SceneDrawing, SceneCamerasComeFromTheElementOrTheDrawnSceneAndMissingOnesAreReported) {
    TEST_SCENE cameras("Cameras"), stage("Stage");
    Add(&cameras);
    Add(&stage);
    TREE& tree = Keep(Element("Root", "Group",
                      {SceneElement("Own", "Stage",
                                    {Set("OverrideCameraScene", KZUIArg_Crc(Crc("Cameras"))),
                                     Set("OverrideCameraName", KZUIArg_Crc(Crc("Far")))}),
                       SceneElement("Used", "Stage", {Set("UseCamera", KZUIArg_Crc(Crc("Near")))}),
                       SceneElement("Game", "Stage",
                                    {Set("OverrideCameraScene", KZUIArg_Crc(Crc("Cameras"))),
                                     Set("OverrideCameraName", KZUIArg_Crc(Crc("Far"))), Set("UseGameCamera", KZUIArg_Int(1)),
                                     Set("UseCamera", KZUIArg_Crc(Crc("Near")))}),
                       SceneElement("Lost", "Stage", {Set("UseCamera", KZUIArg_Crc(Crc("Nobody")))})}));
    Push(&tree);
    Render();
    ASSERT_EQ(sink_.scenes.size(), 4u);
    EXPECT_FLOAT_EQ(sink_.scene_views[0].camera.m[3][0], 20.0f);
    EXPECT_FLOAT_EQ(sink_.scene_views[1].camera.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(sink_.scene_views[2].camera.m[3][0], 10.0f);  // the camera scene is ignored
    EXPECT_FLOAT_EQ(sink_.scene_views[3].camera.m[3][0], 0.0f);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_CAMERA, Crc("Nobody"), false));
    EXPECT_EQ(ui_->camera_depth, -1);
}

TEST_F(SceneDrawing, AGroupThatHoldsItsViewKeepsItForTheScenesBelow) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    TREE& tree = Keep(Element("Root", "Group", {Element("Hold", "Group", {SceneElement("Below", "Stage")})}));
    Push(&tree);
    tree.Find("Hold")->values->SetValue(0x41eabe18u, KZUIVALUE::Int(1));
    Render();
    ASSERT_EQ(sink_.scenes.size(), 1u);
    EXPECT_TRUE(sink_.views.empty());
}

TEST_F(SceneDrawing, LightRigsLightTheScenesBelowAndARigWithoutLightsIsReported) {
    TEST_SCENE rig("Rig"), dark("Dark"), stage("Stage");
    rig.AddLight(2.0f);
    Add(&rig);
    Add(&dark);
    Add(&stage);
    TREE& tree = Keep(Element("Root", "Group",
                      {Group("Lit", {Set("OverrideLightingScene", KZUIArg_Crc(Crc("Rig")))},
                             {SceneElement("UnderRig", "Stage")}),
                       Group("Unlit", {Set("OverrideLightingScene", KZUIArg_Crc(Crc("Dark")))},
                             {SceneElement("UnderDark", "Stage")}),
                       SceneElement("Self", "Rig", {Set("UseLighting", KZUIArg_Int(1))})}));
    Push(&tree);
    Render();
    ASSERT_EQ(sink_.scenes.size(), 3u);
    // Register 2 carries light 0's colour times its intensity.
    EXPECT_FLOAT_EQ(sink_.scene_lighting[0][2 * 4 + 0], 2.0f);
    EXPECT_FLOAT_EQ(sink_.scene_lighting[1][2 * 4 + 0], 0.0f);  // the default record
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_RIG_WITHOUT_LIGHTS, Crc("Dark"), false));
    EXPECT_FLOAT_EQ(sink_.scene_lighting[2][2 * 4 + 0], 2.0f);  // lit by its own scene's rig
    EXPECT_EQ(ui_->lighting_depth, -1);
    EXPECT_EQ(sink_.scene_lighting[0].size(), 64u * 4u);
}

TEST_F(SceneDrawing, SceneTextsPrintTheirLabelsAndTheLastOneUnderThePointerIsTheHit) {
    TEST_SCENE stage("Stage");
    stage.AddTexts(2, KZUI_SITETEXT_PICKABLE);
    Add(&stage);
    KZUIELEMENT_SOURCE first = Element("First", "SceneText");
    On(&first, "START_STATE", "Init",
       {Set("TextLabel", KZUIArg_Crc(Crc("Label0"))), Set("TextField", KZUIArg_Crc(Crc("Hello")))});
    KZUIELEMENT_SOURCE second = Element("Second", "SceneText");
    On(&second, "START_STATE", "Init", {Set("TextLabel", KZUIArg_Crc(Crc("Label1"))), Set("TextWidth", KZUIArg_Float(40))});
    KZUIELEMENT_SOURCE unlabelled = Element("Unlabelled", "SceneText");
    TREE& tree = Keep(Element("Root", "Group", {SceneElement("Scene", "Stage", {}, {first, second, unlabelled})}));
    tree.Find("Scene")->flags |= 0x2000 | 0x0002;
    KZUI_SetStringLookup([](string_crc id) -> const kzwchar* { return id == Crc("Hello") ? u"Hi" : nullptr; });
    Push(&tree);
    ui_->SetPointer(0.5f, 0.5f, 0, 0);  // the centre: inside both boxes at the origin
    Render();
    ASSERT_EQ(sink_.texts.size(), 2u);
    EXPECT_EQ(sink_.texts[0].text, u"Hi");
    EXPECT_FLOAT_EQ(sink_.texts[0].width, 100.0f);
    EXPECT_EQ(sink_.texts[1].text, u"Sample");
    EXPECT_FLOAT_EQ(sink_.texts[1].width, 40.0f);
    EXPECT_EQ(ui_->pointer.element, tree.Find("Second"));
    EXPECT_EQ(ui_->pointer.text, &stage.texts[1]);
    EXPECT_EQ(ui_->pointer.valid, 1);
    // Outlined: a box and an origin mark a text.
    ASSERT_EQ(sink_.lines.size(), 4u);
    EXPECT_EQ(sink_.lines[0], std::make_pair(5, 0xFF0080FFu));
    // The label found by name is kept as the text's index.
    KZUIVALUE label;
    ASSERT_TRUE(tree.Find("Second")->values->GetValue(Crc("TextLabel"), &label));
    EXPECT_EQ(label.type, KZUIVALUE_INT);
    EXPECT_EQ(label.payload.i, 1);

    // Away from the boxes nothing is hit; texts that are not pickable never are.
    ui_->ClearPointerHit();
    ui_->SetPointer(0.95f, 0.05f, 0, 0);
    Render();
    EXPECT_EQ(ui_->pointer.valid, 0);
    stage.texts[0].site_word = stage.texts[1].site_word = 0;
    ui_->SetPointer(0.5f, 0.5f, 0, 0);
    Render();
    EXPECT_EQ(ui_->pointer.valid, 0);
}

// Counts what it is asked and answers as told; binds itself to every child.
struct MATERIAL_HANDLER final : KZUIMATERIALCALLBACKHANDLER {
    int HandleCallback(KZSCENE_MATERIAL* material, string_crc replacement, KZUIELEMENT*, KZUIELEMENT* child) override {
        calls.push_back({material->name_hash, replacement, child->name});
        return answer;
    }
    int AcceptsElement(KZUIELEMENT*, KZUIELEMENT* child) override { return child->name == accepts; }
    struct CALL {
        string_crc material, replacement, child;
    };
    std::vector<CALL> calls;
    int answer = 0;
    string_crc accepts = 0;
};

TEST_F(SceneDrawing, MaterialChildrenSetVisibilityAndAskTheirHandlers) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    KZUIELEMENT_SOURCE hide = Element("Hide", "MaterialCallback");
    On(&hide, "START_STATE", "Init",
       {Set("MaterialName", KZUIArg_Crc(Crc("Shirt"))), Set("Visible", KZUIArg_Int(0))});
    KZUIELEMENT_SOURCE show = Element("Show", "MaterialCallback");
    On(&show, "START_STATE", "Init", {Set("MaterialName", KZUIArg_Crc(Crc("Shorts")))});
    KZUIELEMENT_SOURCE lost = Element("Lost", "MaterialCallback");
    On(&lost, "START_STATE", "Init", {Set("MaterialName", KZUIArg_Crc(Crc("Socks")))});
    KZUIELEMENT_SOURCE idle = Element("Idle", "MaterialCallback");
    On(&idle, "START_STATE", "Init", {Set("MaterialName", KZUIArg_Crc(Crc("Shorts")))});
    TREE& tree = Keep(Element("Root", "Group", {SceneElement("Scene", "Stage", {}, {hide, show, lost, idle})}));
    tree.Find("Scene")->flags |= 0x4000;
    MATERIAL_HANDLER bound, listed;
    bound.accepts = Crc("Show");
    bound.answer = 1;
    ui_->AddMaterialHandler(KZUI_MATERIAL_LIST_BIND, &bound);
    ui_->AddMaterialHandler(KZUI_MATERIAL_LIST_APPLY, &listed);
    Push(&tree);
    EXPECT_TRUE(tree.Find("Show")->callback_flags & KZUIELEMENT_CALLBACK_MATERIAL_BOUND);
    // "Hide" applies every frame, "Show" and "Lost" once; "Idle" has no key.
    tree.Find("Hide")->values->SetValue(0x656ac9cdu, KZUIVALUE::Int(1));
    tree.Find("Hide")->values->SetValue(0xfdea9717u, KZUIVALUE::StringCrc(Crc("Red")));
    tree.Find("Show")->values->SetValue(0x656ac9cdu, KZUIVALUE::Int(0));
    tree.Find("Lost")->values->SetValue(0x656ac9cdu, KZUIVALUE::Int(0));
    Render();
    EXPECT_EQ(stage.materials[0].enable, 0);
    EXPECT_EQ(stage.materials[1].enable, -1);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_MATERIAL, Crc("Socks"), false));
    // The bound handler took "Show"; the listed one got "Hide" only.
    ASSERT_EQ(bound.calls.size(), 1u);
    EXPECT_EQ(bound.calls[0].child, Crc("Show"));
    ASSERT_EQ(listed.calls.size(), 1u);
    EXPECT_EQ(listed.calls[0].child, Crc("Hide"));
    EXPECT_EQ(listed.calls[0].replacement, Crc("Red"));
    Render();
    EXPECT_EQ(listed.calls.size(), 2u);
    EXPECT_EQ(bound.calls.size(), 1u);  // applied its one last time already
    ui_->RemoveMaterialHandler(KZUI_MATERIAL_LIST_APPLY, &listed);
    Render();
    EXPECT_EQ(listed.calls.size(), 2u);
}

TEST_F(SceneDrawing, ASpriteIsAWhiteQuadOfItsSizeAndTextureRectangle) {
    KZUIELEMENT_SOURCE sprite = Element("Sprite", "Sprite");
    On(&sprite, "START_STATE", "Init",
       {Set("Size.x", KZUIArg_Float(100)), Set("UVMax.y", KZUIArg_Float(0.5f)), Set("Offset.x", KZUIArg_Float(7))});
    TREE& tree = Keep(Element("Root", "Group", {sprite, Element("Default", "Sprite")}));
    Push(&tree);
    Render();
    ASSERT_EQ(sink_.quads.size(), 2u);
    const std::vector<KZUI_SPRITE_VERTEX>& q = sink_.quads[0];
    EXPECT_FLOAT_EQ(q[0].x, -50.0f);
    EXPECT_FLOAT_EQ(q[0].y, 32.0f);  // "Size.y" defaults to 64
    EXPECT_FLOAT_EQ(q[2].x, 50.0f);
    EXPECT_FLOAT_EQ(q[2].u, 1.0f);
    EXPECT_FLOAT_EQ(q[2].v, 0.5f);
    EXPECT_EQ(q[1].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(sink_.quad_matrices[0].m[3][0], 7.0f);
    EXPECT_FLOAT_EQ(sink_.quads[1][3].x, -32.0f);
}

TEST_F(SceneDrawing, ClearZClearsDepthBeforeAGroupOrAScene) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    TREE& tree = Keep(Element("Root", "Group",
                      {Group("Cleared", {Set("ClearZ", KZUIArg_Int(1))}, {SceneElement("Scene", "Stage", {Set("ClearZ", KZUIArg_Int(1))})})}));
    Push(&tree);
    Render();
    EXPECT_EQ(sink_.depth_clears, 2);
}

}  // namespace

#include "kzlibrary/effect/kzeffectbinding_testing.h"

namespace {

using namespace kzui_testing;

constexpr const char* kMaterialEffect = R"("fx": {
    "Parameter": {"Tint": {"Offset": 0}, "Gloss": {"Type": "float", "Offset": 16}},
    "Technique": {"Main": {"Pass": {"P0": {}}}}})";

// Scene commands write into the effect bindings of a scene's materials.
class SceneCommands : public kzeffect_testing::EffectBindingFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(Create(kMaterialEffect), 1);
        ui_->Reset();
        ui_->Start();
        stage_.materials[0].binding = *Bind();
        g_stage = &stage_.scene;
        KZUI_SetSceneSource([](string_crc name) { return name == Crc("Stage") ? g_stage : nullptr; });
    }
    void TearDown() override {
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        ui_->Reset();
        KZUI_SetSceneSource(nullptr);
    }
    float Parameter(const char* name, int k = 0) {
        const KZEFFECT_BINDING& binding = stage_.materials[0].binding;
        return FloatAt(&binding, KZEffect_FindParameter(Crc(name), effect_.parameter_count, effect_.parameters), k);
    }
    static inline KZSCENE* g_stage = nullptr;
    KZUI* ui_ = KZUI_Get();
    TEST_SCENE stage_{"Stage"};
};

TEST_F(SceneCommands, ABindingIsChosenByNameThenTakesFloatsAndColoursForTheRestOfTheRun) {
    KZUIELEMENT_SOURCE scene = Element("Scene", "Scene3d");
    On(&scene, "START_STATE", "Init", {Set("Resource", KZUIArg_Crc(Crc("Stage")))});
    // Before a binding is chosen a float goes nowhere; a missing binding
    // clears the choice; an "INT" operand is not a float.
    On(&scene, "START_STATE", "Paint",
       {Command(13, {KZUIArg_Crc(Crc("Gloss")), KZUIArg_Float(9)}), Command(12, {KZUIArg_Crc(Crc("Shirt"))}),
        Command(13, {KZUIArg_Crc(Crc("Gloss")), KZUIArg_Float(0.25f)}),
        Command(13, {KZUIArg_Crc(Crc("Gloss")), KZUIArg_Int(3)}),
        Command(22, {KZUIArg_Crc(Crc("Shirt")), KZUIArg_Crc(Crc("Tint")), KZUIArg_Int(int32_t(0xFF336699u))}),
        Command(12, {KZUIArg_Crc(Crc("Nothing"))}), Command(13, {KZUIArg_Crc(Crc("Gloss")), KZUIArg_Float(5)})});
    KZUIELEMENT_SOURCE child = Element("Child", "MaterialCallback");
    On(&child, "START_STATE", "Paint",
       {Command(22, {KZUIArg_Crc(Crc("Shirt")), KZUIArg_Crc(Crc("Tint")), KZUIArg_Int(int32_t(0x80FF0000u))})});
    scene.children = {child};
    TREE tree(Element("Root", "Group", {scene}));
    ui_->PushRoot(tree.Root(), 0, 1);
    ui_->SendEvent(tree.Find("Scene"), Crc("Paint"));
    EXPECT_FLOAT_EQ(Parameter("Gloss"), 0.25f);
    EXPECT_NEAR(Parameter("Tint", 0), 0x33 / 255.0f, 1e-6);  // red
    EXPECT_NEAR(Parameter("Tint", 1), 0x66 / 255.0f, 1e-6);
    EXPECT_NEAR(Parameter("Tint", 2), 0x99 / 255.0f, 1e-6);
    EXPECT_NEAR(Parameter("Tint", 3), 1.0f, 1e-6);
    // A material child colours its parent scene's binding.
    ui_->SendEvent(tree.Find("Child"), Crc("Paint"));
    EXPECT_NEAR(Parameter("Tint", 0), 1.0f, 1e-6);
    EXPECT_NEAR(Parameter("Tint", 3), 0x80 / 255.0f, 1e-6);
    ui_->PopRoot(tree.Root());
}

}  // namespace

namespace {

using namespace kzui_testing;

TEST_F(SceneDrawing, AViewTakenFromASceneCameraStandsBehindItAndLeavesTheSceneAtItsTime) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    KZUIELEMENT_SOURCE source = Element("Cam", "Scene3d");
    On(&source, "START_STATE", "Init",
       {Set("Resource", KZUIArg_Crc(Crc("Stage"))), Set("UseCamera", KZUIArg_Crc(Crc("Far"))),
        Set("SceneTime", KZUIArg_Float(0.25f)), Set("SceneStart", KZUIArg_Float(0)), Set("SceneEnd", KZUIArg_Float(2))});
    KZUIELEMENT_SOURCE lost = Element("Lost", "Scene3d");
    On(&lost, "START_STATE", "Init",
       {Set("Resource", KZUIArg_Crc(Crc("Stage"))), Set("UseCamera", KZUIArg_Crc(Crc("Nobody")))});
    TREE& tree = Keep(Element("Root", "Group", {source, lost}));
    Push(&tree);
    EXPECT_EQ(ui_->SetViewFromSceneCamera(tree.Find("Cam"), 1), 1);
    // Camera "Far" sits at x 20: the view moves the world by -20 in x and
    // pulls it back 1492.5 along z.
    EXPECT_FLOAT_EQ(ui_->view_matrix[1].m[3][0], -20.0f);
    EXPECT_FLOAT_EQ(ui_->view_matrix[1].m[3][2], 1492.5f);
    EXPECT_FLOAT_EQ(ui_->view_matrix[0].m[3][0], 0.0f);  // the other view is untouched
    EXPECT_FLOAT_EQ(stage.scene.current_time, 0.25f);
    EXPECT_EQ(ui_->SetViewFromSceneCamera(tree.Find("Lost"), 0), 0);
}

}  // namespace

namespace {

using namespace kzui_testing;

TEST_F(SceneDrawing, TheResourceCheckFindsScenesWhereTheDrawingFindsThem) {
    TEST_SCENE stage("Stage");
    Add(&stage);
    KZUIELEMENT_SOURCE known = Element("Known", "Scene3d");
    On(&known, "START_STATE", "InitValues", {Set("Resource", KZUIArg_Crc(Crc("Stage")))});
    KZUIELEMENT_SOURCE unknown = Element("Unknown", "Scene3d");
    On(&unknown, "START_STATE", "InitValues", {Set("Resource", KZUIArg_Crc(Crc("Elsewhere")))});
    TREE& tree = Keep(Element("Root", "Group", {known, unknown}));
    KZUI_ClearDiagnostics();
    EXPECT_EQ(KZUIElement_CheckResources(tree.Root()), 1);
    EXPECT_FALSE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, Crc("Known"), false));
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, Crc("Unknown"), false));
}

}  // namespace

namespace {

using namespace kzui_testing;

// Keeps every outline with its points.
struct OUTLINE_SINK final : KZUI_DRAW_SINK {
    struct LINES {
        std::vector<std::pair<float, float>> points;
        uint32_t colour;
    };
    void PrintText(KZUIELEMENT*, const kzwchar*, float, float, float, const KZUI_MATRIX&) override {}
    void DrawLines(const float (*p)[2], int32_t count, uint32_t colour, const KZUI_MATRIX&) override {
        LINES lines{{}, colour};
        for (int32_t i = 0; i < count; ++i) lines.points.emplace_back(p[i][0], p[i][1]);
        strips.push_back(lines);
    }
    void DrawQuad(KZUIELEMENT*, const KZTEXTURE*, const KZUI_SPRITE_VERTEX* v, const KZUI_MATRIX&) override {
        quads.emplace_back(v, v + 4);
    }
    std::vector<LINES> strips;
    std::vector<std::vector<KZUI_SPRITE_VERTEX>> quads;
};

TEST_F(SceneDrawing, SpreadsheetColumnsAndPagesAreOutlinedByTheirWidths) {
    OUTLINE_SINK outlines;
    ui_->draw_sink = &outlines;
    KZUIELEMENT_SOURCE column = Element("Column", "Spreadsheet_Column");
    On(&column, "START_STATE", "Init", {Set("Width", KZUIArg_Float(100))});
    KZUIELEMENT_SOURCE a = Element("A", "Text"), b = Element("B", "Text"), hidden = Element("Hidden", "Text");
    On(&a, "START_STATE", "Init", {Set("Width", KZUIArg_Float(60))});
    On(&b, "START_STATE", "Init", {Set("Width", KZUIArg_Float(40))});
    On(&hidden, "START_STATE", "Init", {Set("Width", KZUIArg_Float(500)), Set("Visible", KZUIArg_Int(0))});
    KZUIELEMENT_SOURCE page = Element("Page", "Spreadsheet_Page", {a, hidden, b});
    TREE& tree = Keep(Element("Root", "Group", {column, page, Element("Empty", "Spreadsheet_Page")}));
    Push(&tree);
    Render();
    // The column; the page (100 wide); its two visible columns from the left.
    ASSERT_EQ(outlines.strips.size(), 4u);
    for (const auto& strip : outlines.strips) EXPECT_EQ(strip.points.size(), 10u);  // doubled boxes
    EXPECT_EQ(outlines.strips[0].points[0], std::make_pair(-50.0f, -200.0f));
    EXPECT_EQ(outlines.strips[0].points[2], std::make_pair(50.0f, 200.0f));
    EXPECT_EQ(outlines.strips[0].points[5], std::make_pair(-49.0f, -199.0f));
    EXPECT_EQ(outlines.strips[1].colour, 0xFFFFFFC0u);
    EXPECT_EQ(outlines.strips[2].points[0].first, -50.0f);
    EXPECT_EQ(outlines.strips[2].points[1].first, 10.0f);
    EXPECT_EQ(outlines.strips[3].points[0].first, 10.0f);
    EXPECT_EQ(outlines.strips[3].points[1].first, 50.0f);
    EXPECT_EQ(outlines.strips[3].colour, 0xFFC0C0FFu);

    outlines.strips.clear();
    ui_->DrawDebugRect(0, 0, 10, 20, KZUI_MATRIX::Identity(), 0xFF0000FFu);
    ASSERT_EQ(outlines.strips.size(), 2u);
    EXPECT_EQ(outlines.strips[0].points.size(), 5u);
    EXPECT_EQ(outlines.strips[1].points[0], std::make_pair(3.0f, 8.0f));  // the centre mark
}

TEST_F(SceneDrawing, TheDebugOverlaysDrawSafeAreaGuidesAndSideBars) {
    OUTLINE_SINK outlines;
    ui_->draw_sink = &outlines;
    ui_->SetScreenSize(1280, 720);
    TREE& tree = Keep(Element("Root", "Group", {Element("T", "Text")}));
    Push(&tree);
    Render();
    EXPECT_TRUE(outlines.strips.empty());
    ui_->SetFlags(0x1, 0x3);
    Render();
    // Two safe areas, the inner one's 4:3 edges and the centre cross.
    ASSERT_EQ(outlines.strips.size(), 6u);
    EXPECT_FLOAT_EQ(outlines.strips[0].points[2].second, 0.9f * 360.0f);
    EXPECT_FLOAT_EQ(outlines.strips[0].points[2].first, 0.9f * 360.0f * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(outlines.strips[2].points[0].first, -0.85f * 360.0f * 4.0f / 3.0f);
    EXPECT_EQ(outlines.strips[5].points[1], std::make_pair(0.0f, 40.0f));
    for (const auto& strip : outlines.strips) EXPECT_EQ(strip.colour, 0xFF00FFFFu);
    EXPECT_TRUE(outlines.quads.empty());
    outlines.strips.clear();
    ui_->SetFlags(0x2, 0x3);
    Render();
    EXPECT_TRUE(outlines.strips.empty());
    ASSERT_EQ(outlines.quads.size(), 2u);
    EXPECT_FLOAT_EQ(outlines.quads[0][0].x, -480.0f);  // 4:3 of a 720-high screen
    EXPECT_FLOAT_EQ(outlines.quads[0][1].x, -640.0f);
    EXPECT_EQ(outlines.quads[1][0].colour, 0xFF000000u);
    ui_->SetFlags(0, 0x3);
}

}  // namespace

namespace {

using namespace kzui_testing;

// Measures ten units a character and twenty down a line.
struct MEASURING_TEXT final : KZTEXT {
    void MeasureStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK*) override {
        measured_width = 10.0f * static_cast<float>(std::u16string(format).size());
        pen[1] = rect_top + 20.0f;
    }
};

TEST_F(SceneDrawing, FramePiecesAreSizedToTheMeasuredTextInTheirOwnUnits) {
    TEST_SCENE stage("Stage");
    stage.AddTexts(1, 0);
    Add(&stage);
    KZUIELEMENT_SOURCE words = Element("Words", "SceneText");
    On(&words, "START_STATE", "Init",
       {Set("TextLabel", KZUIArg_Crc(Crc("Label0"))), Set("TextField", KZUIArg_Crc(Crc("Hello"))),
        Set("TextWidthOffset", KZUIArg_Float(4))});
    KZUIELEMENT_SOURCE right = Element("Right", "Group"), left = Element("Left", "Group");
    On(&right, "START_STATE", "Init", {Set("SetWidth", KZUIArg_Int(1))});
    On(&left, "START_STATE", "Init", {Set("SetWidth", KZUIArg_Int(1)), Set("SetWidthBack", KZUIArg_Int(1)),
                                      Set("SetHeight", KZUIArg_Int(1))});
    KZUIELEMENT_SOURCE shade = Element("Shade", "MaterialCallback");
    TREE& tree = Keep(Element("Root", "Group",
                              {SceneElement("Frame", "Stage", {Set("Scale.x", KZUIArg_Float(2))},
                                            {words, right, left, shade})}));
    tree.Find("Right")->type = tree.Find("Left")->type = 0x8a901914u;  // frame pieces
    KZUI_SetStringLookup([](string_crc id) -> const kzwchar* {
        return id == Crc("Hello") ? u"Hi" : id == Crc("Blank") ? u"" : nullptr;
    });
    MEASURING_TEXT measuring;
    Push(&tree);
    ui_->measuring_text = &measuring;
    tree.Find("Frame")->values->SetValue(0xf723f853u, KZUIVALUE::StringCrc(Crc("Words")));
    Render();
    // Width 20 plus the offset 4 scaled by 2, back in the frame's units: 14.
    EXPECT_FLOAT_EQ(tree.Find("Right")->values->GetFloatOr(Crc("Position.x"), 0), 14.0f);
    EXPECT_FLOAT_EQ(tree.Find("Left")->values->GetFloatOr(Crc("Position.x"), 0), -7.0f);
    EXPECT_FLOAT_EQ(tree.Find("Left")->values->GetFloatOr(Crc("Position.y"), 0), -20.0f);
    EXPECT_EQ(tree.Find("Shade")->values->GetIntOr(Crc("Visible"), -1), 1);
    // An empty text hides the material children.
    tree.Find("Words")->values->SetValue(Crc("TextField"), KZUIVALUE::StringCrc(Crc("Blank")));
    Render();
    EXPECT_EQ(tree.Find("Shade")->values->GetIntOr(Crc("Visible"), -1), 0);
    EXPECT_FLOAT_EQ(tree.Find("Right")->values->GetFloatOr(Crc("Position.x"), 0), 4.0f);
    // Without a measuring text nothing is fitted.
    ui_->measuring_text = nullptr;
    tree.Find("Words")->values->SetValue(Crc("TextField"), KZUIVALUE::StringCrc(Crc("Hello")));
    Render();
    EXPECT_FLOAT_EQ(tree.Find("Right")->values->GetFloatOr(Crc("Position.x"), 0), 4.0f);
}

}  // namespace

namespace {

using namespace kzui_testing;

TEST_F(SceneDrawing, AnAnimatedSceneCameraDrivesTheGroupAndPlacesItsLightRig) {
    TEST_SCENE stage("Stage"), rig("Rig");
    rig.AddLight(2.0f);
    Add(&stage);
    Add(&rig);
    // The rig is named by a lighting element of another layout.
    KZUIELEMENT_SOURCE light = Element("Light", "Group");
    On(&light, "START_STATE", "Init", {Set("Resource", KZUIArg_Crc(Crc("Rig")))});
    KZUIELEMENT_SOURCE holder = Element("Lights", "Group", {light});
    On(&holder, "START_STATE", "Init", {Set("LightingElement", KZUIArg_Crc(Crc("Light")))});
    TREE& lights = Keep(holder);
    ui_->PushRoot(lights.Root(), 0, 0);  // loaded, drawn by no mask
    ASSERT_TRUE(KZUI_AddUIResource(Crc("Lights"), lights.Root()));

    KZUIELEMENT_SOURCE source = Element("CamSource", "Group");
    On(&source, "START_STATE", "Init",
       {Set("Resource", KZUIArg_Crc(Crc("Stage"))), Set("UseCamera", KZUIArg_Crc(Crc("Far")))});
    TREE& tree = Keep(Element("Root", "Group",
                              {Element("Animated", "Group",
                                       {source, SceneElement("Below", "Stage",
                                                             {Set("UseCamera", KZUIArg_Crc(Crc("Near")))})}),
                               SceneElement("Outside", "Stage")}));
    Push(&tree);
    KZUIELEMENT* animated = tree.Find("Animated");
    animated->values->SetValue(0x77bee758u, KZUIVALUE::StringCrc(Crc("CamSource")));
    animated->values->SetValue(0x3a66ae32u, KZUIVALUE::StringCrc(Crc("Lights")));
    Render();
    ASSERT_EQ(sink_.scenes.size(), 2u);
    // Below the group the animated camera wins over the scene's own choice.
    EXPECT_FLOAT_EQ(sink_.scene_views[0].camera.m[3][0], 20.0f);
    EXPECT_FLOAT_EQ(sink_.scene_views[1].camera.m[3][0], 0.0f);
    // The rig is lit through the camera's frame: its light moved 20 along x.
    EXPECT_FLOAT_EQ(sink_.scene_lighting[0][0], 20.0f);
    EXPECT_FLOAT_EQ(sink_.scene_lighting[0][2 * 4], 2.0f);
    EXPECT_EQ(ui_->cameras[KZUI_DRAW_STACK_DEPTH], nullptr);  // the group camera is taken back
    EXPECT_EQ(ui_->lighting_depth, -1);
    KZUI_RemoveUIResource(Crc("Lights"));
}

}  // namespace
