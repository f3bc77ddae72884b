#include "kzlibrary/file/kzhostfiledevice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/system/kzsystem.h"

namespace {

using kzfile_testing::TEMP_FOLDER;

TEST(Win32FileDevice, InitCreatesEveryLevelOfTheRoot) {
    TEMP_FOLDER temp;
    KZWIN32FILEDEVICE device;
    EXPECT_EQ(KZWin32FileDevice_Init(&device, KZStringCrcConst("PLS:"), (temp.path + "/a/b/c").c_str()),
              KZRESULT_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(temp.path + "/a/b/c"));
    EXPECT_EQ(device.GetNameHash(), KZStringCrcConst("PLS:"));
    EXPECT_EQ(device.ClassIdOf(), KZStringCrcConst("KZWIN32FILEDEVICE"));
    EXPECT_EQ(KZWin32FileDevice_Init(&device, 0, temp.path.c_str()), KZRESULT_NULL_DEVICE_NAME);
}

class Win32Device : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KZWin32FileDevice_Init(&device_, KZStringCrcConst("GAME:"), temp_.path.c_str()), KZRESULT_SUCCESS);
    }
    KZRESULT OpenDirect(KZFILEHANDLE* handle, const char* path, int32_t read, int32_t write, int32_t create) {
        handle->SetOpenState(&device_, read, write, create, KZFile_CopyText(nullptr, path, std::strlen(path)), nullptr);
        KZRESULT result;
        return *device_.Open(&result, handle, path, read, write, create);
    }

    TEMP_FOLDER temp_;
    KZWIN32FILEDEVICE device_;
    KZRESULT result_ = 0;
};

TEST_F(Win32Device, CreateNewAlwaysWithoutReadTruncatesOrCreates) {
    temp_.Put("old.bin", "0123456789");
    for (const char* name : {"old.bin", "new.bin"}) {
        KZFILEHANDLE handle;
        ASSERT_EQ(OpenDirect(&handle, name, KZFILE_NO_READ, KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS), KZRESULT_SUCCESS)
            << name;
        EXPECT_EQ(handle.size, 0u) << name;
        EXPECT_EQ(*handle.WriteAt(&result_, "xy", 0, 2), KZRESULT_SUCCESS);
        char byte;
        EXPECT_EQ(*handle.ReadAt(&result_, &byte, 0, 1), KZRESULT_INVALID_MODE) << "opened without read access";
        handle.Close(&result_);
        EXPECT_EQ(temp_.Get(name), "xy") << name;
    }
    KZFILEHANDLE handle;
    EXPECT_EQ(OpenDirect(&handle, "none.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_HOST_OPEN_FAILED);
    EXPECT_EQ(handle.platform_error, static_cast<uint32_t>(ENOENT));
}

TEST_F(Win32Device, TheSystemCountsOpenHostFiles) {
    temp_.Put("a.bin", "a");
    int32_t before = KZSystem_Get()->open_files;
    {
        KZFILEHANDLE first, second, third;
        ASSERT_EQ(OpenDirect(&first, "a.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE), KZRESULT_SUCCESS);
        ASSERT_EQ(OpenDirect(&second, "a.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE), KZRESULT_SUCCESS);
        EXPECT_EQ(OpenDirect(&third, "none.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
                  KZRESULT_HOST_OPEN_FAILED);
        EXPECT_EQ(KZSystem_Get()->open_files, before + 2) << "a failed open counts nothing";
        first.Close(&result_);
        EXPECT_EQ(KZSystem_Get()->open_files, before + 1);
    }
    EXPECT_EQ(KZSystem_Get()->open_files, before);
}

TEST_F(Win32Device, AttributeWordsFollowTheOwnerWriteBit) {
    temp_.Put("ro.bin", "r");
    temp_.Put("rw.bin", "w");
    std::filesystem::create_directories(temp_.path + "/ro_folder");
    ASSERT_EQ(chmod((temp_.path + "/ro.bin").c_str(), 0444), 0);
    ASSERT_EQ(chmod((temp_.path + "/ro_folder").c_str(), 0555), 0);
    struct Case {
        const char* path;
        uint32_t attributes;
    };
    const Case cases[] = {{"ro.bin", 0x124}, {"rw.bin", 0x092}, {"ro_folder", 0x324}};
    for (const Case& c : cases) {
        KZFILE_INFO info;
        ASSERT_EQ(*device_.GetFileInfo(&result_, &info, c.path), KZRESULT_SUCCESS) << c.path;
        EXPECT_EQ(info.attributes, c.attributes) << c.path;
    }
    chmod((temp_.path + "/ro_folder").c_str(), 0755);
}

TEST_F(Win32Device, ListingsNeverHoldTheDotEntries) {
    temp_.Put("data/.hidden", "h");
    temp_.Put("data/a.iff", "a");
    for (const char* pattern : {"data", "data/.*", "data/*", "data/*.*"}) {
        KZFILE_INFO* entries = nullptr;
        int32_t count = 0;
        ASSERT_EQ(*device_.GetFolderInfo(&result_, nullptr, pattern, &entries, &count), KZRESULT_SUCCESS);
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_STRNE(entries[i].name, ".") << pattern;
            EXPECT_STRNE(entries[i].name, "..") << pattern;
        }
        EXPECT_EQ(count, std::string(pattern) == "data/.*" ? 1 : 2) << pattern;
        KZHeap_Free(entries);
    }
}

TEST_F(Win32Device, DotSegmentsAreRemovedBeforeTheHostSeesThePath) {
    temp_.Put("a/c", "c");
    KZFILE_INFO info;
    EXPECT_EQ(*device_.GetFileInfo(&result_, &info, "a/./b/../c"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 1u);
    EXPECT_EQ(*device_.Delete(&result_, "a\\.\\c"), KZRESULT_SUCCESS);
    EXPECT_FALSE(temp_.Exists("a/c"));
    EXPECT_EQ(*device_.Delete(&result_, "a"), KZRESULT_SUCCESS) << "an empty folder is deleted too";
}

}  // namespace
