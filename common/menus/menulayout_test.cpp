#include "common/menus/menulayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/menus/menustack.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

struct RECORDING final : MENU_LAYOUT_SINK {
    void DrawModel(const MENU_LAYOUT*, const MENU_LAYOUT_NODE* node, const float offset[4]) override {
        drawn.push_back(node->id);
        x.push_back(offset[0]);
    }
    std::vector<string_crc> drawn;
    std::vector<float> x;
};

const int g_model = 0;
MENU_LAYOUT* g_shared = nullptr;

class MenuLayouts : public ::testing::Test {
protected:
    MenuLayouts() {
        MENU_LAYOUT_RESOLVER resolver;
        resolver.find_model = [](string_crc name) -> const void* { return name == 1 || name == 3 ? &g_model : nullptr; };
        resolver.find_layout = [](string_crc name) { return name == 50 ? g_shared : nullptr; };
        Layout_SetResolver(resolver);
        // root: model 1, missing model 2, shared layout 50 (model 3) at x 10, embedded layout (model 1).
        shared_model_.id = 3;
        shared_.nodes = &shared_model_;
        g_shared = &shared_;
        embedded_model_.id = 1;
        embedded_.nodes = &embedded_model_;
        nodes_[0].id = 1;
        nodes_[1].id = 2;
        nodes_[2].kind = MENU_LAYOUT_NODE_SUBLAYOUT;
        nodes_[2].id = 50;
        nodes_[2].position[0] = 10.0f;
        nodes_[3].kind = MENU_LAYOUT_NODE_EMBEDDED;
        nodes_[3].sub_layout = &embedded_;
        for (int i = 0; i < 3; ++i) nodes_[i].next = &nodes_[i + 1];
        root_.nodes = &nodes_[0];
    }
    ~MenuLayouts() override { Layout_SetResolver(MENU_LAYOUT_RESOLVER{}); }
    MENU_LAYOUT_NODE nodes_[4], shared_model_, embedded_model_;
    MENU_LAYOUT root_, shared_, embedded_;
};

TEST_F(MenuLayouts, BindingHidesMissingModelsAndBindsSharedLayoutsOnce) {
    Layout_Bind(&root_, false);
    EXPECT_EQ(root_.state, MENU_LAYOUT_INITIALIZED);
    EXPECT_TRUE(nodes_[0].flags & MENU_LAYOUT_NODE_VISIBLE);
    EXPECT_FALSE(nodes_[1].flags & MENU_LAYOUT_NODE_VISIBLE);
    EXPECT_EQ(nodes_[2].sub_layout, &shared_);
    EXPECT_EQ(shared_.name, 50u);
    // A bound shared layout is not bound again: a model hidden meanwhile stays hidden.
    shared_model_.flags = 0;
    Layout_Bind(&root_, false);
    EXPECT_FALSE(shared_model_.flags & MENU_LAYOUT_NODE_VISIBLE);
    // The embedded one is bound on every call.
    embedded_model_.flags = 0;
    Layout_Bind(&root_, false);
    EXPECT_TRUE(embedded_model_.flags & MENU_LAYOUT_NODE_VISIBLE);
}

TEST_F(MenuLayouts, DrawingFollowsPassesOffsetsAndTheDisabledState) {
    Layout_Bind(&root_, false);
    RECORDING sink;
    const float origin[4] = {};
    MenuLayout_Draw(&root_, &sink, origin, 1);
    EXPECT_EQ(sink.drawn, (std::vector<string_crc>{1, 3, 1}));
    EXPECT_FLOAT_EQ(sink.x[1], 10.0f);
    sink.drawn.clear();
    MenuLayout_Draw(&root_, &sink, origin, 0);  // no layout has its own target
    EXPECT_TRUE(sink.drawn.empty());
    root_.state = MENU_LAYOUT_DISABLED;
    MenuLayout_Draw(&root_, &sink, origin, 1);
    EXPECT_TRUE(sink.drawn.empty());  // not even its sub-layouts
}

