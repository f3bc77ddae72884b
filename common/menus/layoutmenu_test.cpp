#include "common/menus/layoutmenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuilayoutsource.h"
#include "common/kzui/kzuielementwriter.h"
#include "common/kzui/kzuiwidget.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/frontendscreens/codemenus.h"
#include "common/menus/dialog.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menuscreen_testing.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

using menuscreen_testing::BuiltFile;
using menuscreen_testing::Crc;

// The menu-screen fixture with the background stack cleared; its pass runs
// the stack update on its own and keeps pressed buttons held.
class LayoutMenus : public menuscreen_testing::MENU_SCREEN {
protected:
    LayoutMenus() { Menu_ResetBackgrounds(); }
    // One main-loop pass: menus, the UI, then the queued menu calls.
    void Pass() {
        Menu_StackUpdate(id_, 1.0f / 60);
        ui_->Update(1.0f / 60);
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    }
    bool Traced(string_crc event, string_crc element) const {
        int32_t next = 0;
        const KZUI_TRACE_ENTRY* trace = ui_->GetTrace(&next);
        for (int32_t i = 0; i < KZUI_TRACE_SIZE; ++i)
            if (trace[i].event == event && trace[i].element == element) return true;
        return false;
    }
    int32_t Counter(const char* key) const {
        KZUIELEMENT* heading = KZUI_FindLayout(Crc("Second"))->FindChild(Crc("Heading"));
        return heading->values ? heading->values->GetIntOr(Crc(key), -1) : -1;
    }
};

TEST_F(LayoutMenus, APressedButtonRunsItsScriptWhichPushesTheNextLayout) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(natives_);
    ASSERT_NE(KZUI_FindLayout(Crc("UITest")), nullptr);

    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    EXPECT_EQ(KZAngelScript_GetLoadCount("UITest"), 1u);  // loaded on "PrePush"
    EXPECT_EQ(stack_->GetTopMenu()->name, Crc("UITest"));
    Pass();

    Lockstep_SetSlotInput(0, 1, MENU_BUTTON_PRIMARY, nullptr, 0);
    Pass();
    EXPECT_TRUE(Traced(0x1B8B7CE4u, Crc("AcceptButton")));  // "Menu_PrimarySelect"
    ASSERT_EQ(stack_->GetTopMenu()->name, Crc("Second"));
    EXPECT_EQ(Counter("Inits"), 1);        // "Menu_Init" 0x2CF839A7
    EXPECT_EQ(Counter("Activations"), 1);  // "Menu_Activate" 0xD03F6898
    EXPECT_EQ(Counter("Updates"), 1);      // updated in the frame it was pushed
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
    Pass();
    Pass();
    EXPECT_EQ(Counter("Updates"), 3);  // "Menu_Update" 0xCA52E741 each pass
}

TEST_F(LayoutMenus, ALayoutModuleLivesWhileItsTreeIsOnScreen) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    EXPECT_TRUE(ui_->IsRoot(KZUI_FindLayout(Crc("UITest"))));
    stack_->Pop();
    EXPECT_FALSE(ui_->IsRoot(KZUI_FindLayout(Crc("UITest"))));
    EXPECT_EQ(KZAngelScript_GetLoadCount("UITest"), 0u);  // unloaded on "Popped"
    EXPECT_FALSE(Menu_PushMenuByName(Menu_GetInterface(), Crc("NoSuchLayout")));
}

