#include "kzlibrary/file/kzbinfiledevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/file/kzbinfiledevice_testing.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using kzbinfile_testing::ARCHIVE_FILE;
using kzbinfile_testing::WriteArchive;
using kzfile_testing::TEMP_FOLDER;

constexpr string_crc kBin = KZStringCrcConst("BIN:");

TEST(BinFilePathHash, IsCrc64XzOfTheUpperCasedPath) {
    EXPECT_EQ(KZBinFile_PathHash("123456789"), 0x995DC9BBDF1939FAull);
    EXPECT_EQ(KZBinFile_PathHash("data/x.iff"), KZBinFile_PathHash("DATA/X.IFF"));
    EXPECT_EQ(KZBinFile_PathHash("data/x.iff"), KZCrc64_Compute("DATA/X.IFF", 10));
    EXPECT_NE(KZBinFile_PathHash("data/x.iff"), KZBinFile_PathHash("data\\x.iff"));
    // Only a-z fold: bytes above 127 stay as they are.
    EXPECT_NE(KZBinFile_PathHash("\xe9"), KZBinFile_PathHash("\xc9"));
    std::string long_path(1000, 'q');
    std::string upper(1000, 'Q');
    EXPECT_EQ(KZBinFile_PathHash(long_path.c_str()), KZCrc64_Compute(upper.data(), upper.size()));
}

std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

class BinDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KZWin32FileDevice_Init(&game_, KZStringCrcConst("GAME:"), temp_.path.c_str()), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result_, &game_), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.SelectDevice(&result_, KZStringCrcConst("GAME:")), KZRESULT_SUCCESS);
        // Block size 16; volume 0 holds blocks 0-2, so "span.bin" starts in its
        // last block and runs on into volume 1.
        files_ = {{"first.bin", Pattern(20, 'a')},
                  {"span.bin", Pattern(50, 'k')},
                  {"data/x.iff", Pattern(33, 'x')},
                  {"data\\x.iff", Pattern(5, 'y')}};
        WriteArchive(temp_.path, 16, files_, {3});
    }
    KZRESULT Mount() { return *archive_.Init(&result_, kBin, nullptr, 0, "0A", &module_); }
    std::string ReadAll(const char* path) { return kzfile_testing::ReadWhole(&module_, path, &result_); }

    TEMP_FOLDER temp_;
    KZFILE module_;
    KZWIN32FILEDEVICE game_;
    KZBINFILEDEVICE archive_;
    std::vector<ARCHIVE_FILE> files_;
    KZRESULT result_ = 0;
};

TEST_F(BinDevice, PathsFindTheirEntriesWithLettersFolded) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.RegisterDevice(&result_, &archive_), KZRESULT_SUCCESS);
    EXPECT_EQ(ReadAll("BIN:data/x.iff"), files_[2].bytes);
    EXPECT_EQ(ReadAll("BIN:DATA/X.IFF"), files_[2].bytes);
    EXPECT_EQ(ReadAll("BIN:data\\x.iff"), files_[3].bytes);
    EXPECT_EQ(ReadAll("BIN:first.bin"), files_[0].bytes);
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "BIN:Data/X.iff"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 33u);
    EXPECT_EQ(info.block, 6u) << "after 2 blocks of first.bin and 4 of span.bin";
    EXPECT_STREQ(info.name, "Data/X.iff");
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "BIN:none"), KZRESULT_FILE_NOT_FOUND);
}

TEST_F(BinDevice, AFileAcrossAVolumeBoundaryReadsInOneCall) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    module_.RegisterDevice(&result_, &archive_);
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "BIN:span.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle.size, 50u);
    char bytes[50];
    ASSERT_EQ(*handle.ReadAt(&result_, bytes, 0, 50), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(bytes, 50), files_[1].bytes);
    ASSERT_EQ(*handle.ReadAt(&result_, bytes, 10, 20), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(bytes, 20), files_[1].bytes.substr(10, 20));
}

TEST_F(BinDevice, ReadsStayInsideTheirEntry) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    module_.RegisterDevice(&result_, &archive_);
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "BIN:first.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char bytes[32];
    std::memset(bytes, '#', sizeof bytes);
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 5, 0), KZRESULT_SUCCESS) << "nothing to read";
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 0, 21), KZRESULT_INVALID_SIZE);
    EXPECT_EQ(handle.last_result, KZRESULT_INVALID_SIZE);
    EXPECT_EQ(bytes[0], '#') << "no byte of the next file is handed out";
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, UINT64_MAX, 2), KZRESULT_INVALID_SIZE);
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 19, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(bytes[0], files_[0].bytes[19]);
}

TEST_F(BinDevice, OnlyPlainReadingOpensAndNothingIsWritten) {
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    module_.RegisterDevice(&result_, &archive_);
    struct Modes {
        int32_t read, write, create;
    };
    const Modes refused[] = {{KZFILE_STREAM_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE},
                             {KZFILE_READ, KZFILE_WRITE, KZFILE_NO_CREATE},
                             {KZFILE_READ, KZFILE_NO_WRITE, KZFILE_CREATE_IF_NOT_EXIST},
                             {KZFILE_SHARE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE}};
    KZFILEHANDLE handle;
    for (const Modes& m : refused) {
        EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "BIN:first.bin", m.read, m.write, m.create),
                  KZRESULT_INVALID_READ_MODE);
    }
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "BIN:none.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "BIN:first.bin"), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "BIN:dir"), KZRESULT_NOT_SUPPORTED);

    archive_.Unlink();
    EXPECT_FALSE(archive_.HasTable());
    module_.RegisterDevice(&result_, &archive_);
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "BIN:first.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_ARCHIVE_NO_TABLE);
}

