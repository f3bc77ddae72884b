#include "common/menus/layoutmenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuilayoutsource.h"
#include "common/kzui/kzuielementwriter.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

std::string BuiltFile(const char* name) {
    const char* dir = std::getenv("KZ_BINARY_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/bin/" + name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The UI, the script host and the main stack over the packages the layout
// tool and the script compiler built.
class LayoutMenus : public ::testing::Test {
protected:
    LayoutMenus() : current_("UIE:"), memory_(24u << 20) {
        heap_.ConstructNamed(0, nullptr, 0, u"layout menu test");
        heap_.AddMemory(memory_.data(), memory_.size(), KZ_FILE_HASH, __LINE__, 0);
        KZResource_GetGlobal()->boot_time_init.Init();
        KZUIElement_RegisterResourceHandler();
        KZAngelScriptResourceHandler_Register();
        current_.device.files["uitest.iff"] = BuiltFile("uitest.iff");
        current_.device.files["angelscript_test.iff"] = BuiltFile("angelscript_test.iff");
        loaded_ = Load(&layouts_, "UILAYOUTS", u"uitest.iff") && Load(&scripts_, "UISCRIPTS", u"angelscript_test.iff");
        KZUI_AddLayoutContext(&layouts_);
        KZUI_AddLayoutContext(&scripts_);
        // A host another test (or the boot) left running belongs to another heap.
        KZAngelScript_Shutdown(KZAngelScript_GetHost());
        KZAngelScript_Init(KZAngelScript_GetHost(), &heap_);
        natives_ = Script_RegisterGlobalFunctions(KZAngelScript_GetHost()->engine);
        ui_->Reset();
        ui_->Start();
        LayoutMenu_RegisterElementCallback();
        Menu_InitStackPool();
        MenuInput_Reset();
        Menu_InitMenu(&root_);
        id_ = MENUKIT_MENU_STACK::Create(Crc("Main"), &root_);
        stack_ = MENUKIT_MENU_STACK::FindById(id_);
        Main_SetMainMenuStack(stack_, id_);
    }
    ~LayoutMenus() override {
        Lockstep_SetSlotInput(0, 0, 0, nullptr, 0);
        stack_->ClearStackSwitchTo(&root_);
        Main_SetMainMenuStack(nullptr, -1);
        Menu_InitStackPool();
        MenuInput_Reset();
        LayoutMenu_UnregisterElementCallback();
        ui_->Reset();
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
    // One main-loop pass: menus, then the UI.
    void Pass() {
        Menu_StackUpdate(id_, 1.0f / 60);
        ui_->Update(1.0f / 60);
    }
    bool Traced(string_crc event, string_crc element) const {
        int32_t next = 0;
        const KZUI_TRACE_ENTRY* trace = ui_->GetTrace(&next);
        for (int32_t i = 0; i < KZUI_TRACE_SIZE; ++i)
            if (trace[i].event == event && trace[i].element == element) return true;
        return false;
    }
    int32_t Counter(const char* key) const {
        KZUIELEMENT* heading = KZUI_FindLayout(Crc("Second"))->FindChild(Crc("Heading"));
        return heading->values ? heading->values->GetIntOr(Crc(key), -1) : -1;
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
};

TEST_F(LayoutMenus, APressedButtonRunsItsScriptWhichPushesTheNextLayout) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(natives_);
    ASSERT_NE(KZUI_FindLayout(Crc("UITest")), nullptr);

    ASSERT_TRUE(Menu_PushMenuByName(Crc("UITest")));
    EXPECT_EQ(KZAngelScript_GetLoadCount("UITest"), 1u);  // loaded on "PrePush"
    EXPECT_EQ(stack_->GetTopMenu()->name, Crc("UITest"));
    Pass();

    Lockstep_SetSlotInput(0, 1, MENU_BUTTON_PRIMARY, nullptr, 0);
    Pass();
    EXPECT_TRUE(Traced(0x1B8B7CE4u, Crc("AcceptButton")));  // "Menu_PrimarySelect"
    ASSERT_EQ(stack_->GetTopMenu()->name, Crc("Second"));
    EXPECT_EQ(Counter("Inits"), 1);        // "Menu_Init" 0x2CF839A7
    EXPECT_EQ(Counter("Activations"), 1);  // "Menu_Activate" 0xD03F6898
    EXPECT_EQ(Counter("Updates"), 1);      // updated in the frame it was pushed
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
    Pass();
    Pass();
    EXPECT_EQ(Counter("Updates"), 3);  // "Menu_Update" 0xCA52E741 each pass
}

TEST_F(LayoutMenus, ALayoutModuleLivesWhileItsTreeIsOnScreen) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(Menu_PushMenuByName(Crc("UITest")));
    EXPECT_TRUE(ui_->IsRoot(KZUI_FindLayout(Crc("UITest"))));
    stack_->Pop();
    EXPECT_FALSE(ui_->IsRoot(KZUI_FindLayout(Crc("UITest"))));
    EXPECT_EQ(KZAngelScript_GetLoadCount("UITest"), 0u);  // unloaded on "Popped"
    EXPECT_FALSE(Menu_PushMenuByName(Crc("NoSuchLayout")));
}

TEST_F(LayoutMenus, DeferredCallsWaitForTheEndOfTheUpdateAndHoldSix) {
    for (int i = 0; i < MENU_DEFERRED_CALL_SLOTS; ++i)
        EXPECT_TRUE(Menu_QueueDeferredCall([](string_crc) {}, 0));
    EXPECT_FALSE(Menu_QueueDeferredCall([](string_crc) {}, 0));
    Menu_StackUpdate(id_, 0.0f);
    EXPECT_EQ(Menu_GetDeferredCallCount(), 0);

    static string_crc pushed = 0;
    Menu_QueueDeferredCall([](string_crc name) { pushed = name; Menu_PushMenuByName(name); }, Crc("Second"));
    EXPECT_EQ(stack_->GetTopMenu(), &root_);
    Menu_StackUpdate(id_, 0.0f);
    EXPECT_EQ(pushed, Crc("Second"));
    EXPECT_EQ(stack_->GetTopMenu()->name, Crc("Second"));
}

TEST_F(LayoutMenus, ATreeFromTheLayoutToolComesBackToItsExactBytes) {
    ASSERT_TRUE(loaded_);
    const char* source_dir = std::getenv("KZ_SOURCE_DIR");
    std::ifstream in(std::string(source_dir ? source_dir : ".") + "/data/ui/uitest.ui");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<KZUIELEMENT_SOURCE> layouts;
    std::string error, written;
    ASSERT_TRUE(KZUILayout_Parse(text, &layouts, &error)) << error;
    ASSERT_EQ(layouts.size(), 2u);
    ASSERT_TRUE(KZUIElement_Write(layouts[0], &written));

    KZRESOURCECONTEXT* holder = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = layouts_.FindResourceSimple(Crc("UITest"), KZUIELEMENT_TYPE, &holder);
    ASSERT_NE(record, nullptr);
    KZUIELEMENT* root = KZUI_FindLayout(Crc("UITest"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(root), written.size()), written);  // resolved in memory
    KZRESOURCECONTEXT* context = holder ? holder : &layouts_;
    ASSERT_EQ(KZUIElement_GetResourceHandler()->Deinit(record, nullptr, context), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root), written.size()), written);
    // Set up again, as the package expects when it unloads.
    record->initialised = 0;
    ASSERT_EQ(KZUIElement_GetResourceHandler()->Init(record, nullptr, context), 1);
    record->initialised = 1;
    EXPECT_EQ(root->FindChild(Crc("AcceptButton"))->parent, root);
}

}  // namespace