TEST_F(LayoutMenus, ATreeFromTheLayoutToolComesBackToItsExactBytes) {
    ASSERT_TRUE(loaded_);
    const char* source_dir = std::getenv("KZ_SOURCE_DIR");
    std::ifstream in(std::string(source_dir ? source_dir : ".") + "/data/ui/uitest.ui");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<KZUIELEMENT_SOURCE> layouts;
    std::string error, written;
    ASSERT_TRUE(KZUILayout_Parse(text, &layouts, &error)) << error;
    ASSERT_EQ(layouts.size(), 2u);
    ASSERT_TRUE(KZUIElement_Write(layouts[0], &written));

    KZRESOURCECONTEXT* holder = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = layouts_.FindResourceSimple(Crc("UITest"), KZUIELEMENT_TYPE, &holder);
    ASSERT_NE(record, nullptr);
    KZUIELEMENT* root = KZUI_FindLayout(Crc("UITest"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(root), written.size()), written);  // resolved in memory
    KZRESOURCECONTEXT* context = holder ? holder : &layouts_;
    ASSERT_EQ(KZUIElement_GetResourceHandler()->Deinit(record, nullptr, context), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root), written.size()), written);
    // Set up again, as the package expects when it unloads.
    record->initialised = 0;
    ASSERT_EQ(KZUIElement_GetResourceHandler()->Init(record, nullptr, context), 1);
    record->initialised = 1;
    EXPECT_EQ(root->FindChild(Crc("AcceptButton"))->parent, root);
}

// --- the deferred queue -----------------------------------------------------

// Menus defined in code that record the events they hear.
std::vector<std::pair<string_crc, int32_t>> g_heard;
int RecordEvent(MENUKIT_MENU_STACK*, int32_t event, MENUKIT_MENU* menu) {
    g_heard.emplace_back(menu->name, event);
    return 0;
}

class DeferredMenuCalls : public LayoutMenus {
protected:
    DeferredMenuCalls() {
        g_heard.clear();
        for (int32_t i = 0; i < kMenus; ++i) {
            Menu_InitMenu(&menus_[i]);
            menus_[i].name = Crc(("Code" + std::to_string(i)).c_str());
            menus_[i].callback = RecordEvent;
            Menu_RegisterCodeMenu(menus_[i].name, &menus_[i]);
        }
    }
    string_crc Name(int32_t i) const { return menus_[i].name; }
    void Run() { Menu_RunDeferredCalls(Menu_GetInterface(), stack_); }

    static constexpr int32_t kMenus = 16;
    MENUKIT_MENU menus_[kMenus];
};

TEST_F(DeferredMenuCalls, SevenPushesInOneFrameRunTheFirstSixInOrderAndLoseTheSeventh) {
    for (int32_t i = 0; i < 7; ++i) Menu_QueuePushMenuByName(Name(i), 0, __LINE__);
    EXPECT_EQ(stack_->top, 0) << "nothing moves before the queue runs";
    Run();
    ASSERT_EQ(stack_->top, 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(stack_->GetMenuAt(i + 1)->name, Name(i)) << i;
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));
    Run();
    EXPECT_EQ(stack_->top, 6) << "the seventh was lost";
}

TEST_F(DeferredMenuCalls, ACallQueuedByADeferredCallRunsAtTheNextRun) {
    static int32_t runs = 0;
    runs = 0;
    Menu_QueueDeferredCall(
        Menu_GetInterface(),
        [](MENUKIT_MENU_STACK*, uint64_t) {
            ++runs;
            Menu_QueueDeferredCall(Menu_GetInterface(), [](MENUKIT_MENU_STACK*, uint64_t) { runs += 10; }, 0, 0, 0);
        },
        0, 0, 0);
    Run();
    EXPECT_EQ(runs, 1);
    Run();
    EXPECT_EQ(runs, 11);
}

TEST_F(DeferredMenuCalls, CallsWaitWhileAModalDialogIsOpenAndRunInTheFirstPassAfter) {
    Dialog_SetModalOpen(true);
    Menu_QueuePushMenuByName(Name(0), 0, __LINE__);
    Pass();
    Pass();
    EXPECT_EQ(stack_->top, 0);
    Dialog_SetModalOpen(false);
    Pass();
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[0]);
}

