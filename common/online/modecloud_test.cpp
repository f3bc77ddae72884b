#include "common/online/modecloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/menus/dialog.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modecloudsettings.h"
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

class ModeCloudModes : public ModeCloudTest {
protected:
    void SetUp() override {
        ModeCloudTest::SetUp();
        *ModeCloud_GetModeFacts() = {};
        GameMode_BindData(&record_);
        record_.Mode = GAMEMODE_CAREERMODE;
        record_.CloudSaveId = 0x2A;
        UserAccount_SetState(2);
        OnlineContent_SetDeferred(true);
    }
    void TearDown() override {
        SetFeature("ENABLE_FRANCHISE_CLOUD_SAVE", 1);
        SetFeature("ENABLE_CAREER_CLOUD_SAVE", 1);
        Franchise_SetFrontOfficeVariant(false);
        Online_SetConnectionFacts(false, false);
        Online_SetErrorState(0);
        OnlineAction_RunQueued();
        GameMode_BindData(nullptr);
        *ModeCloud_GetModeFacts() = {};
        ModeCloudTest::TearDown();
    }
    static void SetFeature(const char* name, uint8_t value) {
        KZRESULT result;
        KZFeatureCode_GetList()->SetBool(&result, KZStringCrcConst(name), value);
    }
    void UseManagerFranchise() {
        record_.Mode = GAMEMODE_FRANCHISE;
        Franchise_SetFrontOfficeVariant(true);
    }
    GAMEMODE_DATA record_{};
};

TEST_F(ModeCloudModes, TheCloudSaveSwitchesAreRegisteredAndOn) {
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    EXPECT_EQ(codes->HasItem(KZStringCrcConst("ENABLE_FRANCHISE_CLOUD_SAVE")), 1);
    EXPECT_EQ(codes->HasItem(KZStringCrcConst("ENABLE_CAREER_CLOUD_SAVE")), 1);
    EXPECT_TRUE(codes->GetBool(KZStringCrcConst("ENABLE_CAREER_CLOUD_SAVE")));
}

TEST_F(ModeCloudModes, ACareerSaveComesBackOnTheNextLoad) {
    ModeCloud_GetModeFacts()->career_byte = 0x33;
    ASSERT_TRUE(ModeCloud_SaveModeSettings(nullptr, false));
    ModeCloud_GetModeFacts()->career_byte = 0x01;
    ASSERT_TRUE(ModeCloud_LoadModeSettings(nullptr));
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applies, 1);
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applied_first_byte, 0x33);
}

TEST_F(ModeCloudModes, NothingStoredOrAnotherModesRecordLoadsTheDefaults) {
    ModeCloud_GetModeFacts()->career_byte = 0x07;
    ASSERT_TRUE(ModeCloud_LoadModeSettings(nullptr));
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applied_first_byte, 0x07);

    // A record of mode 0x2B stored under this mode's name does not count.
    uint8_t record[MODECLOUD_RECORD_SIZE];
    const std::vector<uint8_t> foreign = Block(0x60);
    ModeCloud_BuildRecord(record, 0x2B, nullptr, foreign.data());
    ASSERT_EQ(OnlineContent_Upload(MODECLOUD_CONTENT_TYPE, MODECLOUD_SUBTYPE_MODE, "gamemode0000002A", nullptr, record,
                                   MODECLOUD_RECORD_SIZE, nullptr, nullptr), 1);
    OnlineContent_Update();
    ASSERT_TRUE(ModeCloud_LoadModeSettings(nullptr));
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applies, 2);
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applied_first_byte, 0x07);
}

