#include "kzlibrary/resource/kzresourcedata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/zip/kzziparchive.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kR8G8B8A8 = 28;
constexpr uint8_t kBc1 = 71;
constexpr uint8_t kBc3 = 77;

Bytes Compress(const Bytes& data, int32_t format) {
    void* buffer = nullptr;
    uint64_t size = 0;
    auto* encoder = new KZZLIB_ENCODER();
    uint64_t length = encoder->CompressAll(&buffer, &size, data.data(), data.size(), 6, format, 0);
    delete encoder;
    EXPECT_GT(length, 0u);
    if (!buffer) return Bytes();
    Bytes out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    KZHeap_Free(buffer);
    return out;
}

// A 2x2 RGBA DDS whose options keep it a DDS.
Bytes MakeDds() {
    KZDDS_HEADER header;
    EXPECT_TRUE(header.Setup(kR8G8B8A8, 2, 2, 1, 1, 1, false));
    Bytes dds(header.GetBytes(), header.GetBytes() + header.GetSize());
    for (size_t i = 0; i < 16; ++i) dds.push_back(static_cast<uint8_t>(i * 7));
    const char options[] = R"({"GpuAccess": "NONE"})";
    dds.insert(dds.end(), options, options + sizeof options - 1);
    return dds;
}

struct TEXTURE_SHAPE {
    uint16_t width, height;
    uint8_t mips;
    uint16_t faces = 1;
    uint8_t format = kR8G8B8A8;
    uint32_t platform = KZTEXTURE_BINARY_PLATFORM_WIN64;
};

uint64_t LinearLevelSize(const TEXTURE_SHAPE& shape, uint32_t level) {
    uint64_t w = shape.width >> level ? shape.width >> level : 1;
    uint64_t h = shape.height >> level ? shape.height >> level : 1;
    return w * h * 4;
}

