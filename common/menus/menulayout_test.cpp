#include "common/menus/menulayout.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
