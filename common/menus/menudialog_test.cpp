#include "common/menus/menudialog.h"

#include "common/menus/menuscreen_testing.h"
#include "common/kzui/uipages.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/thread/kzticks.h"
#include "common/menus/standarddialog.h"

namespace {


// A dialog that counts its steps and closes on request.
class RECORDING_DIALOG final : public MENUKIT_DIALOG {
    KZ_CLASS("RECORDING_DIALOG", MENUKIT_DIALOG)
    void OnBeforeShow(int32_t, string_crc, void*) override { ++before_show; }
    void OnShown() override { ++shown; }
    void OnUpdate() override {
        ++updates;
        if (close_at_update == updates) state = MENUKIT_DIALOG_STATE_CLOSING;
    }
    void OnTornDown() override { ++torn_down; }
    void WriteTextParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar**) override {}
    int HandleMaterialCallback(KZSCENE_MATERIAL*, string_crc, KZUIELEMENT*, KZUIELEMENT*) override { return 0; }

public:
    int32_t before_show = 0, shown = 0, updates = 0, torn_down = 0, close_at_update = -1;
};

class MenuDialogs : public menuscreen_testing::MENU_SCREEN {};

TEST_F(MenuDialogs, ADialogInUseRefusesASecondOpen) {
    ASSERT_TRUE(loaded_);
    RECORDING_DIALOG dialog;
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_NON_MODAL, STANDARDDIALOG_LAYOUT), 1);
    EXPECT_EQ(dialog.before_show, 1);
    EXPECT_EQ(dialog.shown, 1);
    ASSERT_NE(dialog.layout_instance, nullptr);
    EXPECT_TRUE(ui_->IsRoot(dialog.layout_instance));
    EXPECT_EQ(dialog.layout_instance->priority, MENUKIT_DIALOG_ROOT_PRIORITY);
    EXPECT_EQ(Dialog_FromElement(dialog.layout_instance->first_child), &dialog);
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_NON_MODAL, STANDARDDIALOG_LAYOUT), 0);
    EXPECT_EQ(dialog.before_show, 1) << "the refused open changed nothing";
    dialog.close_at_update = 2;
    Pass();
    Pass();
    EXPECT_TRUE(dialog.IsListed()) << "closing waits for the next update";
    EXPECT_EQ(dialog.torn_down, 0);
    Pass();
    EXPECT_FALSE(dialog.IsListed());
    EXPECT_EQ(dialog.torn_down, 1);
    EXPECT_EQ(dialog.updates, 2);
    EXPECT_EQ(dialog.state, MENUKIT_DIALOG_STATE_CLOSED);
}

TEST_F(MenuDialogs, TwoShownDialogsHoldTheMaterialHandlerUntilTheSecondIsTornDown) {
    ASSERT_TRUE(loaded_);
    RECORDING_DIALOG first, second;
    MENUKIT_DIALOG::Open(&first, MENUKIT_DIALOG_NON_MODAL, STANDARDDIALOG_LAYOUT);
    MENUKIT_DIALOG::Open(&second, MENUKIT_DIALOG_NON_MODAL, TASKDIALOG_DEFAULT_LAYOUT);
    EXPECT_EQ(Dialog_GetShownDialogCount(), 2);
    EXPECT_EQ(KZAngelScript_GetLoadCount("TaskDialog"), 1u);
    EXPECT_TRUE(Dialog_ContainsElementNamed(menuscreen_testing::Crc("TaskDialogText")));
    first.state = MENUKIT_DIALOG_STATE_CLOSING;
    Pass();
    EXPECT_EQ(Dialog_GetShownDialogCount(), 1);
    EXPECT_FALSE(Dialog_ContainsElementNamed(STANDARDDIALOG_BUTTON_LIST));
    second.state = MENUKIT_DIALOG_STATE_CLOSING;
    Pass();
    EXPECT_EQ(Dialog_GetShownDialogCount(), 0);
    EXPECT_EQ(KZAngelScript_GetLoadCount("TaskDialog"), 0u);
    EXPECT_FALSE(Dialog_IsAnyOpen());
}

