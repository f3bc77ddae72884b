#include "kzlibrary/file/kzfiledevices.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/file/kzbinfiledevice.h"
#include "kzlibrary/file/kzbinfiledevice_testing.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzfilesystem.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kznetworkfileclient_testing.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/system/kzsystem.h"

namespace {

using kzfile_testing::TEMP_FOLDER;

TEST(DeviceTable, NamesAndFeatureCodes) {
    EXPECT_EQ(KZFILEDEVICES_GAME, 0x3c19307du);
    EXPECT_EQ(KZFILEDEVICES_PLS, 0xc453733fu);
    EXPECT_EQ(KZFILEDEVICES_TMP, 0x61dedd9cu);
    EXPECT_EQ(KZFILEDEVICES_CDN, 0x7780b6eau);
    EXPECT_EQ(KZFILEDEVICES_SYNC, 0x68c86790u);
    EXPECT_EQ(KZFILEDEVICES_BIN, 0xc7e442dcu);
    EXPECT_EQ(KZFILEDEVICES_DEBUG, 0x9746427du);
    struct Code {
        string_crc key;
        string_crc hash;
        uint64_t value;
    };
    const Code codes[] = {
        {KZFEATURECODE_KEY_TMP_DEVICE_SIZE, 0x3bac0a40, 2147450880},
        {KZFEATURECODE_KEY_TMP_DEVICE_BLOCK_SIZE, 0x31140e39, 1024},
        {KZFEATURECODE_KEY_CDN_DEVICE_SIZE, 0x0478cf3f, 3221192704},
        {KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE, 0x6c945ae5, 1024},
        {KZFEATURECODE_KEY_SYNC_DEVICE_SIZE, 0x68f7a3a7, 943685632},
        {KZFEATURECODE_KEY_SYNC_DEVICE_BLOCK_SIZE, 0x3594c0ae, 1024},
    };
    for (const Code& c : codes) {
        EXPECT_EQ(c.key, c.hash);
        EXPECT_EQ(KZFeatureCode_GetList()->GetInt64(c.key), c.value) << std::hex << c.hash;
    }
    EXPECT_EQ(KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, 0x804417ecu);
    EXPECT_EQ(KZFEATURECODE_KEY_SYNC_DEVICE_FORMAT, 0x7dd85602u);
    int64_t format_time = -1;
    KZFeatureCode_GetList()->GetDateTime(KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, &format_time);
    EXPECT_EQ(format_time, 0);
}

// Small images through the feature codes, in a user folder of the test's own.
class Mounting : public ::testing::Test {
protected:
    void SetUp() override {
        for (string_crc key : {KZFEATURECODE_KEY_TMP_DEVICE_SIZE, KZFEATURECODE_KEY_CDN_DEVICE_SIZE,
                               KZFEATURECODE_KEY_SYNC_DEVICE_SIZE}) {
            SetCode(key, 65536);
        }
        for (string_crc key : {KZFEATURECODE_KEY_TMP_DEVICE_BLOCK_SIZE, KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE,
                               KZFEATURECODE_KEY_SYNC_DEVICE_BLOCK_SIZE}) {
            SetCode(key, 64);
        }
        FileDevices_SetUserFolder((temp_.path + "/user").c_str());
    }
    void TearDown() override {
        for (auto& [key, value] : saved_) Codes()->SetInt64(&result_, key, value);
        KZFeatureCode_GetList()->SetDateTime(&result_, KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, 0);
        FileDevices_SetUserFolder(nullptr);
    }
    static KZFEATURECODES* Codes() { return KZFeatureCode_GetList(); }
    void SetCode(string_crc key, uint64_t value) {
        saved_.emplace_back(key, Codes()->GetInt64(key));
        Codes()->SetInt64(&result_, key, value);
    }
    KZRESULT Mount(int32_t platform = 1) {
        module_.reset(new KZFILE);
        return *FileDevices_Mount(&result_, platform, module_.get());
    }
    std::vector<string_crc> Registered() {
        std::vector<string_crc> names;
        for (KZFILEDEVICE* device = module_->device_ring.previous_device; device != &module_->device_ring;
             device = device->previous_device) {
            names.push_back(device->GetNameHash());
        }
        return names;
    }
    uint64_t Total(string_crc device) { return module_->FindDevice(device)->GetTotalSpace(); }

    TEMP_FOLDER temp_;
    std::unique_ptr<KZFILE> module_;
    std::vector<std::pair<string_crc, uint64_t>> saved_;
    KZRESULT result_ = 0;
};

TEST_F(Mounting, EveryDeviceInOrderWithGameCurrent) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(Registered(), (std::vector<string_crc>{KZFILEDEVICES_GAME, KZFILEDEVICES_PLS, KZFILEDEVICES_TMP,
                                                     KZFILEDEVICES_CDN, KZFILEDEVICES_SYNC}));
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_GAME));
    EXPECT_EQ(std::string(FileDevices_GetUserFolder()), temp_.path + "/user/") << "a separator is appended";
    EXPECT_TRUE(temp_.Exists("user/TMP.BIN"));
    EXPECT_TRUE(temp_.Exists("user/CDN.BIN"));
    EXPECT_TRUE(temp_.Exists("user/SYNC.BIN"));
    EXPECT_EQ(Total(KZFILEDEVICES_SYNC), 65536u);
    ASSERT_EQ(*module_->WriteFileSimple(&result_, "PLS:note.txt", "n", 0, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(temp_.Get("user/note.txt"), "n");

    FileDevices_SetUserFolder((temp_.path + "/user/").c_str());
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(FileDevices_GetUserFolder()), temp_.path + "/user/") << "kept as it is";
}

