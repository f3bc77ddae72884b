// End to end: a script pushes the spreadsheet screen, the controller moves
// its selection, its button asks a question through a standard dialog and the
// screen pops itself again.
#include <gtest/gtest.h>

#include "common/kzui/kzuispreadsheet.h"
#include "common/kzui/pagedatahandler.h"
#include "common/kzui/spreadsheetinterfaces.h"
#include "common/menus/dialog.h"
#include "common/menus/menuscreen_testing.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"

namespace {

// Five rows for the "SheetTestRows" pages.
class SHEETTEST_ROWS final : public PAGEDATAHANDLER_INTERFACE {
    KZ_CLASS("SHEETTEST_ROWS", PAGEDATAHANDLER_INTERFACE)
    void Populate(KZUISPREADSHEET_PAGE*) override {
        AllocateRows(5);
        for (int32_t i = 0; i < RowCount; ++i) Rows[i] = &kRows[i];
    }
    static inline int32_t kRows[5] = {1, 2, 3, 4, 5};
};

// The screen's owner answers its question with a confirm dialog.
class SHEETTEST_QUESTION final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("SHEETTEST_QUESTION", KZUIGAMEEVENTHANDLER)
    int OnGameEvent(const KZUIVALUE& event) override {
        if (event.GetStringCrc() != menuscreen_testing::Crc("SheetTestConfirm")) return 0;
        ++asked;
        answer = Dialog_ShowConfirm(0x5e7e7e57u) ? 1 : 0;
        return 1;
    }

public:
    int32_t asked = 0;
    int32_t answer = -1;
};

class SheetTestScreen : public menuscreen_testing::MENU_SCREEN {
protected:
    SheetTestScreen() {
        Spreadsheet_RegisterHandlerKind(menuscreen_testing::Crc("SheetTestRows"), [](KZUISPREADSHEET_PAGE*) {
            return static_cast<PAGEDATAHANDLER_INTERFACE*>(new SHEETTEST_ROWS);
        });
        ui_->AddGameEventHandler(&question_);
    }
    ~SheetTestScreen() override {
        KZUI::RemoveHandler(&question_);
        Spreadsheet_ForgetHandlerKinds();
    }
    // A press on the menus' controller: held for one pass, then let go.
    void MenuPress(uint32_t button) {
        Lockstep_SetSlotInput(0, 1, button, nullptr, 0);
        Pass();
        Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
        Pass();
    }
    int32_t ScriptSelectedRow() {
        uint64_t result = 0;
        KZAngelScript_CallFunction(KZAngelScript_GetHost(), "SheetTest", "int SheetTest_SelectedRow()", &result,
                                   nullptr);
        return static_cast<int32_t>(result);
    }
    SHEETTEST_QUESTION question_;
};

TEST_F(SheetTestScreen, AScriptPushesTheSheetWhoseButtonAsksAndThenLeaves) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(natives_);
    ASSERT_TRUE(Menu_PushMenuByName(Menu_GetInterface(), menuscreen_testing::Crc("UITest")));
    MENUKIT_MENU* first = stack_->GetTopMenu();
    Pass();
    ASSERT_TRUE(KZAngelScript_CallFunction(KZAngelScript_GetHost(), "UITest", "void UITest_OpenSheet()", nullptr,
                                           nullptr));
    EXPECT_EQ(stack_->GetTopMenu(), first) << "deferred to the end of the next menu update";
    Pass();
    ASSERT_EQ(stack_->GetTopMenu()->name, menuscreen_testing::Crc("SheetTest"));
    KZUISPREADSHEET* sheet = Spreadsheet_GetActiveSpreadsheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Spreadsheet_GetName(sheet), menuscreen_testing::Crc("TestSheet"));
    string_crc style = 0;
    EXPECT_EQ(*sheet->data.interface->GetStyleName(&style), SPREADSHEET_STYLE_BASIC);
    EXPECT_EQ(Spreadsheet_GetNumPages(0), 2u);
    EXPECT_EQ(Spreadsheet_GetRowCount(), 5);

    MenuPress(MENU_BUTTON_DOWN);
    MenuPress(MENU_BUTTON_DOWN);
    EXPECT_EQ(ScriptSelectedRow(), 2);

    uint32_t dialog_module_loads = 0;
    step_ = [&](int32_t pass) {
        if (pass == 1) dialog_module_loads = KZAngelScript_GetLoadCount("StandardDialog");
        if (pass == 2) Press(0, MENU_BUTTON_DOWN);
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
    };
    MenuPress(MENU_BUTTON_ACCEPT);
    EXPECT_EQ(question_.asked, 1);
    EXPECT_EQ(question_.answer, 1) << "Down and accept chose id 2";
    EXPECT_EQ(dialog_module_loads, 1u);
    EXPECT_EQ(KZAngelScript_GetLoadCount("StandardDialog"), 0u);

    Pass();
    EXPECT_EQ(stack_->GetTopMenu(), first) << "the deferred pop ran";
    EXPECT_FALSE(ui_->IsRoot(KZUI_FindLayout(menuscreen_testing::Crc("SheetTest"))));
    EXPECT_EQ(Spreadsheet_GetActiveSpreadsheet(), nullptr) << "its sheet went with its tree";
}

}  // namespace