// Every byte of a level holds (face * 16 + level), so the test can tell
// which level ended up where.
Bytes MakeNativeBinary(const TEXTURE_SHAPE& shape) {
    Bytes levels;
    for (uint32_t face = 0; face < shape.faces; ++face)
        for (uint32_t level = 0; level < shape.mips; ++level)
            levels.insert(levels.end(), LinearLevelSize(shape, level), static_cast<uint8_t>(face * 16 + level));
    KZTEXTURE_BINARY header{KZTEXTURE_BINARY_MAGIC,
                            shape.platform,
                            KZTEXTURE_BINARY_LAYOUT_LINEAR,
                            0,
                            shape.format,
                            shape.mips,
                            shape.width,
                            shape.height,
                            1,
                            shape.faces,
                            levels.size()};
    Bytes out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

KZTEXTURE_BINARY HeaderOf(const void* bytes) {
    KZTEXTURE_BINARY header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

// Runs the decoder on a copy the caller owns, the way packages hand it over.
struct DECODED {
    int result;
    Bytes bytes;
    uint8_t owned;
};

DECODED Decode(const Bytes& input, int32_t mip_drop_count) {
    void* block = KZHeap_Allocate(input.size() ? input.size() : 1, 0, 0, 1, 0);
    std::memcpy(block, input.data(), input.size());
    void* bytes = block;
    uint64_t size = input.size();
    uint8_t owned = 1;
    int result = KZResourceData_Decode(&bytes, &size, nullptr, &owned, mip_drop_count, 1);
    DECODED decoded{result, Bytes(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size), owned};
    KZHeap_Free(bytes);
    return decoded;
}

TEST(ResourceDataTest, NativeBinaryHeaderLaysOutItsFieldsAtFixedOffsets) {
    KZTEXTURE_BINARY header{
        KZTEXTURE_BINARY_MAGIC, KZTEXTURE_BINARY_PLATFORM_WIN64, 0x13, 0x0001, 77, 10, 0x0200, 0x0100, 1, 6,
        0x1122334455667788ull};
    uint8_t bytes[32];
    std::memcpy(bytes, &header, sizeof bytes);
    const uint8_t expected[32] = {0xEC, 0x0F, 0xC7, 0x29, 0x7B, 0x36, 0xA1, 0x78, 0x13, 0,    0,
                                  0,    0x01, 0x00, 77,   10,   0x00, 0x02, 0x00, 0x01, 0x01, 0x00,
                                  0x06, 0x00, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 32));
    EXPECT_EQ(KZTEXTURE_BINARY_PLATFORM_WIN64, KZStringCrcConst("WIN64"));
}

struct MIP_DROP_CASE {
    const char* name;
    TEXTURE_SHAPE shape;
    int32_t n;
    uint16_t width, height;  // after the decode
    uint8_t mips;
};

class ResourceDataMipDropTest : public testing::TestWithParam<MIP_DROP_CASE> {};

TEST_P(ResourceDataMipDropTest, DropsTopLevelsKeepingTheRest) {
    const MIP_DROP_CASE& c = GetParam();
    Bytes input = MakeNativeBinary(c.shape);
    DECODED decoded = Decode(input, c.n);
    ASSERT_EQ(decoded.result, 1);
    ASSERT_GE(decoded.bytes.size(), 32u);
    KZTEXTURE_BINARY header = HeaderOf(decoded.bytes.data());
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.mip_count, c.mips);
    EXPECT_EQ(header.faces, c.shape.faces);
    EXPECT_EQ(header.data_size, decoded.bytes.size() - 32);
    uint32_t dropped = c.shape.mips - c.mips;
    if (!dropped) {
        EXPECT_EQ(decoded.bytes, input);
        return;
    }
    // Each remaining level carries the bytes of the level it was.
    uint64_t offset = 32;
    for (uint32_t face = 0; face < c.shape.faces; ++face)
        for (uint32_t level = dropped; level < c.shape.mips; ++level) {
            uint64_t bytes = LinearLevelSize(c.shape, level);
            ASSERT_LE(offset + bytes, decoded.bytes.size());
            EXPECT_EQ(decoded.bytes[offset], face * 16 + level);
            EXPECT_EQ(decoded.bytes[offset + bytes - 1], face * 16 + level);
            offset += bytes;
        }
    EXPECT_EQ(offset, decoded.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceDataMipDropTest,
    testing::Values(MIP_DROP_CASE{"LoweredToOne", {512, 512, 10}, 2, 256, 256, 9},
                    MIP_DROP_CASE{"NegativeNeverDrops", {512, 512, 10}, -1, 512, 512, 10},
                    MIP_DROP_CASE{"ZeroDropsNothing", {512, 512, 10}, 0, 512, 512, 10},
                    MIP_DROP_CASE{"TwoFromLarge", {1024, 1024, 11}, 2, 256, 256, 9},
                    MIP_DROP_CASE{"NarrowSideDecides", {1024, 512, 11}, 2, 512, 256, 10},
                    MIP_DROP_CASE{"AtSmallestEdge", {256, 256, 9}, 1, 256, 256, 9},
                    MIP_DROP_CASE{"TooFewMips", {512, 512, 2}, 1, 512, 512, 2},
                    MIP_DROP_CASE{"EveryFace", {512, 512, 10, 6}, 1, 256, 256, 9},
                    MIP_DROP_CASE{"OtherPlatform", {512, 512, 10, 1, kR8G8B8A8, 0x12345678}, 1, 512, 512, 10}),
    [](const testing::TestParamInfo<MIP_DROP_CASE>& info) { return std::string(info.param.name); });

TEST(ResourceDataTest, NativeBinaryThatClaimsMoreLevelDataThanItHoldsIsNotDropped) {
    Bytes input = MakeNativeBinary({512, 512, 10});
    input.resize(input.size() - 1);
    DECODED decoded = Decode(input, 1);
    EXPECT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.bytes, input);
}

TEST(ResourceDataTest, NativeBinaryWhoseStatedShapeOverflowsIsNotDropped) {
    // 65535 faces of 65535 x 65535 x 65535 texels: the full size passes 64 bits.
    KZTEXTURE_BINARY header{KZTEXTURE_BINARY_MAGIC,
                            KZTEXTURE_BINARY_PLATFORM_WIN64,
                            0,
                            0,
                            kR8G8B8A8,
                            16,
                            0xFFFF,
                            0xFFFF,
                            0xFFFF,
                            0xFFFF,
                            4096};
    Bytes input(32 + 4096, 0x33);
    std::memcpy(input.data(), &header, 32);
    DECODED decoded = Decode(input, 2);
    EXPECT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.bytes, input);
}

