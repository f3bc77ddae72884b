#include "common/kzui/kzuielementresource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

using namespace kzui_testing;

// A small tree with a list of one three-argument command and a text.
KZUIELEMENT_SOURCE Sample() {
    KZUIELEMENT_SOURCE root = Element("Root", "Group", {Element("A", "Text"), Element("B", "Group", {Element("C")})});
    On(&root, "START_STATE", "Go",
       {Command(21, {KZUIArg_Crc(Crc("C")), KZUIArg_Crc(Crc("K")), KZUIArg_Text(6, u"text")}),
        Set("After", KZUIArg_Int(1))});
    On(&root, "ALL", "Other", {});
    return root;
}

struct ELEMENT_BLOCK {
    std::vector<uint64_t> words;
    explicit ELEMENT_BLOCK(const std::string& bytes) : words(bytes.size() / 8) { std::memcpy(words.data(), bytes.data(), bytes.size()); }
    KZUIELEMENT* Root() { return reinterpret_cast<KZUIELEMENT*>(words.data()); }
    bool Resolve() { return KZUIElement_ResolveTree(Root(), words.data(), words.data() + words.size()); }
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 8); }
};

TEST(UiElementResource, LinksResolveRelativeToTheirFieldAndZeroStaysNull) {
    std::string bytes;
    ASSERT_TRUE(KZUIElement_Write(Element("Lone"), &bytes));
    ASSERT_EQ(bytes.size(), 96u);
    ELEMENT_BLOCK block(bytes);
    // Link 1 names the field itself: an empty state table stored at its own link.
    const uint64_t one = 1;
    std::memcpy(reinterpret_cast<char*>(block.words.data()) + 32, &one, 8);
    ASSERT_TRUE(block.Resolve());
    EXPECT_EQ(reinterpret_cast<char*>(block.Root()->states), reinterpret_cast<char*>(block.words.data()) + 32);
    EXPECT_EQ(block.Root()->first_child, nullptr);
    EXPECT_EQ(block.Root()->next, nullptr);
    KZUIElement_UnresolveTree(block.Root());
    EXPECT_EQ(block.Root()->first_child, nullptr);
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(block.words.data()) + 32, &one, 8), 0);
}

TEST(UiElementResource, TheStoredTreeHasSortedTablesAndPackedCommands) {
    TREE tree(Sample());
    ASSERT_TRUE(tree.ok());
    KZUIELEMENT* root = tree.Root();
    ASSERT_EQ(root->state_count, 2);
    EXPECT_LT(root->states[0]->state, root->states[1]->state);
    const KZUI_EVENT_ENTRY* list = root->FindEventList(KZUI_STATE_START, Crc("Go"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CommandCount(), 2);
    EXPECT_EQ(list->command_word & 1, 1u);
    EXPECT_EQ(list->commands->Size(), 32);  // three arguments
    EXPECT_EQ(reinterpret_cast<const char*>(list->commands->Next()) - reinterpret_cast<const char*>(list->commands), 32);
    const KZUIVALUE text = list->commands->Argument(2);
    EXPECT_EQ(std::u16string(text.GetString()), u"text");
    // Children in order, linked both ways, each with its parent.
    KZUIELEMENT* a = root->first_child;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, Crc("A"));
    EXPECT_EQ(a->next->name, Crc("B"));
    EXPECT_EQ(a->next->previous, a);
    EXPECT_EQ(a->next->first_child->parent, a->next);
    EXPECT_EQ(root->FindChild(Crc("C"))->name, Crc("C"));
}

TEST(UiElementResource, ResolveThenUnresolveRestoresTheExactBytes) {
    std::string bytes;
    ASSERT_TRUE(KZUIElement_Write(Sample(), &bytes));
    ELEMENT_BLOCK block(bytes);
    ASSERT_TRUE(block.Resolve());
    EXPECT_NE(block.Bytes(), bytes);
    KZUIElement_UnresolveTree(block.Root());
    EXPECT_EQ(block.Bytes(), bytes);
    ASSERT_TRUE(block.Resolve());  // and once more: the same tree
    EXPECT_EQ(block.Root()->FindChild(Crc("C"))->parent->name, Crc("B"));
}

TEST(UiElementResource, UntrustedLinksAreRefusedWithoutTouchingTheTree) {
    std::string bytes;
    ASSERT_TRUE(KZUIElement_Write(Sample(), &bytes));
    struct CASE {
        const char* name;
        size_t offset;  // of an 8-byte link field to overwrite
        uint64_t value;
    } cases[] = {
        {"first child past the end", 48, 1ull << 20},
        {"first child before the start", 48, uint64_t(-200)},
        {"next sibling of a child into the middle of a record", 96 + 56, 13},
        {"child loops back to the root", 48, uint64_t(-48 + 1)},
        {"state table past the end", 32, uint64_t(bytes.size())},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::string broken = bytes;
        std::memcpy(&broken[c.offset], &c.value, 8);
        ELEMENT_BLOCK block(broken);
        EXPECT_FALSE(block.Resolve());
        EXPECT_EQ(block.Bytes(), broken);
    }
    // A sibling chain that returns to an earlier child is a cycle.
    std::string cyclic = bytes;
    const uint64_t back = uint64_t(96 - (96 * 2 + 56)) + 1;  // B.next -> A
    std::memcpy(&cyclic[96 * 2 + 56], &back, 8);
    ELEMENT_BLOCK block(cyclic);
    EXPECT_FALSE(block.Resolve());
}

