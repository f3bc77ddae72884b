#include "kzlibrary/resource/kzresourcedata_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jpeg2000/kzjpeg2000_testing.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/zip/kzziparchive.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A DDS file: header, levels filled with the byte (face * 16 + level), options.
Bytes MakeImageDds(uint32_t format, uint32_t width, uint32_t height, uint32_t mips, uint32_t faces = 1,
              const std::string& options = "") {
    KZDDS_HEADER header;
    EXPECT_TRUE(header.Setup(format, width, height, 1, faces, mips, false));
    Bytes dds(header.GetBytes(), header.GetBytes() + header.GetSize());
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t level = 0; level < mips; ++level) {
            const uint32_t w = width >> level ? width >> level : 1;
            const uint32_t h = height >> level ? height >> level : 1;
            dds.insert(dds.end(), KZDds_GetLevelSize(format, w, h, 1), static_cast<uint8_t>(face * 16 + level));
        }
    dds.insert(dds.end(), options.begin(), options.end());
    return dds;
}

struct RESULT {
    int ok;
    Bytes bytes;
};

RESULT Process(const Bytes& input, int32_t n, int make_native, int from_jpeg2000 = 0) {
    void* block = KZHeap_Allocate(input.size(), 0, 0, 1, 0);
    std::memcpy(block, input.data(), input.size());
    void* bytes = block;
    uint64_t size = input.size();
    uint8_t owned = 1;
    int ok = KZResourceData_ProcessDds(&bytes, &size, nullptr, &owned, n, make_native, nullptr, from_jpeg2000);
    RESULT result{ok, Bytes(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size)};
    KZHeap_Free(bytes);
    return result;
}

RESULT DecodeImage(const Bytes& input, int32_t n) {
    void* block = KZHeap_Allocate(input.size(), 0, 0, 1, 0);
    std::memcpy(block, input.data(), input.size());
    void* bytes = block;
    uint64_t size = input.size();
    uint8_t owned = 1;
    int ok = KZResourceData_Decode(&bytes, &size, nullptr, &owned, n, 1);
    RESULT result{ok, Bytes(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size)};
    KZHeap_Free(bytes);
    return result;
}

