#include "kzlibrary/texture/kzdds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/file/kzstream.h"

namespace {

std::string HeaderBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
                        uint32_t mips, bool cube) {
    KZDDS_HEADER builder;
    EXPECT_TRUE(builder.Setup(format, width, height, depth, faces, mips, cube));
    return std::string(reinterpret_cast<const char*>(builder.GetBytes()), builder.GetSize());
}

TEST(DdsFormats, NamesAndBlockFormats) {
    EXPECT_STREQ(KZDds_GetFormatName(28), "R8G8B8A8_UNORM");
    EXPECT_STREQ(KZDds_GetFormatName(106), "420_OPAQUE");  // no leading "_" as files write it
    EXPECT_STREQ(KZDds_GetFormatName(120), "X16_TYPELESS_G8_UINT");
    EXPECT_STREQ(KZDds_GetFormatName(0), "UNKNOWN");
    EXPECT_STREQ(KZDds_GetFormatName(121), "UNKNOWN");
    EXPECT_STREQ(KZDds_GetFormatName(0xFFFFFFFFu), "UNKNOWN");
    for (uint32_t format : {70u, 84u, 94u, 99u}) EXPECT_TRUE(KZDds_IsBlockCompressedFormat(format)) << format;
    for (uint32_t format : {0u, 69u, 85u, 93u, 100u, 0xFFFFFFFFu})
        EXPECT_FALSE(KZDds_IsBlockCompressedFormat(format)) << format;
}

TEST(DdsHeader, LegacyFormatsNeedNoExtension) {
    const struct {
        uint32_t format;
        uint32_t faces;
        bool cube;
        uint32_t size;
    } cases[] = {
        {71, 1, false, 128},   // BC1 as "DXT1"
        {28, 1, false, 128},   // RGBA masks
        {28, 6, true, 128},    // one cube: legacy caps
        {98, 1, false, 148},   // BC7 has no legacy form
        {28, 3, false, 148},   // arrays need the extension
        {72, 1, false, 148},   // sRGB BC1
    };
    for (const auto& c : cases) {
        std::string bytes = HeaderBytes(c.format, 64, 64, 1, c.faces, 1, c.cube);
        EXPECT_EQ(bytes.size(), c.size) << c.format;
        EXPECT_EQ(bytes.substr(0, 4), "DDS ");
        KZDDS_IMAGE image;
        std::memcpy(&image.header, bytes.data(), 128);
        if (bytes.size() > 128) std::memcpy(&image.dx10, bytes.data() + 128, 20);
        EXPECT_EQ(image.GetFormat(), c.format);
        EXPECT_EQ(image.GetFaceCount(), c.faces);
        EXPECT_EQ(image.IsCube(), c.cube);
    }
}

TEST(DdsHeader, WriteReportsAShortStream) {
    KZDDS_HEADER builder;
    KZMEMORYSTREAM stream;
    EXPECT_FALSE(builder.Write(&stream));  // nothing set up
    ASSERT_TRUE(builder.Setup(98, 16, 16, 1, 1, 1, false));
    ASSERT_TRUE(stream.AttachNew(nullptr, 1));
    EXPECT_TRUE(builder.Write(&stream));
    EXPECT_EQ(stream.GetSize(), 148u);
    EXPECT_FALSE(builder.Setup(0xFFFF, 16, 16, 1, 1, 1, false));
    EXPECT_FALSE(builder.Setup(28, 0, 16, 1, 1, 1, false));
    EXPECT_FALSE(builder.Setup(28, 16, 8, 1, 6, 1, true));  // a cube is square
}

TEST(DdsImage, SizesAndLevelViews) {
    KZDDS_IMAGE image;
    // BC1 8x8 with 4 levels, 2 array slices: blocks of 8 bytes, levels of at least one block.
    ASSERT_TRUE(image.SetDescription(71, 8, 8, 1, 2, 4, false));
    EXPECT_TRUE(image.IsBlockCompressed());
    EXPECT_EQ(image.GetDataSize(), 2u * (32 + 8 + 8 + 8));
    ASSERT_TRUE(image.AllocateData(nullptr));
    KZDDS_LEVEL_VIEW view;
    ASSERT_TRUE(image.GetLevelView(1, 1, &view));
    EXPECT_EQ(view.pixels - image.data, 56 + 32);
    EXPECT_EQ(view.width, 4u);
    EXPECT_EQ(view.row_pitch, 8u);
    EXPECT_EQ(view.rows, 1u);
    EXPECT_FALSE(image.GetLevelView(2, 0, &view));
    EXPECT_FALSE(image.GetLevelView(0, 4, &view));

    KZDDS_IMAGE other;
    other.TakeFrom(&image);
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(other.GetFaceCount(), 2u);
}

