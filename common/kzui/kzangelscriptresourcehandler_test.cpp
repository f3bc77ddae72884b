#include "common/kzui/kzangelscriptresourcehandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;

// An item, then the module name at 24 and four code bytes at 32.
std::string ScriptBlock(uint64_t name_link = 25, uint64_t code_link = 25, uint32_t size = 4) {
    std::string block(40, '\0');
    std::memcpy(&block[0], &name_link, 8);
    std::memcpy(&block[8], &code_link, 8);
    std::memcpy(&block[16], &size, 4);
    std::memcpy(&block[24], "MENU", 4);
    std::memcpy(&block[32], "CODE", 4);
    return block;
}

struct BLOCK {
    alignas(8) unsigned char bytes[40] = {};
    explicit BLOCK(const std::string& from) { std::memcpy(bytes, from.data(), sizeof bytes); }
    KZANGELSCRIPT_RESOURCE* Item() { return reinterpret_cast<KZANGELSCRIPT_RESOURCE*>(bytes); }
    bool Resolve() { return KZAngelScript_ResolveResource(Item(), bytes, bytes + sizeof bytes); }
};

TEST(AngelScriptResource, LinksBecomeAddressesAndBackAgain) {
    BLOCK block(ScriptBlock());
    ASSERT_TRUE(block.Resolve());
    EXPECT_EQ(block.Item()->name, reinterpret_cast<uint64_t>(block.bytes + 24));
    EXPECT_EQ(block.Item()->code, reinterpret_cast<uint64_t>(block.bytes + 32));
    KZAngelScript_UnresolveResource(block.Item());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.bytes), 16), ScriptBlock().substr(0, 16));
}

TEST(AngelScriptResource, LinksLeavingTheBlockAreRefusedAndLeaveTheItemAlone) {
    struct CASE {
        const char* name;
        uint64_t name_link, code_link;
        uint32_t size;
        bool accepted;
    } cases[] = {
        {"no links at all", 0, 0, 0, true},
        {"code up to the block's end", 25, 25, 8, true},
        {"code past the block's end", 25, 25, 9, false},
        {"name before the block", uint64_t(-100), 25, 4, false},
        {"code far beyond the block", 25, uint64_t(1) << 40, 4, false},
        {"a size that wraps the address space", 25, 25, 0xFFFFFFFFu, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        BLOCK block(ScriptBlock(c.name_link, c.code_link, c.size));
        EXPECT_EQ(block.Resolve(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(block.Item()->name, c.name_link);
            EXPECT_EQ(block.Item()->code, c.code_link);
        } else if (!c.name_link) {
            EXPECT_EQ(block.Item()->name, 0u);
            EXPECT_EQ(block.Item()->code, 0u);
        }
    }
}

TEST(AngelScriptResource, TheHandlerServesItsTypeUnderItsOwnName) {
    KZANGELSCRIPT_RESOURCE_HANDLER* handler = KZAngelScript_GetResourceHandler();
    EXPECT_EQ(handler->ClassIdOf(), KZStringCrcConst("KZANGELSCRIPT_RESOURCE_HANDLER"));
    EXPECT_EQ(KZANGELSCRIPT_RESOURCE_TYPE, KZStringCrcConst("KZANGELSCRIPT"));
}

class AngelScriptPackage : public ::testing::Test {
protected:
    AngelScriptPackage() : current_("AST:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZAngelScriptResourceHandler_Register();
    }
    ~AngelScriptPackage() override {
        context_.Unload();
        KZAngelScript_GetResourceHandler()->Unlink();
    }
    bool Load(const std::string& block) {
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
        package.records.push_back({KZStringCrcConst("MENU"), KZANGELSCRIPT_RESOURCE_TYPE, {block}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["script.iff"] = bytes;
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        return context_.Load(KZStringCrcConst("SCRIPTTEST"), u"script.iff", nullptr, &directory->allocators,
                             nullptr, directory, nullptr, 0, 0, 0, 0, nullptr) == 1;
    }
    // The item of the loaded module resource, or null when it was not set up.
    KZANGELSCRIPT_RESOURCE* Item() {
        KZRESOURCECONTEXT* holder = nullptr;
        KZSTATICCONTEXT_RESOURCE* record =
            context_.FindResourceSimple(KZStringCrcConst("MENU"), KZANGELSCRIPT_RESOURCE_TYPE, &holder);
        if (!record || !record->initialised) return nullptr;
        return static_cast<KZANGELSCRIPT_RESOURCE*>(
            ResourceContext_FindByType(record, holder ? holder : &context_, kDram));
    }

    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
};

TEST_F(AngelScriptPackage, ALoadedModuleNamesItsTextAndCode) {
    ASSERT_TRUE(Load(ScriptBlock()));
    KZANGELSCRIPT_RESOURCE* item = Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item->name)), "MENU");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item->code), item->size), "CODE");
}

TEST_F(AngelScriptPackage, AModuleLinkingOutsideItsPackageIsNotSetUp) {
    Load(ScriptBlock(25, uint64_t(1) << 32));
    EXPECT_EQ(Item(), nullptr);
}

}  // namespace