// What a DDS file's header says.
struct DDS_SHAPE {
    uint32_t format = 0, width = 0, height = 0, depth = 0, faces = 0, mips = 0, header_size = 0;
    bool cube = false;
    uint32_t GetFormat() const { return format; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetDepth() const { return depth; }
    uint32_t GetFaceCount() const { return faces; }
    uint32_t GetMipCount() const { return mips; }
    uint32_t GetHeaderSize() const { return header_size; }
    bool IsCube() const { return cube; }
};

DDS_SHAPE ViewOf(const Bytes& bytes) {
    DDS_SHAPE shape;
    if (!KZDDS_IMAGE::IsDds(bytes.data(), bytes.size())) {
        ADD_FAILURE() << "not a DDS file";
        return shape;
    }
    KZDDS_IMAGE image;
    std::memcpy(&image.header, bytes.data(), 128);
    if (image.HasDx10()) std::memcpy(&image.dx10, bytes.data() + 128, 20);
    return {image.GetFormat(), image.GetWidth(),     image.GetHeight(),     image.GetDepth(),
            image.GetFaceCount(), image.GetMipCount(), image.GetHeaderSize(), image.IsCube()};
}

bool IsNative(const Bytes& bytes) {
    uint32_t magic = 0;
    if (bytes.size() >= 4) std::memcpy(&magic, bytes.data(), 4);
    return bytes.size() > 32 && magic == KZTEXTURE_BINARY_MAGIC;
}

KZTEXTURE_BINARY NativeOf(const Bytes& bytes) {
    KZTEXTURE_BINARY header;
    std::memcpy(&header, bytes.data(), 32);
    return header;
}

class ServicesScope {
public:
    explicit ServicesScope(const KZRESOURCEDATA_SERVICES& services)
        : services_(services), previous_(KZResourceData_SetServices(&services_)) {}
    ~ServicesScope() { KZResourceData_SetServices(previous_); }

private:
    KZRESOURCEDATA_SERVICES services_;
    const KZRESOURCEDATA_SERVICES* previous_;
};

KZRESOURCEDATA_SERVICES WithReduction(int32_t reduction) {
    KZRESOURCEDATA_SERVICES services = *KZResourceData_GetServices();
    services.texture_reduction = reduction;
    return services;
}

TEST(ProcessDds, NativeBinaryWhenTheOptionsAgree) {
    RESULT result = Process(MakeImageDds(28, 4, 4, 3), -1, 1);
    ASSERT_EQ(result.ok, 1);
    ASSERT_TRUE(IsNative(result.bytes));
    KZTEXTURE_BINARY header = NativeOf(result.bytes);
    EXPECT_EQ(header.format, 28);
    EXPECT_EQ(header.mip_count, 3);
    EXPECT_EQ(header.width, 4);
    EXPECT_EQ(header.faces, 1);
    EXPECT_EQ(header.data_size, 64u + 16 + 4);
    EXPECT_EQ(result.bytes.size(), 32u + 84);
    EXPECT_EQ(result.bytes[32 + 64], 1);  // level 1 follows level 0
}

TEST(ProcessDds, OptionsThatKeepTheDds) {
    for (const char* options : {R"({"Format": "BC1_UNORM"})", R"({"GpuAccess": "software"})",
                                R"({"Layout": "LINEAR"})", R"({"Mips": 2})"}) {
        Bytes dds = MakeImageDds(28, 4, 4, 3, 1, options);
        RESULT result = Process(dds, -1, 1);
        EXPECT_EQ(result.ok, 1) << options;
        EXPECT_EQ(result.bytes, dds) << options;
    }
    // The options' format named in another case still names the image's.
    EXPECT_TRUE(IsNative(Process(MakeImageDds(28, 4, 4, 1, 1, R"({"Format": "r8g8b8a8_unorm"})"), -1, 1).bytes));
    // Without the make-native flag nothing becomes native.
    Bytes dds = MakeImageDds(28, 4, 4, 1);
    EXPECT_EQ(Process(dds, -1, 0).bytes, dds);
}

TEST(ProcessDds, ShortOrBrokenFilesFail) {
    Bytes dds = MakeImageDds(28, 4, 4, 3);
    dds.pop_back();
    RESULT result = Process(dds, -1, 1);
    EXPECT_EQ(result.ok, 0);
    EXPECT_EQ(result.bytes, dds);
    Bytes garbage(200, 7);
    EXPECT_EQ(Process(garbage, -1, 1).ok, 0);
}

TEST(ProcessDds, FacesCutFromOneTallImage) {
    RESULT result = Process(MakeImageDds(28, 256, 1536, 1, 1, R"({"Faces": 6, "GpuAccess": "NONE"})"), -1, 1);
    ASSERT_EQ(result.ok, 1);
    DDS_SHAPE image = ViewOf(result.bytes);
    EXPECT_EQ(image.GetWidth(), 256u);
    EXPECT_EQ(image.GetHeight(), 256u);
    EXPECT_EQ(image.GetFaceCount(), 6u);
    EXPECT_TRUE(image.IsCube());
    // Depth slices the same way.
    result = Process(MakeImageDds(28, 16, 64, 1, 1, R"({"Depth": 4, "GpuAccess": "NONE"})"), -1, 1);
    ASSERT_EQ(result.ok, 1);
    image = ViewOf(result.bytes);
    EXPECT_EQ(image.GetHeight(), 16u);
    EXPECT_EQ(image.GetDepth(), 4u);
}

TEST(ProcessDds, TextureReductionDropsOnlyWhileEdgesStayAbove255) {
    ServicesScope scope(WithReduction(1));
    RESULT wide = Process(MakeImageDds(71, 1024, 256, 11, 1, R"({"GpuAccess": "NONE"})"), 0, 1);
    ASSERT_EQ(wide.ok, 1);
    EXPECT_EQ(ViewOf(wide.bytes).GetMipCount(), 11u);
    RESULT square = Process(MakeImageDds(71, 1024, 512, 11, 1, R"({"GpuAccess": "NONE"})"), 0, 1);
    ASSERT_EQ(square.ok, 1);
    DDS_SHAPE image = ViewOf(square.bytes);
    EXPECT_EQ(image.GetMipCount(), 10u);
    EXPECT_EQ(image.GetWidth(), 512u);
    EXPECT_EQ(square.bytes[image.GetHeaderSize()], 1);  // old level 1 is the top now
    // n = -1 never drops; a dropped DDS no longer matches "Mips" and stays a DDS.
    EXPECT_EQ(ViewOf(Process(MakeImageDds(71, 1024, 512, 11, 1, R"({"GpuAccess": "NONE"})"), -1, 1).bytes).GetMipCount(),
              11u);
    RESULT dropped = Process(MakeImageDds(71, 1024, 512, 11), 0, 1);
    ASSERT_EQ(dropped.ok, 1);
    EXPECT_FALSE(IsNative(dropped.bytes));
    // Images from JPEG 2000 and images that forbid it keep their levels.
    EXPECT_EQ(ViewOf(Process(MakeImageDds(71, 1024, 512, 11, 1, R"({"GpuAccess": "NONE"})"), 0, 1, 1).bytes).GetMipCount(),
              11u);
    EXPECT_EQ(ViewOf(Process(MakeImageDds(71, 1024, 512, 11, 1, R"({"AllowTextureLod": false, "GpuAccess": "NONE"})"), 0, 1).bytes)
                  .GetMipCount(),
              11u);
}

TEST(ProcessDds, GeneratedMipsBecomeNative) {
    // An 8x4 image reaches 4 levels only, so "Mips": 10 never matches and it stays a DDS.
    RESULT result = Process(MakeImageDds(87, 8, 4, 1, 1, R"({"Mips": 10})"), -1, 1);
    ASSERT_EQ(result.ok, 1);
    EXPECT_EQ(ViewOf(result.bytes).GetMipCount(), 4u);
    result = Process(MakeImageDds(87, 8, 4, 1, 1, R"({"Mips": 4})"), -1, 1);
    ASSERT_EQ(result.ok, 1);
    ASSERT_TRUE(IsNative(result.bytes));
    EXPECT_EQ(NativeOf(result.bytes).mip_count, 4);
    EXPECT_EQ(NativeOf(result.bytes).data_size, 4u * (32 + 8 + 2 + 1));
    // Level 0 was all zero bytes, so every generated level is too.
    EXPECT_EQ(result.bytes.back(), 0);
    // Not a power of two: no mips.
    EXPECT_EQ(ViewOf(Process(MakeImageDds(87, 6, 4, 1, 1, R"({"Mips": 3, "GpuAccess": "NONE"})"), -1, 1).bytes)
                  .GetMipCount(),
              1u);
}

TEST(ProcessDds, HeightMaps) {
    // A flat height map points every normal straight up.
    RESULT flat = Process(MakeImageDds(28, 4, 4, 1, 1, R"({"TexelUsage": "HEIGHT", "GpuAccess": "NONE"})"), -1, 1);
    ASSERT_EQ(flat.ok, 1);
    const uint8_t* pixel = flat.bytes.data() + ViewOf(flat.bytes).GetHeaderSize();
    EXPECT_EQ(pixel[0], 128);
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[3], 0);  // alpha kept
    EXPECT_EQ(Process(MakeImageDds(71, 4, 4, 1, 1, R"({"TexelUsage": "HEIGHT"})"), -1, 1).ok, 0);
}