TEST(ResourceDataTest, PlanarBlockWordsAreInterleaved) {
    struct CASE {
        uint8_t format;
        uint32_t planes;  // 0: the format has no planar form
    };
    for (CASE c : {CASE{kBc1, 2}, CASE{kBc3, 4}, CASE{kR8G8B8A8, 0}}) {
        SCOPED_TRACE(c.format);
        const uint32_t words = 32;
        KZTEXTURE_BINARY header{KZTEXTURE_BINARY_MAGIC,
                                KZTEXTURE_BINARY_PLATFORM_WIN64,
                                0,
                                KZTEXTURE_BINARY_PLANAR,
                                c.format,
                                1,
                                16,
                                4,
                                1,
                                1,
                                words * 4};
        Bytes input(32 + words * 4);
        std::memcpy(input.data(), &header, 32);
        for (uint32_t i = 0; i < words; ++i) {
            uint32_t word = i;  // word i of the planar data
            std::memcpy(&input[32 + i * 4], &word, 4);
        }
        DECODED decoded = Decode(input, -1);
        ASSERT_EQ(decoded.result, 1);
        KZTEXTURE_BINARY out = HeaderOf(decoded.bytes.data());
        if (!c.planes) {
            EXPECT_EQ(decoded.bytes, input);
            continue;
        }
        EXPECT_EQ(out.flags & KZTEXTURE_BINARY_PLANAR, 0);
        uint32_t per_plane = words / c.planes;
        for (uint32_t block = 0; block < per_plane; ++block)
            for (uint32_t k = 0; k < c.planes; ++k) {
                uint32_t word;
                std::memcpy(&word, &decoded.bytes[32 + (block * c.planes + k) * 4], 4);
                EXPECT_EQ(word, k * per_plane + block);
            }
    }
}

TEST(ResourceDataTest, PlanarBinaryShorterThanItsLevelDataFailsAndKeepsTheBuffer) {
    KZTEXTURE_BINARY header{KZTEXTURE_BINARY_MAGIC,
                            KZTEXTURE_BINARY_PLATFORM_WIN64,
                            0,
                            KZTEXTURE_BINARY_PLANAR,
                            kBc1,
                            1,
                            16,
                            4,
                            1,
                            1,
                            1u << 20};
    Bytes input(32 + 64, 0x5A);
    std::memcpy(input.data(), &header, 32);
    DECODED decoded = Decode(input, -1);
    EXPECT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.bytes, input);
}

TEST(ResourceDataTest, NestedContainersUnwrapDownToTheDds) {
    Bytes dds = MakeDds();
    Bytes container = Compress(dds, KZZLIB_FORMAT_CONTAINER);
    Bytes gzip = Compress(container, KZZLIB_FORMAT_GZIP);
    Bytes twice_gzipped = Compress(gzip, KZZLIB_FORMAT_GZIP);
    for (const Bytes* input : {&container, &gzip, &twice_gzipped}) {
        DECODED decoded = Decode(*input, 2);
        EXPECT_EQ(decoded.result, 1);
        EXPECT_EQ(decoded.owned, 1);
        EXPECT_EQ(decoded.bytes, dds);
    }
}

TEST(ResourceDataTest, FailingInnerLayerLeavesTheLastCompletedLayer) {
    Bytes container = Compress(Bytes(4096, 0x41), KZZLIB_FORMAT_CONTAINER);
    for (size_t i = 18; i < container.size(); ++i) container[i] ^= 0xFF;
    Bytes gzip = Compress(container, KZZLIB_FORMAT_GZIP);
    DECODED decoded = Decode(gzip, -1);
    EXPECT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.owned, 1);
    EXPECT_EQ(decoded.bytes, container);
}

TEST(ResourceDataTest, ContainerOfNothingFails) {
    for (int32_t format : {KZZLIB_FORMAT_GZIP, KZZLIB_FORMAT_CONTAINER}) {
        Bytes empty = Compress(Bytes(), format);
        DECODED decoded = Decode(empty, -1);
        EXPECT_EQ(decoded.result, 0) << format;
        EXPECT_EQ(decoded.bytes, empty) << format;
    }
}

TEST(ResourceDataTest, TruncatedGzipFailsWithTheCallersBufferIntact) {
    Bytes gzip = Compress(Bytes(4096, 0x42), KZZLIB_FORMAT_GZIP);
    gzip.resize(gzip.size() / 2);
    void* bytes = gzip.data();
    uint64_t size = gzip.size();
    uint8_t owned = 0;
    EXPECT_EQ(KZResourceData_Decode(&bytes, &size, nullptr, &owned, -1, 1), 0);
    EXPECT_EQ(bytes, gzip.data());
    EXPECT_EQ(size, gzip.size());
    EXPECT_EQ(owned, 0);
}

