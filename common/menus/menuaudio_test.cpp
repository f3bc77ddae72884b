#include "common/menus/menuaudio.h"

#include <gtest/gtest.h>

#include "common/audio/audiosounds.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuivalue.h"
#include "common/main/main_frame.h"
#include "common/menus/menurenderview.h"
#include "common/menus/menuservices.h"
#include "common/menus/menustack.h"
#include "kzlibrary/thread/kzasyncthread.h"

namespace {

class MenuAudioTest : public ::testing::Test {
protected:
    MenuAudioTest() {
        Audio_ResetPlayed();
        Menu_ResetMenuAudio();
        MenuAudio_SetEnabled(1);
    }
    ~MenuAudioTest() override {
        MenuAudio_SetEnabled(1);
        Audio_ResetPlayed();
    }
};

TEST_F(MenuAudioTest, StandardSoundsPlayByIndexAndAnIndexAboveNinePlaysNothing) {
    Menu_PlaySound(0);
    Menu_PlaySound(6);
    ASSERT_EQ(Audio_GetPlayedCount(), 2);
    EXPECT_EQ(Audio_GetPlayed(0), 0xcb9f3ed4u);
    EXPECT_EQ(Audio_GetPlayed(1), 0xbac173fcu);
    Menu_PlaySound(10);
    Menu_PlaySound(static_cast<uint32_t>(-1));
    EXPECT_EQ(Audio_GetPlayedCount(), 2);
}

TEST_F(MenuAudioTest, WithMenuAudioOffNothingSoundsButTheEventIsStillAnswered) {
    MenuAudio_SetEnabled(0);
    PlayMenuAudio(0x12345678u);
    Menu_PlaySound(1);
    const KZUIVALUE event = KZUIVALUE::StringCrc(KZStringCrcConst("PlayMenuAudio"));
    const KZUIVALUE sound = KZUIVALUE::StringCrc(0x12345678u);
    EXPECT_EQ(MenuAudio_GetEventHandler()->HandleGameEvent(event, sound, KZUIVALUE{}, nullptr), 1);
    EXPECT_EQ(Audio_GetPlayedCount(), 0);
    MenuAudio_SetEnabled(1);
    EXPECT_EQ(MenuAudio_GetEventHandler()->HandleGameEvent(event, sound, KZUIVALUE{}, nullptr), 1);
    ASSERT_EQ(Audio_GetPlayedCount(), 1);
    EXPECT_EQ(Audio_GetPlayed(0), 0x12345678u);
    // Other events are not this handler's.
    EXPECT_EQ(MenuAudio_GetEventHandler()->HandleGameEvent(KZUIVALUE::StringCrc(1), sound, KZUIVALUE{}, nullptr), 0);
}

TEST_F(MenuAudioTest, EventThirtyNineSoundsOnlyWithAMainStackWhoseTopIsNotSilenced) {
    Menu_InitStackPool();
    MenuAudio_EventSound(39);
    EXPECT_EQ(Audio_GetPlayedCount(), 0);
    MENUKIT_MENU root;
    Menu_InitMenu(&root);
    const int32_t id = MENUKIT_MENU_STACK::Create(1, &root);
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(id);
    Main_SetMainMenuStack(stack, id);
    MenuAudio_EventSound(38);
    MenuAudio_EventSound(39);
    ASSERT_EQ(Audio_GetPlayedCount(), 1);
    EXPECT_EQ(Audio_GetPlayed(0), MENU_EVENT_39_SOUND);
    stack->GetEntryState(0)->flags |= 0x4;
    MenuAudio_EventSound(39);
    EXPECT_EQ(Audio_GetPlayedCount(), 1);
    Main_SetMainMenuStack(nullptr, 0);
    Menu_InitStackPool();
}

TEST_F(MenuAudioTest, ASecondAsyncThreadRequestRestartsNothing) {
    KZASYNCTHREAD* first = Menu_GetAsyncThread();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->started);
    EXPECT_EQ(Menu_GetAsyncThreadStartCount(), 1);
    EXPECT_EQ(Menu_GetAsyncThread(), first);
    EXPECT_EQ(Menu_GetAsyncThreadStartCount(), 1);
}

// ---- child stacks

int32_t g_child_updates = 0;
int32_t g_parent_updates_seen_by_child = 0;
int32_t g_parent_updates = 0;
int ChildCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    if (event == MENU_EVENT_UPDATE) {
        ++g_child_updates;
        g_parent_updates_seen_by_child = g_parent_updates;
    }
    return Menu_StandardCallback(stack, event, menu);
}
int ParentCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    if (event == MENU_EVENT_UPDATE) ++g_parent_updates;
    return Menu_StandardCallback(stack, event, menu);
}