std::string FileBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t mips, uint64_t data_size) {
    return HeaderBytes(format, width, height, 1, 1, mips, false) + std::string(data_size, '\x5A');
}

TEST(DdsImage, IsDdsRefusesShortAndImplausibleFiles) {
    std::string good = FileBytes(28, 4, 4, 3, 64 + 16 + 4);
    EXPECT_TRUE(KZDDS_IMAGE::IsDds(good.data(), good.size()));
    // One byte of pixel data missing: refused, never grown.
    EXPECT_FALSE(KZDDS_IMAGE::IsDds(good.data(), good.size() - 1));
    std::string bad_magic = good;
    bad_magic[0] = 'X';
    EXPECT_FALSE(KZDDS_IMAGE::IsDds(bad_magic.data(), bad_magic.size()));
    std::string dx10 = FileBytes(98, 4, 4, 1, 16);
    EXPECT_TRUE(KZDDS_IMAGE::IsDds(dx10.data(), dx10.size()));
    EXPECT_FALSE(KZDDS_IMAGE::IsDds(dx10.data(), 140));
    EXPECT_FALSE(KZDDS_IMAGE::IsDds(nullptr, 200));
    // A header stating enormous sizes is not a plausible file of this length.
    std::string huge = good;
    uint32_t width = 0xFFFFFFFFu;
    std::memcpy(huge.data() + 16, &width, 4);
    std::memcpy(huge.data() + 12, &width, 4);
    EXPECT_FALSE(KZDDS_IMAGE::IsDds(huge.data(), huge.size()));
}

TEST(DdsImage, ReadHeaderAndTrailingText) {
    std::string bytes = FileBytes(87, 2, 2, 1, 16) + "{\"Mips\":1}";
    KZMEMORYSTREAM stream;
    stream.Attach(bytes.data(), bytes.size(), 0, false, true, 1, false);
    KZDDS_IMAGE image;
    ASSERT_EQ(image.ReadHeader(&stream), 1);
    EXPECT_EQ(image.GetFormat(), 87u);
    EXPECT_EQ(image.GetDataSize(), 16u);
    ASSERT_TRUE(stream.SetPosition(image.GetHeaderSize() + image.GetDataSize()));
    ASSERT_EQ(image.ReadTrailingText(&stream), 1);
    EXPECT_STREQ(image.trailing_text, "{\"Mips\":1}");

    std::string garbage(200, 'g');
    KZMEMORYSTREAM bad;
    bad.Attach(garbage.data(), garbage.size(), 0, false, true, 1, false);
    EXPECT_EQ(image.ReadHeader(&bad), 0);
    EXPECT_EQ(image.data, nullptr);
}

TEST(DdsImage, GenerateMipsFillsTheLowerLevels) {
    KZDDS_IMAGE image;
    ASSERT_TRUE(image.SetDescription(28, 2, 2, 1, 1, 2, false));
    ASSERT_TRUE(image.AllocateData(nullptr));
    KZDDS_LEVEL_VIEW top, below;
    ASSERT_TRUE(image.GetLevelView(0, 0, &top));
    const uint8_t texels[16] = {0, 10, 100, 255, 4, 20, 100, 255, 8, 30, 100, 255, 12, 40, 100, 255};
    std::memcpy(top.pixels, texels, sizeof texels);
    ASSERT_TRUE(image.GenerateMips(0));
    ASSERT_TRUE(image.GetLevelView(0, 1, &below));
    EXPECT_EQ(below.pixels[0], 6);
    EXPECT_EQ(below.pixels[1], 25);
    EXPECT_EQ(below.pixels[2], 100);
    EXPECT_EQ(below.pixels[3], 255);
    // Formats the builder does not handle, and images without data, fail.
    KZDDS_IMAGE wide;
    ASSERT_TRUE(wide.SetDescription(2, 2, 2, 1, 1, 2, false));
    ASSERT_TRUE(wide.AllocateData(nullptr));
    EXPECT_FALSE(wide.GenerateMips(0));
    KZDDS_IMAGE empty;
    EXPECT_FALSE(empty.GenerateMips(0));
}

}  // namespace
