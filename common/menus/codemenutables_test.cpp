#include "common/menus/codemenutables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<string_crc, int32_t>> g_codemenu_events;
int g_codemenu_calls = 0;

int CodeMenuRecord(MENUKIT_MENU_STACK*, int32_t event, MENUKIT_MENU* menu) {
    g_codemenu_events.push_back({menu->name, event});
    return 0;
}
void CodeMenuCount(MENUKIT_MENU_STACK*) { ++g_codemenu_calls; }
void CodeMenuMarkHandled(MENUKIT_MENU_STACK* stack) { stack->MarkInputHandled(); }

bool CodeMenuSaw(string_crc menu, int32_t event) {
    for (auto& [name, seen] : g_codemenu_events)
        if (name == menu && seen == event) return true;
    return false;
}

class CodeMenuTables : public ::testing::Test {
protected:
    CodeMenuTables() {
        Menu_InitStackPool();
        g_codemenu_events.clear();
        g_codemenu_calls = 0;
        for (int i = 0; i < 4; ++i) {
            Menu_InitMenu(&menus_[i]);
            menus_[i].name = static_cast<string_crc>(500 + i);
            menus_[i].callback = CodeMenuRecord;
        }
    }
    ~CodeMenuTables() override { Menu_InitStackPool(); }
    MENUKIT_MENU_STACK* Make(MENUKIT_MENU* root) {
        return MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(7, root));
    }
    MENUKIT_MENU menus_[4];
};

TEST_F(CodeMenuTables, AFirstActionThatPopsRunsNothingMoreAndSkipsTheEventFunction) {
    const MENUKIT_MENU_ACTION pops[] = {{ACTION_POP, nullptr, nullptr},
                                        {ACTION_CALL_STACK, reinterpret_cast<const void*>(&CodeMenuCount), nullptr},
                                        {ACTION_END, nullptr, nullptr}};
    const MENUKIT_MENU_ACTION counts[] = {{ACTION_CALL_STACK, reinterpret_cast<const void*>(&CodeMenuCount), nullptr},
                                          {ACTION_END, nullptr, nullptr}};
    const MENUKIT_MENU_EVENT_BINDING table[] = {{12, pops}, {12, counts}, {0, nullptr}};
    menus_[1].event_table = table;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    g_codemenu_events.clear();
    EXPECT_EQ(stack->SendMenuEvent(12), 0);
    EXPECT_EQ(g_codemenu_calls, 0);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[0]);
    EXPECT_FALSE(CodeMenuSaw(501, 12));
}

uint64_t CodeMenuConstant(uint64_t value) { return value; }
uint64_t CodeMenuSeven() { return 7; }
uint64_t CodeMenuCombine(uint64_t a, uint64_t b, uint64_t c) { return a * 100 + b * 10 + c; }

TEST_F(CodeMenuTables, ListFunctionsTakeTheirArgumentsFromTheirSources) {
    MENUKIT_LIST_CONTEXT context;
    context.values[LIST_ARG_ROW] = 4;
    context.values[LIST_ARG_FILTER] = 2;

    const MENUKIT_LIST_FUNCTION none{reinterpret_cast<void (*)()>(&CodeMenuSeven), 0, 0, {}};
    EXPECT_EQ(MenuKit_CallListFunction(none, context), 7u);
    const MENUKIT_LIST_FUNCTION constant{reinterpret_cast<void (*)()>(&CodeMenuConstant), 0, 1, {42}};
    EXPECT_EQ(MenuKit_CallListFunction(constant, context), 42u);
    // Argument 0 the row, 1 the literal, 2 the filter.
    const uint16_t sources = LIST_ARG_ROW | (LIST_ARG_LITERAL << 4) | (LIST_ARG_FILTER << 8);
    const MENUKIT_LIST_FUNCTION mixed{reinterpret_cast<void (*)()>(&CodeMenuCombine), sources, 3, {9, 1, 9}};
    EXPECT_EQ(MenuKit_CallListFunction(mixed, context), 412u);
    const MENUKIT_LIST_FUNCTION too_many{reinterpret_cast<void (*)()>(&CodeMenuSeven), 0, 5, {}};
    EXPECT_EQ(MenuKit_CallListFunction(too_many, context), 0u);
}

void CodeMenuShowSide(void* arguments) {
    auto* node = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    node->state = node->parameters[0] == 1 ? 1 : 0;
}

