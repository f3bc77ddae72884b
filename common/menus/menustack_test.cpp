#include "common/menus/menustack.h"

#include <gtest/gtest.h>

#include "common/menus/menuitems.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/kzonline/kzlog.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Every event a menu receives, as (menu name, event).
std::vector<std::pair<string_crc, int32_t>> g_events;
// Answers the callback gives: a menu may switch itself away on an event.
int Record(MENUKIT_MENU_STACK*, int32_t event, MENUKIT_MENU* menu) {
    g_events.push_back({menu->name, event});
    return 0;
}

std::vector<int32_t> EventsOf(string_crc name) {
    std::vector<int32_t> out;
    for (auto& [menu, event] : g_events)
        if (menu == name) out.push_back(event);
    return out;
}

class MenuStacks : public ::testing::Test {
protected:
    MenuStacks() {
        Menu_InitStackPool();
        g_events.clear();
        for (int i = 0; i < 20; ++i) {
            Menu_InitMenu(&menus_[i]);
            menus_[i].name = static_cast<string_crc>(100 + i);
            menus_[i].callback = Record;
        }
    }
    ~MenuStacks() override { Menu_InitStackPool(); }
    MENUKIT_MENU_STACK* Make(MENUKIT_MENU* root) { return MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, root)); }
    MENUKIT_MENU menus_[20];
};

TEST_F(MenuStacks, FiveStacksExistAndTheSixthCreateFails) {
    for (int i = 0; i < MENUKIT_MENU_STACK::POOL; ++i) EXPECT_EQ(MENUKIT_MENU_STACK::Create(i + 1, nullptr), i + 1);
    EXPECT_EQ(MENUKIT_MENU_STACK::Create(99, nullptr), -1);
    EXPECT_EQ(MENUKIT_MENU_STACK::FindById(3)->name_hash, 3u);
    int32_t id = 0;
    EXPECT_EQ(Menu_CreateStack(2, &id), MENUKIT_MENU_STACK::FindById(2));  // the boot's form finds it by name
}

TEST_F(MenuStacks, CreationSendsInitThenActivateToTheRoot) {
    Make(&menus_[0]);
    EXPECT_EQ(EventsOf(100), (std::vector<int32_t>{MENU_EVENT_INIT, MENU_EVENT_ACTIVATE}));
}

TEST_F(MenuStacks, SixteenEntriesFillTheStackAndTheLastMenuIsNeverPopped) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    for (int i = 1; i < MENUKIT_MENU_STACK::CAPACITY; ++i) stack->Push(&menus_[i]);
    EXPECT_EQ(stack->top, 15);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[15]);
    g_events.clear();
    stack->changed = 0;
    stack->Push(&menus_[16]);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(stack->changed, 0);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[15]);

    MENUKIT_MENU_STACK* single = Make(&menus_[17]);
    g_events.clear();
    single->Pop();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(single->GetTopMenu(), &menus_[17]);
}

TEST_F(MenuStacks, TransitionsSendTheirEventsInOrder) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    g_events.clear();
    stack->Push(&menus_[1]);
    EXPECT_EQ(EventsOf(100), (std::vector<int32_t>{MENU_EVENT_DEACTIVATE, MENU_EVENT_COVERED}));
    EXPECT_EQ(EventsOf(101), (std::vector<int32_t>{MENU_EVENT_INIT, MENU_EVENT_ACTIVATE}));
    g_events.clear();
    stack->Pop();
    EXPECT_EQ(EventsOf(101), (std::vector<int32_t>{MENU_EVENT_DEACTIVATE, MENU_EVENT_DEINIT}));
    EXPECT_EQ(EventsOf(100), (std::vector<int32_t>{MENU_EVENT_ACTIVATE, MENU_EVENT_REVEALED}));

    stack->PushOverlay(&menus_[2]);
    g_events.clear();
    stack->Pop();
    EXPECT_EQ(EventsOf(100), (std::vector<int32_t>{MENU_EVENT_POP_OVERLAY}));
}

// A menu that switches itself away when it is deactivated.
int SwitchAway(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    Record(stack, event, menu);
    static MENUKIT_MENU replacement;
    static bool switching = false;
    if (event == MENU_EVENT_DEACTIVATE && !switching) {
        switching = true;
        Menu_InitMenu(&replacement);
        replacement.name = 999;
        stack->SwitchTo(&replacement);
        switching = false;
    }
    return 0;
}