bool IsFrameCallback(KZSCREEN_HOOK function) {
    const KZSCREEN_HOOK_LIST* hooks = KZScreen_GetFrameHooks();
    for (uint32_t i = 0; i < hooks->count.load(); ++i)
        if (hooks->entries[i].function.load() == function) return true;
    return false;
}

TEST_F(MenuLayouts, QueuedLayoutsDrawOnceAtTheFramesEndInQueueOrder) {
    Layout_Bind(&root_, false);
    EXPECT_TRUE(IsFrameCallback(Layout_DrawQueued));  // the first binding added it
    RECORDING sink;
    Layout_SetDrawSink(&sink);
    // The end of the frame draws pass 0: layouts with their own target.
    root_.target_name = 7;
    embedded_.target_name = 7;
    Layout_QueueDraw(&embedded_);
    Layout_QueueDraw(&root_);
    Layout_QueueDraw(&embedded_);  // already queued: no second entry, no loop
    Layout_QueueDraw(nullptr);
    EXPECT_EQ(Layout_GetQueuedCount(), 2);
    Layout_DrawQueued();
    // The embedded layout, then the root's own models (its sub-layouts have no target) and its embedded one again.
    EXPECT_EQ(sink.drawn, (std::vector<string_crc>{1, 1, 1}));
    EXPECT_EQ(Layout_GetQueuedCount(), 0);
    sink.drawn.clear();
    Layout_DrawQueued();
    EXPECT_TRUE(sink.drawn.empty());
    Layout_QueueDraw(&root_);  // drawn layouts may be queued again
    EXPECT_EQ(Layout_GetQueuedCount(), 1);
    Layout_DrawQueued();
    Layout_SetDrawSink(nullptr);
}

// The top entry takes the layout its menu names; the standard callback binds
// it on activation and, when it was missing then, on a later update.
TEST_F(MenuLayouts, AMenuEntryBindsTheLayoutItsMenuNames) {
    Menu_InitStackPool();
    MENUKIT_MENU root, named, missing, none;
    for (MENUKIT_MENU* menu : {&root, &named, &missing, &none}) Menu_InitMenu(menu);
    named.layout_name = 50;
    missing.layout_name = 60;
    none.layout_name = KZStringCrcConst("null");
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, nullptr);  // names none

    stack->Push(&named);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, &shared_);
    EXPECT_EQ(shared_.state, MENU_LAYOUT_INITIALIZED);
    EXPECT_TRUE(shared_model_.flags & MENU_LAYOUT_NODE_VISIBLE);

    stack->Push(&missing);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, nullptr);
    g_shared = &embedded_;  // the layout's package arrived
    stack->SendMenuEvent(MENU_EVENT_UPDATE);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, nullptr);  // still not the name 60
    missing.layout_name = 50;
    stack->SendMenuEvent(MENU_EVENT_UPDATE);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, &embedded_);
    EXPECT_EQ(embedded_.name, 50u);  // a nameless layout takes the menu's name

    stack->Push(&none);
    MenuEntry_BindLayoutIfNeeded(stack);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, nullptr);
    Menu_InitStackPool();
}

}  // namespace

#include <memory>

#include "common/menus/uidbglobal.h"