TEST_F(DeferredMenuCalls, AMenuPushedFromTheQueueEntersAndIsUpdatedOnceThatFrame) {
    Menu_QueuePushMenuByName(Name(0), 0, __LINE__);
    Run();
    const std::vector<std::pair<string_crc, int32_t>> expected = {
        {Name(0), MENU_EVENT_INIT}, {Name(0), MENU_EVENT_ACTIVATE}, {Name(0), MENU_EVENT_UPDATE}};
    EXPECT_EQ(g_heard, expected);
}

TEST_F(DeferredMenuCalls, TheLayoutPopGameEventQueuesExactlyOnePop) {
    Menu_PushMenuByName(Menu_GetInterface(), Name(0));
    Menu_PushMenuByName(Menu_GetInterface(), Name(1));
    ASSERT_EQ(stack_->top, 2);
    EXPECT_EQ(ui_->SendGameEvent(KZUIVALUE::StringCrc(MENU_GAME_EVENT_POP), KZUIVALUE::StringCrc(Name(0)),
                                 KZUIVALUE::Int(0), nullptr),
              1);
    EXPECT_EQ(stack_->top, 2) << "queued, not done";
    int32_t used = 0;
    for (MENU_DEFERRED_FUNCTION call : Menu_GetInterface()->Calls) used += call ? 1 : 0;
    EXPECT_EQ(used, 1);
    Run();
    EXPECT_EQ(stack_->top, 1);
    EXPECT_EQ(Menu_HandleInterfaceGameEvent(0x12345678u, Name(0)), 0) << "other events go to the next handler";
}

TEST_F(DeferredMenuCalls, TheLayoutMoveGameEventsQueueTheNamedMove) {
    EXPECT_EQ(Menu_HandleInterfaceGameEvent(MENU_GAME_EVENT_PUSH, Name(0)), 1);
    Run();
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[0]);
    EXPECT_EQ(Menu_HandleInterfaceGameEvent(MENU_GAME_EVENT_SWITCH, Name(1)), 1);
    Run();
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[1]);
    EXPECT_EQ(stack_->top, 1);
    EXPECT_EQ(Menu_HandleInterfaceGameEvent(MENU_GAME_EVENT_CLEAR_SWITCH, Name(2)), 1);
    Run();
    EXPECT_EQ(stack_->top, 0);
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[2]);
}

TEST_F(DeferredMenuCalls, PopToANameNotOnTheStackChangesNothing) {
    Menu_PushMenuByName(Menu_GetInterface(), Name(0));
    Menu_PushMenuByName(Menu_GetInterface(), Name(1));
    Menu_PopToMenu(Menu_GetInterface(), Name(5));
    EXPECT_EQ(stack_->top, 2);
    Menu_QueuePopTo(Name(5), 0, __LINE__);
    Run();
    EXPECT_EQ(stack_->top, 2);
    Menu_PopToMenu(Menu_GetInterface(), Name(0));
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[0]);
}

TEST_F(DeferredMenuCalls, StackQuestionsAnswerFromTheMainStack) {
    EXPECT_EQ(Menu_IsPreviousMenu(Menu_GetInterface(), root_.name), 0) << "only the bottom entry";
    Menu_PushMenuByName(Menu_GetInterface(), Name(0));
    Menu_PushMenuByName(Menu_GetInterface(), Name(1));
    EXPECT_EQ(Menu_IsPreviousMenu(Menu_GetInterface(), Name(0)), 1);
    EXPECT_EQ(Menu_IsMenuOnStack(Menu_GetInterface(), Name(0)), 1);
    EXPECT_EQ(Menu_IsMenuOnStack(Menu_GetInterface(), Name(3)), 0);
    EXPECT_EQ(Menu_FindMenuOnStack(Menu_GetInterface(), Name(1)), &menus_[1]);
    string_crc top = 0, current = 0;
    EXPECT_EQ(Menu_GetTopMenuName(Menu_GetInterface(), &top), 1);
    EXPECT_EQ(top, Name(1));
    Menu_GetCurrentMenuName(Menu_GetInterface(), &current);
    EXPECT_EQ(current, Name(1));
    Menu_PushMenuByName(Menu_GetInterface(), Name(2));
    Menu_PopUntilPrevious(Name(0));
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[1]) << "popped until the named menu lies below the top";
}