TEST_F(Mounting, ScratchIsFormattedAtEveryStartContentOnlyWhenItsTimeHasCome) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    for (const char* path : {"TMP:a", "CDN:a", "SYNC:a"}) {
        ASSERT_EQ(*module_->WriteFileSimple(&result_, path, "data", 0, 4), KZRESULT_SUCCESS) << path;
    }
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    KZFILE_INFO info;
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "TMP:a"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "CDN:a"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "SYNC:a"), KZRESULT_SUCCESS);

    KZFILE_INFO image;
    ASSERT_EQ(*module_->GetFileInfoSimple(&result_, &image, "PLS:CDN.BIN"), KZRESULT_SUCCESS);
    Codes()->SetDateTime(&result_, KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, image.time);
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "CDN:a"), KZRESULT_SUCCESS) << "not written before it";
    Codes()->SetDateTime(&result_, KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, image.time + 1);
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "CDN:a"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(*module_->GetFileInfoSimple(&result_, &info, "SYNC:a"), KZRESULT_SUCCESS);
}

TEST_F(Mounting, ASoundSyncImageKeepsItsOwnSize) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    Codes()->SetInt64(&result_, KZFEATURECODE_KEY_SYNC_DEVICE_SIZE, 131072);
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(Total(KZFILEDEVICES_SYNC), 65536u);
    std::remove((temp_.path + "/user/SYNC.BIN").c_str());
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    EXPECT_EQ(Total(KZFILEDEVICES_SYNC), 131072u) << "a missing one is made with the codes' size";
}

TEST_F(Mounting, WithoutAUserFolderOnlyGameIsMounted) {
    FileDevices_SetUserFolder("");
    EXPECT_EQ(Mount(), KZRESULT_NO_USER_FOLDER);
    EXPECT_EQ(Registered(), std::vector<string_crc>{KZFILEDEVICES_GAME});
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_GAME));
    EXPECT_EQ(Mount(0), KZRESULT_SUCCESS) << "no platform devices wanted";
    EXPECT_EQ(Registered(), std::vector<string_crc>{KZFILEDEVICES_GAME});
}

TEST_F(Mounting, AFailingImageEndsTheSequence) {
    Codes()->SetInt64(&result_, KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE, 100);
    EXPECT_EQ(Mount(), KZRESULT_IMAGE_INVALID_BLOCK_SIZE);
    EXPECT_EQ(Registered(), (std::vector<string_crc>{KZFILEDEVICES_GAME, KZFILEDEVICES_PLS, KZFILEDEVICES_TMP}));
    KZFILEHANDLE handle;
    EXPECT_EQ(*module_->OpenSimple(&result_, &handle, "SYNC:a", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_DEVICE_NOT_FOUND);
}

TEST_F(Mounting, WithoutTheArchiveTheRunIsMarkedAndDebugIsADeviceOfItsOwn) {
    module_.reset(new KZFILE);
    module_->flags[0] = 1;
    KZSystem_Get()->status = 0;
    FileDevices_Init(module_.get());
    EXPECT_EQ(KZSystem_Get()->status, KZSYSTEM_STATUS_NO_ARCHIVE);
    auto* debug = KZ_Cast<KZWIN32FILEDEVICE>(module_->FindDevice(KZFILEDEVICES_DEBUG));
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(std::string(debug->GetRoot()).rfind("../DEBUG", 0), 0u) << debug->GetRoot();
    EXPECT_EQ(module_->FindDevice(KZFILEDEVICES_BIN), nullptr);
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_GAME));
    KZSystem_Get()->status = 0;
}

// Runs the whole start-up in a working folder of the test's own.
class StartUp : public Mounting {
protected:
    void SetUp() override {
        Mounting::SetUp();
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        std::filesystem::create_directories(temp_.path + "/game");
        ASSERT_EQ(chdir((temp_.path + "/game").c_str()), 0);
        KZSystem_Get()->status = 0;
        module_.reset(new KZFILE);
        module_->flags[0] = 1;
        module_->flags[1] = 1;
    }
    void TearDown() override {
        // The devices let go of their files before the folder goes.
        module_.reset();
        KZSystem_Get()->status = 0;
        EXPECT_EQ(chdir(previous_), 0);
        Mounting::TearDown();
    }
    char previous_[4096] = {};
};