TEST_F(MenuStacks, ADeactivateThatSwitchesSuppressesTheCoveredEvent) {
    menus_[0].callback = SwitchAway;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    g_events.clear();
    stack->Push(&menus_[1]);
    // The switch's own Deactivate and Deinit, but no 52 for the push.
    EXPECT_EQ(EventsOf(100), (std::vector<int32_t>{MENU_EVENT_DEACTIVATE, MENU_EVENT_DEACTIVATE, MENU_EVENT_DEINIT}));
    EXPECT_EQ(stack->GetMenuAt(0)->name, 999u);
}

int g_calls = 0;
void Count(MENUKIT_MENU_STACK*) { ++g_calls; }

TEST_F(MenuStacks, AnActionThatPushesEndsTheDispatch) {
    const MENUKIT_MENU_ACTION actions[] = {{1, reinterpret_cast<const void*>(&Count), nullptr},
                                           {8, &menus_[1], nullptr},
                                           {1, reinterpret_cast<const void*>(&Count), nullptr},
                                           {0, nullptr, nullptr}};
    const MENUKIT_MENU_EVENT_ENTRY table[] = {{MENU_EVENT_ADVANCE, actions}, {0, nullptr}};
    menus_[0].event_table = table;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    g_calls = 0;
    g_events.clear();
    EXPECT_EQ(stack->SendMenuEvent(MENU_EVENT_ADVANCE), 0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[1]);
    for (int32_t event : EventsOf(100)) EXPECT_NE(event, MENU_EVENT_ADVANCE);  // the callback never saw it
}

TEST_F(MenuStacks, EveryMatchingRowRunsAndMaskedEventsAnswerOne) {
    const MENUKIT_MENU_ACTION one[] = {{1, reinterpret_cast<const void*>(&Count), nullptr}, {0, nullptr, nullptr}};
    const MENUKIT_MENU_EVENT_ENTRY table[] = {{MENU_EVENT_BACK, one}, {MENU_EVENT_BACK, one}, {0, nullptr}};
    menus_[0].event_table = table;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    g_calls = 0;
    EXPECT_EQ(stack->SendMenuEvent(MENU_EVENT_BACK), 1);
    EXPECT_EQ(g_calls, 2);
    stack->event_mask &= ~(1ull << MENU_EVENT_BACK);
    g_events.clear();
    EXPECT_EQ(stack->SendMenuEvent(MENU_EVENT_BACK), 1);
    EXPECT_EQ(g_calls, 2);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(MenuStacks, ClearingOverDormantMenusReturnsTheirStates) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    stack->Push(&menus_[2]);
    stack->Push(&menus_[3]);
    const int32_t before = Menu_GetEntryStatesInUse();
    EXPECT_EQ(before, 1);  // only the top is live
    g_events.clear();
    stack->ClearStackSwitchTo(&menus_[4]);
    EXPECT_EQ(Menu_GetEntryStatesInUse(), before);  // the new entry's state only
    for (string_crc dormant : {100u, 101u, 102u}) EXPECT_EQ(EventsOf(dormant), std::vector<int32_t>{MENU_EVENT_DEINIT});
    EXPECT_EQ(stack->top, 0);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[4]);
}

TEST_F(MenuStacks, ATransitionThatNeedsAThirtyFirstStateIsRefused) {
    // Overlays keep the states below them live: 16 on one stack, 14 on another.
    MENUKIT_MENU_STACK* first = Make(&menus_[0]);
    for (int i = 0; i < 15; ++i) first->PushOverlay(&menus_[1]);
    MENUKIT_MENU_STACK* second = Make(&menus_[2]);
    for (int i = 0; i < 13; ++i) second->PushOverlay(&menus_[3]);
    ASSERT_EQ(Menu_GetEntryStatesInUse(), MENUKIT_ENTRY_STATE_POOL);
    const int32_t top = second->top;
    second->PushOverlay(&menus_[4]);
    EXPECT_EQ(second->top, top);
    EXPECT_EQ(Menu_GetEntryStatesInUse(), MENUKIT_ENTRY_STATE_POOL);
    // A normal push hands the old top's state over and still fits.
    second->Push(&menus_[4]);
    EXPECT_EQ(second->GetTopMenu(), &menus_[4]);
    EXPECT_EQ(Menu_GetEntryStatesInUse(), MENUKIT_ENTRY_STATE_POOL);
}