TEST_F(MenuDialogs, TheSecondOpenFormIsUpdatedWithoutInput) {
    ASSERT_TRUE(loaded_);
    RECORDING_DIALOG dialog;
    MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_NON_MODAL, STANDARDDIALOG_LAYOUT);
    dialog.state = MENUKIT_DIALOG_STATE_OPEN_NO_INPUT;
    dialog.current_slot = -1;
    Press(5, MENU_BUTTON_PRIMARY);
    Pass();
    EXPECT_EQ(dialog.updates, 1);
    EXPECT_EQ(dialog.current_slot, -1) << "no slot was read";
    dialog.state = MENUKIT_DIALOG_STATE_OPEN;
    dialog.last_slot = 2;
    Pass();
    EXPECT_EQ(dialog.current_slot, 2) << "slots 0 to 2 only";
    dialog.state = MENUKIT_DIALOG_STATE_CLOSING;
    Pass();
}

TEST_F(MenuDialogs, AModalDialogRunsPassesUntilItIsTornDown) {
    ASSERT_TRUE(loaded_);
    RECORDING_DIALOG dialog;
    dialog.close_at_update = 3;
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_MODAL, STANDARDDIALOG_LAYOUT), 1);
    EXPECT_EQ(passes_, 4);
    EXPECT_EQ(dialog.torn_down, 1);
    EXPECT_FALSE(Dialog_IsLooping());
    EXPECT_FALSE(Dialog_IsModalOpen());
    EXPECT_FLOAT_EQ(Spreadsheet_GetInputBlockOut(), 0.5f);
}

// Dialog modules are compiled script resources of the script type; the
// number some texts give for it names no resource here.
TEST_F(MenuDialogs, ADialogModuleIsAScriptResourceOfTheScriptType) {
    ASSERT_TRUE(loaded_);
    const string_crc module = menuscreen_testing::Crc("StandardDialog");
    EXPECT_NE(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, module, KZANGELSCRIPT_RESOURCE_TYPE), nullptr);
    EXPECT_EQ(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, module, 0x73cd6647u), nullptr);
    EXPECT_NE(KZUI_FindLayout(STANDARDDIALOG_LAYOUT), nullptr);
    EXPECT_EQ(KZUI_FindLayout(STANDARDDIALOG_LAYOUT)->base_name, module);
}

TEST_F(MenuDialogs, AModalDialogRunsWholeMainLoopPassesUntilItIsTornDown) {
    ASSERT_TRUE(loaded_);
    Dialog_SetModalPass(nullptr);  // the game's own main loop
    Main_InitFramePacing();
    Main_SetLastFrameTick(KZSystem_GetTicks());
    static int32_t main_passes = 0;
    main_passes = 0;
    Main_SetUpdateFrameObserver([](int32_t step) { main_passes += step == 1; });
    RECORDING_DIALOG dialog;
    dialog.close_at_update = 2;
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_MODAL, STANDARDDIALOG_LAYOUT), 1);
    Main_SetUpdateFrameObserver(nullptr);
    Main_InitFramePacing();
    EXPECT_EQ(main_passes, 3) << "two open updates and the closing one";
    EXPECT_EQ(dialog.torn_down, 1);
    EXPECT_FALSE(Dialog_IsAnyOpen());
}

TEST_F(MenuDialogs, AMissingLayoutLeavesTheDialogListedWithoutAClone) {
    RECORDING_DIALOG dialog;
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_NON_MODAL, menuscreen_testing::Crc("NoSuchDialog")), 1);
    EXPECT_EQ(dialog.layout_instance, nullptr);
    EXPECT_TRUE(Dialog_IsAnyOpen());
    dialog.state = MENUKIT_DIALOG_STATE_CLOSING;
    Pass();
    EXPECT_FALSE(Dialog_IsAnyOpen());
    EXPECT_EQ(Dialog_GetShownDialogCount(), 0);
}

}  // namespace
