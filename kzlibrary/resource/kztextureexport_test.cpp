#include "kzlibrary/resource/kztextureexport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/zip/kzziparchive.h"

namespace {

// A texture in memory: every byte of (face, level, slice) is face * 16 + level.
class MEMORY_TEXTURE : public KZTEXTUREEXPORT_SOURCE {
public:
    MEMORY_TEXTURE(uint32_t format, uint32_t width, uint32_t height, uint32_t faces, uint32_t mips, bool cube = false)
        : format_(format), width_(width), height_(height), faces_(faces), mips_(mips), cube_(cube) {}
    uint32_t GetFormat() const override { return format_; }
    uint32_t GetWidth() const override { return width_; }
    uint32_t GetHeight() const override { return height_; }
    uint32_t GetDepth() const override { return depth; }
    uint32_t GetArraySize() const override { return faces_; }
    uint32_t GetMipCount() const override { return mips_; }
    bool IsCubeKind() const override { return cube_; }
    uint32_t GetUsage() const override { return usage; }
    uint32_t GetAccess() const override { return access; }
    bool ReadLevel(uint32_t face, uint32_t level, uint32_t, void* out, uint64_t size) const override {
        std::memset(out, static_cast<int>(face * 16 + level), size);
        return true;
    }
    bool ReadLevelRgba8(uint32_t face, uint32_t level, uint32_t, void* out) const override {
        const uint32_t w = width_ >> level ? width_ >> level : 1, h = height_ >> level ? height_ >> level : 1;
        std::memset(out, static_cast<int>(face * 16 + level), uint64_t{w} * h * 4);
        return true;
    }
    uint32_t usage = 0;
    uint32_t access = 0;
    uint32_t depth = 1;

private:
    uint32_t format_, width_, height_, faces_, mips_;
    bool cube_;
};

std::string Metadata(const MEMORY_TEXTURE& texture, uint32_t first_face, uint32_t last_face, uint32_t first_mip,
                     uint32_t last_mip, int32_t kind, uint32_t format) {
    char text[1024];
    EXPECT_TRUE(KZTextureExport_BuildMetadata("FaceCapture", &texture, first_face, last_face, first_mip, last_mip,
                                              kind, format, text, sizeof text));
    return text;
}

TEST(TextureExportMetadata, MembersFollowKindUsageAndFormat) {
    MEMORY_TEXTURE cube(28, 64, 64, 6, 6, true);
    EXPECT_EQ(Metadata(cube, 0, 5, 0, 4, KZTEXTUREEXPORT_KIND_DDS, 0),
              "\"FaceCapture\": {\n\t\"Binary\": \"texture.dds\"\n}");
    EXPECT_EQ(Metadata(cube, 0, 5, 0, 4, KZTEXTUREEXPORT_KIND_PNG, 0),
              "\"FaceCapture\": {\n\t\"Binary\": \"texture.png\"\n\t\"Mips\": 5\n\t\"Faces\": 6\n}");
    cube.usage = 2;
    cube.access = 1;
    EXPECT_EQ(Metadata(cube, 0, 0, 0, 0, KZTEXTUREEXPORT_KIND_PNG, 28),
              "\"FaceCapture\": {\n\t\"Binary\": \"texture.png\"\n\t\"TexelUsage\": \"HEIGHT\"\n"
              "\t\"Format\": \"R8G8B8A8_UNORM\"\n\t\"GpuAccess\": \"WRITEONLY\"\n}");
    MEMORY_TEXTURE volume(28, 16, 16, 1, 3);
    volume.depth = 8;
    EXPECT_EQ(Metadata(volume, 0, 0, 1, 0, KZTEXTUREEXPORT_KIND_PNG, 120),
              "\"FaceCapture\": {\n\t\"Binary\": \"texture.png\"\n\t\"Format\": \"X16_TYPELESS_G8_UINT\"\n"
              "\t\"Depth\": 4\n}");
    char text[128];
    // A name cannot break the document open.
    ASSERT_TRUE(KZTextureExport_BuildMetadata("a\"b\\c\n", &cube, 0, 0, 0, 0, 0, 0, text, sizeof text));
    EXPECT_EQ(std::string(text).substr(0, 16), "\"a\\\"b\\\\c\\u000a\":");
    EXPECT_FALSE(KZTextureExport_BuildMetadata("x", &cube, 0, 0, 0, 0, 2, 0, text, sizeof text));
    EXPECT_FALSE(KZTextureExport_BuildMetadata("a long name that does not fit", &cube, 0, 0, 0, 0, 0, 0, text, 16));
}

std::string WritePackage(const MEMORY_TEXTURE& texture, uint32_t first_face, uint32_t last_face, uint32_t first_mip,
                         uint32_t last_mip, int32_t kind, bool* ok) {
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    *ok = KZTextureExport_WritePackage("FaceCapture", &texture, &stream, first_face, last_face, first_mip, last_mip,
                                       kind, 0, 0);
    return std::string(reinterpret_cast<const char*>(stream.buffer), stream.size);
}

template <class T>
T At(const std::string& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(TextureExport, PackageLayoutIsExact) {
    MEMORY_TEXTURE texture(28, 8, 8, 1, 2);
    bool ok = false;
    const std::string package = WritePackage(texture, 0, 0, 0, 1, KZTEXTUREEXPORT_KIND_DDS, &ok);
    ASSERT_TRUE(ok);
    ASSERT_GT(package.size(), 208u);
    const uint64_t zip_size = package.size() - 208;
    EXPECT_EQ(At<uint32_t>(package, 0x00), KZStringCrcConst("KZSTATICCONTEXT"));
    EXPECT_EQ(At<uint32_t>(package, 0x04), 200u);
    EXPECT_EQ(At<uint32_t>(package, 0x0C), 0u);
    EXPECT_EQ(At<int32_t>(package, 0x10), 2);
    EXPECT_EQ(At<uint64_t>(package, 0x18), 0x19u);
    EXPECT_EQ(At<int32_t>(package, 0x20), 1);
    EXPECT_EQ(At<uint64_t>(package, 0x28), 0x79u);
    const auto temp = At<KZSTATICCONTEXT_SECTION>(package, 0x30);
    EXPECT_EQ(temp.allocation_hash, 0x3DC6687Eu);
    EXPECT_EQ(temp.lookup_hash, 0x3DC6687Eu);
    EXPECT_EQ(temp.alignment, 1u);
    EXPECT_EQ(temp.size, zip_size);
    EXPECT_EQ(temp.file_offset, 200u);
    EXPECT_EQ(temp.stored_size, zip_size);
    EXPECT_EQ(temp.memory_block, 0u);
    const auto cell = At<KZSTATICCONTEXT_SECTION>(package, 0x68);
    EXPECT_EQ(cell.allocation_hash, 0xBB05A9C1u);
    EXPECT_EQ(cell.lookup_hash, 0xC84F5F2Au);
    EXPECT_EQ(cell.alignment, 8u);
    EXPECT_EQ(cell.size, 8u);
    EXPECT_EQ(cell.file_offset, 200 + zip_size);
    EXPECT_EQ(At<uint64_t>(package, 0xA0), 9u);
    EXPECT_EQ(At<uint32_t>(package, 0xA8), KZStringCrcConst("FaceCapture"));
    EXPECT_EQ(At<uint32_t>(package, 0xAC), 0x5C369069u);
    EXPECT_EQ(At<int32_t>(package, 0xB0), 2);
    EXPECT_EQ(At<uint64_t>(package, 0xB8), 0u);
    EXPECT_EQ(At<uint64_t>(package, 0xC0), 0u);
    EXPECT_EQ(package.substr(200, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(package.substr(package.size() - 8), std::string(8, '\0'));

    // Relocating and preparing again gives the same bytes.
    std::string block = package.substr(0, 200);
    std::vector<uint64_t> aligned(25);
    std::memcpy(aligned.data(), block.data(), 200);
    auto* header = reinterpret_cast<KZSTATICCONTEXT_FILE*>(aligned.data());
    ASSERT_EQ(KZSTATICCONTEXT::RelocatePackage(header), 1);
    ASSERT_EQ(KZSTATICCONTEXT::PrepareHeaderForFile(header), 1);
    EXPECT_EQ(std::memcmp(aligned.data(), block.data(), 200), 0);
}

// The archive's entries by name.
std::map<std::string, std::string> Entries(const std::string& package) {
    const std::string zip = package.substr(200, package.size() - 208);
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<char*>(zip.data()), zip.size(), 0, false, true, 1, false);
    KZZIPARCHIVE archive;
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Read(&result, &stream, 0);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    std::map<std::string, std::string> entries;
    for (int32_t i = 0; i < archive.entry_count; ++i) {
        KZZIPENTRY* entry = archive.entries[i];
        const char* data = static_cast<const char*>(entry->GetData(0));
        entries[entry->name] = std::string(data, entry->uncompressed_size);
    }
    return entries;
}

TEST(TextureExport, DdsEntryHoldsTheChosenLevels) {
    MEMORY_TEXTURE texture(28, 8, 8, 2, 3);
    bool ok = false;
    const std::string package = WritePackage(texture, 1, 1, 2, 0, KZTEXTUREEXPORT_KIND_DDS, &ok);
    ASSERT_TRUE(ok);
    auto entries = Entries(package);
    ASSERT_EQ(entries.count("metadata.json"), 1u);
    ASSERT_EQ(entries.count("texture.dds"), 1u);
    const std::string& dds = entries["texture.dds"];
    ASSERT_TRUE(KZDDS_IMAGE::IsDds(dds.data(), dds.size()));
    KZDDS_IMAGE image;
    std::memcpy(&image.header, dds.data(), 128);
    // The mip range was backwards: level 2 alone, 2x2, of face 1.
    EXPECT_EQ(image.GetMipCount(), 1u);
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetFaceCount(), 1u);
    EXPECT_EQ(dds.size(), 128u + 16);
    EXPECT_EQ(dds[128], 1 * 16 + 2);
}

// A texture that answers rectangles of units: each unit's bytes carry its
// row and column, and every rectangle asked for is noted.
class REGION_TEXTURE : public MEMORY_TEXTURE {
public:
    REGION_TEXTURE(uint32_t format, uint32_t width, uint32_t height) : MEMORY_TEXTURE(format, width, height, 1, 1) {}
    struct CALL {
        uint32_t x, y, width, height;
        bool operator==(const CALL&) const = default;
    };
    static uint8_t UnitByte(uint32_t x, uint32_t y, uint64_t byte) { return uint8_t(x * 7 + y * 13 + byte); }
    bool ReadRegion(uint32_t, uint32_t, uint32_t x, uint32_t y, uint32_t, uint32_t width, uint32_t height, void* out,
                    uint64_t row_pitch) const override {
        calls.push_back({x, y, width, height});
        const uint64_t unit = KZTextureExport_GetUnit(GetFormat()).bytes;
        EXPECT_LE(row_pitch * (height - 1) + width * unit, 16u * 1024) << "a read fits the 16 KiB strip";
        for (uint32_t row = 0; row < height; ++row)
            for (uint32_t u = 0; u < width; ++u)
                for (uint64_t b = 0; b < unit; ++b)
                    static_cast<uint8_t*>(out)[row * row_pitch + u * unit + b] = UnitByte(x + u, y + row, b);
        return true;
    }
    mutable std::vector<CALL> calls;
};

TEST(TextureExport, DdsRowsAreReadInStripsThatFitSixteenKilobytes) {
    using CALL = REGION_TEXTURE::CALL;
    const struct {
        const char* name;
        uint32_t format, width, height;
        std::vector<CALL> calls;
    } cases[] = {
        // 256-byte rows: 64 rows a strip.
        {"RGBA8 64 x 100", 28, 64, 100, {{0, 0, 64, 64}, {0, 64, 64, 36}}},
        // 32 KiB rows: each row in two pieces of 4,096 texels.
        {"RGBA8 8192 x 2", 28, 8192, 2, {{0, 0, 4096, 1}, {4096, 0, 4096, 1}, {0, 1, 4096, 1}, {4096, 1, 4096, 1}}},
        // A 5 x 5 level of BC1 is 2 x 2 blocks of 8 bytes.
        {"BC1 5 x 5", 71, 5, 5, {{0, 0, 2, 2}}},
        // 16-byte texels: pieces of 1,024 and the rest.
        {"RGBA32F 1100 x 1", 2, 1100, 1, {{0, 0, 1024, 1}, {1024, 0, 76, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        REGION_TEXTURE texture(c.format, c.width, c.height);
        KZMEMORYSTREAM stream;
        ASSERT_TRUE(stream.AttachNew(nullptr, 0));
        ASSERT_EQ(KZTextureExport_WriteDds(&texture, &stream, 0, 0, 0, 0), 1);
        EXPECT_EQ(texture.calls, c.calls);
        const uint64_t level = KZDds_GetLevelSize(c.format, c.width, c.height, 1);
        ASSERT_GT(stream.size, level);
        const uint8_t* texels = stream.buffer + (stream.size - level);
        // The units lie row after row, as a DDS keeps them.
        const KZTEXTUREEXPORT_UNIT unit = KZTextureExport_GetUnit(c.format);
        const uint32_t across = (c.width + unit.across - 1) / unit.across;
        for (uint64_t at = 0; at < level; ++at) {
            const uint64_t u = at / unit.bytes;
            ASSERT_EQ(texels[at], REGION_TEXTURE::UnitByte(uint32_t(u % across), uint32_t(u / across), at % unit.bytes))
                << at;
        }
    }
}

TEST(TextureExport, TheBaseRegionReadCutsTheRectangleOutOfTheLevel) {
    // Every byte of a level is face * 16 + level; the rectangle must stay inside.
    MEMORY_TEXTURE texture(71, 16, 16, 2, 1);
    uint8_t blocks[2 * 8 * 3] = {};
    ASSERT_TRUE(texture.ReadRegion(1, 0, 1, 1, 0, 3, 2, blocks, 3 * 8));
    for (uint8_t byte : blocks) EXPECT_EQ(byte, 16);
    EXPECT_FALSE(texture.ReadRegion(1, 0, 2, 0, 0, 3, 1, blocks, 3 * 8)) << "past the fourth block";
    EXPECT_FALSE(texture.ReadRegion(1, 0, 0, 3, 0, 1, 2, blocks, 8)) << "past the fourth row";
}

TEST(TextureExport, PngEntryStacksTheFaces) {
    MEMORY_TEXTURE cube(28, 4, 4, 6, 3, true);
    bool ok = false;
    const std::string package = WritePackage(cube, 0, 5, 0, 2, KZTEXTUREEXPORT_KIND_PNG, &ok);
    ASSERT_TRUE(ok);
    auto entries = Entries(package);
    ASSERT_EQ(entries.count("texture.png"), 1u);
    EXPECT_NE(entries["metadata.json"].find("\"Faces\": 6"), std::string::npos);
    // Decoding the entry gives one picture of six stacked faces.
    void* bytes = entries["texture.png"].data();
    uint64_t size = entries["texture.png"].size();
    uint8_t owned = 0;
    ASSERT_EQ(KZResourceData_Decode(&bytes, &size, nullptr, &owned, -1, 0), 1);
    ASSERT_EQ(owned, 1);
    KZDDS_IMAGE image;
    std::memcpy(&image.header, bytes, 128);
    EXPECT_EQ(image.GetWidth(), 4u);
    EXPECT_EQ(image.GetHeight(), 24u);
    KZHeap_Free(bytes);
}

TEST(TextureExport, UnknownKindWritesNothing) {
    MEMORY_TEXTURE texture(28, 8, 8, 1, 1);
    bool ok = true;
    EXPECT_EQ(WritePackage(texture, 0, 0, 0, 0, 2, &ok), "");
    EXPECT_FALSE(ok);
}

// Keeps what the TXTR record's archive held once the load decoded it.
class ARCHIVE_HANDLER : public KZRESOURCEHANDLER {
public:
    ARCHIVE_HANDLER() : KZRESOURCEHANDLER(0x5C369069u) {}
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context,
                      int, int) override {
        auto* loading = KZ_Cast<KZSTATICCONTEXT>(context);
        const uint64_t* slice = loading->GetSliceSize(package->IndexOf(record), 0);
        if (record->Slots()[0] && slice)
            archive.assign(reinterpret_cast<const char*>(record->Slots()[0]), *slice);
        name = record->name_hash;
        return 1;
    }
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*) override { return 1; }
    std::string archive;
    string_crc name = 0;
};

TEST(TextureExport, PackageWrittenToAFileLoadsBack) {
    kzfile_testing::LOGGING_DEVICE device("EXPORT:");
    KZRESULT result;
    KZFile_Get()->RegisterDevice(&result, &device);
    MEMORY_TEXTURE texture(28, 8, 8, 1, 2);
    ASSERT_TRUE(KZTextureExport_WritePackageToFile("FaceCapture", &texture, "EXPORT:face.iff", 0, 0, 0, 1,
                                                   KZTEXTUREEXPORT_KIND_DDS, 0, 28));
    EXPECT_FALSE(KZTextureExport_WritePackageToFile("FaceCapture", &texture, "NOWHERE:face.iff", 0, 0, 0, 1,
                                                    KZTEXTUREEXPORT_KIND_DDS, 0, 28));

    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators[3];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list;
    kzresource_testing::LinkLoadAllocators(allocators, &allocator_list);
    KZRESOURCEHANDLER_SENTINEL handlers;
    ARCHIVE_HANDLER handler;
    handlers.RegisterHandler(&handler);
    KZSTATICCONTEXT context;
    ASSERT_EQ(context.Load(KZStringCrcConst("FACE"), u"EXPORT:face.iff", &allocator_list, nullptr, &handlers, nullptr,
                           nullptr, 0, -1, 0, __LINE__, nullptr),
              1);
    EXPECT_EQ(handler.name, KZStringCrcConst("FaceCapture"));
    // The load decoded the archive: the DDS entry is a native texture binary now.
    auto entries = Entries(std::string(200, '\0') + handler.archive + std::string(8, '\0'));
    ASSERT_EQ(entries.count("texture.dds"), 1u);
    KZTEXTURE_BINARY native;
    ASSERT_GE(entries["texture.dds"].size(), sizeof native);
    std::memcpy(&native, entries["texture.dds"].data(), sizeof native);
    EXPECT_EQ(native.magic, KZTEXTURE_BINARY_MAGIC);
    EXPECT_EQ(native.mip_count, 2);
    EXPECT_NE(entries["metadata.json"].find("\"Format\": \"R8G8B8A8_UNORM\""), std::string::npos);
    context.Unload();
    KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("EXPORT:"));
}

}  // namespace
