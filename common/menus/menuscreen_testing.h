// A fixture for tests of menu screens and dialogs: the UI, the script host and
// the main stack over the packages the layout tool and the script compiler
// built, with a light main-loop pass (the menu update, the UI and the queued
// menu calls) that runs a test's step first and lets each press last one pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuiwidget.h"
#include "common/kzui/spreadsheetregistry.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/frontendscreens/codemenus.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menudialog.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace menuscreen_testing {

inline string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

inline std::string BuiltFile(const char* name) {
    const char* dir = std::getenv("KZ_BINARY_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/bin/" + name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MENU_SCREEN : public ::testing::Test {
protected:
    static constexpr float kPassSeconds = 1.0f / 60;

    MENU_SCREEN() : current_("UIE:"), memory_(24u << 20) {
        heap_.ConstructNamed(0, nullptr, 0, u"dialog test");
        heap_.AddMemory(memory_.data(), memory_.size(), KZ_FILE_HASH, __LINE__, 0);
        KZResource_GetGlobal()->boot_time_init.Init();
        KZUIElement_RegisterResourceHandler();
        KZAngelScriptResourceHandler_Register();
        current_.device.files["uitest.iff"] = BuiltFile("uitest.iff");
        current_.device.files["angelscript_test.iff"] = BuiltFile("angelscript_test.iff");
        loaded_ = Load(&layouts_, "UILAYOUTS", u"uitest.iff") && Load(&scripts_, "UISCRIPTS", u"angelscript_test.iff");
        KZUI_AddLayoutContext(&layouts_);
        KZUI_AddLayoutContext(&scripts_);
        KZAngelScript_Shutdown(KZAngelScript_GetHost());
        KZAngelScript_Init(KZAngelScript_GetHost(), &heap_);
        natives_ = Script_RegisterGlobalFunctions(KZAngelScript_GetHost()->engine);
        ui_->Reset();
        ui_->Start();
        if (!KZUI_FindWidgetType(Crc("List"))) KZUI_RegisterWidgetTypes();
        Menu_StartInterface();
        Spreadsheet_InitModule();
        Menu_InitStackPool();
        MenuInput_Reset();
        Dialog_ResetList();
        Dialog_ResetFunctions();
        Menu_InitMenu(&root_);
        id_ = MENUKIT_MENU_STACK::Create(Crc("Main"), &root_);
        stack_ = MENUKIT_MENU_STACK::FindById(id_);
        Main_SetMainMenuStack(stack_, id_);
        Active() = this;
        Dialog_SetModalPass(&MENU_SCREEN::ModalPass);
    }
    ~MENU_SCREEN() override {
        Dialog_SetModalPass(nullptr);
        Active() = nullptr;
        ReleaseAllPresses();
        Lockstep_SetSlotInput(0, 0, 0, nullptr, 0);
        Menu_ClearDeferredCalls(Menu_GetInterface());
        stack_->ClearStackSwitchTo(&root_);
        Main_SetMainMenuStack(nullptr, -1);
        Menu_InitStackPool();
        MenuInput_Reset();
        Dialog_ResetList();
        Dialog_ResetFunctions();
        Menu_StopInterface();
        Menu_ClearCodeMenus();
        ui_->Reset();
        Spreadsheet_ShutdownModule();
        KZAngelScript_Shutdown(KZAngelScript_GetHost());
        KZUI_ResetUIResources();
        layouts_.Unload();
        scripts_.Unload();
        KZUIElement_GetResourceHandler()->Unlink();
        KZAngelScript_GetResourceHandler()->Unlink();
        heap_.RemoveMemory(memory_.data(), memory_.size());
    }
    bool Load(KZSTATICCONTEXT* context, const char* name, const kzwchar* file) {
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        return context->Load(Crc(name), file, nullptr, &directory->allocators, nullptr, directory, nullptr, 0, 0, 0,
                             0, nullptr) == 1;
    }
    static MENU_SCREEN*& Active() {
        static MENU_SCREEN* active = nullptr;
        return active;
    }
    // One pass of the loop a modal dialog runs: the test's step, the menu
    // update (the dialogs first) and the UI; presses last one pass.
    static int ModalPass(MENUKIT_MENU_STACK*) {
        MENU_SCREEN* self = Active();
        ++self->passes_;
        if (self->passes_ > self->pass_limit_) return 0;  // a test that never closes its dialog fails, not hangs
        if (self->step_) self->step_(self->passes_);
        self->Pass();
        return 1;
    }
    void Pass() {
        Menu_UpdateStack(id_, kPassSeconds);
        ui_->Update(kPassSeconds);
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
        ReleaseAllPresses();
    }
    static void Press(int32_t slot, uint32_t buttons) { Lockstep_SetSlotFrame(slot, 0, true, buttons); }
    static void ReleaseAllPresses() {
        for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot) Lockstep_SetSlotFrame(slot, 0, false, 0);
    }

    kzfile_testing::CURRENT_DEVICE current_;
    std::vector<unsigned char> memory_;
    KZHEAP heap_;
    KZSTATICCONTEXT layouts_, scripts_;
    bool loaded_ = false, natives_ = false;
    KZUI* ui_ = KZUI_Get();
    MENUKIT_MENU root_;
    int32_t id_ = -1;
    MENUKIT_MENU_STACK* stack_ = nullptr;
    std::function<void(int32_t pass)> step_;
    int32_t passes_ = 0;
    int32_t pass_limit_ = 2000;
};

}  // namespace menuscreen_testing