TEST_F(MenuStacks, InstanceDataIsPublishedBeforeEachEvent) {
    static void* published = nullptr;
    menus_[0].flags |= MENUKIT_MENU_FLAG_INSTANCE_DATA;
    menus_[0].instance_size = [](MENUKIT_MENU_STACK*) { return 16; };
    menus_[0].instance_slot = [](MENUKIT_MENU_STACK*, int32_t) { return &published; };
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    EXPECT_NE(published, nullptr);
    EXPECT_EQ(published, stack->entries[0].instance_data);
    menus_[1].flags |= MENUKIT_MENU_FLAG_INSTANCE_DATA;  // the flag without a slot function
    stack->Push(&menus_[1]);
    EXPECT_EQ(stack->SendMenuEvent(MENU_EVENT_UPDATE), 0);
}

TEST_F(MenuStacks, UpdateRunsAgainWhenTheStackChangedAndDrawsGoNineSevenEight) {
    static MENUKIT_MENU* pushed = nullptr;
    pushed = &menus_[1];
    menus_[0].callback = [](MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
        Record(stack, event, menu);
        if (event == MENU_EVENT_UPDATE && stack->GetTopMenu() == menu) stack->Push(pushed);
        return 0;
    };
    const int32_t id = MENUKIT_MENU_STACK::Create(1, &menus_[0]);
    g_events.clear();
    Menu_StackUpdate(id, 0.016f);
    EXPECT_EQ(EventsOf(101), (std::vector<int32_t>{MENU_EVENT_INIT, MENU_EVENT_ACTIVATE, MENU_EVENT_UPDATE}));
    g_events.clear();
    Menu_StackRender(id);
    EXPECT_EQ(EventsOf(101), (std::vector<int32_t>{MENU_EVENT_DRAW_BEFORE, MENU_EVENT_DRAW, MENU_EVENT_DRAW_AFTER}));
}

}  // namespace

// Restricted mode admits only item menus that permit it, by word or function.
TEST_F(MenuStacks, RestrictedModeAdmitsOnlyPermittingItemMenus) {
    static int permission_answer = 0;
    struct CASE {
        const char* name;
        bool item_callback;
        int32_t word;
        bool use_function;
        int function_answer;
        bool admitted;
    } cases[] = {
        {"a plain menu", false, 1, false, 0, false},
        {"an item menu without permission", true, 0, false, 0, false},
        {"an item menu with the permission word", true, 1, false, 0, true},
        {"a permission function answering 0 overrides the word", true, 1, true, 0, false},
        {"a permission function answering 1", true, 0, true, 1, true},
    };
    for (const CASE& c : cases) {
        Menu_InitStackPool();
        MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
        MENUKIT_MENU* menu = &menus_[1];
        menu->callback = c.item_callback ? MenuItems_Callback : Record;
        menu->restricted_permission = c.word;
        permission_answer = c.function_answer;
        menu->restricted_permission_function =
            c.use_function ? +[](MENUKIT_MENU_STACK*, MENUKIT_MENU*) { return permission_answer; } : nullptr;
        stack->restricted_mode = 1;
        EXPECT_EQ(stack->PermitsRestrictedMode(menu), c.admitted) << c.name;
        stack->Push(menu);
        EXPECT_EQ(stack->GetTopMenu() == menu, c.admitted) << c.name << " (push)";
        if (c.admitted) stack->Pop();
        stack->PushOverlay(menu);
        EXPECT_EQ(stack->GetTopMenu() == menu, c.admitted) << c.name << " (overlay)";
        stack->restricted_mode = 0;
        stack->Push(menu);  // outside restricted mode anything goes
        EXPECT_EQ(stack->GetTopMenu(), menu) << c.name;
    }
    EXPECT_FALSE(Make(&menus_[2])->PermitsRestrictedMode(nullptr));
}

