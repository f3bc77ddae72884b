#include "common/savesystem/savemanager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/frontendscreens/saveslots.h"
#include "common/menus/dialog.h"
#include "common/savesystem/saverequests.h"
#include "common/savesystem/savesystem.h"
#include "common/savesystem/savetypes.h"
#include "common/settings/settingsaccess.h"
#include "kzlibrary/core/kzresult.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterlists.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSaveMgrTestRecordsKind = 12;
constexpr int32_t kSaveMgrTestRecordsSlot = 16;

int g_savemgr_test_callback_runs = 0;
void SaveMgrTestCountCallback() { ++g_savemgr_test_callback_runs; }

// Kind 12's packer for these tests: a header-only file.
int32_t SaveMgrTestPackHeaderOnly(uint8_t*, uint64_t) { return 1; }

// A sealed records file: the header and a four-byte payload.
std::vector<uint8_t> SaveMgrTestRecordsFile(const char payload[5]) {
    std::vector<uint8_t> file(SAVE_HEADER_BYTES + 4);
    std::memcpy(file.data() + SAVE_HEADER_BYTES, payload, 4);
    SaveHeader_Write(kSaveMgrTestRecordsKind, file.data(), static_cast<uint32_t>(file.size()), 0);
    return file;
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ::testing::TempDir() + "kzsaves-XXXXXX";
        ASSERT_NE(mkdtemp(folder_.data()), nullptr);
        MemoryCard_AllocateSaveHeap();
        SaveSlots_Reset();
        SaveManager_InjectWriteFault(SAVE_WRITE_STEP_NONE, false);
        SaveDevice_SetRoot(folder_);
        auto_save_ = Settings_GetAutoSave();
        g_savemgr_test_callback_runs = 0;
    }
    void TearDown() override {
        Settings_SetAutoSave(auto_save_);
        SaveManager_InjectWriteFault(SAVE_WRITE_STEP_NONE, false);
        SaveManager_SetKindPacker(kSaveMgrTestRecordsKind, nullptr);
        SaveSlots_Reset();
        SaveDevice_SetRoot("");
        fs::remove_all(folder_);
    }

    std::vector<uint8_t> ReadHostFile(const std::string& name) const {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    int CountHostFiles() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
    void FillSlot(int32_t slot, const char16_t* file_name) { SaveSlots_Set(slot, 1, 2, file_name, u"d", 0); }

    std::string folder_;
    uint32_t auto_save_ = 1;
};

TEST_F(SaveManagerTest, QueueWithAutoSaveOffWritesNothingButRunsTheCallback) {
    SaveManager_SetKindPacker(kSaveMgrTestRecordsKind, SaveMgrTestPackHeaderOnly);
    Settings_SetAutoSave(0);
    FillSlot(0, u"Settings.STG");
    FillSlot(kSaveMgrTestRecordsSlot, u"Records.REC");
    FillSlot(17, u"Sliders.SLD");
    for (int32_t slot : {0, kSaveMgrTestRecordsSlot, 17}) ASSERT_TRUE(SaveSlots_Enqueue(slot));
    SaveManager_SetQueueCallback(SaveMgrTestCountCallback);

    SaveManager_ProcessQueue(nullptr);

    EXPECT_EQ(CountHostFiles(), 0);
    EXPECT_EQ(g_savemgr_test_callback_runs, 1);
    EXPECT_EQ(SaveSlots_GetQueuedCount(), 0);
}

TEST_F(SaveManagerTest, QueueWithAutoSaveOnWritesASealedFileOnce) {
    SaveManager_SetKindPacker(kSaveMgrTestRecordsKind, SaveMgrTestPackHeaderOnly);
    Settings_SetAutoSave(1);
    FillSlot(kSaveMgrTestRecordsSlot, u"Records.REC");
    ASSERT_TRUE(SaveSlots_Enqueue(kSaveMgrTestRecordsSlot));
    ASSERT_TRUE(SaveSlots_Enqueue(kSaveMgrTestRecordsSlot));
    EXPECT_EQ(SaveSlots_GetQueuedCount(), 1);

    SaveManager_ProcessQueue(nullptr);

    const std::vector<uint8_t> file = ReadHostFile("Records.REC");
    ASSERT_EQ(file.size(), SAVE_HEADER_BYTES);
    EXPECT_TRUE(SaveHeader_Check(file.data(), file.size()));
    EXPECT_EQ(SaveHeader_GetType(file.data()), kSaveMgrTestRecordsKind);
    EXPECT_EQ(SaveManager_FindEntry("Records.REC"), 0);
    EXPECT_FALSE(SaveSlots_IsAutoSaving());
}

