#include "kzlibrary/resource/kzresourcepackage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kzlibrary/resource/kzresource_testing.h"

namespace {

using namespace kzresource_testing;

constexpr string_crc kPackageTexture = KZStringCrcConst("TXTR");
constexpr string_crc kPackageScene = KZStringCrcConst("SCNE");
constexpr string_crc kFont = KZStringCrcConst("FONT2");

TEST(ResourcePackageLookup, SearchesByNameThenNearestLowerSameNamedRecord) {
    // Name order with a run of three records named 50 and name hashes above
    // 2^31, which must compare unsigned.
    PACKAGE package(DramOnly(), DramRecords({{7, kPackageScene, "a"},
                                             {50, kPackageScene, "b"},
                                             {50, kPackageTexture, "c"},
                                             {50, kPackageScene, "d"},
                                             {50, kFont, "e"},
                                             {0x80000000u, kPackageTexture, "f"},
                                             {0xFFFFFFFFu, kPackageScene, "g"}}));
    KZSTATICCONTEXT_FILE* header = package.header();
    struct CASE {
        string_crc name, type;
        int32_t expected;
    } const cases[] = {
        {7, kPackageScene, 0},  {7, 0, 0},           {7, kPackageTexture, -1},    {50, kPackageTexture, 2},  {50, kFont, 4},
        {8, 0, -1},      {0x80000000u, 0, 5}, {0xFFFFFFFFu, 0, 6},  {0, 0, 0},          {0, kPackageTexture, 2},
        {0, kFont, 4},   {0, 0x1234u, -1},    {0x90000000u, 0, -1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(header->FindResourceIndex(c.name, c.type), c.expected) << c.name << " " << c.type;
    // Among several of the name and type, the one below the probe wins over the one above.
    int32_t scene50 = header->FindResourceIndex(50, kPackageScene);
    EXPECT_TRUE(scene50 == 1 || scene50 == 3);
    EXPECT_EQ(header->GetResource(scene50)->type_hash, kPackageScene);
}

TEST(ResourcePackageLookup, TheNearestLowerRecordOfTheTypeWinsOverAHigherOne) {
    // The probe lands on index 2 (count 5: middle of 0..5); indexes 1 and 3 both fit.
    PACKAGE package(DramOnly(), DramRecords({{9, kPackageScene, "a"},
                                             {9, kPackageTexture, "lower"},
                                             {9, kPackageScene, "probe"},
                                             {9, kPackageTexture, "higher"},
                                             {9, kPackageScene, "e"}}));
    EXPECT_EQ(package.header()->FindResourceIndex(9, kPackageTexture), 1);
    EXPECT_EQ(package.header()->FindResourceIndex(9, 0), 2);
}

TEST(ResourcePackageLookup, EmptyOrUnrelocatedPackagesHoldNothing) {
    PACKAGE empty(DramOnly(), {});
    EXPECT_EQ(empty.header()->FindResourceIndex(0, 0), -1);
    EXPECT_EQ(empty.header()->FindResourceIndex(5, 0), -1);
    EXPECT_EQ(empty.header()->FindNextResourceIndex(-1, 0, 0), -1);

    PACKAGE package(DramOnly(), DramRecords({{1, kPackageTexture, "a"}}));
    package.header()->relocated = 0;
    EXPECT_EQ(package.header()->GetResourceCount(), 0);
    EXPECT_EQ(package.header()->GetSectionCount(), 0);
    EXPECT_EQ(package.header()->FindResourceIndex(0, 0), -1);
    package.header()->relocated = 1;
    package.header()->resource_count = -3;
    EXPECT_EQ(package.header()->GetResourceCount(), 0);
    EXPECT_EQ(package.header()->GetResource(0), nullptr);
}

TEST(ResourcePackageLookup, NextMatchAndIndexOf) {
    PACKAGE package(DramOnly(), DramRecords({{1, kPackageTexture, "a"}, {2, kPackageScene, "b"}, {3, kPackageTexture, "c"}}));
    KZSTATICCONTEXT_FILE* header = package.header();
    EXPECT_EQ(header->FindNextResourceIndex(-1, 0, kPackageTexture), 0);
    EXPECT_EQ(header->FindNextResourceIndex(0, 0, kPackageTexture), 2);
    EXPECT_EQ(header->FindNextResourceIndex(2, 0, kPackageTexture), -1);
    EXPECT_EQ(header->FindNextResourceIndex(0, 0, 0), 1);
    EXPECT_EQ(header->FindNextResourceIndex(-7, 2, 0), 1);
    EXPECT_EQ(header->IndexOf(package.record(2)), 2);
    EXPECT_EQ(header->IndexOf(nullptr), -1);
    KZSTATICCONTEXT_RESOURCE stranger{};
    EXPECT_EQ(header->IndexOf(&stranger), -1);
}

class ResourceSectionLookup : public ::testing::Test {
protected:
    static std::vector<SECTION> Sections() {
        return {{KZRESOURCE_SECTION::TEMP, KZRESOURCE_SECTION::TEMP},
                {KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM},
                {KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR},
                {KZRESOURCE_SECTION::VRAM, KZRESOURCE_SECTION::DRAM}};
    }
    static std::string PointerBytes(const void* pointer) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &pointer, 8);
        return bytes;
    }
};

TEST_F(ResourceSectionLookup, FirstSlotWithDataThenTheKeptPointerForDram) {
    static const char kObject[] = "object";
    for (bool addresses : {true, false}) {
        PACKAGE package(Sections(),
                        {{1, kPackageTexture, {std::string("tmp1"), std::string("dram"), std::nullopt, std::string("vram")}},
                         {2, kPackageTexture, {std::nullopt, std::nullopt, std::nullopt, std::string("v2")}},
                         {3, kPackageTexture, {std::string("tmp3"), std::nullopt, PointerBytes(kObject), std::nullopt}},
                         {4, kPackageTexture, {std::string("tmp4")}}},
                        addresses);
        KZSTATICCONTEXT_FILE* header = package.header();
        auto text = [&](int32_t record, string_crc hash) {
            return TextAt(header->FindSectionData(package.record(record), hash), 4);
        };
        EXPECT_EQ(text(0, KZRESOURCE_SECTION::DRAM), "dram") << addresses;
        EXPECT_EQ(text(0, KZRESOURCE_SECTION::TEMP), "tmp1") << addresses;
        EXPECT_EQ(TextAt(header->FindSectionData(package.record(1), KZRESOURCE_SECTION::DRAM), 2), "v2");
        EXPECT_EQ(header->FindSectionData(package.record(2), KZRESOURCE_SECTION::DRAM), kObject) << addresses;
        EXPECT_EQ(header->FindSectionData(package.record(3), KZRESOURCE_SECTION::DRAM), nullptr) << addresses;
        EXPECT_EQ(header->FindSectionData(package.record(0), KZRESOURCE_SECTION::VRAM), nullptr) << addresses;
        EXPECT_EQ(header->FindSectionData(nullptr, KZRESOURCE_SECTION::DRAM), nullptr);
    }
}

TEST_F(ResourceSectionLookup, SlotsBeyondTheSectionsOrTheirBlocksAreNotRead) {
    PACKAGE package(Sections(), {{1, kPackageTexture, {std::string("tmp1"), std::string("dram")}}}, false);
    KZSTATICCONTEXT_RESOURCE* record = package.record(0);
    // An offset past its section's end counts as absent.
    record->Slots()[1] = 1000;
    EXPECT_EQ(package.header()->FindSectionData(record, KZRESOURCE_SECTION::DRAM), nullptr);
    // A record claiming more slots than there are sections is read only as far as the sections go.
    PACKAGE narrow({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::TEMP}}, {{1, kPackageTexture, {std::string("only")}}});
    narrow.record(0)->slot_count = 1000;
    EXPECT_EQ(narrow.header()->FindSectionData(narrow.record(0), KZRESOURCE_SECTION::DRAM), nullptr);
    EXPECT_EQ(TextAt(narrow.header()->FindSectionData(narrow.record(0), KZRESOURCE_SECTION::TEMP), 4), "only");
}

TEST(ResourcePackageAddresses, HeaderAndSectionBlocksIncludeTheirEnd) {
    PACKAGE package(DramOnly(), DramRecords({{1, kPackageTexture, "abcd"}}));
    const char* header = reinterpret_cast<const char*>(package.header());
    uint32_t size = package.header()->header_size;
    EXPECT_TRUE(package.header()->HoldsHeaderAddress(header));
    EXPECT_TRUE(package.header()->HoldsHeaderAddress(header + size));
    EXPECT_FALSE(package.header()->HoldsHeaderAddress(header + size + 1));
    EXPECT_FALSE(package.header()->HoldsHeaderAddress(header - 1));
    KZSTATICCONTEXT_SECTION* section = package.header()->GetSection(0);
    EXPECT_TRUE(KZStaticContextSection_HoldsAddress(section, package.block(0) + 4));
    EXPECT_FALSE(KZStaticContextSection_HoldsAddress(section, package.block(0) + 5));
    EXPECT_FALSE(KZStaticContextSection_HoldsAddress(nullptr, package.block(0)));
    section->memory_block = 0;
    EXPECT_FALSE(KZStaticContextSection_HoldsAddress(section, nullptr));
}

}  // namespace