TEST_F(MenuStacks, EndingRestrictedModeClosesTheLevelsAndTellsTheTop) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    g_events.clear();
    stack->EndRestrictedMode();  // not in restricted mode: nothing
    EXPECT_TRUE(g_events.empty());

    stack->restricted_mode = 1;
    stack->restricted_mode_ended = 0;
    stack->item_base = 1;
    stack->item_depth = 4;
    stack->EndRestrictedMode();
    EXPECT_FALSE(stack->IsRestrictedMode());
    EXPECT_EQ(stack->restricted_mode_ended, 1);
    EXPECT_EQ(stack->item_transition_state, 3);
    EXPECT_EQ(stack->item_depth, 1);
    EXPECT_EQ(EventsOf(100), std::vector<int32_t>{MENU_EVENT_RESTRICTED_MODE_ENDED});
}

TEST_F(MenuStacks, PopToAndReturnToAnchorLeaveRestrictedModeFirst) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    stack->Push(&menus_[2]);
    stack->restricted_mode = 1;
    stack->PopTo(&menus_[0]);  // a plain menu: restricted mode ends, then the pops run
    EXPECT_FALSE(stack->IsRestrictedMode());
    EXPECT_EQ(stack->top, 0);

    stack->Push(&menus_[1]);
    stack->SetAnchorDepth(1);
    stack->Push(&menus_[2]);
    stack->Push(&menus_[3]);
    stack->restricted_mode = 1;
    g_events.clear();
    stack->ReturnToAnchor();
    EXPECT_FALSE(stack->IsRestrictedMode());
    EXPECT_EQ(EventsOf(103).front(), MENU_EVENT_RESTRICTED_MODE_ENDED);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[1]);
}

TEST_F(MenuStacks, CloseOverlaysSwitchToReturnsToTheAnchorAndReplacesIt) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    stack->SetAnchorDepth(1);
    stack->Push(&menus_[2]);
    stack->PushOverlay(&menus_[3]);
    g_events.clear();
    EXPECT_EQ(stack->CloseOverlaysSwitchTo(&menus_[4]), 1);
    EXPECT_EQ(stack->top, 1);
    EXPECT_EQ(stack->GetMenuAt(0), &menus_[0]);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[4]);
    EXPECT_EQ(EventsOf(101), (std::vector<int32_t>{MENU_EVENT_ACTIVATE, MENU_EVENT_REVEALED, MENU_EVENT_DEACTIVATE,
                                                   MENU_EVENT_DEINIT}));
    EXPECT_EQ(EventsOf(104), (std::vector<int32_t>{MENU_EVENT_INIT, MENU_EVENT_ACTIVATE}));
}

TEST_F(MenuStacks, CollapseToTopKeepsTheTopWholeAtTheBottom) {
    menus_[3].flags |= MENUKIT_MENU_FLAG_INSTANCE_DATA;
    menus_[3].instance_size = [](MENUKIT_MENU_STACK*) { return 8; };
    menus_[3].instance_slot = [](MENUKIT_MENU_STACK*, int32_t) {
        static void* slot = nullptr;
        return &slot;
    };
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    stack->Push(&menus_[2]);
    stack->Push(&menus_[3]);
    stack->PushOverlay(&menus_[4]);
    stack->SetAnchorDepth(2);
    void* instance = stack->entries[3].instance_data;
    MENUKIT_ENTRY_STATE* state = stack->states[3];
    ASSERT_NE(instance, nullptr);
    g_events.clear();
    stack->changed = 0;
    stack->CollapseToTop();
    EXPECT_EQ(stack->top, 0);
    EXPECT_EQ(stack->GetTopMenu(), &menus_[3]);
    EXPECT_EQ(stack->entries[0].instance_data, instance);
    EXPECT_EQ(stack->states[0], state);
    EXPECT_EQ(stack->overlay[0], 0);
    EXPECT_EQ(stack->anchor_depth, 0);
    EXPECT_EQ(stack->changed, 1);
    EXPECT_EQ(Menu_GetEntryStatesInUse(), 1);
    for (int32_t i = 1; i < MENUKIT_MENU_STACK::CAPACITY; ++i) EXPECT_EQ(stack->GetMenuAt(i), nullptr) << i;
    // The overlay was popped; the dormant entries got their "Menu_Deinit" only.
    EXPECT_EQ(EventsOf(104), (std::vector<int32_t>{MENU_EVENT_DEACTIVATE, MENU_EVENT_DEINIT}));
    for (string_crc dormant : {100u, 101u, 102u}) EXPECT_EQ(EventsOf(dormant), std::vector<int32_t>{MENU_EVENT_DEINIT});
    EXPECT_EQ(EventsOf(103), (std::vector<int32_t>{MENU_EVENT_POP_OVERLAY}));  // the top itself is not ended
}