TEST(UiElementResource, MissingResourcesAreDiagnosedButOnlyUnresolvableOnesFail) {
    KZUI_ClearDiagnostics();
    KZUI_SetResourceLookup([](string_crc name, string_crc) { return name == Crc("there"); });
    KZUIELEMENT_SOURCE bare = Element("Bare", "Sprite");
    KZUIELEMENT_SOURCE named = Element("Named", "Sprite");
    On(&named, "START_STATE", "InitValues", {Set("Resource", KZUIArg_Crc(Crc("missing")))});
    KZUIELEMENT_SOURCE found = Element("Found", "Scene3d");
    On(&found, "START_STATE", "InitValues", {Set("Resource", KZUIArg_Crc(Crc("there")))});
    TREE tree(Element("Root", "Group", {bare, named, found}));
    ASSERT_TRUE(tree.ok());
    EXPECT_EQ(KZUIElement_CheckResources(tree.Root()), 1);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_NO_RESOURCE_NAMED, Crc("Bare"), false));
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, Crc("Named"), false));
    EXPECT_FALSE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, Crc("Found"), false));
    KZUI_ResetUIResources();
}

TEST(UiElementResource, TheUiResourceArrayShrinksOnlyFromLargeCapacities) {
    KZUI_ResetUIResources();
    KZUIELEMENT element{};
    for (string_crc name = 1; name <= 16; ++name) ASSERT_TRUE(KZUI_AddUIResource(name, &element));
    ASSERT_EQ(KZUI_GetUIResourceCapacity(), 16);
    EXPECT_FALSE(KZUI_AddUIResource(3, &element));
    EXPECT_EQ(KZUI_FindLayout(5), &element);
    for (string_crc name = 16; name > 8; --name) ASSERT_EQ(KZUI_RemoveUIResource(name), 1);
    EXPECT_EQ(KZUI_GetUIResourceCapacity(), 8);
    for (string_crc name = 8; name > 4; --name) ASSERT_EQ(KZUI_RemoveUIResource(name), 1);
    EXPECT_EQ(KZUI_GetUIResourceCapacity(), 8);
    EXPECT_EQ(KZUI_RemoveUIResource(99), 0);
    for (string_crc name = 4; name >= 1; --name) ASSERT_EQ(KZUI_RemoveUIResource(name), 1);
    EXPECT_EQ(KZUI_GetUIResourceCapacity(), 0);
    KZUI_ResetUIResources();
}

class UiElementPackage : public ::testing::Test {
protected:
    UiElementPackage() : current_("UIT:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZUIElement_RegisterResourceHandler();
    }
    ~UiElementPackage() override {
        KZUI_RemoveLayoutContext(&context_);
        context_.Unload();
        KZUIElement_GetResourceHandler()->Unlink();
    }
    bool Load(const std::string& tree) {
        constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
        package.records.push_back({Crc("Layout"), KZUIELEMENT_TYPE, {tree}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["layout.iff"] = bytes;
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        return context_.Load(Crc("UITEST"), u"layout.iff", nullptr, &directory->allocators, nullptr, directory,
                             nullptr, 0, 0, 0, 0, nullptr) == 1;
    }
    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
};

TEST_F(UiElementPackage, ALoadedLayoutIsFoundResolvedAndLoadsAgainTheSame) {
    std::string bytes;
    ASSERT_TRUE(KZUIElement_Write(Sample(), &bytes));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(Load(bytes));
        KZUI_AddLayoutContext(&context_);
        KZUIELEMENT* root = KZUI_FindLayout(Crc("Layout"));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->FindChild(Crc("C"))->parent->name, Crc("B"));
        EXPECT_NE(root->FindEventList(KZUI_STATE_START, Crc("Go")), nullptr);
        KZUI_RemoveLayoutContext(&context_);
        context_.Unload();
    }
}

TEST_F(UiElementPackage, ALayoutWithABrokenLinkIsNotSetUp) {
    std::string bytes;
    ASSERT_TRUE(KZUIElement_Write(Sample(), &bytes));
    const uint64_t far = 1ull << 30;
    std::memcpy(&bytes[48], &far, 8);
    Load(bytes);
    KZUI_AddLayoutContext(&context_);
    EXPECT_EQ(KZUI_FindLayout(Crc("Layout")), nullptr);
}

}  // namespace
