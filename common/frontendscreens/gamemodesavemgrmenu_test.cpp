#include "common/frontendscreens/gamemodesavemgrmenu.h"

#include <gtest/gtest.h>

#include "common/frontendscreens/gamemodesavemgrlist.h"
#include "common/menus/menukitmenu.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

class SaveManagerMenu : public ::testing::Test {
protected:
    SaveManagerMenu() {
        GameModeSaveMgr_ResetTables();
        GameModeSaveMgrList_Clear();
        Menu_ClearDeferredCalls(Menu_GetInterface());
    }
    ~SaveManagerMenu() override {
        Menu_ClearDeferredCalls(Menu_GetInterface());
        GameModeSaveMgr_SetMode(0);
        GameModeSaveMgr_ResetTables();
        GameModeSaveMgrList_Clear();
    }
    static int Event(string_crc event, const KZUIVALUE& first, const KZUIVALUE& second = KZUIVALUE::Int(0)) {
        return GameModeSaveMgr_GetMenu()->HandleGameEvent(KZUIVALUE::StringCrc(event), first, second, nullptr);
    }
};

TEST_F(SaveManagerMenu, TheMenuIsRegisteredForItsScreenElement) {
    ELEMENT_HANDLER* handler = ElementHandler_Find(GAMEMODESAVEMGR_ELEMENT, 0);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler, GameModeSaveMgr_GetMenu()->handlers);
    EXPECT_FALSE(GameModeSaveMgr_GetMenu()->HandlesElement(0x12345678u, 0));
}

TEST_F(SaveManagerMenu, TheScriptsEventsBuildTheListAndItsDatabaseCountsTheRows) {
    GameModeSaveMgr_SetSlotInfo(2, {GAMEMODESAVE_KIND_FRONT_OFFICE, 0, u"a"});
    GameModeSaveMgr_SetSlotInfo(5, {GAMEMODESAVE_KIND_FRONT_OFFICE, 0, u"b"});
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_FRONT_OFFICE);
    EXPECT_EQ(Event(GAMEMODESAVEMGR_EVENT_LIST_STATE, KZUIVALUE::StringCrc(KZStringCrcConst("INIT"))), 1);
    EXPECT_EQ(Event(GAMEMODESAVEMGR_EVENT_BUILD, KZUIVALUE::Int(0)), 1);
    KZUIVALUE count;
    ASSERT_EQ(GameModeSaveMgr_GetMenu()->GetDatabaseValue(GAMEMODESAVEMGR_NUM_ITEMS_KEY, &count), 1);
    EXPECT_EQ(count.GetInt(), 3);
    EXPECT_EQ(GameModeSaveMgr_GetMenu()->GetDatabaseValue(0x1u, &count), 0);
    EXPECT_EQ(Event(0x99u, KZUIVALUE::Int(0)), 0) << "other events are left to other handlers";
    EXPECT_EQ(Event(GAMEMODESAVEMGR_EVENT_LIST_STATE, KZUIVALUE::StringCrc(KZStringCrcConst("DEINIT"))), 1);
    EXPECT_EQ(GameModeSaveMgrList_Get().entryCount, 0);
}

TEST_F(SaveManagerMenu, DeletingARowRunsFromTheDeferredCalls) {
    GameModeSaveMgr_SetSlotInfo(4, {GAMEMODESAVE_KIND_LEAGUE, 0, u"x"});
    GameModeSaveMgr_SetMode(GAMEMODESAVE_KIND_LEAGUE);
    Event(GAMEMODESAVEMGR_EVENT_BUILD, KZUIVALUE::Int(0));
    EXPECT_EQ(Event(GAMEMODESAVEMGR_EVENT_ROW_ACTION, KZUIVALUE::Int(0), KZUIVALUE::StringCrc(KZStringCrcConst("ONLINE"))), 1);
    EXPECT_EQ(GameModeSaveMgrList_Get().selectedSlot, 4);
    EXPECT_TRUE(Menu_HasDeferredCalls(Menu_GetInterface())) << "the delete waits for the event to return";
    Menu_ClearDeferredCalls(Menu_GetInterface());
    Event(GAMEMODESAVEMGR_EVENT_ROW_ACTION, KZUIVALUE::Int(7), KZUIVALUE::StringCrc(KZStringCrcConst("ONLINE")));
    EXPECT_FALSE(Menu_HasDeferredCalls(Menu_GetInterface())) << "a missing row does nothing";
}

}  // namespace
