#include "common/savesystem/savetypes.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "common/savesystem/savesystem.h"
#include "common/settings/settingssave.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

std::vector<uint8_t> WrittenFile(int type, const char* payload, size_t payload_bytes) {
    std::vector<uint8_t> file(SAVE_HEADER_BYTES + payload_bytes, 0xEE);
    std::memcpy(file.data() + SAVE_HEADER_BYTES, payload, payload_bytes);
    EXPECT_TRUE(SaveHeader_Write(type, file.data(), static_cast<uint32_t>(file.size()), 0));
    return file;
}

TEST(SaveHeaderTest, WritesBigEndianFieldsAndTheChecksumOfTheRest) {
    const std::vector<uint8_t> file = WrittenFile(1, "ABCD", 4);
    const uint8_t expected[28] = {0x7a, 0x0e, 0x43, 0xca, 0x4e, 0x4e, 0x4e, 0x4e, 0, 0, 0, 1, 0, 0, 0, 0x1c,
                                  0,    0,    0,    0,    0,    0,    0,    0,    'A', 'B', 'C', 'D'};
    ASSERT_EQ(file.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(file.data(), expected, sizeof expected), 0);
    EXPECT_TRUE(SaveHeader_Check(file.data(), file.size()));
}

TEST(SaveHeaderTest, AnyChangedByteFromOffsetFourFailsTheCheck) {
    const std::vector<uint8_t> file = WrittenFile(13, "game sliders payload", 20);
    for (size_t at = 4; at < file.size(); ++at) {
        std::vector<uint8_t> changed = file;
        changed[at] ^= 0x01;
        EXPECT_FALSE(SaveHeader_Check(changed.data(), changed.size())) << "byte " << at;
    }
}

TEST(SaveHeaderTest, RefusesHeadersThatDoNotFitTheBytesRead) {
    const std::vector<uint8_t> file = WrittenFile(5, "ABCDEFGH", 8);
    EXPECT_FALSE(SaveHeader_Check(file.data(), file.size() - 1));  // size beyond the data read
    EXPECT_FALSE(SaveHeader_Check(file.data(), 23));                // not even a header
    EXPECT_FALSE(SaveHeader_Check(nullptr, 100));
    std::vector<uint8_t> small(24, 0);
    EXPECT_TRUE(SaveHeader_Write(2, small.data(), 24, 0));
    small[15] = 4;  // a size below the header: fixing the CRC cannot make it pass
    EXPECT_FALSE(SaveHeader_Check(small.data(), small.size()));
    std::vector<uint8_t> bad_type = WrittenFile(27, "ABCD", 4);
    EXPECT_FALSE(SaveHeader_Check(bad_type.data(), bad_type.size()));
    EXPECT_FALSE(SaveHeader_Write(1, small.data(), 23, 0));
}

TEST(SaveTypeTest, SizeChecksByType) {
    const uint64_t settings = 19456 + TuneData_GetPackedSize() + GameCameraSettings_GetPackedSize();
    EXPECT_EQ(SaveType_GetSize(1), settings);
    EXPECT_EQ(settings, 24 + SettingsSave_GetSize());  // the header and the settings buffer
    const uint64_t sliders = TuneData_GetPackedSize() + 24;
    SAVE_SIZE_INPUTS inputs;
    inputs.teamBlockBytes = 1000;
    SaveType_SetSizeInputs(inputs);
    const struct { uint64_t size; int type; bool passes; } cases[] = {
        {33, 6, false}, {24, 6, true}, {0, 14, true}, {1, 14, false}, {5, 0, true}, {24, 16, false},
        {settings, 1, true}, {(settings + 31) / 32 * 32, 19, true}, {settings + 32, 1, false},
        {sliders, 13, true}, {1024, 9, true}, {1056, 9, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveType_CheckSize(c.size, c.type), c.passes) << c.size << " " << c.type;
    SaveType_SetSizeInputs(SAVE_SIZE_INPUTS{});
}

TEST(SaveTypeTest, ExtensionsMapBackToTypes) {
    EXPECT_EQ(SaveType_FromExtension("SLD"), 13);
    EXPECT_EQ(SaveType_FromExtension("ORS"), 17);
    EXPECT_EQ(SaveType_FromExtension("SMG"), 24);
    EXPECT_EQ(SaveType_FromExtension("XYZ"), 0);
    EXPECT_EQ(SaveType_FromExtension(nullptr), 0);
    EXPECT_STREQ(SaveType_GetInfo(17)->extension, "ORG");
    EXPECT_EQ(SaveType_GetInfo(26)->bit, 0x100000000ull);
    EXPECT_EQ(SaveType_GetInfo(27), nullptr);
}

TEST(SaveNameTest, OnlyPlainNamesWithASaveExtension) {
    const struct { const char* name; bool valid; } cases[] = {
        {"My Settings.STG", true}, {"Roster 2.ROS", true}, {"bad-name.STG", false}, {"bad_name.STG", false},
        {"../up.STG", false}, {"dir/x.STG", false}, {"a.b.STG", false}, {"plain", false}, {"", false},
        {".STG", false}, {"name.EXE", false}, {"c:x.STG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveName_IsValid(c.name), c.valid) << c.name;
    const std::string long_base(60, 'a');
    EXPECT_FALSE(SaveName_IsValid((long_base + ".STG").c_str()));  // 64 characters
    EXPECT_TRUE(SaveName_IsValid((long_base.substr(1) + ".STG").c_str()));
    EXPECT_STREQ(SaveName_GetBaseName("Career One.CMG"), "Career One");
}

TEST(SaveHeapTest, CreatedOnceWithItsFullSize) {
    SaveSystem_Init();
    KZHEAPINTERFACE* heap = MemoryCard_GetSaveHeap();
    ASSERT_NE(heap, nullptr);
    MemoryCard_AllocateSaveHeap();
    EXPECT_EQ(MemoryCard_GetSaveHeap(), heap);
    EXPECT_GE(heap->GetFreeBytes() + heap->GetUsedBytes(), SAVE_HEAP_BYTES - 4096);
    void* block = heap->Allocate(SAVE_HEAP_BYTES / 2, 32, 0, 0, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    heap->Free(block, 0, __LINE__);
    EXPECT_EQ(SaveSystem_GetListingCapacity(), 75776u);
    MemoryCard_ReleaseSaveHeap();
}

}  // namespace
