#include "common/online/modecloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/online/online.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

class ModeCloudTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        OnlineContent_Reset();
        ModeCloud_ResetState(ModeCloud_GetState());
        ModeCloud_ForgetGlobalFranchise();
        UserAccount_SetState(0);
    }
    static std::vector<uint8_t> Block(uint8_t seed) {
        std::vector<uint8_t> block(MODECLOUD_DATA_SIZE);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(seed + i * 7);
        return block;
    }
};

TEST_F(ModeCloudTest, NamesCarryTheModeIdInEightUpperCaseHexDigits) {
    char name[32];
    ModeCloud_BuildName(MODECLOUD_NAME_MODE, 0x2A, name);
    EXPECT_STREQ(name, "gamemode0000002A");
    ModeCloud_BuildName(MODECLOUD_NAME_MODE, 0xDEADBEEF, name);
    EXPECT_STREQ(name, "gamemodeDEADBEEF");
    ModeCloud_BuildName(MODECLOUD_NAME_GLOBAL_FRANCHISE, 7, name);
    EXPECT_STREQ(name, "globalfranchise");
}

TEST_F(ModeCloudTest, ARecordLaysOutItsFieldsAndEnciphersTheBlock) {
    const std::vector<uint8_t> block = Block(3);
    uint8_t record[MODECLOUD_RECORD_SIZE];
    ModeCloud_BuildRecord(record, 0x2A, nullptr, block.data());
    EXPECT_EQ(std::memcmp(record, "QWILTS!\0", 8), 0);
    std::u16string description;
    for (int i = 0; record[8 + 2 * i] || record[9 + 2 * i]; ++i) {
        description += static_cast<char16_t>(record[8 + 2 * i] | record[9 + 2 * i] << 8);
    }
    EXPECT_EQ(description, u"NO DESCRIPTION");
    EXPECT_EQ(record[136], 0x2A);
    EXPECT_EQ(record[137] | record[138] | record[139], 0);
    const uint32_t crc = KZCrc32_Compute(block.data(), block.size());
    EXPECT_EQ(record[140] | record[141] << 8 | record[142] << 16 | uint32_t(record[143]) << 24, crc);
    EXPECT_NE(std::memcmp(record + 144, block.data(), 64), 0);  // enciphered

    uint8_t back[MODECLOUD_DATA_SIZE];
    ASSERT_EQ(ModeCloud_ReadRecord(record, sizeof(record), 0x2A, back), MODECLOUD_RECORD_CHECK::OK);
    EXPECT_EQ(std::memcmp(back, block.data(), sizeof(back)), 0);
}

TEST_F(ModeCloudTest, AReceivedRecordIsCheckedFieldByFieldBeforeUse) {
    const std::vector<uint8_t> block = Block(9);
    uint8_t good[MODECLOUD_RECORD_SIZE];
    ModeCloud_BuildRecord(good, 5, u"My franchise", block.data());
    uint8_t untouched[MODECLOUD_DATA_SIZE];
    std::memset(untouched, 0xEE, sizeof(untouched));

    struct Case {
        const char* what;
        uint32_t offset;  // byte flipped, or the size when it is the size that is wrong
        bool size_change;
        int64_t expected_mode;
        MODECLOUD_RECORD_CHECK result;
    };
    const Case cases[] = {
        {"one byte short", MODECLOUD_RECORD_SIZE - 1, true, 5, MODECLOUD_RECORD_CHECK::WRONG_SIZE},
        {"magic", 2, false, 5, MODECLOUD_RECORD_CHECK::WRONG_MAGIC},
        {"mode id", 136, false, 5, MODECLOUD_RECORD_CHECK::WRONG_MODE},
        {"checksum", 141, false, 5, MODECLOUD_RECORD_CHECK::WRONG_CHECKSUM},
        {"payload", 1000, false, 5, MODECLOUD_RECORD_CHECK::WRONG_CHECKSUM},
        {"another mode expected", 0, false, 6, MODECLOUD_RECORD_CHECK::WRONG_MODE},
    };
    for (const Case& c : cases) {
        uint8_t record[MODECLOUD_RECORD_SIZE];
        std::memcpy(record, good, sizeof(record));
        uint32_t size = sizeof(record);
        if (c.size_change) size = c.offset;
        else if (c.offset) record[c.offset] ^= 0x10;
        uint8_t data[MODECLOUD_DATA_SIZE];
        std::memcpy(data, untouched, sizeof(data));
        EXPECT_EQ(ModeCloud_ReadRecord(record, size, c.expected_mode, data), c.result) << c.what;
        EXPECT_EQ(std::memcmp(data, untouched, sizeof(data)), 0) << c.what;
    }
}

TEST_F(ModeCloudTest, TheCipherKeyIsASettingWritersAndReadersShare) {
    const std::vector<uint8_t> block = Block(1);
    uint8_t record[MODECLOUD_RECORD_SIZE];
    ModeCloud_BuildRecord(record, 1, nullptr, block.data());
    uint8_t original[8];
    ModeCloud_GetCipherKey(original);
    const uint8_t other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ModeCloud_SetCipherKey(other);
    uint8_t data[MODECLOUD_DATA_SIZE];
    EXPECT_EQ(ModeCloud_ReadRecord(record, sizeof(record), 1, data), MODECLOUD_RECORD_CHECK::WRONG_CHECKSUM);
    ModeCloud_SetCipherKey(original);
    EXPECT_EQ(ModeCloud_ReadRecord(record, sizeof(record), 1, data), MODECLOUD_RECORD_CHECK::OK);
}