TEST_F(MenuStacks, ACollapseActionGoesOnWithTheDispatch) {
    const MENUKIT_MENU_ACTION actions[] = {{10, nullptr, nullptr},
                                           {1, reinterpret_cast<const void*>(&Count), nullptr},
                                           {0, nullptr, nullptr}};
    const MENUKIT_MENU_EVENT_ENTRY table[] = {{MENU_EVENT_ADVANCE, actions}, {0, nullptr}};
    menus_[1].event_table = table;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->Push(&menus_[1]);
    g_calls = 0;
    g_events.clear();
    EXPECT_EQ(stack->SendMenuEvent(MENU_EVENT_ADVANCE), 1);
    EXPECT_EQ(stack->top, 0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(EventsOf(101), std::vector<int32_t>{MENU_EVENT_ADVANCE});  // the callback ran too
}

TEST_F(MenuStacks, PoppingAnOverlayWritesATransitionRecordWhileTheLogIsOn) {
    KZLOG* log = KZLog_GetGeneral();
    const int32_t was_enabled = log->enabled;
    menus_[0].title = 0x1234;
    menus_[0].second_word = 0x5678;
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->PushOverlay(&menus_[1]);
    stack->Push(&menus_[2]);
    log->enabled = 1;
    int32_t total = log->total;
    stack->Pop();  // a normal pop writes nothing
    EXPECT_EQ(log->total, total);
    stack->Pop();  // the overlay
    ASSERT_EQ(log->total, total + 1);
    const KZLOG_EVENT* record = KZLog_GetRecent(log, 0);
    EXPECT_EQ(record->event, MENU_TRANSITION_LOG_EVENT);
    EXPECT_EQ(record->line, MENU_TRANSITION_LOG_LINE);
    ASSERT_EQ(record->word_count, 4);
    EXPECT_EQ(record->words[0], KZStringCrcConst("MENU"));
    EXPECT_EQ(record->words[1], 0xeefff03cu);
    EXPECT_EQ(record->words[2], 0x1234u);
    EXPECT_EQ(record->words[3], 0x5678u);
    log->enabled = 0;
    stack->PushOverlay(&menus_[1]);
    total = log->total;
    stack->Pop();
    EXPECT_EQ(log->total, total);
    log->enabled = was_enabled;
}

// The legend counts slots 2..19 that have a text (id or function) and are enabled.
TEST_F(MenuStacks, TheLegendCountsAndFindsItsVisibleSlots) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    EXPECT_EQ(stack->CountVisibleLegends(), 0);
    EXPECT_EQ(stack->FindVisibleLegend(0), 0);
    const MENU_TEXT_FUNCTION text = [](MENUKIT_MENU_STACK*, uint32_t) { return u"Go"; };
    EXPECT_EQ(stack->SetLegendText(0, 0x11), 0);   // slot 0 is never counted
    EXPECT_EQ(stack->SetLegendText(5, 0x22), 0);
    EXPECT_EQ(stack->SetLegendSource(9, text, 0), 0);  // a function without an id
    EXPECT_EQ(stack->SetLegendText(12, 0x33), 0);
    EXPECT_EQ(stack->SetLegendText(20, 0x44), 0);  // nor is slot 20
    EXPECT_EQ(stack->SetLegendText(22, 0x55), -1);  // out of range
    EXPECT_TRUE(stack->IsLegendVisible(0));
    EXPECT_EQ(stack->CountVisibleLegends(), 3);
    EXPECT_EQ(stack->FindVisibleLegend(0), 5);
    EXPECT_EQ(stack->FindVisibleLegend(1), 9);
    EXPECT_EQ(stack->FindVisibleLegend(2), 12);
    EXPECT_EQ(stack->FindVisibleLegend(3), 0);
    stack->SetLegendEnabled(9, 0);
    EXPECT_FALSE(stack->IsLegendVisible(9));
    EXPECT_EQ(stack->FindVisibleLegend(1), 12);
    stack->SetLegendText(12, 0);  // no text: hidden though enabled
    EXPECT_EQ(stack->CountVisibleLegends(), 1);
    stack->ResetLegend();
    EXPECT_EQ(stack->CountVisibleLegends(), 0);
    EXPECT_TRUE(stack->GetEntryState(0)->legend[9].enabled);

    // The legend belongs to the entry: a pushed menu starts with its own.
    stack->SetLegendText(3, 0x66);
    stack->SetHeaderText(1, 0x77);
    stack->Push(&menus_[1]);
    EXPECT_EQ(stack->CountVisibleLegends(), 0);
    EXPECT_EQ(stack->GetEntryState(0)->headers[1].value, 0u);
    EXPECT_EQ(stack->SetHeaderSource(2, text, 5), 1);
    EXPECT_EQ(stack->GetEntryState(0)->headers[2].function, text);
    EXPECT_EQ(stack->SetHeaderText(3, 1), -1);
}

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kztext.h"

