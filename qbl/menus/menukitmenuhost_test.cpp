#include "qbl/menus/menukitmenuhost.h"

#include <gtest/gtest.h>

#include "common/frontendscreens/codemenus.h"
#include "common/lockstep/lockstep.h"
#include "qbl/menus/menukitmenuhost_testing.h"
#include "qbl/shoes/quickgamelanding.h"

namespace {

using kzui_testing::Command;
using kzui_testing::Crc;
using kzui_testing::Element;
using kzui_testing::On;
using kzui_testing::Set;
using menukitmenuhost_testing::RECORDING_HANDLER;

class ElementDispatch : public menukitmenuhost_testing::HOST_SCREEN {};

TEST_F(ElementDispatch, OfTwoHandlersClaimingOneElementOnlyTheFirstConstructedHearsIt) {
    RECORDING_HANDLER first("DispatchTwice");
    RECORDING_HANDLER second("DispatchTwice");
    EXPECT_EQ(ElementHandler_Find(Crc("DispatchTwice"), 0), &first);
    KZUIELEMENT* root = AddLayout(Element("DispatchTwice"));
    ui_->PushRoot(root, 0, 1);
    ui_->PopRoot(root);
    ASSERT_EQ(first.heard.size(), 2u);
    EXPECT_EQ(first.heard[0].call, "Init");
    EXPECT_EQ(first.heard[1].call, "Deinit");
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(ElementDispatch, ContainerChildrenAreDispatchedDepthFirstButOtherKindsAreNotDescended) {
    RECORDING_HANDLER panel("DispatchPanel");
    RECORDING_HANDLER inner("DispatchInner");
    RECORDING_HANDLER label("DispatchLabel");
    // The root has no handler; its group child has one; a text child holds a group.
    KZUIELEMENT* root = AddLayout(Element("DispatchBare", "Group",
                                          {Element("DispatchPanel", "Group"),
                                           Element("DispatchLabel", "Text", {Element("DispatchInner", "Group")})}));
    ui_->PushRoot(root, 0, 1);
    ASSERT_EQ(panel.heard.size(), 1u);
    EXPECT_EQ(panel.heard[0].call, "Init");
    EXPECT_EQ(panel.heard[0].element, Crc("DispatchPanel"));
    EXPECT_TRUE(label.heard.empty());
    EXPECT_TRUE(inner.heard.empty());
    ui_->PopRoot(root);
    ASSERT_EQ(panel.heard.size(), 2u);
    EXPECT_EQ(panel.heard[1].call, "Deinit");
}

TEST_F(ElementDispatch, RemovingTheCurrentScreenClearsItBeforeDeinitAndTheHostForgetsTheElement) {
    RECORDING_HANDLER screen("DispatchCurrent");
    KZUIELEMENT* root = AddLayout(Element("DispatchCurrent"));
    ui_->PushRoot(root, 0, 1);
    EXPECT_EQ(Host()->currentScreen, Crc("DispatchCurrent"));
    EXPECT_EQ(Host()->currentElement, root);
    EXPECT_EQ(Host()->currentHandler, &screen);
    ui_->PopRoot(root);
    ASSERT_EQ(screen.heard.size(), 2u);
    EXPECT_EQ(screen.heard[1].call, "Deinit");
    EXPECT_EQ(screen.heard[1].current_screen, 0u);
    EXPECT_EQ(Host()->currentElement, nullptr) << "the UI released it";
    EXPECT_EQ(Host()->currentHandler, nullptr);
}

TEST_F(ElementDispatch, TheMenuBackgroundIsNeverDispatchedAndLeavesTheCurrentScreen) {
    RECORDING_HANDLER claims_background("DispatchBackdrop");
    KZUIELEMENT_SOURCE source = Element("DispatchBackdrop");
    source.base_name = MENUKITMENU_BACKGROUND_LAYOUT;
    KZUIELEMENT* background = AddLayout(source);
    ui_->PushRoot(background, 10, 1);
    EXPECT_TRUE(claims_background.heard.empty());
    EXPECT_EQ(Host()->currentScreen, 0u);
}

TEST_F(ElementDispatch, ASecondRootIsInitialisedWithoutTakingOverButSetsTheBackgroundWish) {
    RECORDING_HANDLER screen("DispatchFirstRoot");
    RECORDING_HANDLER overlay("DispatchSecondRoot", /*uses_background=*/false);
    KZUIELEMENT* first = AddLayout(Element("DispatchFirstRoot"));
    KZUIELEMENT* second = AddLayout(Element("DispatchSecondRoot"));
    ui_->PushRoot(first, 0, 1);
    EXPECT_EQ(Host()->useBackground, 1);
    ui_->PushRoot(second, 0, 1);
    ASSERT_EQ(overlay.heard.size(), 1u);
    EXPECT_EQ(Host()->currentScreen, Crc("DispatchFirstRoot"));
    EXPECT_EQ(Host()->currentElement, first);
    EXPECT_EQ(Host()->useBackground, 0);
}

TEST(ElementHandlers, RegistrationsNestAndOnlyTheLastWithdrawalUnlists) {
    RECORDING_HANDLER handler("HandlerNesting");
    handler.Register();
    handler.Unregister();
    EXPECT_EQ(ElementHandler_Find(Crc("HandlerNesting"), 0), &handler);
    handler.Unregister();
    EXPECT_EQ(ElementHandler_Find(Crc("HandlerNesting"), 0), nullptr);
    // Unbalanced withdrawals go below zero and are kept as they are.
    handler.Unregister();
    EXPECT_EQ(handler.registrations, -1);
    handler.Register();
    EXPECT_EQ(ElementHandler_Find(Crc("HandlerNesting"), 0), nullptr);
    handler.Register();
    EXPECT_EQ(ElementHandler_Find(0, Crc("HandlerNesting")), &handler) << "claimed by alias too";
}

// --- the host ---------------------------------------------------------------------------

class MenuKitHost : public menukitmenuhost_testing::HOST_SCREEN {
protected:
    // A screen that counts the UI events it hears under its own values.
    KZUIELEMENT* AddCountingScreen(const char* name) {
        KZUIELEMENT_SOURCE source = Element(name);
        for (const char* event : {"BACK", "PRIMARY", "UP", "DOWN"})
            On(&source, "START_STATE", event, {Set(event, KZUIArg_Int(1))});
        return AddLayout(source);
    }
    int32_t Heard(KZUIELEMENT* screen, const char* event) const {
        return screen->values ? screen->values->GetIntOr(Crc(event), 0) : 0;
    }
    bool OnTop() const { return stack_->GetTopMenu() == MenuKitMenu_GetMenu(); }
};

TEST_F(MenuKitHost, ShowScreenPushesTheHostWhichBuildsTheScreenAtItsFirstUpdate) {
    RECORDING_HANDLER handler("HostFirst");
    KZUIELEMENT* screen = AddLayout(Element("HostFirst"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostFirst"), 0);
    ASSERT_TRUE(OnTop());
    EXPECT_FALSE(ui_->IsRoot(screen));
    Pass();
    EXPECT_TRUE(ui_->IsRoot(screen));
    EXPECT_EQ(Host()->currentElement, screen);
    ASSERT_EQ(handler.heard.size(), 1u);
    EXPECT_EQ(handler.heard[0].call, "Init");
}

TEST_F(MenuKitHost, MenuEventsArePostedAsUiEvents) {
    KZUIELEMENT* screen = AddCountingScreen("HostEvents");
    MenuKitMenu_ShowScreen(stack_, Crc("HostEvents"), 0);
    Pass();
    ASSERT_TRUE(ui_->IsRoot(screen));
    struct CASE {
        int32_t event;
        const char* posted;
    } cases[] = {{10, "BACK"}, {12, "PRIMARY"}, {19, "UP"}, {20, "DOWN"}};
    for (const CASE& c : cases) {
        EXPECT_EQ(Heard(screen, c.posted), 0) << c.posted;
        stack_->input_handled = 0;
        stack_->SendMenuEvent(c.event);
        ui_->ProcessPostedEvents();
        EXPECT_EQ(Heard(screen, c.posted), 1) << c.event;
        if (c.event == 10) {
            EXPECT_EQ(stack_->input_handled, 1) << "back is taken, so the stack does not pop";
        }
    }
}

TEST_F(MenuKitHost, TheBackButtonGoesToTheScreenAndDoesNotPopTheHost) {
    KZUIELEMENT* screen = AddCountingScreen("HostBackButton");
    MenuKitMenu_ShowScreen(stack_, Crc("HostBackButton"), 0);
    Pass();
    Lockstep_SetSlotInput(0, 1, MENU_BUTTON_BACK, nullptr, 0);
    Pass();
    Lockstep_SetSlotInput(0, 0, 0, nullptr, 0);
    EXPECT_TRUE(OnTop());
    EXPECT_EQ(Heard(screen, "BACK"), 1);
}

TEST_F(MenuKitHost, ADeferredCommandRunsAloneInTheNextUpdate) {
    MENUKIT_MENU coded;
    Menu_InitMenu(&coded);
    coded.name = Crc("HostCodedMenu");
    ASSERT_TRUE(Menu_RegisterCodeMenu(coded.name, &coded));
    AddLayout(Element("HostDeferred"));
    KZUIELEMENT_SOURCE background_source = Element("HostBackground");
    background_source.base_name = MENUKITMENU_BACKGROUND_LAYOUT;
    KZUIELEMENT* background = AddLayout(background_source);
    KZUI_AddUIResource(MENUKITMENU_BACKGROUND_LAYOUT, background);

    MenuKitMenu_ShowScreen(stack_, Crc("HostDeferred"), 0);
    EXPECT_EQ(MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_PUSH_MENU, coded.name), 1);
    EXPECT_TRUE(OnTop()) << "nothing moves inside the event";
    Pass();
    EXPECT_EQ(stack_->GetTopMenu(), &coded);
    EXPECT_EQ(Host()->currentElement, nullptr) << "the update that ran the command built nothing";
    EXPECT_FALSE(ui_->IsRoot(background));
    stack_->Pop();
    Pass();
    EXPECT_TRUE(ui_->IsRoot(KZUI_FindLayout(Crc("HostDeferred"))));
    Pass();
    EXPECT_TRUE(ui_->IsRoot(background)) << "the background follows once a screen is current";
    Menu_ClearCodeMenus();
}

TEST_F(MenuKitHost, ACommandNamingNoCodeMenuDoesNothingAndUnknownEventsPassOn) {
    AddLayout(Element("HostNoMenu"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostNoMenu"), 0);
    Pass();
    EXPECT_EQ(MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_PUSH_MENU, Crc("NoSuchMenu")), 1);
    Pass();
    EXPECT_TRUE(OnTop());
    EXPECT_EQ(MenuKitMenu_HandleCommand(Crc("SomethingElse"), 0), 0);
}

TEST_F(MenuKitHost, GoingBackReturnsToThePreviousScreenOnceThenLeavesTheHost) {
    KZUIELEMENT* first = AddLayout(Element("HostBackFirst"));
    KZUIELEMENT* second = AddLayout(Element("HostBackSecond"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostBackFirst"), 0);
    Pass();
    MenuKitMenu_ShowScreen(stack_, Crc("HostBackSecond"), 0);
    EXPECT_TRUE(ui_->IsRoot(first)) << "the screen changes at the next update";
    Pass();
    EXPECT_FALSE(ui_->IsRoot(first));
    EXPECT_TRUE(ui_->IsRoot(second));
    // The scripts send the command as a game event.
    ui_->SendGameEvent(KZUIVALUE::StringCrc(MENUKITMENU_COMMAND_POP), KZUIVALUE{}, KZUIVALUE{}, nullptr);
    Pass();
    Pass();
    EXPECT_TRUE(ui_->IsRoot(first));
    EXPECT_FALSE(ui_->IsRoot(second));
    ui_->SendGameEvent(KZUIVALUE::StringCrc(MENUKITMENU_COMMAND_POP), KZUIVALUE{}, KZUIVALUE{}, nullptr);
    Pass();
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
    EXPECT_FALSE(ui_->IsRoot(first)) << "leaving the host takes its screen down";
}

TEST_F(MenuKitHost, DeactivationForgetsTheBackScreen) {
    MENUKIT_MENU cover;
    Menu_InitMenu(&cover);
    cover.name = Crc("HostCover");
    AddLayout(Element("HostDeactFirst"));
    KZUIELEMENT* second = AddLayout(Element("HostDeactSecond"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostDeactFirst"), 0);
    Pass();
    MenuKitMenu_ShowScreen(stack_, Crc("HostDeactSecond"), 0);
    Pass();
    EXPECT_NE(Host()->backScreen, 0u);
    stack_->Push(&cover);
    EXPECT_FALSE(ui_->IsRoot(second)) << "a covering menu takes the screen down";
    stack_->Pop();
    Pass();
    EXPECT_TRUE(ui_->IsRoot(second)) << "and the return rebuilds it";
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_POP, 0);
    Pass();
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
}

TEST_F(MenuKitHost, TheBackgroundFollowsTheScreensWish) {
    RECORDING_HANDLER over_game("HostOverGame", /*uses_background=*/false);
    KZUIELEMENT_SOURCE background_source = Element("HostBackdrop");
    background_source.base_name = MENUKITMENU_BACKGROUND_LAYOUT;
    KZUIELEMENT* background = AddLayout(background_source);
    KZUI_AddUIResource(MENUKITMENU_BACKGROUND_LAYOUT, background);
    AddLayout(Element("HostOverGame"));
    AddLayout(Element("HostPlain"));

    MenuKitMenu_ShowScreen(stack_, Crc("HostOverGame"), 0);
    Pass();
    Pass();
    EXPECT_FALSE(ui_->IsRoot(background));
    MenuKitMenu_ShowScreen(stack_, Crc("HostPlain"), 0);
    Pass();
    Pass();
    EXPECT_TRUE(ui_->IsRoot(background)) << "a screen without handler wants the background";
}

TEST_F(MenuKitHost, AKeptBackScreenIsBuiltButPushedBySomeoneElse) {
    RECORDING_HANDLER handler("HostKept");
    KZUIELEMENT* screen = AddLayout(Element("HostKept"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostKept"), 1);
    Pass();
    EXPECT_EQ(Host()->currentElement, screen);
    EXPECT_FALSE(ui_->IsRoot(screen));
    EXPECT_TRUE(handler.heard.empty());
    ui_->PushRoot(screen, 0, 1);
    EXPECT_EQ(Host()->currentHandler, &handler);
    EXPECT_EQ(handler.heard.size(), 1u);
}

TEST_F(MenuKitHost, AScreenRemovedByOthersIsBuiltAgainRatherThanUsedAfterRelease) {
    KZUIELEMENT* screen = AddLayout(Element("HostRemoved"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostRemoved"), 0);
    Pass();
    ui_->PopRoot(screen);
    EXPECT_EQ(Host()->currentElement, nullptr);
    Pass();
    EXPECT_EQ(Host()->currentScreen, Crc("HostRemoved"));
    EXPECT_TRUE(ui_->IsRoot(screen));
}

TEST_F(MenuKitHost, SwitchToElementReplacesTheShownTreeThroughTheUiQueue) {
    KZUIELEMENT* first = AddLayout(Element("HostSwitchA"));
    KZUIELEMENT* second = AddLayout(Element("HostSwitchB"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostSwitchA"), 0);
    Pass();
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_SWITCH_TO_ELEMENT, Crc("HostSwitchB"));
    EXPECT_TRUE(ui_->IsRoot(first));
    ui_->Update(kPassSeconds);
    EXPECT_FALSE(ui_->IsRoot(first));
    EXPECT_TRUE(ui_->IsRoot(second));
    EXPECT_EQ(Host()->currentScreen, Crc("HostSwitchB"));
    Pass();
    EXPECT_TRUE(ui_->IsRoot(second)) << "the request follows the switch";
}

TEST_F(MenuKitHost, BlockedInputStopsTheStartActionUntilUnblocked) {
    AddLayout(Element("HostStart"));
    MenuKitMenu_ShowScreen(stack_, Crc("HostStart"), 0);
    Pass();
    const int32_t before = QuickGameLanding_GetDefaultEntryCount();
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_BLOCK_INPUT, 0);
    EXPECT_EQ(stack_->GetColumnValue(2), 0u);
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_START, 0);
    EXPECT_EQ(QuickGameLanding_GetDefaultEntryCount(), before);
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_UNBLOCK_INPUT, 0);
    EXPECT_EQ(stack_->GetColumnValue(2), 1u);
    MenuKitMenu_HandleCommand(MENUKITMENU_COMMAND_START, 0);
    EXPECT_EQ(QuickGameLanding_GetDefaultEntryCount(), before + 1);
}

TEST_F(MenuKitHost, SwitchToScreenReplacesTheTopMenu) {
    MENUKIT_MENU other;
    Menu_InitMenu(&other);
    other.name = Crc("HostOther");
    stack_->Push(&other);
    KZUIELEMENT* screen = AddLayout(Element("HostSwitched"));
    MenuKitMenu_SwitchToScreen(stack_, Crc("HostSwitched"), 0);
    EXPECT_TRUE(OnTop());
    EXPECT_FALSE(stack_->Contains(&other));
    Pass();
    EXPECT_TRUE(ui_->IsRoot(screen));
}

TEST(FrontEndCodeMenus, TheOlderLookUpAnswersFromTheHostsTableAndClearingKeepsStartUpMenus) {
    MENUKIT_MENU permanent, transient;
    Menu_InitMenu(&permanent);
    Menu_InitMenu(&transient);
    permanent.name = Crc("CodeMenuPermanent");
    transient.name = Crc("CodeMenuTransient");
    ASSERT_TRUE(FrontEnd_RegisterCodeMenu(&permanent));
    ASSERT_TRUE(Menu_RegisterCodeMenu(transient.name, &transient));
    EXPECT_EQ(Menu_FindCodeMenu(permanent.name), &permanent);
    EXPECT_EQ(FrontEnd_FindCodeMenu(transient.name), &transient);
    EXPECT_EQ(FrontEnd_FindCodeMenu(MENUKITMENU_NAME), nullptr) << "the host is not a code menu";
    EXPECT_FALSE(Menu_RegisterCodeMenu(Crc("AnotherName"), &transient)) << "a menu is listed under its own name";
    Menu_ClearCodeMenus();
    EXPECT_EQ(FrontEnd_FindCodeMenu(transient.name), nullptr);
    EXPECT_EQ(FrontEnd_FindCodeMenu(permanent.name), &permanent);
    FrontEnd_UnregisterCodeMenu(&permanent);
    EXPECT_EQ(FrontEnd_FindCodeMenu(permanent.name), nullptr);
}

}  // namespace