TEST(HeightToNormal, SlopesFollowTheSobelSums) {
    // Heights rise by 1 per column: gx = 8 per pixel inside a clamped image.
    std::vector<float> pixels(4 * 4 * 4, 0.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            pixels[(y * 4 + x) * 4] = static_cast<float>(x);
            pixels[(y * 4 + x) * 4 + 3] = 0.25f;
        }
    JSON_VALUE_NODE options;
    JsonNode_Init(&options);
    ASSERT_NE(JSON_VALUE_NODE::Parse(&options, R"({"ADDRESSU": "CLAMP", "HeightScale": 0.125})", nullptr, 1), nullptr);
    ASSERT_TRUE(KZResourceData_HeightToNormal(pixels.data(), 4, 4, &options));
    options.Release(0);
    const float* inner = &pixels[(1 * 4 + 1) * 4];
    // v = (-8 * 0.125, 0, 1) normalised.
    EXPECT_NEAR(inner[0], -0.70710678f, 1e-6);
    EXPECT_NEAR(inner[1], 0.0f, 1e-6);
    EXPECT_NEAR(inner[2], 0.70710678f, 1e-6);
    EXPECT_EQ(inner[3], 0.25f);
    EXPECT_FALSE(KZResourceData_HeightToNormal(static_cast<float*>(nullptr), 4, 4, nullptr));
}