TEST(ResourceDataTest, IsEncodedRecognisesWhatTheDecoderTakes) {
    Bytes native = MakeNativeBinary({4, 4, 1});
    Bytes header_only(native.begin(), native.begin() + 32);
    Bytes zip = {0x50, 0x4B, 0x03, 0x04, 0x00};
    Bytes zip_magic_only = {0x50, 0x4B, 0x03, 0x04};
    Bytes text(200, 'a');
    Bytes dds = MakeDds();
    Bytes dds_short(dds.begin(), dds.begin() + 127);
    struct CASE {
        const char* name;
        const Bytes* bytes;
        bool encoded;
    };
    Bytes gzip = Compress(text, KZZLIB_FORMAT_GZIP);
    Bytes container = Compress(text, KZZLIB_FORMAT_CONTAINER);
    Bytes raw_zlib = Compress(text, KZZLIB_FORMAT_ZLIB);
    for (CASE c : {CASE{"gzip", &gzip, true}, CASE{"container", &container, true}, CASE{"zlib", &raw_zlib, false},
                   CASE{"zip", &zip, true}, CASE{"zip magic only", &zip_magic_only, false}, CASE{"dds", &dds, true},
                   CASE{"short dds", &dds_short, false}, CASE{"native", &native, true},
                   CASE{"native header only", &header_only, false}, CASE{"text", &text, false}}) {
        EXPECT_EQ(KZResourceData_IsEncoded(c.bytes->data(), c.bytes->size()), c.encoded) << c.name;
    }
    EXPECT_FALSE(KZResourceData_IsEncoded(nullptr, 10));
    EXPECT_FALSE(KZResourceData_IsEncoded(text.data(), 0));
}

struct ZIP_FILE {
    const char* name;
    Bytes data;
};

Bytes MakeZip(const std::vector<ZIP_FILE>& files) {
    KZZIPARCHIVE archive;
    for (const ZIP_FILE& file : files)
        archive.AddEntry(file.name, false)->SetUncompressedData(file.data.data(), file.data.size(), false);
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Write(&result, &stream, KZZIP_METHOD_DEFLATE);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    return Bytes(stream.buffer, stream.buffer + stream.size);
}

// Each entry as (method as stored, plain bytes), in archive order.
std::vector<std::pair<int32_t, Bytes>> ReadZip(const Bytes& zip) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(zip.data()), zip.size(), 0, false, true, 1, false);
    KZZIPARCHIVE archive;
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Read(&result, &stream, 0);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    std::vector<std::pair<int32_t, Bytes>> entries;
    for (int32_t i = 0; i < archive.entry_count; ++i) {
        KZZIPENTRY* entry = archive.entries[i];
        int32_t method = entry->method;
        auto* data = static_cast<uint8_t*>(entry->GetData(0));
        entries.emplace_back(method, Bytes(data, data + entry->uncompressed_size));
    }
    return entries;
}

TEST(ResourceDataTest, ZipEntriesAreDecodedAndStoredPlain) {
    Bytes native = MakeNativeBinary({512, 512, 10});
    Bytes text(3000, 't');
    Bytes zip = MakeZip({{"texture", Compress(native, KZZLIB_FORMAT_GZIP)}, {"notes.txt", text}});
    DECODED decoded = Decode(zip, 2);
    ASSERT_EQ(decoded.result, 1);
    auto entries = ReadZip(decoded.bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, KZZIP_METHOD_STORED);
    ASSERT_GE(entries[0].second.size(), 32u);
    KZTEXTURE_BINARY header = HeaderOf(entries[0].second.data());
    EXPECT_EQ(header.width, 256);
    EXPECT_EQ(header.mip_count, 9);
    EXPECT_EQ(entries[1].first, KZZIP_METHOD_STORED);
    EXPECT_EQ(entries[1].second, text);
}

TEST(ResourceDataTest, ZipFailuresFailTheDecodeAndKeepTheArchive) {
    Bytes broken_gzip = Compress(Bytes(4096, 0x42), KZZLIB_FORMAT_GZIP);
    broken_gzip.resize(broken_gzip.size() / 2);
    Bytes bad_entry = MakeZip({{"fine", Bytes(100, 1)}, {"broken", broken_gzip}});
    Bytes truncated = MakeZip({{"fine", Bytes(5000, 2)}});
    truncated.resize(truncated.size() / 2);
    for (const Bytes* input : {&bad_entry, &truncated}) {
        DECODED decoded = Decode(*input, -1);
        EXPECT_EQ(decoded.result, 0);
        EXPECT_EQ(decoded.bytes, *input);
    }
}

}  // namespace