TEST_F(SaveManagerTest, ABadNameWritesNothing) {
    const std::vector<uint8_t> file = SaveMgrTestRecordsFile("ABCD");
    for (const char* name : {"../Escape.REC", "bad-name.REC", "bad_name.REC", "Sub/Dir.REC", "NoExtension",
                             "Two.Dots.REC", "Name.XYZ", ""}) {
        EXPECT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, name, file.data(), static_cast<uint32_t>(file.size()), false),
                  KZRESULT_INVALID_PARAMETER)
            << name;
    }
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_SAVE_ERROR);
    EXPECT_EQ(CountHostFiles(), 0);
    EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path() / "Escape.REC"));
}

TEST_F(SaveManagerTest, AWrittenFileMissingFromTheDirectoryIsCreateFailed) {
    const std::vector<uint8_t> file = SaveMgrTestRecordsFile("ABCD");
    SaveManager_InjectWriteFault(SAVE_WRITE_STEP_LIST, false);
    EXPECT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Lost.REC", file.data(), static_cast<uint32_t>(file.size()), false),
              KZRESULT_SAVE_CREATE_FAILED);
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_SAVE_FAILED);
    EXPECT_EQ(SaveManager_GetState(), SAVE_MANAGER_IDLE);
    // What was written whole is not removed behind the user's back.
    EXPECT_EQ(ReadHostFile("Lost.REC"), file);
}

TEST_F(SaveManagerTest, AFailedOrKilledWriteLeavesTheOldFileOrTheNewOneWhole) {
    const std::vector<uint8_t> old_file = SaveMgrTestRecordsFile("OLD1");
    const std::vector<uint8_t> new_file = SaveMgrTestRecordsFile("NEW2");
    const auto size = static_cast<uint32_t>(old_file.size());
    for (bool killed : {false, true}) {
        for (SAVE_WRITE_STEP step :
             {SAVE_WRITE_STEP_OPEN, SAVE_WRITE_STEP_WRITE, SAVE_WRITE_STEP_FLUSH, SAVE_WRITE_STEP_RENAME}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (killed ? " killed" : " failed"));
            SaveManager_InjectWriteFault(SAVE_WRITE_STEP_NONE, false);
            ASSERT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Keep.REC", old_file.data(), size, false), KZRESULT_SUCCESS);

            SaveManager_InjectWriteFault(step, killed);
            EXPECT_NE(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Keep.REC", new_file.data(), size, false), KZRESULT_SUCCESS);
            SaveManager_InjectWriteFault(SAVE_WRITE_STEP_NONE, false);

            EXPECT_EQ(ReadHostFile("Keep.REC"), old_file);
            if (!killed) {
                EXPECT_EQ(CountHostFiles(), 1) << "the temporary file is removed";
            }
            SaveManager_RefreshDirectory();
            EXPECT_EQ(SaveManager_GetDirectoryCount(), 1) << "an unfinished temporary file is never listed";

            // The next save after a kill replaces the file whole.
            ASSERT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Keep.REC", new_file.data(), size, false), KZRESULT_SUCCESS);
            EXPECT_EQ(ReadHostFile("Keep.REC"), new_file);
        }
    }
}

TEST_F(SaveManagerTest, ASavedFileIsRecordedInItsKindsSlotAndLoadsBack) {
    const std::vector<uint8_t> file = SaveMgrTestRecordsFile("ABCD");
    ASSERT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Book.REC", file.data(), static_cast<uint32_t>(file.size()), false),
              KZRESULT_SUCCESS);
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_SAVED);
    const SAVE_REQUEST_ENTRY* slot = SaveRequest_GetEntry(kSaveMgrTestRecordsSlot);
    EXPECT_EQ(std::u16string(slot->file_name), u"Book.REC");
    EXPECT_EQ(std::u16string(slot->display_name), u"Book");

    EXPECT_EQ(SaveManager_LoadSlot(nullptr, kSaveMgrTestRecordsSlot), 1);
    EXPECT_EQ(SaveManager_LoadByName(nullptr, 0, "Missing.REC"), 5);
}