bool FakeDecode(uint32_t, const void*, uint32_t width, uint32_t height, uint32_t target, void* texels,
                uint64_t row_pitch) {
    for (uint32_t y = 0; y < height; ++y) std::memset(static_cast<uint8_t*>(texels) + y * row_pitch, 0xAB, width * 4);
    return target == 28 || target == 26;
}

TEST(ProcessDds, BlockFormatsTheDeviceCannotSampleAreDecoded) {
    KZRESOURCEDATA_SERVICES services = *KZResourceData_GetServices();
    services.feature_level = 0xA100;
    {
        ServicesScope scope(services);
        EXPECT_EQ(Process(MakeImageDds(98, 8, 8, 1, 1, R"({"GpuAccess": "NONE"})"), -1, 1).ok, 0);
    }
    services.decode_block_level = FakeDecode;
    ServicesScope scope(services);
    for (uint32_t format : {97u, 98u, 99u}) {
        RESULT result = Process(MakeImageDds(format, 8, 8, 2, 1, R"({"GpuAccess": "NONE"})"), -1, 1);
        ASSERT_EQ(result.ok, 1) << format;
        DDS_SHAPE image = ViewOf(result.bytes);
        EXPECT_EQ(image.GetFormat(), 28u);
        EXPECT_EQ(image.GetMipCount(), 2u);
        EXPECT_EQ(result.bytes[image.GetHeaderSize()], 0xAB);
    }
    RESULT hdr = Process(MakeImageDds(95, 8, 8, 1, 1, R"({"GpuAccess": "NONE"})"), -1, 1);
    ASSERT_EQ(hdr.ok, 1);
    EXPECT_EQ(ViewOf(hdr.bytes).GetFormat(), 26u);
    // BC1 is sampled everywhere.
    EXPECT_EQ(ViewOf(Process(MakeImageDds(71, 8, 8, 1, 1, R"({"GpuAccess": "NONE"})"), -1, 1).bytes).GetFormat(), 71u);
}

TEST(ProcessDds, PlanarBlocksAreJoined) {
    Bytes dds = MakeImageDds(71, 8, 4, 1, 1, R"({"GpuAccess": "NONE"})");
    const size_t at = 128;
    // Two BC1 blocks stored as planes: words A0 B0 | A1 B1 -> blocks (A0 A1)(B0 B1).
    const uint32_t planes[4] = {0xA0, 0xB0, 0xA1, 0xB1};
    std::memcpy(dds.data() + at, planes, 16);
    dds[11] |= 0x80;
    RESULT result = Process(dds, -1, 1);
    ASSERT_EQ(result.ok, 1);
    uint32_t blocks[4];
    std::memcpy(blocks, result.bytes.data() + at, 16);
    EXPECT_EQ(blocks[0], 0xA0u);
    EXPECT_EQ(blocks[1], 0xA1u);
    EXPECT_EQ(blocks[2], 0xB0u);
    EXPECT_EQ(blocks[3], 0xB1u);
    EXPECT_EQ(result.bytes[11] & 0x80, 0);
}