TEST_F(DeferredMenuCalls, ALayoutRecordWhosePushTheFullStackRefusesGoesBackToTheHeap) {
    ASSERT_TRUE(loaded_);
    for (int32_t i = 0; i < 15; ++i) Menu_PushMenuByName(Menu_GetInterface(), Name(i));
    ASSERT_EQ(stack_->top, 15);
    KZHEAPINTERFACE* heap = Menu_GetInterface()->Heap;
    const uint64_t used = heap->GetUsedBlockCount();
    EXPECT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    EXPECT_EQ(stack_->top, 15);
    EXPECT_FALSE(ui_->IsRoot(KZUI_FindLayout(Crc("UITest")))) << "the refused record never reached its layout";
    EXPECT_EQ(heap->GetUsedBlockCount(), used);
}

TEST_F(DeferredMenuCalls, APushTheFullStackRefusesLeavesTheTopLayoutOnScreen) {
    ASSERT_TRUE(loaded_);
    for (int32_t i = 0; i < 14; ++i) Menu_PushMenuByName(Menu_GetInterface(), Name(i));
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    ASSERT_EQ(stack_->top, 15);
    KZUIELEMENT* top_layout = KZUI_FindLayout(Crc("UITest"));
    EXPECT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("Second")));
    EXPECT_EQ(stack_->GetTopMenu()->name, Crc("UITest"));
    EXPECT_TRUE(ui_->IsRoot(top_layout));
    EXPECT_FALSE(ui_->IsStashed(top_layout));
}

TEST_F(DeferredMenuCalls, AnExitedLayoutRecordGoesBackToTheHeap) {
    ASSERT_TRUE(loaded_);
    KZHEAPINTERFACE* heap = Menu_GetInterface()->Heap;
    const uint64_t used = heap->GetUsedBlockCount();
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    EXPECT_EQ(heap->GetUsedBlockCount(), used + 1);
    DeferredPop(0, __LINE__);
    Run();
    EXPECT_EQ(stack_->top, 0);
    EXPECT_EQ(heap->GetUsedBlockCount(), used);
}

// Keeps the values of the last game event it saw (and passes it on).
class LAYOUTMENU_TEST_GAME_EVENTS final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("LAYOUTMENU_TEST_GAME_EVENTS", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second, KZUIELEMENT*) override {
        seen = {event.GetStringCrc(), first.GetStringCrc(), static_cast<uint32_t>(second.GetInt())};
        return 0;
    }

public:
    std::vector<uint32_t> seen;
};

TEST_F(DeferredMenuCalls, MenuGameEventsCarryTheirValueUnderTheGamesNames) {
    LAYOUTMENU_TEST_GAME_EVENTS handler;
    ui_->AddGameEventHandler(&handler);
    const struct {
        string_crc value, sent;
    } rows[] = {{0x98e7a23cu, 0x24687107u}, {0xa6d4ef25u, 0xc943a7d8u}, {0x11111111u, 0x11111111u}};
    for (const auto& row : rows) {
        Menu_SendGameEvent(Menu_GetInterface(), row.value, 7);
        EXPECT_EQ(handler.seen, (std::vector<uint32_t>{MENU_GAME_EVENT, row.sent, 7u})) << row.value;
    }
    KZUI::RemoveHandler(&handler);
}