TEST_F(ModeCloudTest, WhileOneRequestRunsAnotherDirectionFails) {
    MODECLOUD_STATE* state = ModeCloud_GetState();
    OnlineContent_SetDeferred(true);
    const std::vector<uint8_t> block = Block(2);
    ModeCloud_Upload(state, 0x2A, MODECLOUD_NAME_MODE, block.data());
    EXPECT_EQ(ModeCloud_GetUploadState(state), MODECLOUD_RUNNING);
    EXPECT_TRUE(ModeCloud_IsBusy(state));
    ModeCloud_Query(state, 0x2A, MODECLOUD_NAME_MODE);
    EXPECT_EQ(ModeCloud_GetQueryState(state), MODECLOUD_QUERY_FAILED);
    ModeCloud_Download(state, 1);
    EXPECT_EQ(ModeCloud_GetDownloadState(state), MODECLOUD_FAILED);
    ModeCloud_Upload(state, 0x2A, MODECLOUD_NAME_MODE, block.data());  // busy: the running upload is marked failed
    EXPECT_EQ(ModeCloud_GetUploadState(state), MODECLOUD_FAILED);

    OnlineContent_Update();
    EXPECT_FALSE(ModeCloud_IsBusy(state));
    EXPECT_EQ(ModeCloud_GetUploadState(state), MODECLOUD_DONE);
    ModeCloud_Query(state, 0x2A, MODECLOUD_NAME_MODE);
    OnlineContent_Update();
    EXPECT_EQ(ModeCloud_GetQueryState(state), MODECLOUD_QUERY_FOUND);
    ModeCloud_Download(state, ModeCloud_GetFoundEntry(state));
    OnlineContent_Update();
    ASSERT_EQ(ModeCloud_GetDownloadState(state), MODECLOUD_DONE);
    uint8_t data[MODECLOUD_DATA_SIZE];
    EXPECT_EQ(ModeCloud_ReadRecord(ModeCloud_GetDownloadBuffer(state), MODECLOUD_RECORD_SIZE, 0x2A, data),
              MODECLOUD_RECORD_CHECK::OK);
    EXPECT_EQ(std::memcmp(data, block.data(), sizeof(data)), 0);
}

TEST_F(ModeCloudTest, RequestsThatCannotStartFailTheirDirection) {
    MODECLOUD_STATE* state = ModeCloud_GetState();
    OnlineContent_SetAvailable(false);
    const std::vector<uint8_t> block = Block(2);
    ModeCloud_Upload(state, 1, MODECLOUD_NAME_MODE, block.data());
    ModeCloud_Query(state, 1, MODECLOUD_NAME_MODE);
    ModeCloud_Download(state, 1);
    EXPECT_EQ(ModeCloud_GetUploadState(state), MODECLOUD_FAILED);
    EXPECT_EQ(ModeCloud_GetQueryState(state), MODECLOUD_QUERY_FAILED);
    EXPECT_EQ(ModeCloud_GetDownloadState(state), MODECLOUD_FAILED);
    EXPECT_FALSE(ModeCloud_IsBusy(state));
}

TEST_F(ModeCloudTest, ADamagedDownloadIsDroppedAndFails) {
    MODECLOUD_STATE* state = ModeCloud_GetState();
    std::vector<uint8_t> garbage(MODECLOUD_RECORD_SIZE, 0x5A);
    ASSERT_EQ(OnlineContent_Upload(MODECLOUD_CONTENT_TYPE, MODECLOUD_SUBTYPE_MODE, "gamemode00000001", nullptr,
                                   garbage.data(), MODECLOUD_RECORD_SIZE, nullptr, nullptr), 1);
    ModeCloud_Download(state, 1);
    EXPECT_EQ(ModeCloud_GetDownloadState(state), MODECLOUD_FAILED);
    EXPECT_EQ(ModeCloud_GetDownloadBuffer(state)[0], 0);
}

TEST_F(ModeCloudTest, AFirstFranchiseLoadStoresAZeroedBlockThenDownloadsIt) {
    EXPECT_FALSE(ModeCloud_LoadGlobalFranchise());  // not logged in
    UserAccount_SetState(2);
    OnlineContent_SetDeferred(true);  // completions arrive while the sequence waits
    ASSERT_TRUE(ModeCloud_LoadGlobalFranchise());
    EXPECT_TRUE(ModeCloud_IsGlobalFranchiseLoaded());
    const uint8_t* block = ModeCloud_GetGlobalFranchise();
    EXPECT_TRUE(std::all_of(block, block + MODECLOUD_DATA_SIZE, [](uint8_t b) { return b == 0; }));

    // A changed block saved and loaded again in a fresh session comes back.
    const std::vector<uint8_t> changed = Block(4);
    ModeCloud_SetGlobalFranchise(changed.data());
    ASSERT_TRUE(ModeCloud_SaveGlobalFranchise());
    ModeCloud_ForgetGlobalFranchise();
    EXPECT_FALSE(ModeCloud_SaveGlobalFranchise());  // nothing loaded, nothing saved
    ASSERT_TRUE(ModeCloud_LoadGlobalFranchise());
    EXPECT_EQ(std::memcmp(ModeCloud_GetGlobalFranchise(), changed.data(), MODECLOUD_DATA_SIZE), 0);
}

}  // namespace