namespace {

// Keeps what it was asked to print instead of laying it out.
struct LEGEND_TEXT final : KZTEXT {
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) override {
        ids.push_back(text_id);
        arguments.clear();
        for (int32_t i = 0; pack && i < pack->count; ++i)
            arguments.push_back(*static_cast<const uint32_t*>(pack->entries[i].value));
    }
    void PrintStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK*) override { strings.push_back(format); }
    std::vector<uint32_t> ids;
    std::vector<uint32_t> arguments;
    std::vector<std::u16string> strings;
};

uint32_t Hash(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

TEST_F(MenuStacks, LegendSlotsPrintTheirTextWithTheSlotsButtonOrAFixedText) {
    MENUKIT_MENU_STACK* stack = Make(&menus_[0]);
    stack->SetLegendText(2, 0x1234);
    stack->SetLegendSource(3, [](MENUKIT_MENU_STACK*, uint32_t) { return u"Back"; }, 0);
    stack->SetLegendText(13, 0x55);
    stack->SetLegendText(19, 0x66);
    stack->SetLegendText(20, 0x77);
    LEGEND_TEXT text;
    stack->PrintLegendSlot(2, &text, 40.0f);
    EXPECT_FLOAT_EQ(text.pen[0], 40.0f);
    ASSERT_EQ(text.ids.size(), 1u);
    EXPECT_EQ(text.ids[0], MENU_LEGEND_BUTTON_TEXT);
    EXPECT_EQ(text.arguments, (std::vector<uint32_t>{0x1234, Hash("Glyph_Accept"), Hash("Glyph_Accept_Text")}));
    stack->PrintLegendSlot(3, &text, 0.0f);
    EXPECT_EQ(text.strings, (std::vector<std::u16string>{u"Back"}));
    stack->PrintLegendSlot(19, &text, 0.0f);  // prints nothing
    stack->PrintLegendSlot(20, &text, 0.0f);  // its text id alone
    EXPECT_EQ(text.ids.back(), 0x77u);
    EXPECT_EQ(text.ids.size(), 2u);
    // Page keys swapped: slot 13 shows the button of slot 16.
    stack->PrintLegendSlot(13, &text, 0.0f);
    EXPECT_EQ(text.arguments[1], Hash("Glyph_PageUp"));
    stack->GetEntryState(0)->flags |= MENUKIT_ENTRY_FLAG_PAGE_KEYS_SWAPPED;
    stack->PrintLegendSlot(13, &text, 0.0f);
    EXPECT_EQ(text.arguments[1], Hash("Glyph_PageDown"));
    EXPECT_EQ(text.arguments[2], Hash("Glyph_PageDown_Text"));
    EXPECT_EQ(stack->GetLegendGlyph(16), Hash("Glyph_PageUp"));

    // The fixed texts win over every slot (the second not in game mode 2).
    const size_t before = text.ids.size();
    MenuLegend_SetOverrides(0, 1, 2);
    stack->PrintLegendSlot(19, &text, 0.0f);
    EXPECT_EQ(text.ids.size(), before);
    MenuLegend_SetOverrides(0, 1, 0);
    stack->PrintLegendSlot(19, &text, 0.0f);
    EXPECT_EQ(text.ids.back(), MENU_LEGEND_SECOND_OVERRIDE_TEXT);
    MenuLegend_SetOverrides(1, 1, 0);
    stack->PrintLegendSlot(2, &text, 0.0f);
    EXPECT_EQ(text.ids.back(), MENU_LEGEND_FIRST_OVERRIDE_TEXT);
    MenuLegend_SetOverrides(0, 0, 0);
}

}  // namespace