TEST_F(DeferredMenuCalls, ClosingOverlaysSwitchesBelowThemAndMissingNamesDoNothing) {
    Menu_PushMenuByName(Menu_GetInterface(), Name(0));
    stack_->SetAnchorDepth(1);
    Menu_PushOverlayByName(Menu_GetInterface(), Name(1));
    ASSERT_TRUE(stack_->IsTopOverlay());
    EXPECT_TRUE(Menu_CloseOverlaysSwitchToByName(Menu_GetInterface(), Name(2)));
    EXPECT_EQ(stack_->top, 1);
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[2]);
    EXPECT_FALSE(Menu_SwitchToMenuByName(Menu_GetInterface(), Crc("Nowhere")));
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[2]);
    EXPECT_EQ(Menu_MenuExists(Menu_GetInterface(), Name(3)), 1);
    EXPECT_EQ(Menu_MenuExists(Menu_GetInterface(), Crc("Nowhere")), 0);
    EXPECT_EQ(Menu_PushLayoutByName(Menu_GetInterface(), Crc("Nowhere"), 0), 0);
}

// --- layout menus -------------------------------------------------------------

TEST(LayoutMenuEvents, MenuEventsReachLayoutsUnderTheirUiNames) {
    struct ROW {
        int32_t menu_event;
        string_crc ui_event;
    };
    const ROW rows[] = {{1, 0x2cf839a7u}, {3, 0xd03f6898u}, {6, 0xca52e741u}, {12, 0x1b8b7ce4u},
                        {53, 0x9ed64761u}, {27, 0},          {0, 0},          {59, 0},
                        {60, 0},           {-1, 0}};
    for (const ROW& row : rows) EXPECT_EQ(LayoutMenu_UiEventOf(row.menu_event), row.ui_event) << row.menu_event;
    for (int32_t event = 40; event <= 52; ++event) EXPECT_EQ(LayoutMenu_UiEventOf(event), 0u) << event;
}

TEST_F(LayoutMenus, LayoutsAreLookedUpAsTheElementTreesTheUiLoads) {
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(Menu_GetLayoutResourceType(), KZUIELEMENT_TYPE);
    EXPECT_EQ(Menu_FindLayoutElement(Crc("UITest")), KZUI_FindLayout(Crc("UITest")));
    EXPECT_EQ(Menu_FindLayoutElement(Crc("NoSuchLayout")), nullptr);
}

TEST_F(LayoutMenus, ARecordTakesItsTitleFromMenuTitleOrZero) {
    ASSERT_TRUE(loaded_);
    MENUKIT_MENU* titled = Menu_CreateMenuFromLayout(Menu_GetInterface(), KZUI_FindLayout(Crc("UITest")));
    MENUKIT_MENU* untitled = Menu_CreateMenuFromLayout(Menu_GetInterface(), KZUI_FindLayout(Crc("Second")));
    ASSERT_NE(titled, nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(titled->title, Crc("UITest_Title"));
    EXPECT_EQ(titled->name, Crc("UITest"));
    EXPECT_EQ(titled->callback, Menu_LayoutMenuCallback);
    EXPECT_EQ(untitled->title, 0u);
    Menu_FreeLayoutMenu(Menu_GetInterface(), titled);
    Menu_FreeLayoutMenu(Menu_GetInterface(), untitled);
}

TEST_F(LayoutMenus, APushStashesTheLayoutBelowAndThePopRestoresItUnrebuilt) {
    ASSERT_TRUE(loaded_);
    KZUIELEMENT* first = KZUI_FindLayout(Crc("UITest"));
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    first->values->SetValue(Crc("Marker"), KZUIVALUE::Int(7));
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("Second")));
    EXPECT_TRUE(ui_->IsStashed(first));
    EXPECT_TRUE(ui_->IsRoot(KZUI_FindLayout(Crc("Second"))));
    stack_->Pop();
    EXPECT_TRUE(ui_->IsRoot(first));
    EXPECT_EQ(first->values->GetIntOr(Crc("Marker"), 0), 7) << "its state was kept";
}