namespace {

MENU_LAYOUT* g_backdrop = nullptr;

TEST_F(MenuLayouts, ARootDrawsWithPassOneAndTheBackdropOnlyWhenLoaded) {
    Layout_Bind(&root_, false);
    RECORDING sink;
    Layout_SetDrawSink(&sink);
    root_.target_name = 0;
    const float corners[4][2] = {{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.2f}};
    MenuLayout_AddPointerTarget(nullptr, &root_, nullptr, nullptr, corners);
    ASSERT_EQ(MenuLayout_GetPointerTargetCount(), 4);
    Layout_DrawRootDefault(&root_, nullptr);
    EXPECT_EQ(MenuLayout_GetPointerTargetCount(), 0);  // a root starts the list afresh
    EXPECT_EQ(sink.drawn, (std::vector<string_crc>{1, 3, 1}));

    sink.drawn.clear();
    EXPECT_FALSE(Dialog_DrawBackdrop(nullptr));
    MENU_LAYOUT_RESOLVER resolver;
    resolver.find_model = [](string_crc name) -> const void* { return name == 9 ? &g_model : nullptr; };
    resolver.find_layout = [](string_crc name) { return name == MENU_DIALOG_BACKDROP_LAYOUT ? g_backdrop : nullptr; };
    Layout_SetResolver(resolver);
    MENU_LAYOUT_NODE veil;
    veil.id = 9;
    MENU_LAYOUT backdrop;
    backdrop.nodes = &veil;
    g_backdrop = &backdrop;
    EXPECT_TRUE(Dialog_DrawBackdrop(nullptr));
    EXPECT_EQ(backdrop.state, MENU_LAYOUT_INITIALIZED);
    EXPECT_EQ(sink.drawn, (std::vector<string_crc>{9}));
    Layout_SetDrawSink(nullptr);
    g_backdrop = nullptr;
}

TEST(MenuPointerTargets, TheSixtyFifthTextIsNotRecordedButStillHit) {
    auto stack = std::make_unique<MENUKIT_MENU_STACK>();
    MENU_POINTER_RECORD& pointer = stack->pointers[3];
    pointer.active = 1;
    pointer.x = 0.95f;  // right quarter of the last text's box
    pointer.y = 0.5f;
    MENU_LAYOUT layout;
    MENU_LAYOUT_NODE nodes[65];
    MenuLayout_ResetPointerTargets();
    for (int i = 0; i < 65; ++i) {
        // Texts side by side; only the 65th reaches x 0.8-1.0.
        const float left = i == 64 ? 0.8f : 0.0f, right = i == 64 ? 1.0f : 0.1f;
        const float corners[4][2] = {{left, 0.4f}, {right, 0.4f}, {right, 0.6f}, {left, 0.6f}};
        MenuLayout_AddPointerTarget(stack.get(), &layout, &nodes[i], nullptr, corners);
    }
    EXPECT_EQ(MenuLayout_GetPointerTargetCount(), MENU_POINTER_TARGET_POINTS);
    EXPECT_EQ(pointer.hit, 1);
    EXPECT_EQ(pointer.node, &nodes[64]);
    EXPECT_NEAR(pointer.relative_x, 0.75f, 1e-5);
    EXPECT_EQ(stack->pointers[0].hit, 0);  // inactive records are not tested
    MenuLayout_ResetPointerTargets();
}

TEST(MenuProjection, WideTargetsWidenTheMenuAndOthersKeepSixHundredFortyByFourHundredEighty) {
    struct CASE {
        float width, height, half_width;
    } cases[] = {{1280, 720, 240.0f * 16 / 9}, {960, 720, 320.0f}, {640, 480, 320.0f}, {600, 800, 320.0f}};
    for (const CASE& c : cases) {
        float rectangle[4];
        MenuView_ComputeMenuRectangle(c.width, c.height, rectangle);
        EXPECT_NEAR(rectangle[0], -c.half_width, 1e-3) << c.width;
        EXPECT_NEAR(rectangle[1], c.half_width, 1e-3) << c.width;
        EXPECT_FLOAT_EQ(rectangle[2], 240.0f);
        EXPECT_FLOAT_EQ(rectangle[3], -240.0f);
    }
}

TEST(UiGlobalDatabase, TheRootDatabaseIsInstalledOnlyWhereNoneIsAndHoldsNamedDatabases) {
    KZUIDATABASE* previous = KZUI_GetGlobalDatabase();
    KZUI_SetGlobalDatabase(nullptr);
    UIDB_InstallGlobal();
    EXPECT_EQ(KZUI_GetGlobalDatabase(), UIDB_GetGlobal());
    EXPECT_TRUE(UIDB_GetGlobal()->IsKindOf(KZStringCrcConst("UIDB_GLOBAL")));
    EXPECT_TRUE(UIDB_GetGlobal()->IsKindOf(KZStringCrcConst("KZUIDYNAMICDATABASE")));
    // A subsystem's database registered by name is reached through a path.
    KZUIDYNAMICDATABASE game;
    game.SetValue(KZStringCrcConst("Period"), KZUIVALUE::Int(3));
    UIDB_GetGlobal()->SetValue(KZStringCrcConst("GAME"), KZUIVALUE::Database(&game));
    KZUIVALUE period;
    int found = 0;
    UIDB_GetGlobal()->ResolveValue(&period, u"GAME:Period", &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(period.GetInt(), 3);
    UIDB_GetGlobal()->RemoveValue(KZStringCrcConst("GAME"));
    KZUIDYNAMICDATABASE other;
    KZUI_SetGlobalDatabase(&other);
    UIDB_InstallGlobal();
    EXPECT_EQ(KZUI_GetGlobalDatabase(), &other);  // an installed one stays
    KZUI_SetGlobalDatabase(previous);
}

}  // namespace

#include "kzlibrary/scene/kzsceneview.h"

namespace {

TEST(MenuProjection, MenuViewsTakeTheMenuRectangleAndACameraSixHundredUnitsOut) {
    KZSCENEVIEW view{};
    const float offset[4] = {10.0f, -20.0f, 30.0f, 0.0f};
    MenuView_SetMenuCameraAt(&view, 1280.0f, 720.0f, offset);
    EXPECT_FLOAT_EQ(view.rect_min.x, -240.0f * 16 / 9);
    EXPECT_FLOAT_EQ(view.rect_max.x, 240.0f * 16 / 9);
    EXPECT_FLOAT_EQ(view.rect_min.y, 240.0f);
    EXPECT_FLOAT_EQ(view.rect_max.y, -240.0f);
    EXPECT_FLOAT_EQ(view.rect_max.z, -1000.0f);
    KZVECTOR4 position, forward, up, right;
    view.GetCameraFrame(&position, &forward, &up, &right);
    EXPECT_FLOAT_EQ(position.x, -10.0f);
    EXPECT_FLOAT_EQ(position.y, 20.0f);
    EXPECT_FLOAT_EQ(position.z, 570.0f);
    EXPECT_FLOAT_EQ(forward.z, -1.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    MenuView_Set640x480(&view);
    EXPECT_FLOAT_EQ(view.rect_min.x, -320.0f);
    EXPECT_FLOAT_EQ(view.rect_max.y, -240.0f);
    EXPECT_FLOAT_EQ(view.pixel_max.x, 640.0f);
    EXPECT_FLOAT_EQ(view.pixel_max.y, 480.0f);
    EXPECT_FLOAT_EQ(view.rect_max.z, -1000.0f);  // the depths stay
}

}  // namespace

namespace {

TEST_F(MenuLayouts, AnActivatedEntryStartsFromTheLegendDefaultsAndDrawsItsLayout) {
    Menu_InitStackPool();
    MENUKIT_MENU root, named;
    Menu_InitMenu(&root);
    Menu_InitMenu(&named);
    named.layout_name = 50;
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root));
    ASSERT_NE(stack, nullptr);
    RECORDING sink;
    Layout_SetDrawSink(&sink);
    Menu_DrawStack(stack);
    EXPECT_TRUE(sink.drawn.empty());  // the root names no layout

    stack->Push(&named);
    Menu_DrawStack(stack);
    EXPECT_EQ(sink.drawn, (std::vector<string_crc>{3}));  // the shared layout's model
    // A menu activated again starts from the legend's defaults.
    stack->SetLegendText(5, 0x22);
    stack->GetEntryState(0)->page_counts[0] = 4;
    stack->SendMenuEvent(MENU_EVENT_ACTIVATE);
    EXPECT_EQ(stack->CountVisibleLegends(), 0);
    EXPECT_EQ(stack->GetEntryState(0)->page_counts[0], 0);
    EXPECT_EQ(stack->GetEntryState(0)->layout_instance, &shared_);
    Layout_SetDrawSink(nullptr);
    Menu_InitStackPool();
}

}  // namespace
