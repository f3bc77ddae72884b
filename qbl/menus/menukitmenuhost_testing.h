// A fixture for tests of the front-end host and its screens: the UI, the
// main menu stack with a root menu, the host's state and dispatcher, and
// layouts made from element sources and handed to the UI as its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuielementresource.h"
#include "common/main/main_frame.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/menukitmenuhost.h"

namespace menukitmenuhost_testing {

using kzui_testing::Crc;

// A handler that claims one name (or alias) and writes down what it hears.
class RECORDING_HANDLER : public ELEMENT_HANDLER {
public:
    explicit RECORDING_HANDLER(const char* claimed, bool uses_background = true)
        : claimed_(Crc(claimed)), uses_background_(uses_background) {}
    void Init(KZUIELEMENT* element) override { heard.push_back({"Init", element->name, Host()->currentScreen}); }
    void Deinit(KZUIELEMENT* element) override { heard.push_back({"Deinit", element->name, Host()->currentScreen}); }
    bool HandlesElement(string_crc name, string_crc alias) override { return name == claimed_ || alias == claimed_; }
    bool UsesMenuBackground() override { return uses_background_; }

    struct HEARD {
        std::string call;
        string_crc element;
        string_crc current_screen;  // the host's current screen at the call
    };
    std::vector<HEARD> heard;

private:
    static MENUKITMENU_HOST_STATE* Host() { return MenuKitMenu_GetState(); }
    string_crc claimed_;
    bool uses_background_;
};

class HOST_SCREEN : public ::testing::Test {
protected:
    static constexpr float kPassSeconds = 1.0f / 60;

    HOST_SCREEN() {
        ui_->Reset();
        ui_->Start();
        Menu_StartInterface();
        Menu_InitStackPool();
        MenuInput_Reset();
        MenuKitMenu_ResetState();
        MenuKitMenu_InitModule();
        Menu_InitMenu(&root_);
        root_.name = Crc("HostTestRoot");
        id_ = MENUKIT_MENU_STACK::Create(Crc("Main"), &root_);
        stack_ = MENUKIT_MENU_STACK::FindById(id_);
        Main_SetMainMenuStack(stack_, id_);
    }
    ~HOST_SCREEN() override {
        stack_->ClearStackSwitchTo(&root_);
        Main_SetMainMenuStack(nullptr, -1);
        Menu_InitStackPool();
        MenuInput_Reset();
        Menu_StopInterface();
        MenuKitMenu_ResetState();
        // Roots a test left up give their databases back.
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        ui_->Reset();
        KZUI_ResetUIResources();
    }

    // A layout the host can find by its name.
    KZUIELEMENT* AddLayout(KZUIELEMENT_SOURCE source) {
        trees_.push_back(std::make_unique<kzui_testing::TREE>(source));
        KZUIELEMENT* root = trees_.back()->Root();
        EXPECT_TRUE(trees_.back()->ok());
        KZUI_AddUIResource(root->name, root);
        return root;
    }
    // One main-loop pass: the menus, then the UI.
    void Pass() {
        Menu_StackUpdate(id_, kPassSeconds);
        ui_->Update(kPassSeconds);
    }
    MENUKITMENU_HOST_STATE* Host() const { return MenuKitMenu_GetState(); }

    KZUI* ui_ = KZUI_Get();
    MENUKIT_MENU root_;
    int32_t id_ = -1;
    MENUKIT_MENU_STACK* stack_ = nullptr;
    std::vector<std::unique_ptr<kzui_testing::TREE>> trees_;
};

}  // namespace menukitmenuhost_testing
