#include "common/menus/menuhud/menuhud.h"

#include "common/menus/menuhud/menuhudresource.h"
#include "common/menus/menunav_testing.h"

namespace {

int g_hud_starts = 0;
int g_hud_selects = 0;

class MenuHuds : public MenuNavContent {
protected:
    MenuHuds() {
        g_hud_starts = g_hud_selects = 0;
        FrontEnd_RegisterNamedCallback(FRONTEND_CALLBACK_START, Crc("TestHub_Start"),
                                       [](string_crc, uint32_t, uint32_t, const void*) { return ++g_hud_starts; });
        FrontEnd_RegisterNamedCallback(FRONTEND_CALLBACK_SELECT, Crc("TestHub_Options"),
                                       [](string_crc, uint32_t, uint32_t, const void*) { return ++g_hud_selects; });
    }
    void Event(string_crc argument) { MenuHud_HandleGameEvent(MENUHUD_GAME_EVENT, argument); }
    const NAVMENU_ENTRY* Centre() const { return MenuHud_GetCurrent()->display[MENUHUD_CENTRE_SLOT]; }
};

TEST_F(MenuHuds, ANavigationMenuOfFourItemsWithoutWrapStartsOnRowOneAndOpensItsHudMenu) {
    ASSERT_TRUE(loaded_);
    ASSERT_NE(MenuHud_FindNavMenu(Crc("TestHub")), nullptr);
    MenuHUD_Start(Crc("TestHub"));
    MENUHUD* level = MenuHud_GetCurrent();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->count, 4);
    EXPECT_EQ(level->selected_row, 1);
    EXPECT_EQ(Centre()->label, Crc("Hub_Teams"));
    EXPECT_EQ(level->busy, 1) << "the opening is queued";
    Pass();
    EXPECT_EQ(TopName(), MenuHud_GetHudMenuName(0));
    EXPECT_TRUE(stack_->IsTopOverlay());
    EXPECT_EQ(level->busy, 0);
    EXPECT_EQ(g_hud_starts, 1);
    ASSERT_NE(level->root, nullptr) << "the HUD menu's element was created";
    KZUIELEMENT* indicator = level->root->FindChild(level->indicator);
    EXPECT_EQ(indicator->values->GetIntOr(MENUHUD_INDICATOR_KEY, -1), 1) << "the centre item has no greyed look";
}

TEST_F(MenuHuds, ASixthStartWhileFiveLevelsAreOpenIsIgnored) {
    for (int i = 0; i < 5; ++i) MenuHUD_Start(Crc("NoSuchNavigation"));
    EXPECT_EQ(MenuHud_GetLevelIndex(), 4);
    EXPECT_EQ(MenuHud_GetCurrent()->hud_menu, MenuHud_GetHudMenuName(4));
    MenuHUD_Start(Crc("TestHub"));
    EXPECT_EQ(MenuHud_GetLevelIndex(), 4);
    EXPECT_EQ(MenuHud_GetCurrent()->navigation, nullptr) << "the open level was not replaced";
}

TEST_F(MenuHuds, WithoutWrapTheBarStopsAtItsFirstItem) {
    ASSERT_TRUE(loaded_);
    MenuHUD_Start(Crc("TestHub"));
    Pass();
    EXPECT_TRUE(MenuHUD_IsScrollLeftAllowed());
    Event(MENUHUD_SCROLL_PREVIOUS);
    EXPECT_EQ(MenuHud_GetCurrent()->target_label->label, Crc("Hub_Play"));
    Event(MENUHUD_SCROLL_ENDED);
    EXPECT_EQ(MenuHud_GetCurrent()->selected_row, 0);
    EXPECT_FALSE(MenuHUD_IsScrollLeftAllowed());
    EXPECT_TRUE(MenuHUD_IsScrollRightAllowed());
    EXPECT_EQ(MenuHud_GetCurrent()->display[MENUHUD_CENTRE_SLOT - 1], nullptr);
}

TEST_F(MenuHuds, ScrollsWaitWhileTheTopScreenIsLocked) {
    ASSERT_TRUE(loaded_);
    MenuHUD_Start(Crc("TestHub"));
    Pass();
    stack_->SetTopItemFlagged(true);
    Event(MENUHUD_SCROLL_NEXT);
    EXPECT_EQ(MenuHud_GetCurrent()->pending_scroll, 0);
    stack_->SetTopItemFlagged(false);
    Event(MENUHUD_SCROLL_NEXT);
    EXPECT_EQ(MenuHud_GetCurrent()->pending_scroll, 2);
}