TEST_F(SaveManagerTest, TheQueuedSettingsSaveLoadsBackIntoTheSettings) {
    Settings_SetAutoSave(1);
    SaveSlots_Set(0, 0, 0, u"Game Settings.STG", u"Game Settings", 0);
    ASSERT_EQ(SaveManager_Request(0), 1);
    const uint32_t injuries = Settings_GetInjuries();
    SaveManager_ProcessQueue(nullptr);
    ASSERT_EQ(SaveManager_GetDirectoryCount(), 1);
    const SAVE_DIRECTORY_ENTRY* entry = SaveManager_GetDirectoryEntry(0);
    EXPECT_EQ(entry->kind, SAVE_TYPE_SETTINGS);
    EXPECT_EQ(entry->size, SaveType_GetSize(SAVE_TYPE_SETTINGS));

    Settings_SetInjuries(injuries ? 0 : 1);
    EXPECT_EQ(SaveManager_LoadSlot(nullptr, 0), 1);
    EXPECT_EQ(Settings_GetInjuries(), injuries);
}

TEST_F(SaveManagerTest, AnUnreadableFileIsReportedAndKept) {
    std::vector<uint8_t> corrupt = SaveMgrTestRecordsFile("ABCD");
    corrupt[SAVE_HEADER_BYTES + 1] ^= 0x40;  // the checksum no longer agrees
    const std::vector<uint8_t> whole = SaveMgrTestRecordsFile("ABCD");
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + 10);
    for (const auto& [name, bytes] : {std::pair{"Corrupt.REC", corrupt}, std::pair{"Short.REC", truncated}}) {
        SCOPED_TRACE(name);
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SaveManager_RefreshDirectory();
        const int32_t entry = SaveManager_FindEntry(name);
        ASSERT_GE(entry, 0);

        EXPECT_EQ(SaveManager_LoadEntry(entry), 0);
        EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_UNREADABLE);
        EXPECT_STREQ(SaveManager_GetStatusFileName(), name);
        EXPECT_EQ(ReadHostFile(name), bytes);
    }
}

TEST_F(SaveManagerTest, ATeamFileWithoutAFreeCustomSlotShowsTheDialogAndImportsNothing) {
    ASSERT_EQ(Roster_FindFreeCustomTeamSlot(), nullptr) << "the test needs a roster without free custom slots";
    SAVE_SIZE_INPUTS inputs;
    inputs.teamBlockBytes = 8;
    SaveType_SetSizeInputs(inputs);
    std::vector<uint8_t> team(SAVE_HEADER_BYTES + 8, 0x5A);
    SaveHeader_Write(SAVE_TYPE_TEAM, team.data(), static_cast<uint32_t>(team.size()), 0);
    ASSERT_EQ(SaveManager_WriteFile(SAVE_TYPE_TEAM, "Team.TMM", team.data(), static_cast<uint32_t>(team.size()), false),
              KZRESULT_SUCCESS);

    EXPECT_EQ(SaveManager_LoadEntry(SaveManager_FindEntry("Team.TMM")), 1);

    EXPECT_EQ(Dialog_GetLastMessage(), SAVE_TEXT_NO_CUSTOM_TEAM_SLOT);
    EXPECT_EQ(Roster_FindFreeCustomTeamSlot(), nullptr);
    SaveType_SetSizeInputs(SAVE_SIZE_INPUTS{});
}

TEST_F(SaveManagerTest, DeletingAFileForgetsItsSlot) {
    const std::vector<uint8_t> file = SaveMgrTestRecordsFile("ABCD");
    ASSERT_EQ(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Gone.REC", file.data(), static_cast<uint32_t>(file.size()), false),
              KZRESULT_SUCCESS);
    ASSERT_NE(SaveRequest_GetEntry(kSaveMgrTestRecordsSlot)->file_name[0], 0);

    EXPECT_EQ(SaveManager_DeleteEntry(SaveManager_FindEntry("Gone.REC")), 1);

    EXPECT_EQ(SaveRequest_GetEntry(kSaveMgrTestRecordsSlot)->file_name[0], 0);
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_DELETED);
    EXPECT_EQ(SaveManager_FindEntry("Gone.REC"), -1);
    EXPECT_EQ(CountHostFiles(), 0);
}

TEST_F(SaveManagerTest, WithoutADeviceASaveReportsItAndALoadSaysNoDevice) {
    SaveDevice_SetRoot("");
    const std::vector<uint8_t> file = SaveMgrTestRecordsFile("ABCD");
    EXPECT_NE(SaveManager_WriteFile(kSaveMgrTestRecordsKind, "Any.REC", file.data(), static_cast<uint32_t>(file.size()), false),
              KZRESULT_SUCCESS);
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_DEVICE_UNAVAILABLE);
    std::vector<uint8_t> buffer(64);
    EXPECT_EQ(SaveManager_ReadFile("Any.REC", kSaveMgrTestRecordsKind, 28, buffer.data(), 0), 0);
    EXPECT_EQ(SaveManager_GetStatus(), SAVE_STATUS_NO_DEVICE);
}

