#include "kzlibrary/report/kzreportbatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kzlibrary/core/kzresult.h"

namespace {

struct BatchFixture : ::testing::Test {
    void SetUp() override { KZReportBatch_Construct(batch.get()); }
    void TearDown() override { KZReportBatch_Destruct(batch.get()); }

    static KZREPORT_WORD_RECORD Record(uint64_t length, uint64_t first) {
        KZREPORT_WORD_RECORD record{};
        record.length = length;
        for (uint64_t i = 0; i < KZREPORT_RECORD_MAX_WORDS; ++i) record.words[i] = first + i;
        return record;
    }
    KZRESULT Add(const KZREPORT_WORD_RECORD& record) {
        KZRESULT result = 0;
        return *KZReportBatch_Add(batch.get(), &result, &record);
    }

    std::unique_ptr<KZREPORT_BATCH> batch = std::make_unique<KZREPORT_BATCH>();
};

TEST_F(BatchFixture, TheThirtyThirdRecordIsRefusedAndChangesNothing) {
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Add(Record(2, i * 100)), KZRESULT_SUCCESS);
    EXPECT_EQ(Add(Record(5, 9999)), 0x29257625u);
    EXPECT_EQ(batch->count, 32);
    EXPECT_EQ(batch->total_size, 32u * 16);
    KZReportBatch_Clear(batch.get());
    EXPECT_EQ(batch->count, 0);
    EXPECT_EQ(batch->total_size, 0u);
    EXPECT_EQ(Add(Record(1, 1)), KZRESULT_SUCCESS);
}