TEST_F(MenuHuds, SelectingAnItemOpensItsMenuListAndTheListFlipsBetweenItsScreens) {
    ASSERT_TRUE(loaded_);
    MenuHUD_Start(Crc("TestHub"));
    Pass();
    Event(MENUHUD_SELECT);  // "Teams": the list, pushed as an overlay
    Pass();
    EXPECT_EQ(TopName(), Crc("HubScreenA"));
    EXPECT_TRUE(stack_->IsTopOverlay());
    EXPECT_TRUE(MenuHUD_MenuList_NextMenu());
    EXPECT_EQ(TopName(), Crc("HubScreenB"));
    EXPECT_TRUE(MenuHUD_MenuList_NextMenu());
    EXPECT_EQ(TopName(), Crc("HubScreenA")) << "the list wraps";
}

TEST_F(MenuHuds, ASelectOnlyItemRunsItsCallbackAndOpensNothing) {
    ASSERT_TRUE(loaded_);
    MenuHUD_Start(Crc("TestHub"));
    Pass();
    Event(MENUHUD_SCROLL_NEXT);
    Event(MENUHUD_SCROLL_ENDED);
    ASSERT_EQ(Centre()->label, Crc("Hub_Options"));
    Event(MENUHUD_SELECT);
    Pass();
    EXPECT_EQ(g_hud_selects, 1);
    EXPECT_EQ(TopName(), MenuHud_GetHudMenuName(0));
    EXPECT_EQ(MenuHud_GetCurrent()->busy, 0);
}

TEST_F(MenuHuds, AnExitItemDismissesTheHudAndItsLevelEndsWithItsElement) {
    ASSERT_TRUE(loaded_);
    MenuHUD_Start(Crc("TestHub"));
    Pass();
    Event(MENUHUD_SCROLL_NEXT);
    Event(MENUHUD_SCROLL_ENDED);
    Event(MENUHUD_SCROLL_NEXT);
    Event(MENUHUD_SCROLL_ENDED);
    ASSERT_TRUE(MenuHUD_IsSelectedItemExit());
    Event(MENUHUD_SELECT);
    Pass();
    EXPECT_EQ(TopName(), root_.name);
    EXPECT_EQ(MenuHud_GetLevelIndex(), -1);
    EXPECT_EQ(MenuHud_GetCurrent(), nullptr);
}

TEST_F(MenuHuds, DisabledEntriesAreLeftOutOfTheBar) {
    ASSERT_TRUE(loaded_);
    MenuHud_DisableEntry(Crc("TestHub"), Crc("Play"));
    MenuHUD_Start(Crc("TestHub"));
    EXPECT_EQ(MenuHud_GetCurrent()->count, 3);
    EXPECT_EQ(MenuHud_GetCurrent()->selected_row, 1);
    EXPECT_EQ(Centre()->label, Crc("Hub_Options"));
}

TEST(MenuHudResources, TheTextFormWritesLinkedEntriesAndRefusesMistakes) {
    std::vector<MENUHUD_WRITTEN_RESOURCE> written;
    std::string error;
    ASSERT_TRUE(MenuHud_ParseResources("navmenu N wrap 1\n  entry A label L target 0x343b2b30\nend\n"
                                       "menulist M\n  entry S item I\nend\n",
                                       &written, &error))
        << error;
    ASSERT_EQ(written.size(), 2u);
    ASSERT_GE(written[0].bytes.size(), sizeof(NAVMENU_RESOURCE) + sizeof(NAVMENU_ENTRY));
    EXPECT_EQ(written[1].bytes.size() % 16, 0u) << "the next record in the section stays aligned";
    const auto* nav = reinterpret_cast<const NAVMENU_RESOURCE*>(written[0].bytes.data());
    EXPECT_EQ(nav->count, 1);
    EXPECT_EQ(nav->wrap, 1);
    EXPECT_EQ(nav->entries, sizeof(NAVMENU_RESOURCE) - offsetof(NAVMENU_RESOURCE, entries) + 1);
    const auto* entry = reinterpret_cast<const NAVMENU_ENTRY*>(written[0].bytes.data() + sizeof(NAVMENU_RESOURCE));
    EXPECT_EQ(entry->target, 0x343b2b30u);
    EXPECT_EQ(written[1].type, MENULIST_TYPE);

    const char* const mistakes[] = {"entry A label L\n", "navmenu N\n  entry A label\nend\n", "navmenu N\n",
                                    "menulist M\nnavmenu N\nend\n", "end\n"};
    for (const char* text : mistakes) {
        written.clear();
        EXPECT_FALSE(MenuHud_ParseResources(text, &written, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