TEST_F(SaveManagerTest, SlotsAnswerTheirKindsAndFilledState) {
    EXPECT_EQ(SaveSlots_SlotOfKind(SAVE_TYPE_USER_PROFILE, 0), 8);
    EXPECT_EQ(SaveSlots_SlotOfKind(SAVE_TYPE_USER_PROFILE, 3), SAVE_REQUEST_NO_SLOT);
    EXPECT_EQ(SaveSlots_SlotOfKind(13), 17);
    EXPECT_EQ(SaveSlots_SlotOfKind(9), SAVE_REQUEST_NO_SLOT);
    EXPECT_FALSE(SaveSlots_IsFilled(3));
    FillSlot(3, u"Mode.RFG");
    EXPECT_TRUE(SaveSlots_IsFilled(3));
    SaveSlots_ForgetFile(1, 2, u"Mode.RFG");
    EXPECT_FALSE(SaveSlots_IsFilled(3));
    EXPECT_FALSE(SaveSlots_IsFilled(SAVE_REQUEST_NO_SLOT));
    EXPECT_FALSE(SaveSlots_Enqueue(SAVE_REQUEST_NO_SLOT));
}

}  // namespace

namespace {

constexpr int32_t kSaveMgrTestModeKind = 8;
constexpr int32_t kSaveMgrTestModeSlot = 2;

class SaveManagerModeTest : public SaveManagerTest {
protected:
    void SetUp() override {
        SaveManagerTest::SetUp();
        GameMode_BindData(&record_);
        GameModeSaveMgr_ResetTables();
    }
    void TearDown() override {
        SaveManager_SetKindPacker(kSaveMgrTestModeKind, nullptr);
        GameMode_BindData(nullptr);
        GameModeSaveMgr_ResetTables();
        SaveManagerTest::TearDown();
    }
    // A header-only mode save on the device, with no slot remembering it.
    void WriteModeSave(const char* name) {
        std::vector<uint8_t> file(SAVE_HEADER_BYTES);
        SaveHeader_Write(kSaveMgrTestModeKind, file.data(), SAVE_HEADER_BYTES, 0);
        ASSERT_EQ(SaveManager_WriteFile(kSaveMgrTestModeKind, name, file.data(), SAVE_HEADER_BYTES, true),
                  KZRESULT_SUCCESS);
        SaveSlots_Clear(kSaveMgrTestModeSlot);
    }
    GAMEMODE_DATA record_{};
};

TEST_F(SaveManagerModeTest, ALoadedModeSaveAnswersByTheRunningModeAndRecordsItsSlot) {
    struct CASE {
        uint32_t mode;
        int32_t answer;
        bool recorded;
    };
    const CASE cases[] = {
        {GAMEMODE_FRANCHISE, 2, true},
        {GAMEMODE_CAREERMODE, 4, true},
        {0, 0, false},
    };
    for (const CASE& c : cases) {
        WriteModeSave("Dynasty.FXG");
        record_.Mode = c.mode;
        EXPECT_EQ(SaveManager_LoadByName(nullptr, 0, "Dynasty.FXG"), c.answer) << c.mode;
        EXPECT_EQ(SaveManager_GetState(), SAVE_MANAGER_IDLE) << c.mode;
        EXPECT_EQ(std::u16string(SaveRequest_GetEntry(kSaveMgrTestModeSlot)->file_name) == u"Dynasty.FXG", c.recorded)
            << c.mode;
    }
}

TEST_F(SaveManagerModeTest, AQueuedModeSaveRefreshesTheModesSaveDescription) {
    SaveManager_SetKindPacker(kSaveMgrTestModeKind, SaveMgrTestPackHeaderOnly);
    Settings_SetAutoSave(1);
    record_.Mode = GAMEMODE_FRANCHISE;
    record_.SaveSlot = 3;
    FillSlot(kSaveMgrTestModeSlot, u"Dynasty.FXG");
    ASSERT_TRUE(SaveSlots_Enqueue(kSaveMgrTestModeSlot));
    SaveManager_ProcessQueue(nullptr);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(3).kind, 4u);
}

}  // namespace
