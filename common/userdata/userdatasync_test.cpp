#include "common/userdata/userdatasync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/online/online.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr KZRESULT kFailed = KZStringCrcConst("FAILED");

class UserDataSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDataSync_Init();
        UserAccount_SetState(2);
        UserDataSync_SetLoginUserId(77);
    }
    void TearDown() override {
        UserDataSync_Shutdown();
        UserAccount_SetState(0);
        UserDataSync_SetLoginUserId(0);
        ModeSync_ResetSettings();
    }
};

TEST_F(UserDataSyncTest, StorageOperationsNeedALoggedInUser) {
    UserAccount_SetState(0);
    EXPECT_EQ(UserDataSync_ListFiles(), kFailed);
    EXPECT_EQ(UserDataSync_Upload(), kFailed);
    EXPECT_TRUE(UserDataSync_GetState()->idle);
    UserAccount_SetState(2);
    UserDataSync_SetLoginUserId(0);
    EXPECT_EQ(UserDataSync_ListFiles(), kFailed);
    UserDataSync_SetLoginUserId(77);
    EXPECT_EQ(UserDataSync_ListFiles(), KZRESULT_SUCCESS);
    EXPECT_FALSE(UserDataSync_GetState()->idle);
    EXPECT_EQ(UserDataSync_ListFiles(), kFailed);  // one operation at a time
}

TEST_F(UserDataSyncTest, AListedFileIsTakenOnlyWhenTheBufferHoldsIt) {
    const struct { int64_t size; bool taken; } cases[] = {
        {339480, true}, {339481, false}, {0, false}, {-4, false}, {1000, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(UserDataSync_ListFiles(), KZRESULT_SUCCESS);
        const USERDATASYNC_FILE_ENTRY file{0xABCD, c.size, "USERDATA"};
        const USERDATASYNC_STORAGE_REPLY reply{1, &file};
        UserDataSync_OnStorageReply(&reply, KZRESULT_SUCCESS, USERDATASYNC_TAG_LIST);
        const USERDATASYNC_STATE* state = UserDataSync_GetState();
        EXPECT_TRUE(state->idle) << c.size;
        EXPECT_EQ(state->result == KZRESULT_SUCCESS, c.taken) << c.size;
        EXPECT_EQ(state->fileId != 0, c.taken) << c.size;
        EXPECT_EQ(UserDataSync_Download() == KZRESULT_SUCCESS, c.taken) << c.size;
        UserDataSync_OnStorageReply(nullptr, KZRESULT_SUCCESS, USERDATASYNC_TAG_DOWNLOAD);
    }
}

TEST_F(UserDataSyncTest, AnEmptyListingLeavesNoFile) {
    ASSERT_EQ(UserDataSync_ListFiles(), KZRESULT_SUCCESS);
    const USERDATASYNC_STORAGE_REPLY reply{0, nullptr};
    UserDataSync_OnStorageReply(&reply, KZRESULT_SUCCESS, USERDATASYNC_TAG_LIST);
    EXPECT_EQ(UserDataSync_GetState()->fileId, 0u);
    EXPECT_EQ(UserDataSync_GetState()->result, KZRESULT_SUCCESS);
    EXPECT_EQ(UserDataSync_Download(), kFailed);
}

class ModeSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        object_ = std::make_unique<MODESYNC_OBJECT>();
        object_->modeValue = 0x1234ABCD;
        for (uint32_t i = 0; i < MODESYNC_CHECKED_BYTES; ++i) payload_[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    void TearDown() override { ModeSync_ResetSettings(); }
    std::unique_ptr<MODESYNC_OBJECT> object_;
    uint8_t payload_[MODESYNC_CHECKED_BYTES];
};

TEST_F(ModeSyncTest, TheListTakesOnlyARecordOfTheRightNameAndSize) {
    char name[32];
    ModeSync_GetFileName(object_.get(), name, sizeof name);
    EXPECT_STREQ(name, "gamemode1234ABCD");
    const USERDATASYNC_FILE_ENTRY files[] = {
        {1, 2336, "gamemode00000001"}, {2, 2335, name}, {3, 2336, name}};
    const USERDATASYNC_STORAGE_REPLY reply{3, files};
    ModeSync_OnListDone(object_.get(), &reply, KZRESULT_SUCCESS);
    EXPECT_EQ(object_->listState, 2);
    EXPECT_EQ(object_->fileId, 3u);
    const USERDATASYNC_STORAGE_REPLY short_only{2, files};
    ModeSync_OnListDone(object_.get(), &short_only, KZRESULT_SUCCESS);
    EXPECT_EQ(object_->listState, 3);
}

TEST_F(ModeSyncTest, ARecordRoundTripsAndADamagedOneBecomesZeros) {
    ModeSync_WriteRecord(&object_->record, u"My League", object_->modeValue, payload_);
    EXPECT_NE(std::memcmp(object_->record.payload, payload_, sizeof payload_), 0);  // enciphered
    const MODESYNC_RECORD sent = object_->record;
    ModeSync_OnDownloadDone(object_.get(), KZRESULT_SUCCESS, MODESYNC_RECORD_BYTES);
    EXPECT_EQ(object_->downloadState, 3);
    EXPECT_EQ(std::memcmp(object_->record.payload, payload_, sizeof payload_), 0);

    const struct { const char* what; void (*spoil)(MODESYNC_RECORD*); } cases[] = {
        {"wrong checksum", [](MODESYNC_RECORD* r) { r->checksum ^= 1; }},
        {"foreign signature", [](MODESYNC_RECORD* r) { r->signature[0] ^= 1; }},
        {"disabled", [](MODESYNC_RECORD* r) { std::memcpy(r->description, u"DISABLED", 18); }},
    };
    for (const auto& c : cases) {
        object_->downloadState = 1;
        object_->record = sent;
        c.spoil(&object_->record);
        ModeSync_OnDownloadDone(object_.get(), KZRESULT_SUCCESS, MODESYNC_RECORD_BYTES);
        for (uint8_t byte : object_->record.payload) ASSERT_EQ(byte, 0) << c.what;
    }
    object_->downloadState = 1;
    object_->record = sent;
    ModeSync_OnDownloadDone(object_.get(), KZRESULT_SUCCESS, MODESYNC_RECORD_BYTES - 1);
    EXPECT_EQ(object_->downloadState, 2);
    for (uint8_t byte : object_->record.payload) ASSERT_EQ(byte, 0);
}

TEST_F(ModeSyncTest, AnUnterminatedDescriptionIsCutBeforeUse) {
    ModeSync_WriteRecord(&object_->record, nullptr, 1, payload_);
    for (char16_t& c : object_->record.description) c = u'D';
    ModeSync_OnDownloadDone(object_.get(), KZRESULT_SUCCESS, MODESYNC_RECORD_BYTES);
    EXPECT_EQ(object_->record.description[MODESYNC_DESCRIPTION_CHARS - 1], 0);
    EXPECT_EQ(object_->downloadState, 3);
}

TEST_F(ModeSyncTest, CancellingMovesPendingStatesToFailed) {
    object_->listState = object_->downloadState = object_->uploadState = 1;
    ModeSync_CancelPending(object_.get());
    EXPECT_EQ(object_->listState, 4);
    EXPECT_EQ(object_->downloadState, 2);
    EXPECT_EQ(object_->uploadState, 2);
    ModeSync_OnUploadDone(object_.get(), KZRESULT_SUCCESS);  // too late: stays failed
    EXPECT_EQ(object_->uploadState, 2);
}

}  // namespace