TEST_F(ModeCloudModes, OutsideTheCloudModesOrWithoutAnIdOrLoginNothingTravels) {
    struct CASE {
        const char* what;
        uint32_t mode;
        uint32_t id;
        int32_t account;
    };
    const CASE cases[] = {{"no mode", GAMEMODE_NOGAME, 0x2A, 2},
                          {"the card team", GAMEMODE_CARDSQUADMODE, 0x2A, 2},
                          {"no mode id", GAMEMODE_CAREERMODE, 0, 2},
                          {"not logged in", GAMEMODE_CAREERMODE, 0x2A, 1}};
    for (const CASE& c : cases) {
        record_.Mode = c.mode;
        record_.CloudSaveId = c.id;
        UserAccount_SetState(c.account);
        EXPECT_FALSE(ModeCloud_SaveModeSettings(nullptr, false)) << c.what;
        EXPECT_FALSE(ModeCloud_LoadModeSettings(nullptr)) << c.what;
    }
    EXPECT_EQ(ModeCloud_GetModeFacts()->career_applies, 0);
}

TEST_F(ModeCloudModes, WithTheFranchiseSwitchOffALoadSucceedsAndLoadsNothing) {
    UseManagerFranchise();
    SetFeature("ENABLE_FRANCHISE_CLOUD_SAVE", 0);
    EXPECT_TRUE(ModeCloud_LoadModeSettings(nullptr));
    EXPECT_EQ(ModeCloud_GetModeFacts()->franchise_applies, 0);
    EXPECT_FALSE(ModeCloud_IsGlobalFranchiseLoaded());
    EXPECT_EQ(ModeCloud_GetQueryState(ModeCloud_GetState()), 0);
}

TEST_F(ModeCloudModes, AFranchiseLoadAlsoLoadsTheSharedBlockAndAppliesTheSettings) {
    UseManagerFranchise();
    ModeCloud_GetModeFacts()->franchise_words[0] = 0xABCD;
    ModeCloud_GetModeFacts()->franchise_users = 0;  // written as at least 1
    ASSERT_TRUE(ModeCloud_SaveModeSettings(nullptr, false));
    ModeCloud_GetModeFacts()->franchise_words[0] = 0;
    ASSERT_TRUE(ModeCloud_LoadModeSettings(nullptr));
    EXPECT_TRUE(ModeCloud_IsGlobalFranchiseLoaded());
    EXPECT_EQ(ModeCloud_GetModeFacts()->franchise_applies, 1);
    EXPECT_EQ(ModeCloud_GetModeFacts()->franchise_applied_first_word, 0xABCDu);
    uint32_t users = 0;
    std::memcpy(&users, ModeCloud_GetGlobalFranchise() + 4 * FRANCHISE_CLOUD_SETTING_WORDS, 4);
    EXPECT_EQ(users, 0u);  // the shared block holds what its own save stored
}

TEST_F(ModeCloudModes, AQueuedSaveRunsAsAnOnlineActionAndAFailureIsReported) {
    ModeCloud_QueueSave(nullptr);  // offline: nothing queued
    EXPECT_EQ(OnlineAction_GetQueuedCount(), 0);
    Online_SetConnectionFacts(true, false);
    ModeCloud_GetModeFacts()->career_held = true;
    ModeCloud_QueueSave(nullptr);
    EXPECT_EQ(OnlineAction_GetQueuedCount(), 0);
    ModeCloud_GetModeFacts()->career_held = false;
    Franchise_SetPendingSaveWord(5);
    ModeCloud_QueueSave(nullptr);
    ASSERT_EQ(OnlineAction_GetQueuedCount(), 1);
    EXPECT_EQ(OnlineAction_RunQueued(), 1);
    EXPECT_EQ(Online_GetErrorState(), 0);

    Online_SetConnectionFacts(true, true);
    EXPECT_FALSE(ModeCloud_OnSaveAction(9));
    EXPECT_EQ(Franchise_GetPendingSaveWord(), 9u);
    EXPECT_EQ(Dialog_GetLastMessage(), MODECLOUD_SAVE_FAILED_MESSAGE);
    EXPECT_EQ(Online_GetErrorState(), MODECLOUD_SAVE_FAILED_ERROR_STATE);
}

}  // namespace