TEST(TrailingOptions, FindsTheMatchingBrace) {
    const struct {
        std::string bytes;
        int64_t at;
    } cases[] = {
        {"xxxx{\"Mips\":4}", 4},
        {"ab{\"a\": {\"b\": 1}}", 2},
        {"ab{\"t\": \"}{\\\"\"}", 2},
        {"no options", -1},
        {"}", -1},
        {std::string("a\0{\"a\":1}", 9), 2},
        {std::string("{\"a\0\":1}", 8), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KZResourceData_FindTrailingOptions(c.bytes.data(), c.bytes.size()), c.at) << c.bytes;
}

// ---------------------------------------------------------------------------
// Whole decodes

uint32_t Crc(const std::string& type, const Bytes& data) {
    uint32_t crc = KZPng_Crc32(0, type.data(), 4);
    return KZPng_Crc32(crc, data.data(), data.size());
}

void PutChunk(Bytes* png, const std::string& type, const Bytes& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    const uint8_t be[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    png->insert(png->end(), be, be + 4);
    png->insert(png->end(), type.begin(), type.end());
    png->insert(png->end(), data.begin(), data.end());
    const uint32_t crc = Crc(type, data);
    const uint8_t crc_be[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    png->insert(png->end(), crc_be, crc_be + 4);
}

Bytes Big32(uint32_t value) { return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)}; }

// A grey image whose samples are all 0x40 (or 0x4040 at 16 bits), with the
// first rows_present rows of image data (all of them by default).
Bytes MakePng(uint32_t width, uint32_t height, uint8_t bit_depth, const std::string& comment = "",
              uint32_t rows_present = UINT32_MAX) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header = Big32(width);
    const Bytes height_bytes = Big32(height);
    header.insert(header.end(), height_bytes.begin(), height_bytes.end());
    header.insert(header.end(), {bit_depth, 0, 0, 0, 0});
    PutChunk(&png, "IHDR", header);
    if (!comment.empty()) {
        Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        text.insert(text.end(), comment.begin(), comment.end());
        PutChunk(&png, "tEXt", text);
    }
    Bytes raw;
    for (uint32_t y = 0; y < height && y < rows_present; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), (uint64_t{width} * bit_depth + 7) / 8, 0x40);
    }
    void* packed = nullptr;
    uint64_t capacity = 0;
    KZZLIB_ENCODER encoder;
    const uint64_t length = encoder.CompressAll(&packed, &capacity, raw.data(), raw.size(), 6, KZZLIB_FORMAT_ZLIB, 0);
    Bytes idat(static_cast<uint8_t*>(packed), static_cast<uint8_t*>(packed) + length);
    KZHeap_Free(packed);
    PutChunk(&png, "IDAT", idat);
    PutChunk(&png, "IEND", {});
    return png;
}

TEST(DecodeImages, PngBitDepthChoosesTheFormat) {
    RESULT narrow = DecodeImage(MakePng(4, 2, 8, R"({"GpuAccess": "NONE"})"), -1);
    ASSERT_EQ(narrow.ok, 1);
    DDS_SHAPE image = ViewOf(narrow.bytes);
    EXPECT_EQ(image.GetFormat(), 28u);
    EXPECT_EQ(image.GetWidth(), 4u);
    EXPECT_EQ(narrow.bytes[image.GetHeaderSize()], 0x40);
    RESULT wide = DecodeImage(MakePng(4, 2, 16, R"({"GpuAccess": "NONE"})"), -1);
    ASSERT_EQ(wide.ok, 1);
    EXPECT_EQ(ViewOf(wide.bytes).GetFormat(), 2u);
    // Without options the PNG goes on to a native binary.
    RESULT native = DecodeImage(MakePng(4, 4, 8), -1);
    ASSERT_EQ(native.ok, 1);
    EXPECT_TRUE(IsNative(native.bytes));
}

