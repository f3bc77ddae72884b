#include "common/menus/menutransition.h"

#include "common/kzui/kzui.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menunav_testing.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

using MenuTransitions = MenuNavContent;

TEST_F(MenuTransitions, OfTwoRequestsInOneFrameTheSecondFindsTheFirstRunningAndIsDropped) {
    ASSERT_TRUE(loaded_);
    EXPECT_TRUE(MenuTransition_SwitchTo2(Crc("HubScreenA"), MENUTRANSITION_DEFAULT_LAYOUT));
    EXPECT_TRUE(MenuTransition_SwitchTo2(Crc("HubScreenB"), MENUTRANSITION_DEFAULT_LAYOUT));
    EXPECT_FALSE(MenuTransition_IsActive()) << "requests wait for the deferred queue";
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_TRUE(MenuTransition_IsActive());
    EXPECT_EQ(MenuTransition_Get()->target, Crc("HubScreenA"));
    for (int i = 0; i < 30 && MenuTransition_IsActive(); ++i) Pass(0.05f);
    EXPECT_EQ(TopName(), Crc("HubScreenA"));
}

TEST_F(MenuTransitions, TheScreenSwitchesAtTheSwitchEventAndStaysLockedUntilTheEnd) {
    ASSERT_TRUE(loaded_);
    KZUIELEMENT* wipe = Menu_FindLayoutElement(MENUTRANSITION_DEFAULT_LAYOUT);
    ASSERT_NE(wipe, nullptr);
    ASSERT_TRUE(MenuTransition_Start(Crc("HubScreenA")));
    Pass(0.0f);
    ASSERT_TRUE(MenuTransition_IsActive());
    EXPECT_TRUE(ui_->IsRoot(wipe));
    EXPECT_EQ(TopName(), root_.name) << "not at the request";
    EXPECT_TRUE(stack_->IsTopItemFlagged());

    Pass(0.15f);  // past the midpoint
    EXPECT_EQ(TopName(), Crc("HubScreenA"));
    EXPECT_TRUE(MenuTransition_IsActive());
    EXPECT_TRUE(stack_->IsTopItemFlagged()) << "the new screen stays locked";

    Pass(0.1f);  // past the end
    EXPECT_FALSE(MenuTransition_IsActive());
    EXPECT_FALSE(ui_->IsRoot(wipe));
    EXPECT_FALSE(stack_->IsTopItemFlagged());
    EXPECT_FALSE(MenuTransition_IsSwipingLeft());
    EXPECT_FALSE(MenuTransition_IsSwipingRight());
}

TEST_F(MenuTransitions, ARequestForAMissingLayoutDoesNothingAndLocksNothing) {
    ASSERT_TRUE(MenuTransition_SwitchTo2(Crc("HubScreenA"), Crc("NoSuchWipe")));
    Pass();
    EXPECT_FALSE(MenuTransition_IsActive());
    EXPECT_FALSE(stack_->IsTopItemFlagged());
    EXPECT_EQ(TopName(), root_.name);
}

TEST_F(MenuTransitions, ARequestTheFullQueueRefusesIsFreedAgain) {
    for (int i = 0; i < MENU_DEFERRED_CALL_SLOTS; ++i)
        Menu_QueueDeferredCall(Menu_GetInterface(), [](MENUKIT_MENU_STACK*, uint64_t) {}, 0, 0, 0);
    KZHEAPINTERFACE* heap = Menu_GetInterface()->Heap;
    const uint64_t used = heap->GetUsedBlockCount();
    EXPECT_FALSE(MenuTransition_SwitchTo2(Crc("HubScreenA"), MENUTRANSITION_DEFAULT_LAYOUT));
    EXPECT_EQ(heap->GetUsedBlockCount(), used);
    Menu_ClearDeferredCalls(Menu_GetInterface());
}

TEST_F(MenuTransitions, OnlyTheTransitionLayoutsOwnElementsReachItsHandler) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(MenuTransition_Start(Crc("HubScreenA")));
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    ASSERT_TRUE(MenuTransition_IsActive());
    EXPECT_EQ(MenuTransition_HandleGameEvent(MENUTRANSITION_GAME_EVENT, MENUTRANSITION_SWITCH_NOW, nullptr), 0);
    KZUIELEMENT* wipe = Menu_FindLayoutElement(MENUTRANSITION_DEFAULT_LAYOUT)->FindChild(Crc("Wipe"));
    EXPECT_EQ(MenuTransition_HandleGameEvent(0x12345678u, MENUTRANSITION_SWITCH_NOW, wipe), 0);
    EXPECT_EQ(MenuTransition_HandleGameEvent(MENUTRANSITION_GAME_EVENT, MENUTRANSITION_SWITCH_NOW, wipe), 1);
}

}  // namespace