TEST_F(BinDevice, AMissingSecondVolumeFailsOnlyTheReadsThatNeedIt) {
    std::filesystem::remove(temp_.path + "/v1.bin");
    ASSERT_EQ(Mount(), KZRESULT_SUCCESS);
    module_.RegisterDevice(&result_, &archive_);
    EXPECT_EQ(ReadAll("BIN:first.bin"), files_[0].bytes);
    EXPECT_EQ(ReadAll("BIN:span.bin"), "?");
    EXPECT_EQ(result_, KZRESULT_HOST_OPEN_FAILED);
}

TEST_F(BinDevice, StartUpFailures) {
    EXPECT_EQ(*archive_.Init(&result_, kBin, nullptr, 0, "none", &module_), KZRESULT_HOST_OPEN_FAILED);
    std::filesystem::remove(temp_.path + "/v0.bin");
    EXPECT_EQ(Mount(), KZRESULT_ARCHIVE_NO_FIRST_VOLUME);
    EXPECT_FALSE(archive_.HasTable());
    KZFILE empty;
    KZBINFILEDEVICE orphan;
    EXPECT_EQ(*orphan.Init(&result_, kBin, nullptr, 0, "0A", &empty), KZRESULT_NO_DEVICE) << "no current device";
}

// Tables from disk are checked before anything is allocated from their counts.
TEST_F(BinDevice, DamagedTablesAreRefused) {
    std::string good = temp_.Get("0A");
    auto patched = [&](size_t at, uint64_t value, int size) {
        std::string table = good;
        for (int i = 0; i < size; ++i) table[at + i] = static_cast<char>(value >> (8 * i));
        return table;
    };
    size_t first_entry = 48 + 2 * 48;
    struct Case {
        const char* what;
        std::string table;
        KZRESULT answer;
    };
    const Case cases[] = {
        {"bad magic", patched(0, 0x12345678, 4), KZRESULT_ARCHIVE_BAD_MAGIC},
        {"short header", good.substr(0, 20), KZRESULT_ARCHIVE_BAD_MAGIC},
        {"block size 0", patched(8, 0, 8), KZRESULT_CORRUPT},
        {"no volumes", patched(16, 0, 4), KZRESULT_CORRUPT},
        {"volume count beyond the file", patched(16, 0xFFFFFFFF, 4), KZRESULT_CORRUPT},
        {"entry count beyond the file", patched(32, 5, 4), KZRESULT_CORRUPT},
        {"entry beyond the volumes", patched(first_entry + 16, 1000, 8), KZRESULT_CORRUPT},
        {"block offset overflows", patched(first_entry + 16, uint64_t{1} << 62, 8), KZRESULT_CORRUPT},
        {"entry longer than the volumes", patched(first_entry, UINT64_MAX, 8), KZRESULT_CORRUPT},
        {"volume sizes overflow", patched(48, UINT64_MAX, 8), KZRESULT_CORRUPT},
        {"hashes not ascending", patched(first_entry + 8, UINT64_MAX, 8), KZRESULT_CORRUPT},
    };
    for (const Case& c : cases) {
        temp_.Put("0A", c.table);
        EXPECT_EQ(Mount(), c.answer) << c.what;
        EXPECT_FALSE(archive_.HasTable()) << c.what;
    }
    // A volume name without its terminator is cut at 32 characters.
    std::string table = good;
    table.replace(48 + 16, 32, std::string(32, 'n'));
    temp_.Put("0A", table);
    temp_.Put(std::string(32, 'n'), temp_.Get("v0.bin"));
    EXPECT_EQ(Mount(), KZRESULT_SUCCESS);
}

TEST_F(BinDevice, MountingMakesTheArchiveCurrentAndDebugGoesToTheScratchDevice) {
    kzfile_testing::LOGGING_DEVICE scratch{"TMP:"};
    module_.RegisterDevice(&result_, &scratch);
    ASSERT_EQ(*FileDevices_MountArchive(&result_, &module_), KZRESULT_SUCCESS);
    EXPECT_EQ(module_.GetCurrentDevice(), module_.FindDevice(kBin));
    EXPECT_EQ(ReadAll("data/x.iff"), files_[2].bytes) << "paths without a prefix are looked up in the archive";
    ASSERT_EQ(*module_.WriteFileSimple(&result_, "DEBUG:log.txt", "dbg", 0, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(scratch.files.at("log.txt"), "dbg");
    // The archive's volumes are open on "GAME:", which the fixture destroys first.
    EXPECT_EQ(*module_.UnregisterDevice(&result_, kBin), KZRESULT_SUCCESS);
}

TEST(BinDeviceMount, WithoutTheTableNothingIsRegistered) {
    TEMP_FOLDER temp;
    KZFILE module;
    KZWIN32FILEDEVICE game;
    KZRESULT result;
    KZWin32FileDevice_Init(&game, KZStringCrcConst("GAME:"), temp.path.c_str());
    module.RegisterDevice(&result, &game);
    module.SelectDevice(&result, KZStringCrcConst("GAME:"));
    temp.Put("0A", "not an archive table at all, long enough for a header");
    EXPECT_EQ(*FileDevices_MountArchive(&result, &module), KZRESULT_ARCHIVE_BAD_MAGIC);
    EXPECT_EQ(module.FindDevice(kBin), nullptr);
    EXPECT_EQ(module.FindDevice(KZStringCrcConst("DEBUG:")), nullptr);
    EXPECT_EQ(module.GetCurrentDevice(), &game);
}

}  // namespace