TEST(DecodeImages, ZipHoldingAPngComesBackWithANativeEntryStored) {
    Bytes png = MakePng(4, 4, 8);
    KZZIPARCHIVE archive;
    archive.AddEntry("image.png", false)->SetUncompressedData(png.data(), png.size(), false);
    KZMEMORYSTREAM written;
    ASSERT_TRUE(written.AttachNew(nullptr, 0));
    KZRESULT result_word = KZRESULT_SUCCESS;
    archive.Write(&result_word, &written, KZZIP_METHOD_DEFLATE);
    ASSERT_EQ(result_word, KZRESULT_SUCCESS);
    RESULT result = DecodeImage(Bytes(written.buffer, written.buffer + written.size), -1);
    ASSERT_EQ(result.ok, 1);
    KZMEMORYSTREAM stream;
    stream.Attach(result.bytes.data(), result.bytes.size(), 0, false, true, 1, false);
    KZZIPARCHIVE reread;
    reread.Read(&result_word, &stream, 0);
    ASSERT_EQ(result_word, KZRESULT_SUCCESS);
    ASSERT_EQ(reread.entry_count, 1);
    KZZIPENTRY* entry = reread.entries[0];
    EXPECT_EQ(entry->method, KZZIP_METHOD_STORED);
    auto* data = static_cast<uint8_t*>(entry->GetData(0));
    EXPECT_TRUE(IsNative(Bytes(data, data + entry->uncompressed_size)));
}

// A header is all it takes to claim a size: these images are refused before
// anything of their size is allocated, and the caller keeps its bytes.
TEST(DecodeImages, PngsBeyondTheImageLimitsOrWithoutTheirPixelsAreRefused) {
    Bytes no_pixels = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header = Big32(4);
    const Bytes height = Big32(10289156);
    header.insert(header.end(), height.begin(), height.end());
    header.insert(header.end(), {16, 0, 0, 0, 0});
    PutChunk(&no_pixels, "IHDR", header);
    PutChunk(&no_pixels, "IEND", {});
    struct CASE {
        const char* name;
        Bytes png;
    } cases[] = {
        {"a header for 41 million pixels and no image data", no_pixels},
        {"16000 x 16000 with a row of data", MakePng(16000, 16000, 1, "", 1)},
        {"more pixels than the limit", MakePng(4097, 4096, 1)},
        {"an edge past the device's", MakePng(16385, 1, 8)},
        {"a third of its rows", MakePng(64, 64, 8, "", 21)},
    };
    for (const CASE& c : cases) {
        RESULT result = DecodeImage(c.png, -1);
        EXPECT_EQ(result.ok, 0) << c.name;
        EXPECT_EQ(result.bytes, c.png) << c.name;
    }
}

TEST(DecodeImages, PngsUpToTheImageLimitsDecode) {
    struct CASE {
        uint32_t width, height;
        uint8_t depth;
        uint32_t rows_present;
    } cases[] = {{16384, 1, 8, 1}, {4096, 4096, 1, 4096}, {64, 64, 8, 32}};
    for (const CASE& c : cases) {
        RESULT result = DecodeImage(MakePng(c.width, c.height, c.depth, R"({"GpuAccess": "NONE"})", c.rows_present), -1);
        ASSERT_EQ(result.ok, 1) << c.width << " x " << c.height;
        const DDS_SHAPE shape = ViewOf(result.bytes);
        EXPECT_EQ(shape.GetWidth(), c.width);
        EXPECT_EQ(shape.GetHeight(), c.height);
    }
}

TEST(ImageLimits, EdgesPixelsAndBytes) {
    EXPECT_TRUE(KZResourceData_IsImageWithinLimits(4096, 4096, KZRESOURCEDATA_MAX_IMAGE_BYTES));
    EXPECT_TRUE(KZResourceData_IsImageWithinLimits(KZRESOURCEDATA_MAX_IMAGE_EDGE, 1, 0));
    EXPECT_FALSE(KZResourceData_IsImageWithinLimits(4096, 4096, KZRESOURCEDATA_MAX_IMAGE_BYTES + 1));
    EXPECT_FALSE(KZResourceData_IsImageWithinLimits(4096, 4097, 0));
    EXPECT_FALSE(KZResourceData_IsImageWithinLimits(KZRESOURCEDATA_MAX_IMAGE_EDGE + 1, 1, 0));
    EXPECT_FALSE(KZResourceData_IsImageWithinLimits(1, KZRESOURCEDATA_MAX_IMAGE_EDGE + 1, 0));
    EXPECT_FALSE(KZResourceData_IsImageWithinLimits(UINT32_MAX, UINT32_MAX, 0));
}

