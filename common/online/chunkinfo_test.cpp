#include "common/online/chunkinfo.h"

#include <gtest/gtest.h>

#include <string>

#include "common/main/main_boot.h"
#include "common/online/syncservice.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"

namespace {

// Stands in for "GAME:" while a case runs, putting the real one back after.
class GAME_DEVICE {
public:
    GAME_DEVICE() : device("GAME:") {
        KZRESULT result;
        real_ = KZFile_Get()->FindDevice(KZStringCrcConst("GAME:"));
        if (real_) KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("GAME:"));
        KZFile_Get()->RegisterDevice(&result, &device);
    }
    ~GAME_DEVICE() {
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("GAME:"));
        if (real_) KZFile_Get()->RegisterDevice(&result, real_);
        ChunkInfo_Reset();
    }
    kzfile_testing::LOGGING_DEVICE device;

private:
    KZFILEDEVICE* real_ = nullptr;
};

TEST(ChunkInfo, AReadRecordIsKeptAndAMissingOneChangesNothing) {
    GAME_DEVICE game;
    game.device.files["chunkinfo.bin"] = std::string("\x01\x02\x03\x04\x05", 5);
    ASSERT_TRUE(ChunkInfo_Read(CHUNKINFO_FILE));
    EXPECT_TRUE(ChunkInfo_IsLoaded());
    EXPECT_EQ(ChunkInfo_GetSize(), 5u);
    EXPECT_EQ(static_cast<const char*>(ChunkInfo_GetData())[4], '\x05');

    game.device.files.clear();
    EXPECT_FALSE(ChunkInfo_Read(CHUNKINFO_FILE));
    EXPECT_EQ(ChunkInfo_GetSize(), 5u);  // the record read before stays
    EXPECT_FALSE(ChunkInfo_Read(nullptr));
}

TEST(ChunkInfo, ARecordTooLargeToBeOursIsRefusedUnread) {
    GAME_DEVICE game;
    game.device.files["chunkinfo.bin"] = std::string(CHUNKINFO_MAX_BYTES + 1, 'x');
    EXPECT_FALSE(ChunkInfo_Read(CHUNKINFO_FILE));
    EXPECT_FALSE(ChunkInfo_IsLoaded());
}

TEST(ChunkInfo, TheBootMountsTheSyncDeviceThenReadsTheRecord) {
    GAME_DEVICE game;
    SyncService_RemoveStandIn();
    Main_MountContentServices();
    EXPECT_EQ(SyncService_GetMountCount(), 1);
    ASSERT_FALSE(game.device.log.empty());
    EXPECT_EQ(game.device.log.front(), "info:chunkinfo.bin");
    EXPECT_FALSE(ChunkInfo_IsLoaded());  // none installed: nothing changes

    game.device.log.clear();
    game.device.files["chunkinfo.bin"] = "record";
    Main_MountContentServices();
    EXPECT_EQ(SyncService_GetMountCount(), 2);
    EXPECT_EQ(ChunkInfo_GetSize(), 6u);
    SyncService_RemoveStandIn();
}

}  // namespace
