// A test fixture over the navigation content the layout tool packed
// (menunav.iff): the UI, the menu interface and a main stack whose root is a
// plain menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/frontendscreens/codemenus.h"
#include "common/frontendscreens/namedcallbacks.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/main/main_frame.h"
#include "common/menus/menuhud/menuhud.h"
#include "common/menus/menuhud/menuhud2.h"
#include "common/menus/menuhud/menuhudresource.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/menus/menutransition.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"

class MenuNavContent : public ::testing::Test {
protected:
    static string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

    MenuNavContent() : current_("UIE:"), memory_(8u << 20) {
        heap_.ConstructNamed(0, nullptr, 0, u"menu navigation test");
        heap_.AddMemory(memory_.data(), memory_.size(), KZ_FILE_HASH, __LINE__, 0);
        KZResource_GetGlobal()->boot_time_init.Init();
        KZUIElement_RegisterResourceHandler();
        MenuHud_RegisterResourceHandlers();
        current_.device.files["menunav.iff"] = BuiltFile("menunav.iff");
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        loaded_ = content_.Load(Crc("MENUNAV"), u"menunav.iff", nullptr, &directory->allocators, nullptr, directory,
                                nullptr, 0, 0, 0, 0, nullptr) == 1;
        KZUI_AddLayoutContext(&content_);
        ui_->Reset();
        ui_->Start();
        Menu_StartInterface();
        Menu_InitStackPool();
        MenuHud_Reset();
        MenuHUD2_Reset();
        MenuTransition_Reset();
        Menu_InitMenu(&root_);
        root_.name = Crc("NavRoot");
        id_ = MENUKIT_MENU_STACK::Create(Crc("Main"), &root_);
        stack_ = MENUKIT_MENU_STACK::FindById(id_);
        Main_SetMainMenuStack(stack_, id_);
    }
    ~MenuNavContent() override {
        MenuTransition_Reset();
        stack_->ClearStackSwitchTo(&root_);
        MenuHud_Reset();
        MenuHUD2_Reset();
        Main_SetMainMenuStack(nullptr, -1);
        Menu_InitStackPool();
        Menu_StopInterface();
        Menu_ClearCodeMenus();
        FrontEnd_ClearNamedCallbacks();
        ui_->Reset();
        KZUI_ResetUIResources();
        content_.Unload();
        KZUIElement_GetResourceHandler()->Unlink();
        MenuHud_GetNavMenuHandler()->Unlink();
        MenuHud_GetMenuListHandler()->Unlink();
        heap_.RemoveMemory(memory_.data(), memory_.size());
    }
    static std::string BuiltFile(const char* name) {
        const char* dir = std::getenv("KZ_BINARY_DIR");
        std::ifstream in(std::string(dir ? dir : ".") + "/bin/" + name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // One main-loop pass: the menus, the UI, then the queued menu calls.
    void Pass(float dt = 1.0f / 60) {
        Menu_StackUpdate(id_, dt);
        ui_->Update(dt);
        Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    }
    string_crc TopName() const { return stack_->GetTopMenu() ? stack_->GetTopMenu()->name : 0; }

    kzfile_testing::CURRENT_DEVICE current_;
    std::vector<unsigned char> memory_;
    KZHEAP heap_;
    KZSTATICCONTEXT content_;
    bool loaded_ = false;
    KZUI* ui_ = KZUI_Get();
    MENUKIT_MENU root_;
    int32_t id_ = -1;
    MENUKIT_MENU_STACK* stack_ = nullptr;
};