TEST_F(StartUp, WithTheArchiveBinIsCurrentAndDebugFilesGoToTheScratchImage) {
    kzbinfile_testing::WriteArchive(temp_.path + "/game", 16, {{"data/x.iff", "archived"}}, {});
    FileDevices_Init(module_.get());
    EXPECT_EQ(KZSystem_Get()->status, 0u);
    EXPECT_EQ(Registered(),
              (std::vector<string_crc>{KZFILEDEVICES_GAME, KZFILEDEVICES_PLS, KZFILEDEVICES_TMP, KZFILEDEVICES_CDN,
                                       KZFILEDEVICES_SYNC, KZFILEDEVICES_BIN, KZFILEDEVICES_DEBUG}));
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_BIN));
    EXPECT_EQ(kzfile_testing::ReadWhole(module_.get(), "DATA/X.IFF", &result_), "archived");
    ASSERT_EQ(*module_->WriteFileSimple(&result_, "DEBUG:log.txt", "log", 0, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(kzfile_testing::ReadWhole(module_.get(), "TMP:log.txt", &result_), "log");
}

TEST_F(StartUp, ATableWithABadMagicTakesTheDevelopmentRoute) {
    temp_.Put("game/0A", std::string(64, 'x'));
    FileDevices_Init(module_.get());
    EXPECT_EQ(KZSystem_Get()->status, KZSYSTEM_STATUS_NO_ARCHIVE);
    EXPECT_EQ(module_->FindDevice(KZFILEDEVICES_BIN), nullptr);
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_GAME));
    ASSERT_EQ(*module_->WriteFileSimple(&result_, "DEBUG:log.txt", "log", 0, 3), KZRESULT_SUCCESS);
    std::string build =
        KZSystem_Get()->GetBuildText(KZSYSTEM_BUILD_NAME) ? KZSystem_Get()->GetBuildText(KZSYSTEM_BUILD_NAME) : "";
    EXPECT_TRUE(temp_.Exists(build.empty() ? "DEBUG/log.txt" : "DEBUG/" + build + "/log.txt"))
        << "beside the working folder, not inside it";
    EXPECT_EQ(*module_->DeleteSimple(&result_, "DEBUG:../../outside"), KZRESULT_HOST_DELETE_FAILED)
        << "paths stay below the debug folder";
}

std::string BuildSuffix() {
    const char* name = KZSystem_Get()->GetBuildText(KZSYSTEM_BUILD_NAME);
    return name && *name ? std::string("/") + name : "";
}

TEST_F(StartUp, ANamedNetworkFileServerTakesTheDebugFiles) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds have no network files";
#endif
    kznetworkfile_testing::FAKE_SERVER server;
    server.Start();
    std::string named = "127.0.0.1:" + std::to_string(server.port);
    setenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE, named.c_str(), 1);
    KZRESULT mounted = *FileDevices_MountDebug(&result_, 1, module_.get());
    unsetenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE);
    ASSERT_EQ(mounted, KZRESULT_SUCCESS);
    EXPECT_EQ(module_->GetCurrentDevice(), module_->FindDevice(KZFILEDEVICES_NETWORK));
    EXPECT_EQ(KZ_Cast<KZPREFIXFILEDEVICE>(module_->FindDevice(KZFILEDEVICES_DEBUG)) != nullptr, true);
    ASSERT_EQ(*module_->WriteFileSimple(&result_, "DEBUG:log.txt", "net", 0, 3), KZRESULT_SUCCESS);
    module_->UnregisterDevice(&result_, KZFILEDEVICES_NETWORK);  // hangs up
    server.Join();
    EXPECT_EQ(server.files["../DEBUG" + BuildSuffix() + "/log.txt"], "net");
}

TEST_F(StartUp, WithoutTheOptionOrANamedServerDebugFilesStayHere) {
    setenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE, "127.0.0.1:1", 1);
    KZRESULT mounted = *FileDevices_MountDebug(&result_, 0, module_.get());
    unsetenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE);
    ASSERT_EQ(mounted, KZRESULT_SUCCESS);
    EXPECT_NE(KZ_Cast<KZWIN32FILEDEVICE>(module_->FindDevice(KZFILEDEVICES_DEBUG)), nullptr);
    // Only a server on this machine is ever used: the protocol has no login.
    for (const char* named : {"", "nonsense", ":80", "127.0.0.1:99999", "127.0.0.1:12x", "10.0.0.5:4600",
                              "files.example.net:4600", "128.0.0.1:4600"}) {
        setenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE, named, 1);
        mounted = *FileDevices_MountDebug(&result_, 1, module_.get());
        unsetenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE);
        EXPECT_EQ(mounted, KZRESULT_SUCCESS) << named;
        EXPECT_NE(KZ_Cast<KZWIN32FILEDEVICE>(module_->FindDevice(KZFILEDEVICES_DEBUG)), nullptr) << named;
        EXPECT_EQ(module_->FindDevice(KZFILEDEVICES_NETWORK), nullptr) << named;
    }
}

}  // namespace
