#include "common/media/rawdataresourcehandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;

// A 16-byte item followed by `payload` bytes, in one aligned block.
struct RAWDATA_BLOCK {
    alignas(8) unsigned char bytes[64] = {};
    RAWDATA_RESOURCE* Item() { return reinterpret_cast<RAWDATA_RESOURCE*>(bytes); }
};

TEST(RawDataRelocate, LinksAreSelfRelativePlusOne) {
    struct CASE {
        const char* name;
        uint64_t size;
        uint64_t link;
        bool accepted;
        ptrdiff_t target;  // from the block start; -1: null
    } cases[] = {
        {"bytes right after the item", 8, 9, true, 16},
        {"an empty link stays empty", 0, 0, true, -1},
        {"bytes up to the block's end", 48, 9, true, 16},
        {"bytes past the block's end", 49, 9, false, 0},
        {"a link before the block", 4, uint64_t(-100), false, 0},
        {"a link far beyond the block", 4, uint64_t(1) << 40, false, 0},
        {"a size that wraps the address space", ~uint64_t(0), 9, false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RAWDATA_BLOCK block;
        block.Item()->size = c.size;
        block.Item()->data = c.link;
        const bool accepted = RawData_Relocate(block.Item(), block.bytes, block.bytes + sizeof(block.bytes));
        EXPECT_EQ(accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(block.Item()->data, c.link);  // unchanged
        } else if (c.target < 0) {
            EXPECT_EQ(block.Item()->data, 0u);
        } else {
            EXPECT_EQ(block.Item()->data, reinterpret_cast<uint64_t>(block.bytes + c.target));
        }
    }
}

TEST(RawDataRelocate, WriterBlockRelocatesOntoItsBytes) {
    const std::string block = KZPackageWriter_RawDataBlock("splash bytes");
    ASSERT_EQ(block.size(), 16u + 12u);
    alignas(8) unsigned char copy[32] = {};
    std::memcpy(copy, block.data(), block.size());
    auto* item = reinterpret_cast<RAWDATA_RESOURCE*>(copy);
    ASSERT_TRUE(RawData_Relocate(item, copy, copy + block.size()));
    EXPECT_EQ(item->size, 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item->data), 12), "splash bytes");
    EXPECT_EQ(KZPackageWriter_RawDataBlock("").substr(8, 8), std::string(8, '\0'));
}

class RawDataPackage : public ::testing::Test {
protected:
    RawDataPackage() : current_("RDT:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        RawData_RegisterHandler();
    }
    ~RawDataPackage() override {
        context_.Unload();
        RawData_GetHandler()->Unlink();
    }

    bool Load(const std::string& manifest_bytes_name, const std::string& block) {
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
        package.records.push_back({KZStringCrcConst(manifest_bytes_name.c_str()), RAWDATA_RESOURCE_TYPE, {block}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["raw.iff"] = bytes;
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        return context_.Load(KZStringCrcConst("RAWTEST"), u"raw.iff", nullptr, &directory->allocators, nullptr,
                             directory, nullptr, 0, 0, 0, 0, nullptr) == 1;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
};

TEST_F(RawDataPackage, LoadedBlockAnswersItsBytes) {
    ASSERT_TRUE(Load("splash", KZPackageWriter_RawDataBlock("\x89PNG picture")));
    const void* bytes = nullptr;
    uint64_t size = 0;
    ASSERT_TRUE(RawData_Find(&context_, 0, &bytes, &size));
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), "\x89PNG picture");
    ASSERT_TRUE(RawData_Find(&context_, KZStringCrcConst("splash"), &bytes, &size));
    EXPECT_FALSE(RawData_Find(&context_, KZStringCrcConst("other"), &bytes, &size));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(RawDataPackage, LinkOutsideThePackageIsRefused) {
    std::string block = KZPackageWriter_RawDataBlock("abc");
    const uint64_t far_link = uint64_t(1) << 32;
    std::memcpy(&block[8], &far_link, 8);
    Load("evil", block);
    const void* bytes = nullptr;
    uint64_t size = 0;
    EXPECT_FALSE(RawData_Find(&context_, 0, &bytes, &size));
}

}  // namespace
