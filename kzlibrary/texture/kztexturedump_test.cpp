#include "kzlibrary/texture/kztexturedump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext_testing.h"
#include "kzlibrary/text/kztextcache.h"

namespace {

constexpr string_crc kKnownName = 0x1234ABCD;

// Answers "hero_face" for one hash, nothing for any other.
int NameLink(const uint8_t request[16], kzwchar* reply, int32_t capacity) {
    string_crc hash = uint32_t(request[8]) << 24 | uint32_t(request[9]) << 16 | uint32_t(request[10]) << 8 | request[11];
    if (hash != kKnownName) return 0;
    const std::u16string name = u"hero_face";
    for (size_t i = 0; i < name.size() && int32_t(i) < capacity; ++i) {
        reply[i] = static_cast<kzwchar>((name[i] >> 8) | (name[i] << 8));  // the link answers big-endian
    }
    return 1;
}

std::string Narrow(KZRESIZABLESTRING& s) {
    std::string out;
    for (char16_t c : kztest::WideOf(s)) out.push_back(static_cast<char>(c));
    return out;
}

TEST(KZTextureDumpTest, FormatNumbersShowTheirOwnNamesNeverOlderOnes) {
    EXPECT_STREQ(KZTexture_GetFormatName(28), "R8G8B8A8_UNORM");
    EXPECT_STREQ(KZTexture_GetFormatName(71), "BC1_UNORM");
    EXPECT_STREQ(KZTexture_GetFormatName(120), "X16_TYPELESS_G8_UINT");
    EXPECT_STREQ(KZTexture_GetFormatName(121), "UNKNOWN");
    EXPECT_STREQ(KZTexture_GetFormatName(0xFFFFFFFF), "UNKNOWN");
    EXPECT_EQ(std::u16string(KZTexture_GetFormatNameWide(28)), u"R8G8B8A8_UNORM");
    EXPECT_EQ(std::u16string(KZTexture_GetFormatNameWide(500)), u"CUSTOM");
}

TEST(KZTextureDumpTest, OlderNamesStandForTheirFormats) {
    struct Case {
        const char* name;
        int32_t format;
    };
    const Case cases[] = {{"ARGB8888", 28}, {"DXT1", 71},  {"DXT2", 74},   {"D16S8", 118}, {"A32B32G32R32F", 2},
                          {"R8G8B8A8_UNORM", 28}, {"UNKNOWN", 0}, {"argb8888", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(KZTexture_FindFormatByName(c.name), c.format) << c.name;
    EXPECT_EQ(KZTexture_FindFormatByName(nullptr), -1);
    EXPECT_STREQ(KZTexture_GetFormatNameEntry(121).name, "ARGB8888");
    EXPECT_STREQ(KZTexture_GetFormatNameEntry(162).name, "A32B32G32R32F");
    EXPECT_EQ(KZTexture_GetFormatNameEntry(162).format, 2u);
    EXPECT_EQ(KZTexture_GetFormatNameEntry(115).format, 115u);
}

TEST(KZTextureDumpTest, DumpLineHasTwoLeadingColumnsAndTheBindingWord) {
    alignas(16) unsigned char region[4096];
    KZTEXTCACHE names(region, sizeof region, NameLink);
    KZRESIZABLESTRING dump;
    KZTEXTURE_DUMP_INFO bound{262144, kKnownName, 28, 256, 256, 1, 1, 9, true};
    EXPECT_GT(KZTexture_DumpLine(bound, &dump, &names), 0);
    EXPECT_EQ(Narrow(dump), "\n,,262144,hero_face,R8G8B8A8_UNORM,256,256,1,1,9,BOUND");
    KZRESIZABLESTRING second;
    KZTEXTURE_DUMP_INFO loose{16, 0xDEADBEEF, 300, 4, 4, 1, 6, 1, false};
    KZTexture_DumpLine(loose, &second, &names);
    EXPECT_EQ(Narrow(second), "\n,,16,0xdeadbeef,UNKNOWN,4,4,1,6,1,UNBOUND");
    EXPECT_EQ(KZTexture_DumpLine(loose, nullptr, &names), 0);
}

}  // namespace
