#include "common/menus/layoutresource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/menus/menulayout.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

// A stored layout: the root (0), a model node (40), an embedded-layout node
// (96), the embedded layout (152) and its model node (192).
constexpr size_t kRoot = 0, kModel = 40, kEmbedding = 96, kEmbedded = 152, kInner = 192, kBytes = 248;
constexpr size_t kNodesField = 16, kSubLayoutField = 32, kModelField = 48;

struct STORED {
    std::vector<uint64_t> words = std::vector<uint64_t>(kBytes / 8);
    char* At(size_t offset) { return reinterpret_cast<char*>(words.data()) + offset; }
    void Link(size_t field, size_t target) { Put(field, uint64_t(target) - uint64_t(field) + 1); }
    void Put(size_t field, uint64_t value) { std::memcpy(At(field), &value, 8); }
    void Word(size_t field, uint32_t value) { std::memcpy(At(field), &value, 4); }
    MENU_LAYOUT* Root() { return reinterpret_cast<MENU_LAYOUT*>(At(kRoot)); }
    bool Relocate() { return Layout_Relocate(Root(), At(0), At(0) + kBytes); }
    std::string Bytes() { return std::string(At(0), kBytes); }
};

STORED Sample() {
    STORED s;
    s.Word(kRoot + 4, 0x1234);  // the layout's name
    s.Link(kRoot + kNodesField, kModel);
    s.Word(kModel + 8, MENU_LAYOUT_NODE_MODEL);
    s.Word(kModel + 12, 77);  // the model's name
    s.Link(kModel, kEmbedding);
    s.Word(kEmbedding + 8, MENU_LAYOUT_NODE_EMBEDDED);
    s.Link(kEmbedding + kSubLayoutField, kEmbedded);
    s.Link(kEmbedded + kNodesField, kInner);
    s.Word(kInner + 12, 78);
    return s;
}

TEST(LayoutResource, LinksBecomeAddressesAndGoBackToTheSameBytes) {
    STORED s = Sample();
    const std::string stored = s.Bytes();
    ASSERT_TRUE(s.Relocate());
    MENU_LAYOUT* root = s.Root();
    ASSERT_EQ(root->nodes, reinterpret_cast<MENU_LAYOUT_NODE*>(s.At(kModel)));
    EXPECT_EQ(root->nodes->id, 77u);
    ASSERT_EQ(root->nodes->next, reinterpret_cast<MENU_LAYOUT_NODE*>(s.At(kEmbedding)));
    EXPECT_EQ(root->nodes->next->next, nullptr);
    MENU_LAYOUT* embedded = root->nodes->next->sub_layout;
    ASSERT_EQ(embedded, reinterpret_cast<MENU_LAYOUT*>(s.At(kEmbedded)));
    ASSERT_NE(embedded->nodes, nullptr);
    EXPECT_EQ(embedded->nodes->id, 78u);
    Layout_Unrelocate(root);
    EXPECT_EQ(s.Bytes(), stored);
}

TEST(LayoutResource, ALinkOfOneNamesTheFieldItselfAndZeroStaysNull) {
    STORED s;
    s.Put(kRoot + kNodesField, 0);
    ASSERT_TRUE(s.Relocate());
    EXPECT_EQ(s.Root()->nodes, nullptr);
    // A node whose next link is 1 names itself: a cycle, refused.
    STORED t;
    t.Link(kRoot + kNodesField, kModel);
    t.Put(kModel, 1);  // next names itself: a cycle
    EXPECT_FALSE(t.Relocate());
}

TEST(LayoutResource, RuntimeFieldsStartNullWhateverThePackageHolds) {
    STORED s = Sample();
    s.Put(kModel + kModelField, 0xdeadbeef);           // a model pointer
    s.Put(kInner + kSubLayoutField, 0xfeedface);       // a sub-layout of a model node
    s.Put(kRoot + 24, 0xabad1dea);                     // the draw-queue link
    s.Word(kRoot + 32, 1);                             // queued
    ASSERT_TRUE(s.Relocate());
    EXPECT_EQ(s.Root()->nodes->model, nullptr);
    EXPECT_EQ(s.Root()->nodes->next->sub_layout->nodes->sub_layout, nullptr);
    EXPECT_EQ(s.Root()->queued_next, nullptr);
    EXPECT_EQ(s.Root()->queued, 0);
}

