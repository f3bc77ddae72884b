#include "kzlibrary/file/kzfiledevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

TEST(KzFileDevice, PrefixHashIncludesTheColon) {
    EXPECT_EQ(KZStringCrcConst("GAME:"), 0x3C19307Du);
    EXPECT_NE(KZStringCrcConst("GAME"), 0x3C19307Du);
}

TEST(KzFileDevice, NamesAndPaths) {
    KZFILEDEVICE device;
    struct Case {
        std::string text;
        bool name;
        bool path;
    };
    const Case cases[] = {
        {"", false, true},
        {std::string(256, 'a'), true, true},
        {std::string(257, 'a'), false, false},
        {"a/b\\c:d", false, true},
        {"a b", false, false},
        {"file-1_$.BIN", true, true},
        {"caf\xC3\xA9", false, false},
        {"tab\t", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.IsValidName(c.text.c_str()), c.name) << c.text;
        EXPECT_EQ(device.IsValidPath(c.text.c_str()), c.path) << c.text;
    }
}

TEST(KzFileDevice, NameHashZeroIsRefusedAndKeepsTheOldName) {
    KZFILEDEVICE device;
    EXPECT_EQ(device.GetNameHash(), 0u);
    EXPECT_EQ(device.SetNameHash(0x1234), KZRESULT_SUCCESS);
    EXPECT_EQ(device.SetNameHash(0), KZRESULT_NULL_DEVICE_NAME);
    EXPECT_EQ(device.GetNameHash(), 0x1234u);
    string_crc out = 0;
    EXPECT_EQ(*static_cast<KZBASECLASS&>(device).GetNameHash(&out), 0x1234u);
}

TEST(KzFileDevice, DefaultTemporaryPathAppendsTheSuffixBehindThePrefix) {
    KZFILEDEVICE device;
    const char* full = "PLS:dir/file.bin";
    char* rest = nullptr;
    char* text = device.MakeTemporaryPath(nullptr, full + 4, full, 4, &rest);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "PLS:dir/file.bin.$");
    EXPECT_STREQ(rest, "dir/file.bin.$");
    EXPECT_EQ(rest, text + 4);
    KZHeap_Free(text);
    // A prefix length beyond the text stops at its end.
    text = device.MakeTemporaryPath(nullptr, "x", "AB", 10, &rest);
    EXPECT_STREQ(text, "ABx.$");
    KZHeap_Free(text);
}

TEST(KzFileDevice, DefaultsOfTheBase) {
    KZFILEDEVICE device;
    KZRESULT result = 0;
    KZFILE_INFO info;
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(*device.GetFileInfo(&result, &info, "x"), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(info.size, 0u);
    EXPECT_EQ(info.name[0], 0);
    EXPECT_EQ(*device.Format(&result), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(*device.CloseFile(&result, nullptr), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetSizeUnit(), 1u);
    EXPECT_TRUE(device.IsDevicePresent());
    EXPECT_TRUE(device.IsMediaPresent());
    EXPECT_TRUE(device.IsFormatted());
    EXPECT_FALSE(device.IsLinked());
}

// --- Memory device ----------------------------------------------------------

class MemoryDevice : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*device_.Init(&result, KZStringCrcConst("MEM:"), table_, sizeof table_), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result, &device_), KZRESULT_SUCCESS);
    }

    KZMEMORYFILEDEVICE device_;
    KZFILE module_;
    alignas(8) unsigned char table_[24 * 4 + 8];
    const char alpha_[6] = "alpha";
    const char beta_[5] = "beta";
};

TEST(KzMemoryFileDevice, InitNeedsMemoryForOneEntry) {
    KZMEMORYFILEDEVICE device;
    KZRESULT result;
    EXPECT_EQ(*device.Init(&result, 1, nullptr, 100), 0xDBA22522u);
    alignas(8) unsigned char memory[64];
    EXPECT_EQ(*device.Init(&result, 1, memory, 23), KZRESULT_OUT_OF_MEMORY);
    // The start is rounded up to 8 bytes before the entries are counted.
    EXPECT_EQ(*device.Init(&result, 1, memory + 1, 24), KZRESULT_OUT_OF_MEMORY);
    EXPECT_EQ(*device.Init(&result, 1, memory + 1, 31), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetCapacity(), 1);
    EXPECT_EQ(*device.Init(&result, 1, memory, 64), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetCapacity(), 2);
}

TEST_F(MemoryDevice, EntriesAreSortedByUnsignedHashAndFound) {
    const string_crc hashes[] = {30, 10, 0x80000000u, 20};
    for (string_crc hash : hashes) EXPECT_TRUE(device_.AddFile(hash, alpha_, 5));
    ASSERT_EQ(device_.GetCount(), 4);
    EXPECT_EQ(device_.GetEntries()[0].name_hash, 10u);
    EXPECT_EQ(device_.GetEntries()[1].name_hash, 20u);
    EXPECT_EQ(device_.GetEntries()[2].name_hash, 30u);
    EXPECT_EQ(device_.GetEntries()[3].name_hash, 0x80000000u);
    EXPECT_FALSE(device_.AddFile(99, alpha_, 5)) << "the table is full";
    device_.Clear();
    EXPECT_EQ(device_.GetCount(), 0);
    EXPECT_TRUE(device_.AddFile(99, alpha_, 5));
    EXPECT_FALSE(device_.AddFile(99, beta_, 4)) << "the same hash twice";
}

