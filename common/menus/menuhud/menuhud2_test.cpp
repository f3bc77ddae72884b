#include "common/menus/menuhud/menuhud2.h"

#include "common/menus/menunav_testing.h"

namespace {

// A hub item with only its id, label and target set.
MENUHUD2_ITEM HubItem(string_crc id, uint32_t label, string_crc target) {
    MENUHUD2_ITEM item = {};
    item.id = id;
    item.label = label;
    item.target = target;
    return item;
}

class MenuHud2s : public MenuNavContent {
protected:
    MenuHud2s() {
        MenuHUD2_Reset();
        items_[0] = HubItem(Crc("Sections"), Crc("Hub_Sections"), Crc("TestHubList"));
        items_[1] = HubItem(Crc("Locked"), Crc("Hub_Locked"), Crc("TestLockedList"));
        items_[2] = HubItem(Crc("Unknown"), Crc("Hub_Unknown"), Crc("TestUnknownCallbackList"));
        items_[3] = HubItem(Crc("Leave"), Crc("Hub_Leave"), MENUHUD_TARGET_EXIT_A);
        data_.item_count = 4;
        data_.items = items_;
        FrontEnd_RegisterMenuListData(Crc("TestHub2"), &data_);
        FrontEnd_RegisterNamedCallback(FRONTEND_CALLBACK_LIST_AVAILABILITY, Crc("Locked"),
                                       [](string_crc, uint32_t, uint32_t, const void*) { return 1; });
    }
    ~MenuHud2s() override { MenuHUD2_Reset(); }

    MENUHUD2_ITEM items_[4] = {};
    MENUHUD2_LIST_DATA data_ = {};
};

TEST_F(MenuHud2s, AHubOpensItsHudMenuOnceEvenWhenStartedTwice) {
    ASSERT_TRUE(loaded_);
    MenuHUD2_Start(Crc("TestHub2"));
    MenuHUD2_Start(Crc("TestHub2"));
    EXPECT_EQ(MenuHUD2_GetLevelIndex(), 0);
    Pass();
    EXPECT_EQ(TopName(), MenuHUD2_GetHudMenuName(0));
    EXPECT_TRUE(MenuHUD2_IsTopMenuHUD2());
    EXPECT_FALSE(MenuHUD2_IsBusy());
}

TEST_F(MenuHud2s, ASectionWhoseScreensAreAllLockedIsGreyedAndCannotBeChosen) {
    ASSERT_TRUE(loaded_);
    MenuHUD2_Start(Crc("TestHub2"));
    Pass();
    MENUHUD2* level = MenuHUD2_GetCurrent();
    ASSERT_EQ(level->item_count, 4);
    EXPECT_EQ(level->item_states[0], MENUHUD_NORMAL);
    EXPECT_EQ(level->item_states[1], MENUHUD_GREYED);
    EXPECT_EQ(level->item_states[2], MENUHUD_NORMAL) << "a callback no table provides counts as available";
    level->item_row = 1;
    MenuHUD2_InitSubItemList(level);
    EXPECT_EQ(level->sub_item_count, 0);
    MenuHUD2_Select();
    Pass();
    EXPECT_EQ(TopName(), MenuHUD2_GetHudMenuName(0)) << "nothing was pushed";
}

TEST_F(MenuHud2s, ChoosingASectionPushesItsSelectedScreenOverTheHud) {
    ASSERT_TRUE(loaded_);
    MenuHUD2_Start(Crc("TestHub2"));
    Pass();
    MENUHUD2* level = MenuHUD2_GetCurrent();
    EXPECT_EQ(level->sub_item_count, 2);
    level->sub_item_row = 1;
    string_crc list = 0, target = 0, screen = 0;
    int32_t row = -1;
    MenuHUD2_GetSelection(&list, &target, &screen, &row);
    EXPECT_EQ(list, Crc("TestHub2"));
    EXPECT_EQ(target, Crc("TestHubList"));
    EXPECT_EQ(screen, Crc("HubScreenB"));
    EXPECT_EQ(row, 1);
    MenuHUD2_HandleGameEvent(MENUHUD2_EVENT_SELECT, MENUHUD2_SELECT_NOW);
    EXPECT_TRUE(MenuHUD2_IsBusy());
    Pass();
    EXPECT_EQ(TopName(), Crc("HubScreenB"));
    EXPECT_EQ(MenuHUD2_GetLevelIndex(), 0) << "the HUD stays behind the screen";
}

TEST_F(MenuHud2s, BackDismissesTheHudAndItsLevelEndsWithItsElement) {
    ASSERT_TRUE(loaded_);
    MenuHUD2_Start(Crc("TestHub2"));
    Pass();
    MenuHUD2_SetBlocked(true);
    EXPECT_EQ(MenuHUD2_HandleGameEvent(MENUHUD2_EVENT_COMMAND, MENUHUD2_BACK), 1);
    Pass();
    EXPECT_EQ(TopName(), MenuHUD2_GetHudMenuName(0)) << "blocked: back only marks the input handled";
    MenuHUD2_SetBlocked(false);
    MenuHUD2_HandleGameEvent(MENUHUD2_EVENT_COMMAND, MENUHUD2_BACK);
    Pass();
    EXPECT_EQ(TopName(), root_.name);
    EXPECT_EQ(MenuHUD2_GetLevelIndex(), -1);
}

}  // namespace