TEST(LayoutResource, UnsoundLinksLeaveTheBytesAlone) {
    struct CASE {
        const char* name;
        size_t field;
        int64_t link;  // 0: use target
        size_t target;
    } cases[] = {
        {"a node past the block", kModel, int64_t(kBytes) - int64_t(kModel) + 1, 0},
        {"a node overlapping the end", kModel, int64_t(kBytes - 8) - int64_t(kModel) + 1, 0},
        {"a misaligned node", kModel, int64_t(kInner + 4) - int64_t(kModel) + 1, 0},
        {"a node before the block", kRoot + kNodesField, -int64_t(64), 0},
        {"a node list running back on itself", kEmbedding, 0, kModel},
        {"an embedded layout that holds its parent", kEmbedding + kSubLayoutField, 0, kRoot},
    };
    for (const CASE& c : cases) {
        STORED s = Sample();
        if (c.link)
            s.Put(c.field, uint64_t(c.link));
        else
            s.Link(c.field, c.target);
        const std::string before = s.Bytes();
        EXPECT_FALSE(s.Relocate()) << c.name;
        EXPECT_EQ(s.Bytes(), before) << c.name;
    }
    EXPECT_FALSE(Layout_Relocate(nullptr, nullptr, nullptr));
}

class LayoutPackage : public ::testing::Test {
protected:
    LayoutPackage() : current_("LAYOUTS:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        LayoutResource_RegisterHandlers();
        LayoutResource_InstallResolver();
    }
    ~LayoutPackage() override {
        context_.Unload();
        Layout_SetResolver(MENU_LAYOUT_RESOLVER{});
        LayoutResource_GetHandler(0)->Unlink();
        LayoutResource_GetHandler(1)->Unlink();
    }
    bool Load(const std::string& layout, string_crc type) {
        constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
        package.records.push_back({Crc("Menu"), type, {layout}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["layouts.iff"] = bytes;
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        // Where the loading thread puts the packages it loads for the directory.
        KZResource_LinkContextFront(&directory->contexts, &context_);
        return context_.Load(Crc("LAYOUTS"), u"layouts.iff", nullptr, &directory->allocators, nullptr, directory,
                             nullptr, 0, 0, 0, 0, nullptr) == 1;
    }
    static string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }
    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
};

TEST_F(LayoutPackage, ALoadedLayoutIsFoundByNameRelocatedAndLoadsAgain) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(Load(Sample().Bytes(), LAYOUT_RESOURCE_TYPE));
        MENU_LAYOUT* layout = Layout_Find(Crc("Menu"));
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->layout_id, Crc("Menu"));
        ASSERT_NE(layout->nodes, nullptr);
        EXPECT_EQ(layout->nodes->next->sub_layout->nodes->id, 78u);
        Layout_Bind(layout, true);  // no model of that name is loaded: hidden
        EXPECT_FALSE(layout->nodes->flags & MENU_LAYOUT_NODE_VISIBLE);
        context_.Unload();
        EXPECT_EQ(Layout_Find(Crc("Menu")), nullptr);
    }
}

TEST_F(LayoutPackage, BothLayoutTypesHaveAHandlerAndABrokenLayoutIsNotSetUp) {
    EXPECT_EQ(KZResource_GetGlobal()->Find(LAYOUT_RESOURCE_TYPE), LayoutResource_GetHandler(0));
    EXPECT_EQ(KZResource_GetGlobal()->Find(LAYOUT_RESOURCE_SECOND_TYPE), LayoutResource_GetHandler(1));
    STORED broken = Sample();
    broken.Link(kEmbedding, kModel);
    Load(broken.Bytes(), LAYOUT_RESOURCE_TYPE);
    EXPECT_EQ(Layout_Find(Crc("Menu")), nullptr);
}

}  // namespace