TEST(MenuChildStacks, AChildStackUpdatesInlineBeforeItsParentWithTheParentsFrameTime) {
    Menu_InitStackPool();
    g_child_updates = g_parent_updates = g_parent_updates_seen_by_child = 0;
    MENUKIT_MENU parent_menu, child_menu;
    Menu_InitMenu(&parent_menu);
    Menu_InitMenu(&child_menu);
    parent_menu.callback = ParentCallback;
    child_menu.callback = ChildCallback;
    const int32_t parent = MENUKIT_MENU_STACK::Create(1, &parent_menu);
    const int32_t child = MENUKIT_MENU_STACK::Create(2, &child_menu);
    MENUKIT_MENU_STACK::FindById(child)->parent_id = parent;
    Menu_StackUpdate(parent, 0.5f);
    EXPECT_EQ(g_child_updates, 1);
    EXPECT_EQ(g_parent_updates, 1);
    EXPECT_EQ(g_parent_updates_seen_by_child, 0);
    EXPECT_FLOAT_EQ(MENUKIT_MENU_STACK::FindById(child)->frame_time, 0.5f);
    // A stack that names itself as its parent is not its own child.
    MENUKIT_MENU_STACK::FindById(parent)->parent_id = parent;
    Menu_StackUpdate(parent, 0.5f);
    EXPECT_EQ(g_parent_updates, 2);
    Menu_InitStackPool();
}

// ---- shared services

TEST(MenuServices, ASingleSliderFollowsThePointerBetweenItsRangeEnds) {
    MenuSlider_SetPointerRange(-0.5f, 0.5f);
    EXPECT_FLOAT_EQ(MenuSlider_PositionFromPointer(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MenuSlider_PositionFromPointer(0.75f), 1.0f);
    EXPECT_FLOAT_EQ(MenuSlider_PositionFromPointer(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(MenuSlider_PositionFromPointer(0.5f), 0.5f);
    MenuSlider_SetPointerRange(-1.0f, 1.0f);
    EXPECT_EQ(MenuSlider_GetTwoSidedClass(), 0xe5e16dbau);
    EXPECT_EQ(MenuSlider_GetSingleClass(), 0x15e71d85u);
}

TEST(MenuServices, TheActivationHookIsKept) {
    static int32_t calls = 0;
    MenuItems_SetActivationHook([](MENUKIT_MENU_STACK*) { ++calls; });
    MenuItems_GetActivationHook()(nullptr);
    EXPECT_EQ(calls, 1);
    MenuItems_SetActivationHook(nullptr);
}

// ---- render views

TEST(MenuRenderViews, AMipCountOfZeroGivesLogTwoOfTheShorterSide) {
    EXPECT_EQ(MenuRenderView_MipLevels(256, 128, 0), 7u);
    EXPECT_EQ(MenuRenderView_MipLevels(256, 128, 3), 3u);
    EXPECT_EQ(MenuRenderView_MipLevels(1, 64, 0), 0u);
}

TEST(MenuRenderViews, ReleasingAViewLeavesASuppliedTargetAlone) {
    KZTEXTURE supplied;
    ASSERT_TRUE(KZTexture_Create(&supplied, 28, 16, 16, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, nullptr,
                                 0, 0, __LINE__));
    const int32_t users = MenuRenderView_GetEffectChainUsers();
    MENU_RENDER_VIEW view;
    MenuRenderView_InitWithTarget(&view, &supplied, nullptr, MENU_RENDER_VIEW_OPTION_NO_CLEAR, 0);
    EXPECT_EQ(view.target, &supplied);
    EXPECT_EQ(view.active, 1);
    EXPECT_EQ(view.clear_flag, 0);
    EXPECT_EQ(MenuRenderView_GetEffectChainUsers(), users + 1);
    MenuRenderView_Release(&view);
    EXPECT_FALSE(KZTexture_IsDestroyed(&supplied));
    EXPECT_EQ(MenuRenderView_GetEffectChainUsers(), users);

    MENU_RENDER_VIEW own;
    MenuRenderView_Init(&own, 256, 128, 0, nullptr, 0, 0);
    EXPECT_EQ(own.target_mips, 7u);
    EXPECT_EQ(own.clear_flag, 1);
    MenuRenderView_Release(&own);
    EXPECT_TRUE(KZTexture_IsDestroyed(&own.own_target));
    supplied.Destroy();
}

}  // namespace