TEST_F(MemoryDevice, FilesAreReadThroughOrdinaryPaths) {
    ASSERT_TRUE(device_.AddFile(KZStringCrcConst("Face/Big.iff"), alpha_, 5));
    KZRESULT result;
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result, &info, "MEM:Face/Big.iff"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 5u);
    EXPECT_STREQ(info.name, "Face/Big.iff");
    // The key keeps its case.
    EXPECT_EQ(*module_.GetFileInfoSimple(&result, &info, "MEM:face/big.iff"), KZRESULT_FILE_NOT_FOUND);

    void* data = nullptr;
    uint64_t size = 0;
    ASSERT_EQ(*module_.ReadWholeFileSimple(&result, "MEM:Face/Big.iff", nullptr, &data, &size, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(static_cast<char*>(data), "alpha");
    KZHeap_Free(data);
}

TEST_F(MemoryDevice, RenameKeepsTheOthersFindable) {
    const char* names[] = {"one", "two", "three"};
    for (const char* name : names) ASSERT_TRUE(device_.AddFile(KZStringCrcConst(name), name, 3));
    KZRESULT result;
    KZFILE_INFO info;
    EXPECT_EQ(*device_.Rename(&result, "two", "zwei"), KZRESULT_SUCCESS);
    EXPECT_EQ(*device_.GetFileInfo(&result, &info, "two"), KZRESULT_FILE_NOT_FOUND);
    for (const char* name : {"one", "zwei", "three"}) {
        EXPECT_EQ(*device_.GetFileInfo(&result, &info, name), KZRESULT_SUCCESS) << name;
    }
    for (int i = 1; i < device_.GetCount(); ++i) {
        EXPECT_LT(device_.GetEntries()[i - 1].name_hash, device_.GetEntries()[i].name_hash);
    }
    EXPECT_EQ(*device_.Rename(&result, "two", "x"), KZRESULT_FILE_NOT_FOUND);
    // Onto an existing name: that file is replaced, the table stays consistent.
    EXPECT_EQ(*device_.Rename(&result, "one", "three"), KZRESULT_SUCCESS);
    EXPECT_EQ(device_.GetCount(), 2);
    EXPECT_EQ(*device_.Delete(&result, "three"), KZRESULT_SUCCESS);
    EXPECT_EQ(*device_.Delete(&result, "three"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(device_.GetCount(), 1);
}

TEST_F(MemoryDevice, OpensForWritingButEveryWriteIsRefused) {
    ASSERT_TRUE(device_.AddFile(KZStringCrcConst("w.bin"), alpha_, 5));
    KZFILEHANDLE handle;
    KZRESULT result;
    ASSERT_EQ(*module_.OpenSimple(&result, &handle, "MEM:w.bin", KZFILE_READ, KZFILE_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    EXPECT_EQ(*handle.WriteAt(&result, "x", 0, 1), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(handle.Write("x", 1), 0u);
    EXPECT_EQ(handle.GetPosition(), 0u);
    char bytes[5];
    EXPECT_EQ(handle.Read(bytes, 5), 5u);
    EXPECT_EQ(std::string(bytes, 5), "alpha");
    EXPECT_EQ(*handle.Close(&result), KZRESULT_SUCCESS);
}

TEST_F(MemoryDevice, DirectReadsNeverLeaveTheEntry) {
    ASSERT_TRUE(device_.AddFile(KZStringCrcConst("r.bin"), alpha_, 5));
    KZFILEHANDLE handle;
    KZRESULT result;
    ASSERT_EQ(*module_.OpenSimple(&result, &handle, "MEM:r.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char bytes[16] = {};
    EXPECT_EQ(*device_.ReadAt(&result, &handle, bytes, 3, 3), KZRESULT_READ_ERROR);
    EXPECT_EQ(*device_.ReadAt(&result, &handle, bytes, 6, 0), KZRESULT_READ_ERROR);
    EXPECT_EQ(*device_.ReadAt(&result, &handle, bytes, UINT64_MAX, 2), KZRESULT_READ_ERROR);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(*device_.ReadAt(&result, &handle, bytes, 3, 2), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(bytes, 2), "ha");
    // A file removed while open answers FILE_NOT_FOUND.
    device_.Clear();
    EXPECT_EQ(*device_.ReadAt(&result, &handle, bytes, 0, 1), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(handle.last_result, KZRESULT_FILE_NOT_FOUND);
}

}  // namespace