TEST_F(CodeMenuTables, ElementCallbacksAreFoundByOwnerAndElement) {
    static const int64_t away[] = {1};
    static const int64_t home[] = {0};
    const MENUKIT_ELEMENT_CALLBACK nodes[] = {{0x10, 0x20, CodeMenuShowSide, home},
                                              {0x10, 0x21, CodeMenuShowSide, away},
                                              {0, 0, nullptr, nullptr}};
    MENUKIT_ELEMENT_CALLBACK_SET set{};
    set.tables[MENUKIT_ELEMENT_STATE_NODE] = nodes;
    EXPECT_EQ(MenuKit_CountElementCallbacks(&set, MENUKIT_ELEMENT_STATE_NODE), 2);
    EXPECT_EQ(MenuKit_CountElementCallbacks(&set, MENUKIT_ELEMENT_TEXT), 0);

    MENUKIT_STATE_NODE_ARGS node{nullptr, -1};
    ASSERT_TRUE(MenuKit_RunElementCallback(&set, MENUKIT_ELEMENT_STATE_NODE, 0x10, 0x21, &node));
    EXPECT_EQ(node.state, 1);
    ASSERT_TRUE(MenuKit_RunElementCallback(&set, MENUKIT_ELEMENT_STATE_NODE, 0x10, 0x20, &node));
    EXPECT_EQ(node.state, 0);
    EXPECT_FALSE(MenuKit_RunElementCallback(&set, MENUKIT_ELEMENT_STATE_NODE, 0x11, 0x20, &node));
    EXPECT_FALSE(MenuKit_RunElementCallback(nullptr, MENUKIT_ELEMENT_STATE_NODE, 0x10, 0x20, &node));
}

MENUKIT_MENU* g_codemenu_back_target = nullptr;
void CodeMenuBackFunction(MENUKIT_MENU_STACK* stack, MENUKIT_MENU* target) {
    g_codemenu_events.push_back({0, stack->current_event});
    g_codemenu_back_target = target;
}

TEST_F(CodeMenuTables, TheBackStepRaisesItsEventsThenFollowsTheRecord) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    stack->Push(&menus_[2]);
    g_codemenu_events.clear();
    const MENUKIT_MENU_BACK with_function{CodeMenuBackFunction, &menus_[3]};
    EXPECT_TRUE(MenuKit_RunBackStep(stack, &with_function));
    ASSERT_EQ(g_codemenu_events.size(), 3u);
    EXPECT_EQ(g_codemenu_events[0].second, MENU_EVENT_BACK_STEP);
    EXPECT_EQ(g_codemenu_events[1].second, MENU_EVENT_BACK_STEP_DONE);
    EXPECT_EQ(g_codemenu_events[2].first, 0u);  // the function ran last
    EXPECT_EQ(g_codemenu_back_target, &menus_[3]);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[2]);

    const MENUKIT_MENU_BACK to_target{nullptr, &menus_[0]};
    EXPECT_TRUE(MenuKit_RunBackStep(stack, &to_target));
    EXPECT_EQ(stack->GetTopMenu(), &menus_[0]);
    EXPECT_FALSE(MenuKit_RunBackStep(stack, nullptr));
}

TEST_F(CodeMenuTables, BackInputFollowsTheMenuFlags) {
    const MENUKIT_MENU_ACTION handled[] = {{ACTION_CALL_STACK, reinterpret_cast<const void*>(&CodeMenuMarkHandled), nullptr},
                                           {ACTION_END, nullptr, nullptr}};
    const MENUKIT_MENU_EVENT_BINDING keeps[] = {{MENU_EVENT_BACK, handled}, {0, nullptr}};
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);

    // Flag bit 1 clear: ignored.
    menus_[1].flags = 0;
    stack->Push(&menus_[1]);
    MenuKit_HandleBackInput(stack, nullptr);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[1]);

    // Bit 1 set and a handler that marks the input handled: stays.
    menus_[1].flags = MENUKIT_MENU_FLAG_BACK_POPS;
    menus_[1].event_table = keeps;
    MenuKit_HandleBackInput(stack, nullptr);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[1]);

    // Without the handler the menu is popped.
    menus_[1].event_table = nullptr;
    MenuKit_HandleBackInput(stack, nullptr);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[0]);

    // Bits 0 and 1 with a back record and no event-10 row: the back step.
    menus_[2].flags = MENUKIT_MENU_FLAG_ANCHOR | MENUKIT_MENU_FLAG_BACK_POPS;
    stack->Push(&menus_[2]);
    g_codemenu_events.clear();
    const MENUKIT_MENU_BACK back{CodeMenuBackFunction, &menus_[3]};
    MenuKit_HandleBackInput(stack, &back);
    EXPECT_TRUE(CodeMenuSaw(502, MENU_EVENT_BACK_STEP));
    EXPECT_FALSE(CodeMenuSaw(502, MENU_EVENT_BACK));
    EXPECT_EQ(stack->GetTopMenu(), &menus_[2]);
}

TEST_F(CodeMenuTables, HelpListLabelsTheLegendSlots) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    const MENUKIT_MENU_HELP_ENTRY help[] = {{11, 0x91e5aa2fu}, {8, 0x1234u}, {0, 0}};
    MenuKit_ApplyHelpList(stack, help);
    MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->legend[11].value, 0x91e5aa2fu);
    EXPECT_EQ(state->legend[8].value, 0x1234u);
}

}  // namespace