TEST_F(BatchFixture, RecordsLongerThanTheirSlotAreRefused) {
    EXPECT_EQ(Add(Record(129, 0)), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(Add(Record(UINT64_MAX / 4, 0)), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(batch->count, 0);
    KZRESULT result = 0;
    EXPECT_EQ(*KZReportBatch_Add(batch.get(), &result, nullptr), KZRESULT_INVALID_PARAMETER);
}

TEST_F(BatchFixture, SerialisationTakesWholeRecordsWhileTheyFit) {
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Add(Record(128, i * 1000)), KZRESULT_SUCCESS);
    std::vector<uint64_t> words(KZREPORT_BATCH_MAX_BYTES / 8 + 1, 0xAAAA);
    EXPECT_EQ(KZReportBatch_Serialize(batch.get(), words.data(), 32768), 32768u);
    EXPECT_EQ(words[128 * 31 + 5], 31000u + 5);
    EXPECT_EQ(words[4096], 0xAAAAu);
    EXPECT_EQ(KZReportBatch_Serialize(batch.get(), words.data(), 32767), 31u * 128 * 8);
    EXPECT_EQ(KZReportBatch_Serialize(batch.get(), nullptr, 100), 0u);

    KZReportBatch_Clear(batch.get());
    Add(Record(3, 10));
    Add(Record(1, 20));
    std::vector<uint64_t> out(4);
    ASSERT_EQ(KZReportBatch_Serialize(batch.get(), out.data(), 32), 32u);
    EXPECT_EQ(out, (std::vector<uint64_t>{10, 11, 12, 20}));
}

std::string TempFolder() {
    std::string pattern = ::testing::TempDir() + "kzdumpXXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

TEST(KZMinidumpTest, WritesAPrivateTextDumpAndReplacesAnOldOne) {
    std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/coredump.dmp";
    std::ofstream(path) << "old";
    KZMINIDUMP_EXCEPTION exception{11, 0x1234, nullptr};
    EXPECT_EQ(KZMinidump_Write(&exception, path.c_str(), 1) & 0xFF, 1u);
    EXPECT_EQ(KZMinidump_GetLastStatus().status, KZMINIDUMP_STATUS_WRITTEN);
    struct stat info{};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("exception 11 address 0000000000001234"), std::string::npos);
    EXPECT_NE(text.str().find("full_memory_requested 1"), std::string::npos);
    EXPECT_NE(text.str().find("frame  0"), std::string::npos);
    unlink(path.c_str());
    rmdir(folder.c_str());
}

TEST(KZMinidumpTest, EnvironmentNamesExpandAndLinksAreNotFollowed) {
    std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    setenv("KZ_DUMP_TEST_FOLDER", folder.c_str(), 1);
    EXPECT_EQ(KZMinidump_Write(nullptr, "%KZ_DUMP_TEST_FOLDER%/plain.dmp", 0) & 0xFF, 1u);
    std::string plain = folder + "/plain.dmp";
    EXPECT_EQ(access(plain.c_str(), F_OK), 0);

    // A link planted at the path is replaced, its target left alone.
    std::string target = folder + "/target";
    std::ofstream(target) << "keep";
    std::string link = folder + "/linked.dmp";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(KZMinidump_Write(nullptr, link.c_str(), 0) & 0xFF, 1u);
    std::stringstream kept;
    kept << std::ifstream(target).rdbuf();
    EXPECT_EQ(kept.str(), "keep");
    struct stat info{};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    for (const std::string& f : {plain, target, link}) unlink(f.c_str());
    rmdir(folder.c_str());
    unsetenv("KZ_DUMP_TEST_FOLDER");
}

TEST(KZMinidumpTest, UnmakeablePathsGiveStatusOne) {
    const char* paths[] = {"/nonexistent-folder-kz/none/coredump.dmp", "%KZ_NO_SUCH_VARIABLE_EVER%/x.dmp",
                           "%unterminated", ""};
    for (const char* path : paths) {
        EXPECT_EQ(KZMinidump_Write(nullptr, path, 0) & 0xFF, 0u) << path;
        EXPECT_EQ(KZMinidump_GetLastStatus().status, KZMINIDUMP_STATUS_NO_FILE) << path;
    }
}

struct FAKE_PADS {
    bool connected[4] = {};
    uint16_t buttons[4] = {};
};

bool ReadFake(uint32_t pad, uint16_t* buttons, void* context) {
    auto* pads = static_cast<FAKE_PADS*>(context);
    *buttons = pads->buttons[pad];
    return pads->connected[pad];
}

TEST(KZReportPadTest, HeldButtonsArePressedOnceAndReleasedOnce) {
    FAKE_PADS pads;
    KZReportPad_SetSource(ReadFake, &pads);
    KZREPORT_PAD_POLL state{0};
    uint32_t buttons = 0, pressed = 0, released = 0;
    pads.connected[1] = true;
    pads.buttons[1] = 0x4000;  // X
    pads.buttons[2] = 0x2000;  // B on a pad that is not connected
    KZReportPad_Poll(&state, &buttons, &pressed, &released);
    EXPECT_EQ(buttons, KZREPORT_PAD_X);
    EXPECT_EQ(pressed, KZREPORT_PAD_X);
    EXPECT_EQ(released, 0u);
    KZReportPad_Poll(&state, &buttons, &pressed, &released);
    EXPECT_EQ(buttons, KZREPORT_PAD_X);
    EXPECT_EQ(pressed, 0u);
    EXPECT_EQ(released, 0u);
    pads.buttons[1] = 0;
    pads.connected[3] = true;
    pads.buttons[3] = 0x0040 | 0x0004;  // left thumb and pad left
    KZReportPad_Poll(&state, &buttons, &pressed, &released);
    EXPECT_EQ(buttons, KZREPORT_PAD_LEFT_THUMB | KZREPORT_PAD_LEFT);
    EXPECT_EQ(pressed, KZREPORT_PAD_LEFT_THUMB | KZREPORT_PAD_LEFT);
    EXPECT_EQ(released, KZREPORT_PAD_X);
    KZReportPad_SetSource(nullptr, nullptr);
    KZReportPad_Poll(&state, &buttons, &pressed, &released);
    EXPECT_EQ(buttons, 0u);
    EXPECT_EQ(released, KZREPORT_PAD_LEFT_THUMB | KZREPORT_PAD_LEFT);
}

TEST(KZReportPadTest, EveryPadButtonHasItsBit) {
    const uint16_t pad_bits[] = {0x0020, 0x0010, 0x1000, 0x2000, 0x4000, 0x8000, 0x0100,
                                 0x0200, 0x0001, 0x0002, 0x0008, 0x0004, 0x0040, 0x0080};
    const int report_bits[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15};
    FAKE_PADS pads;
    pads.connected[0] = true;
    KZReportPad_SetSource(ReadFake, &pads);
    for (size_t i = 0; i < std::size(pad_bits); ++i) {
        pads.buttons[0] = pad_bits[i];
        KZREPORT_PAD_POLL state{0};
        uint32_t buttons = 0;
        KZReportPad_Poll(&state, &buttons, nullptr, nullptr);
        EXPECT_EQ(buttons, 1u << report_bits[i]) << i;
    }
    KZReportPad_SetSource(nullptr, nullptr);
}

}  // namespace
