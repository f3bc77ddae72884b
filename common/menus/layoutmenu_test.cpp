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
#include "common/menus/menuscreen_testing.h"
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

// The UI, the script host and the main stack over the packages the layout
// tool and the script compiler built.
class LayoutMenus : public menuscreen_testing::MENU_SCREEN {
protected:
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
