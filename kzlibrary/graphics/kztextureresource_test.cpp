#include "kzlibrary/graphics/kztextureresource.h"
#include "kzlibrary/graphics/kztextureresource_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/jpeg2000/kzjpeg2000_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext_testing.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

using Bytes = std::vector<uint8_t>;

using kztextureresource_testing::ONE_FILE;

// A 4x2 RGBA image: red rises along x, green along y.
uint8_t Sample(uint32_t x, uint32_t y, uint32_t channel) {
    const uint8_t texel[4] = {uint8_t(x * 60), uint8_t(y * 100), 30, 255};
    return texel[channel];
}

Bytes MakePng() {
    KZPNG_IMAGE image;
    const KZPNG_HEADER header{{0, 0, 0, 4}, {0, 0, 0, 2}, 8, 6, 0, 0, 0};
    EXPECT_TRUE(image.SetHeader(header));
    Bytes rgba;
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            for (uint32_t c = 0; c < 4; ++c) rgba.push_back(Sample(x, y, c));
    EXPECT_TRUE(image.EncodeRgba8(rgba.data(), 16));
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    EXPECT_TRUE(image.Write(&stream, 6, 0x40000000));
    return Bytes(stream.buffer, stream.buffer + stream.size);
}

Bytes MakeJpeg2000() {
    using namespace kzjpeg2000_testing;
    std::vector<COMPONENT_PLAN> plans;
    for (uint32_t c = 0; c < 4; ++c) plans.push_back(Plan([c](uint32_t x, uint32_t y) { return int32_t(Sample(x, y, c)); }));
    return Encode(4, 2, OPJ_CLRSPC_SRGB, plans, OPJ_CODEC_J2K);
}

class TextureResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        trace_ = rhi::AsTraceDevice(device_.get());
        KZGraphics_SetDevice(device_.get());
        KZTexture_InitModule();
    }
    void TearDown() override {
        KZTexture_ShutdownModule();
        KZGraphics_SetDevice(nullptr);
    }
    const KZRESOURCE_OBJECT_FACTORY* Factory() const { return KZTextureResourceHandler_Get()->factory; }

    // The archive's image becomes a one-level 4x2 texture of the sample texels.
    void ExpectTheSampleImage(KZSCENE_RESOURCE* archive) {
        auto* texture = static_cast<KZTEXTURE*>(Factory()->create(archive, nullptr, nullptr, 0, __LINE__));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->format, 28);
        EXPECT_EQ(texture->width, 4);
        EXPECT_EQ(texture->height, 2);
        EXPECT_EQ(texture->GetMipCount(), 1u);
        ASSERT_NE(texture->device_object, 0u);
        const rhi::MappedSubresource memory =
            trace_->SubresourceMemory(static_cast<rhi::Resource>(texture->device_object), 0);
        ASSERT_NE(memory.data, nullptr);
        const auto* texels = static_cast<const uint8_t*>(memory.data);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                for (uint32_t channel = 0; channel < 4; ++channel)
                    EXPECT_EQ(texels[y * memory.row_pitch + x * 4 + channel], Sample(x, y, channel))
                        << x << "," << y << " channel " << channel;
        EXPECT_FALSE(Factory()->is_in_use(texture));
        Factory()->destroy(texture);
    }

    std::unique_ptr<rhi::Device> device_;
    rhi::TraceDevice* trace_ = nullptr;
};

TEST_F(TextureResourceTest, TheModuleInstallsTheFactory) {
    ASSERT_EQ(Factory(), KZTextureResource_GetFactory());
    EXPECT_NE(Factory()->create, nullptr);
    EXPECT_NE(Factory()->destroy, nullptr);
    EXPECT_NE(Factory()->is_in_use, nullptr);
}

TEST_F(TextureResourceTest, PngAndJpeg2000ImagesBecomeDeviceTextures) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"texture.png", MakePng()},
                 // The image is recognised by its bytes, whatever the entry says.
                 {"texture.dds", MakeJpeg2000()}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ONE_FILE archive(c.name, c.bytes);
        ExpectTheSampleImage(&archive);
    }
}

