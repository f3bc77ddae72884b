#include "kzlibrary/file/kzsteamcloudfiledevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzsteam.h"
#include "platform/store/plat_store.h"
#include "platform/store/plat_store_testing.h"

namespace {

constexpr string_crc kSave = KZStringCrcConst("SAVE:");

class CloudDevice : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*KZSteam_Get()->Init(&result), KZRESULT_SUCCESS);
        KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS parameters;
        parameters.device_name_hash = kSave;
        ASSERT_EQ(*device_.Init(&result, &parameters), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result, &device_), KZRESULT_SUCCESS);
    }
    void TearDown() override { KZSteam_Get()->Shutdown(); }

    KZRESULT Open(KZFILEHANDLE* handle, const char* path, int32_t read, int32_t write, int32_t create) {
        KZRESULT result = 0;
        return *module_.OpenSimple(&result, handle, path, read, write, create);
    }
    KZRESULT Write(const char* path, const std::string& bytes) {
        KZRESULT result = 0;
        return *module_.WriteFileSimple(&result, path, bytes.data(), 0, bytes.size());
    }

    plat::store::ScopedStoreRoot root_;
    KZFILE module_;
    KZSTEAM_CLOUD_FILE_DEVICE device_;
    KZRESULT result_ = 0;
};

TEST(CloudDeviceInit, OnlyTheRightParameterBlockIsAccepted) {
    KZSTEAM_CLOUD_FILE_DEVICE device;
    KZRESULT result = 0;
    KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS parameters;
    EXPECT_EQ(KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS::TAG, 0x1E91649Bu);
    EXPECT_EQ(sizeof parameters, 16u);
    parameters.device_name_hash = kSave;
    parameters.tag = 0x1E91649Cu;
    EXPECT_EQ(*device.Init(&result, &parameters), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(*device.Init(&result, nullptr), KZRESULT_INVALID_PARAMETER);
    parameters.tag = KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS::TAG;
    EXPECT_EQ(*device.Init(&result, &parameters), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetNameHash(), 0xB90A4DAEu);
}

TEST_F(CloudDevice, OpensAcceptOnlyWholeReadsOrWholeWrites) {
    ASSERT_EQ(Write("SAVE:Settings", "abc"), KZRESULT_SUCCESS);
    struct Case {
        const char* path;
        int32_t read, write, create;
        KZRESULT answer;
        uint64_t size;
    };
    const Case cases[] = {
        {"SAVE:UserData", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE, KZRESULT_FILE_NOT_FOUND, 0},
        {"SAVE:Settings", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE, KZRESULT_SUCCESS, 3},
        {"SAVE:Settings", KZFILE_READ, KZFILE_WRITE, KZFILE_NO_CREATE, KZRESULT_INVALID_MODE_COMBINATION, 0},
        {"SAVE:Settings", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_CREATE_IF_NOT_EXIST, KZRESULT_INVALID_MODE_COMBINATION, 0},
        {"SAVE:Settings", KZFILE_NO_READ, KZFILE_WRITE, KZFILE_NO_CREATE, KZRESULT_SUCCESS, 0},
        {"SAVE:Settings", KZFILE_NO_READ, KZFILE_APPEND_WRITE, KZFILE_CREATE_NEW_ALWAYS, KZRESULT_SUCCESS, 0},
        {"SAVE:Settings", KZFILE_NO_READ, KZFILE_APPEND_WRITE, KZFILE_NO_CREATE, KZRESULT_INVALID_MODE_COMBINATION, 0},
        {"SAVE:Settings", KZFILE_SHARE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE, KZRESULT_INVALID_MODE_COMBINATION, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.read << "/" << c.write << "/" << c.create);
        KZFILEHANDLE handle;
        EXPECT_EQ(Open(&handle, c.path, c.read, c.write, c.create), c.answer);
        EXPECT_EQ(handle.last_result, c.answer);
        EXPECT_EQ(handle.size, c.size);
        EXPECT_EQ(handle.position, 0u);
        EXPECT_EQ(handle.temporary_path, nullptr);  // written in place
        EXPECT_EQ(handle.device != nullptr, c.answer == KZRESULT_SUCCESS);
    }
    // None of the opens for writing touched the file.
    char buffer[3];
    EXPECT_EQ(*module_.ReadFileSimple(&result_, "SAVE:Settings", buffer, 0, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(CloudDevice, FilesMoveWholeAtPositionZero) {
    const std::string content(100, 'x');
    {
        KZFILEHANDLE handle;
        ASSERT_EQ(Open(&handle, "SAVE:UserData", KZFILE_NO_READ, KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS),
                  KZRESULT_SUCCESS);
        EXPECT_EQ(*handle.WriteAt(&result_, "tail", 4096, 4), KZRESULT_INVALID_OPERATION);
        EXPECT_FALSE(KZSteam_Get()->FileExists("UserData"));  // nothing written
        EXPECT_EQ(*handle.WriteAt(&result_, content.data(), 0, content.size()), KZRESULT_SUCCESS);
        EXPECT_EQ(handle.size, content.size());
        EXPECT_EQ(*handle.Close(&result_), KZRESULT_SUCCESS);
    }
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "SAVE:UserData", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE), KZRESULT_SUCCESS);
    EXPECT_EQ(handle.size, 100u);
    std::string back(100, '\0');
    EXPECT_EQ(*handle.ReadAt(&result_, back.data(), 0, 99), KZRESULT_READ_ERROR);
    EXPECT_EQ(*handle.ReadAt(&result_, back.data(), 1, 99), KZRESULT_INVALID_OPERATION);
    EXPECT_EQ(*handle.ReadAt(&result_, back.data(), 0, 100), KZRESULT_SUCCESS);
    EXPECT_EQ(back, content);
    // A stream read of the whole file at the start works too.
    handle.SetPosition(0);
    std::string streamed(100, '\0');
    EXPECT_EQ(handle.Read(streamed.data(), 100), 100u);
    EXPECT_EQ(streamed, content);
}

TEST_F(CloudDevice, EmptyFilesAndFailedWritesAreToldApart) {
    ASSERT_EQ(Write("SAVE:Empty", ""), KZRESULT_SUCCESS);
    KZFILE_INFO info;
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "SAVE:Empty"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 0u);
    // Names the storage cannot hold fail at the write, as do writes before init.
    EXPECT_EQ(Write("SAVE:bad name", "x"), KZRESULT_WRITE_ERROR);
    EXPECT_EQ(Write("SAVE:", ""), KZRESULT_WRITE_ERROR);
    KZSteam_Get()->Shutdown();
    EXPECT_EQ(Write("SAVE:Settings", "abc"), KZRESULT_WRITE_ERROR);
    EXPECT_EQ(Write("SAVE:Empty", ""), KZRESULT_WRITE_ERROR);
    KZFILEHANDLE handle;
    EXPECT_EQ(Open(&handle, "SAVE:Empty", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE), KZRESULT_FILE_NOT_FOUND);
}

TEST(CloudDeviceSaves, ARefusedWriteLeavesThePreviousSave) {
    plat::store::ScopedStoreRoot root;
    plat::ScopedEnvironment environment;
    environment.Set("KZPLAT_STORE_QUOTA", "8");
    KZRESULT result = 0;
    ASSERT_EQ(*KZSteam_Get()->Init(&result), KZRESULT_SUCCESS);
    KZFILE module;
    KZSTEAM_CLOUD_FILE_DEVICE device;
    KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS parameters;
    parameters.device_name_hash = kSave;
    device.Init(&result, &parameters);
    module.RegisterDevice(&result, &device);

    EXPECT_EQ(*module.WriteFileSimple(&result, "SAVE:UserData", "first", 0, 5), KZRESULT_SUCCESS);
    EXPECT_EQ(*module.WriteFileSimple(&result, "SAVE:UserData", "second try", 0, 10), KZRESULT_WRITE_ERROR);
    char back[5];
    EXPECT_EQ(*module.ReadFileSimple(&result, "SAVE:UserData", back, 0, 5), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(back, 5), "first");
    EXPECT_EQ(device.GetTotalSpace(), 8u);
    EXPECT_EQ(device.GetFreeSpace(), 3u);
    KZSteam_Get()->Shutdown();
}

TEST_F(CloudDevice, PathsCannotLeaveTheStore) {
    ASSERT_EQ(Write("SAVE:keep", "x"), KZRESULT_SUCCESS);
    EXPECT_FALSE(module_.IsValidPath("SAVE:../escape"));
    EXPECT_FALSE(module_.IsValidPath("SAVE:dir/file"));
    EXPECT_FALSE(module_.IsValidPath("SAVE:/etc/passwd"));
    EXPECT_TRUE(module_.IsValidPath("SAVE:Career0001"));
    EXPECT_EQ(Write("SAVE:../escape", "x"), KZRESULT_WRITE_ERROR);
    EXPECT_EQ(Write("SAVE:/tmp/escape", "x"), KZRESULT_WRITE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(root_.root() + "/escape"));
    EXPECT_EQ(*module_.DeleteSimple(&result_, "SAVE:../remote"), KZRESULT_STEAM_FILE_DELETE_FAILED);
    EXPECT_TRUE(std::filesystem::exists(root_.remote_folder() + "/keep"));
}

TEST_F(CloudDevice, FileInfoCarriesEngineTimeAndFolderInfoListsEverything) {
    ASSERT_EQ(Write("SAVE:b", "22"), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("SAVE:a", "1"), KZRESULT_SUCCESS);
    // A file whose time stamp is 0: the engine time of 1 January 1970 00:00.
    std::filesystem::last_write_time(root_.remote_folder() + "/a",
                                     std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds{}));
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "SAVE:a"), KZRESULT_SUCCESS);
    EXPECT_STREQ(info.name, "a");
    EXPECT_EQ(info.size, 1u);
    EXPECT_EQ(info.time, 210866760000000);
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "SAVE:missing"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(info.size, 0u);

    for (const char* folder : {"SAVE:", "SAVE:any/folder", "SAVE:*.*"}) {
        SCOPED_TRACE(folder);
        KZFILE_INFO* entries = nullptr;
        int32_t count = 0;
        ASSERT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, folder, &entries, &count), KZRESULT_SUCCESS);
        ASSERT_EQ(count, 2);
        EXPECT_STREQ(entries[0].name, "a");
        EXPECT_EQ(entries[0].time, 210866760000000);
        EXPECT_STREQ(entries[1].name, "b");
        EXPECT_EQ(entries[1].size, 2u);
        EXPECT_GT(entries[1].time, 210866760000000 + 1600000000000);
        KZHeap_Free(entries);
    }
    EXPECT_EQ(*module_.DeleteSimple(&result_, "SAVE:a"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "SAVE:b"), KZRESULT_SUCCESS);
    KZFILE_INFO* entries = reinterpret_cast<KZFILE_INFO*>(1);
    int32_t count = 5;
    EXPECT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, "SAVE:", &entries, &count), KZRESULT_SUCCESS);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(CloudDevice, QuotaAndUnsupportedOperations) {
    ASSERT_EQ(Write("SAVE:a", "1234"), KZRESULT_SUCCESS);
    EXPECT_EQ(device_.GetTotalSpace(), plat::store::kDefaultQuotaBytes);
    EXPECT_EQ(device_.GetFreeSpace(), plat::store::kDefaultQuotaBytes - 4);
    EXPECT_EQ(*module_.RenameSimple(&result_, "SAVE:a", "SAVE:b"), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "SAVE:dir"), KZRESULT_NOT_SUPPORTED);
    int64_t time = 0;
    EXPECT_EQ(*module_.SetFileTime(&result_, "SAVE:a", &time), KZRESULT_NOT_SUPPORTED);
}

}  // namespace