bool FakeDetect(const void* bytes, uint64_t size) { return size > 24 && std::memcmp(bytes, "J2KFAKE!", 8) == 0; }

bool FakeJpeg2000(const void*, uint64_t, int32_t, KZHEAPINTERFACE*, void** dds, uint64_t* dds_size) {
    Bytes file = MakeImageDds(28, 16, 16, 1);
    *dds = KZHeap_Allocate(file.size(), 0, 0, 1, 0);
    std::memcpy(*dds, file.data(), file.size());
    *dds_size = file.size();
    return true;
}

TEST(DecodeImages, Jpeg2000OptionsAskForMips) {
    KZRESOURCEDATA_SERVICES services = *KZResourceData_GetServices();
    services.jpeg2000_detect = FakeDetect;
    services.jpeg2000_to_dds = FakeJpeg2000;
    ServicesScope scope(services);
    std::string file = std::string("J2KFAKE!") + std::string(40, 'c') + R"({"Mips":4, "GpuAccess": "NONE"})";
    Bytes bytes(file.begin(), file.end());
    EXPECT_TRUE(KZResourceData_IsEncoded(bytes.data(), bytes.size()));
    RESULT result = DecodeImage(bytes, 2);
    ASSERT_EQ(result.ok, 1);
    EXPECT_EQ(ViewOf(result.bytes).GetMipCount(), 4u);
}

// The default services decode real JPEG 2000 files and build the mips asked for.
TEST(DecodeImages, Jpeg2000ThroughTheDefaultDecoder) {
    using namespace kzjpeg2000_testing;
    const Bytes codestream = Encode(8, 8, OPJ_CLRSPC_SRGB,
                                    {Plan([](uint32_t x, uint32_t) { return int32_t(x * 16); }),
                                     Plan([](uint32_t, uint32_t y) { return int32_t(y * 16); }),
                                     Plan([](uint32_t, uint32_t) { return 200; })},
                                    OPJ_CODEC_J2K);
    ASSERT_FALSE(codestream.empty());
    EXPECT_TRUE(KZResourceData_IsEncoded(codestream.data(), codestream.size()));
    const std::string options = R"({"Mips": 4, "GpuAccess": "NONE"})";
    Bytes file = codestream;
    file.insert(file.end(), options.begin(), options.end());
    RESULT result = DecodeImage(file, -1);
    ASSERT_EQ(result.ok, 1);
    const DDS_SHAPE shape = ViewOf(result.bytes);
    EXPECT_EQ(shape.GetFormat(), 28u);
    EXPECT_EQ(shape.GetWidth(), 8u);
    EXPECT_EQ(shape.GetHeight(), 8u);
    EXPECT_EQ(shape.GetMipCount(), 4u);
    // Texel (3, 2) of level 0, and the single texel of the last level (the
    // mean of every texel).
    const uint8_t* level0 = result.bytes.data() + shape.GetHeaderSize();
    EXPECT_EQ(level0[(2 * 8 + 3) * 4 + 0], 48);
    EXPECT_EQ(level0[(2 * 8 + 3) * 4 + 1], 32);
    EXPECT_EQ(level0[(2 * 8 + 3) * 4 + 2], 200);
    EXPECT_EQ(level0[(2 * 8 + 3) * 4 + 3], 255);
    const uint8_t* last = level0 + 4 * (64 + 16 + 4);
    EXPECT_NEAR(last[2], 200, 1);
    EXPECT_NEAR(last[3], 255, 1);

    // Not JPEG 2000 at all: the decoder refuses it.
    Bytes junk(64, 0x5A);
    void* bytes = KZHeap_Allocate(junk.size(), 0, 0, 1, 0);
    std::memcpy(bytes, junk.data(), junk.size());
    uint64_t size = junk.size();
    uint8_t owned = 1;
    EXPECT_EQ(KZResourceData_Jpeg2000ToDds(&bytes, &size, nullptr, &owned, 0, nullptr), 0);
    KZHeap_Free(bytes);
}

}  // namespace