TEST_F(TextureResourceTest, ImagesAPackageLoadMadeNativeBecomeTextures) {
    // A package's load decodes the archive's image into the native binary
    // before the handler sees it.
    const Bytes png = MakePng();
    void* bytes = KZHeap_Allocate(png.size(), 0, __LINE__, 16, 0);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, png.data(), png.size());
    uint64_t size = png.size();
    uint8_t owned = 1;
    ASSERT_EQ(KZResourceData_Decode(&bytes, &size, nullptr, &owned, -1, 1), 1);
    const Bytes native(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    if (owned) KZHeap_Free(bytes);
    KZTEXTURE_BINARY header;
    ASSERT_GT(native.size(), sizeof header);
    std::memcpy(&header, native.data(), sizeof header);
    ASSERT_EQ(header.magic, KZTEXTURE_BINARY_MAGIC);
    ONE_FILE archive("texture.png", native);
    ExpectTheSampleImage(&archive);

    // A binary that promises more than it holds, or keeps its planes apart,
    // makes no texture.
    ONE_FILE cut("texture.png", Bytes(native.begin(), native.end() - 4));
    EXPECT_EQ(Factory()->create(&cut, nullptr, nullptr, 0, 0), nullptr);
    Bytes planar = native;
    header.flags |= KZTEXTURE_BINARY_PLANAR;
    std::memcpy(planar.data(), &header, sizeof header);
    ONE_FILE apart("texture.png", planar);
    EXPECT_EQ(Factory()->create(&apart, nullptr, nullptr, 0, 0), nullptr);
    Bytes short_data = native;
    header.flags = 0;
    header.data_size -= 4;
    std::memcpy(short_data.data(), &header, sizeof header);
    ONE_FILE short_levels("texture.png", short_data);
    EXPECT_EQ(Factory()->create(&short_levels, nullptr, nullptr, 0, 0), nullptr);
}

TEST_F(TextureResourceTest, DescribeAppendsTheTextureDumpLine) {
    ONE_FILE archive("texture.png", MakePng());
    auto* texture = static_cast<KZTEXTURE*>(Factory()->create(&archive, nullptr, nullptr, 0, __LINE__));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(Factory()->describe, nullptr);
    KZRESIZABLESTRING dump;
    Factory()->describe(texture, &dump);
    std::string line;
    for (char16_t c : kztest::WideOf(dump)) line.push_back(static_cast<char>(c));
    const std::string tail = ",R8G8B8A8_UNORM,4,2,1,1,1,UNBOUND";
    EXPECT_EQ(line.rfind("\n,," + std::to_string(texture->total_size) + ",", 0), 0u) << line;
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    Factory()->describe(nullptr, &dump);
    Factory()->describe(texture, nullptr);
    Factory()->destroy(texture);
}