TEST_F(LayoutMenus, AClearedStackTakesAStashedLayoutOutOfTheUi) {
    ASSERT_TRUE(loaded_);
    KZUIELEMENT* first = KZUI_FindLayout(Crc("UITest"));
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest")));
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("Second")));
    stack_->ClearStackSwitchTo(&root_);
    EXPECT_FALSE(ui_->IsStashed(first));
    EXPECT_FALSE(ui_->IsRoot(first));
    EXPECT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("UITest"))) << "it can be shown again";
    EXPECT_TRUE(ui_->IsRoot(first));
}

TEST_F(LayoutMenus, TheBackgroundStackHoldsFifteenAboveItsBase) {
    EXPECT_EQ(Menu_GetBackground(), 0u) << "nothing pushed";
    for (int32_t i = 1; i <= 16; ++i) {
        Menu_PushBackground(Menu_GetInterface(), Crc(("Background" + std::to_string(i)).c_str()));
        if (i == 15) {
            EXPECT_EQ(Menu_GetBackgroundTop(), 15);
        }
    }
    EXPECT_EQ(Menu_GetBackgroundTop(), 15);
    EXPECT_EQ(Menu_GetBackground(), Crc("Background15")) << "the sixteenth was ignored";
    EXPECT_EQ(Menu_GetBackgroundTransition(Menu_GetInterface()), MENU_BACKGROUND_IDLE);
    for (int32_t i = 0; i < 20; ++i) Menu_PopBackground(Menu_GetInterface());
    EXPECT_EQ(Menu_GetBackgroundTop(), 0) << "the base is never popped";
}

TEST_F(LayoutMenus, ABackgroundLayoutIsShownBehindAndSwitched) {
    ASSERT_TRUE(loaded_);
    Menu_PushBackground(Menu_GetInterface(), Crc("Second"));
    KZUIELEMENT* background = KZUI_FindLayout(Crc("Second"));
    EXPECT_TRUE(ui_->IsRoot(background));
    EXPECT_EQ(background->priority, 10);
    Menu_SwitchBackground(Crc("NoSuchLayout"));
    EXPECT_FALSE(ui_->IsRoot(background));
    EXPECT_EQ(Menu_GetBackground(), Crc("NoSuchLayout")) << "the name holds its entry";
    Menu_PopBackground(Menu_GetInterface());
    EXPECT_EQ(Menu_GetBackground(), 0u);
}

// Counts the primary clicks its items get.
class LAYOUTMENU_TEST_WIDGET final : public KZUIWIDGET {
    KZ_CLASS("LAYOUTMENU_TEST_WIDGET", KZUIWIDGET)
    void PointerSelect(KZUI*, KZUIELEMENT*, KZUIELEMENT*, KZUIELEMENT*) override { ++selects; }

public:
    int selects = 0;
};

TEST_F(LayoutMenus, ARedirectedPrimaryClickQueuesItsMenuEventForTheNextFrameInsteadOfReachingTheWidget) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), Crc("Second")));
    KZUIELEMENT* heading = KZUI_FindLayout(Crc("Second"))->FindChild(Crc("Heading"));
    LAYOUTMENU_TEST_WIDGET widget;
    const uint16_t flags = heading->flags;
    void* extension = heading->extension;
    heading->flags |= KZUIELEMENT_FLAG_WIDGET;
    heading->extension = &widget;
    ui_->current_element = heading;

    stack_->SendMenuEvent(32);  // no redirection: the focused item's widget takes the click
    EXPECT_EQ(widget.selects, 1);
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface()));

    heading->values->SetValue(LAYOUT_MENU_KEY_REDIRECT_32, KZUIVALUE::StringCrc(0x4992f3adu));
    ui_->current_element = heading;  // the UI's dispatch of the first click moved on
    stack_->SendMenuEvent(32);
    ui_->current_element = nullptr;
    heading->flags = flags;
    heading->extension = extension;
    EXPECT_EQ(widget.selects, 1) << "the widget was not called";
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface()));
    EXPECT_EQ(Counter("Onlines"), 0) << "not in this frame";
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(Counter("Onlines"), 1) << "menu event 30 reached the layout";
}

}  // namespace