TEST_F(TextureResourceTest, ArchivesWithoutAnImageMakeNoTexture) {
    ONE_FILE empty("texture.png", {});
    EXPECT_EQ(Factory()->create(&empty, nullptr, nullptr, 0, 0), nullptr);
    ONE_FILE other("notes.txt", {1, 2, 3});
    EXPECT_EQ(Factory()->create(&other, nullptr, nullptr, 0, 0), nullptr);
    ONE_FILE junk("texture.png", Bytes(200, 0x5A));
    EXPECT_EQ(Factory()->create(&junk, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(Factory()->create(nullptr, nullptr, nullptr, 0, 0), nullptr);
    Factory()->destroy(nullptr);
}

TEST_F(TextureResourceTest, ExportsReadTheTexturesOwnCopy) {
    const uint8_t texels[4 * 2 * 4] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    // Only textures written from the CPU keep a copy to read.
    KZTEXTURE_PARAMETERS kept;
    kept.access_class = KZTEXTURE_ACCESS_READ_WRITE;
    for (uint32_t format : {28u, 87u}) {
        SCOPED_TRACE(format);
        KZTEXTURE texture;
        ASSERT_EQ(KZTexture_Create(&texture, format, 4, 2, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, &kept, 0, 0,
                                   __LINE__),
                  1);
        void* copy = KZTexture_GetMipData(&texture, 0, 0);
        ASSERT_NE(copy, nullptr);
        std::memcpy(copy, texels, sizeof texels);
        const KZTEXTURE_EXPORT_VIEW view(&texture);
        EXPECT_EQ(view.GetFormat(), format);
        EXPECT_EQ(view.GetWidth(), 4u);
        EXPECT_EQ(view.GetHeight(), 2u);
        EXPECT_EQ(view.GetMipCount(), 1u);
        EXPECT_FALSE(view.IsCubeKind());
        uint8_t read[sizeof texels] = {};
        ASSERT_TRUE(view.ReadLevel(0, 0, 0, read, sizeof read));
        EXPECT_EQ(std::memcmp(read, texels, sizeof texels), 0);
        EXPECT_FALSE(view.ReadLevel(0, 0, 0, read, sizeof read - 1));  // the wrong size
        EXPECT_FALSE(view.ReadLevel(0, 0, 1, read, sizeof read));      // past the depth
        EXPECT_FALSE(view.ReadLevel(1, 0, 0, read, sizeof read));      // past the faces
        // A rectangle of the level: texels 1 and 2 of row 1.
        uint8_t region[8] = {};
        ASSERT_TRUE(view.ReadRegion(0, 0, 1, 1, 0, 2, 1, region, sizeof region));
        EXPECT_EQ(std::memcmp(region, texels + 16 + 4, sizeof region), 0);
        EXPECT_FALSE(view.ReadRegion(0, 0, 3, 0, 0, 2, 1, region, sizeof region));  // past the row
        EXPECT_FALSE(view.ReadRegion(0, 0, 0, 1, 0, 1, 2, region, 4));              // past the level
        ASSERT_TRUE(view.ReadLevelRgba8(0, 0, 0, read));
        EXPECT_EQ(read[0], format == 28 ? 1 : 3);
        EXPECT_EQ(read[2], format == 28 ? 3 : 1);
        EXPECT_EQ(read[3], 4);

        KZMEMORYSTREAM stream;
        ASSERT_TRUE(stream.AttachNew(nullptr, 0));
        ASSERT_EQ(KZTextureExport_WriteDds(&view, &stream, 0, 0, 0, 0), 1);
        ASSERT_GE(stream.size, sizeof texels);
        EXPECT_EQ(std::memcmp(stream.buffer + stream.size - sizeof texels, texels, sizeof texels), 0);
        texture.Destroy();
    }
    // Block levels decode to their texels: a 5 x 5 BC1 level of four blocks
    // whose first colour (5:6:5 red) every index picks.
    for (uint32_t format : {71u, 72u}) {
        SCOPED_TRACE(format);
        KZTEXTURE block;
        ASSERT_EQ(KZTexture_Create(&block, format, 5, 5, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, &kept, 0, 0,
                                   __LINE__),
                  1);
        const uint8_t red_block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
        auto* blocks = static_cast<uint8_t*>(KZTexture_GetMipData(&block, 0, 0));
        ASSERT_NE(blocks, nullptr);
        for (int b = 0; b < 4; ++b) std::memcpy(blocks + 8 * b, red_block, 8);
        const KZTEXTURE_EXPORT_VIEW view(&block);
        uint8_t rgba[5 * 5 * 4 + 4];
        std::memset(rgba, 0x77, sizeof rgba);
        ASSERT_TRUE(view.ReadLevelRgba8(0, 0, 0, rgba));
        for (int texel = 0; texel < 25; ++texel) {
            const uint8_t expected[4] = {255, 0, 0, 255};
            EXPECT_EQ(std::memcmp(rgba + 4 * texel, expected, 4), 0) << texel;
        }
        EXPECT_EQ(rgba[100], 0x77) << "nothing past the level";
        // The DDS keeps the 2 x 2 blocks as they are.
        KZMEMORYSTREAM stream;
        ASSERT_TRUE(stream.AttachNew(nullptr, 0));
        ASSERT_EQ(KZTextureExport_WriteDds(&view, &stream, 0, 0, 0, 0), 1);
        ASSERT_GE(stream.size, 32u);
        EXPECT_EQ(std::memcmp(stream.buffer + stream.size - 32, blocks, 32), 0);
        block.Destroy();
    }
    // A texture without a copy is read back from the device through a
    // temporary copy that goes again when the export ends.
    KZTEXTURE uploaded;
    ASSERT_EQ(KZTexture_Create(&uploaded, 28, 4, 2, 1, 1, 1, texels, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0, 0,
                               __LINE__),
              1);
    const KZTEXTURE_EXPORT_VIEW uploaded_view(&uploaded);
    uint8_t read_before[4 * 2 * 4];
    EXPECT_FALSE(uploaded_view.ReadLevelRgba8(0, 0, 0, read_before)) << "outside an export's read there is nothing to read";
    KZMEMORYSTREAM stream;
    ASSERT_TRUE(stream.AttachNew(nullptr, 0));
    EXPECT_EQ(KZTextureExport_WriteDds(&uploaded_view, &stream, 0, 0, 0, 0), 1);
    ASSERT_GE(stream.size, sizeof texels);
    EXPECT_EQ(std::memcmp(stream.buffer + stream.size - sizeof texels, texels, sizeof texels), 0);
    EXPECT_EQ(uploaded_view.GetTemporary(), nullptr);
    uploaded.Destroy();
    // Without a device object there is nothing to read back: nothing is exported.
    KZTEXTURE never_made;
    const KZTEXTURE_EXPORT_VIEW never_made_view(&never_made);
    KZMEMORYSTREAM empty;
    ASSERT_TRUE(empty.AttachNew(nullptr, 0));
    EXPECT_EQ(KZTextureExport_WriteDds(&never_made_view, &empty, 0, 0, 0, 0), 0);
}

// A one-level texture that keeps a processor copy to fill and read.
bool CreateKeptTexture(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height) {
    KZTEXTURE_PARAMETERS kept;
    kept.access_class = KZTEXTURE_ACCESS_READ_WRITE;
    return KZTexture_Create(texture, format, width, height, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, &kept, 0, 0,
                            __LINE__) == 1;
}

TEST_F(TextureResourceTest, PngExportsConvertEveryReadableFormatToEightBits) {
    KZTEXTURE halves;
    ASSERT_TRUE(CreateKeptTexture(&halves, 10, 2, 1));
    // R16G16B16A16_FLOAT: one texel of 1.0 halves, one of 0.0 with an opaque alpha.
    const uint16_t texels[8] = {0x3C00, 0x3C00, 0x3C00, 0x3C00, 0x0000, 0x0000, 0x0000, 0x3C00};
    std::memcpy(KZTexture_GetMipData(&halves, 0, 0), texels, sizeof texels);
    const KZTEXTURE_EXPORT_VIEW view(&halves);
    uint8_t rgba[8];
    ASSERT_TRUE(view.ReadLevelRgba8(0, 0, 0, rgba));
    const uint8_t expected[8] = {255, 255, 255, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(rgba, expected, sizeof expected), 0);
    KZMEMORYSTREAM png;
    ASSERT_TRUE(png.AttachNew(nullptr, 0));
    EXPECT_TRUE(KZTexture_WritePng(&view, &png, 0, 0, 0));
    halves.Destroy();
}

TEST_F(TextureResourceTest, ADdsExportOfAFiveByFiveBlockLevelWritesTwoByTwoBlocks) {
    KZTEXTURE blocks;
    ASSERT_TRUE(CreateKeptTexture(&blocks, 71, 5, 5));
    uint8_t pattern[32];
    for (uint32_t i = 0; i < 32; ++i) pattern[i] = uint8_t(i + 1);
    ASSERT_EQ(blocks.GetSlicePitch(0), 32u);
    std::memcpy(KZTexture_GetMipData(&blocks, 0, 0), pattern, sizeof pattern);
    const KZTEXTURE_EXPORT_VIEW view(&blocks);
    KZMEMORYSTREAM dds;
    ASSERT_TRUE(dds.AttachNew(nullptr, 0));
    ASSERT_EQ(KZTextureExport_WriteDds(&view, &dds, 0, 0, 0, 0), 1);
    // "DDS " and the 124-byte header (BC1 has a legacy code), then 2 x 2 blocks of 8 bytes.
    ASSERT_EQ(dds.size, 128u + 32u);
    EXPECT_EQ(std::memcmp(dds.buffer + 128, pattern, sizeof pattern), 0);
    blocks.Destroy();
}

}  // namespace
