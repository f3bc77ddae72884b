#include "kzlibrary/file/kzfilesystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using kzfile_testing::TEMP_FOLDER;

constexpr string_crc kTmp = KZStringCrcConst("TMP:");

class DeviceImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KZWin32FileDevice_Init(&pls_, KZStringCrcConst("PLS:"), temp_.path.c_str()), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result_, &pls_), KZRESULT_SUCCESS);
    }
    KZRESULT Start(uint64_t size, uint64_t block_size, int32_t format) {
        image_.Unlink();
        if (*image_.Init(&result_, kTmp, nullptr, "PLS:TMP.BIN", size, block_size, format, &module_) ==
            KZRESULT_SUCCESS) {
            module_.RegisterDevice(&result_, &image_);
            return KZRESULT_SUCCESS;
        }
        return result_;
    }
    KZRESULT Write(const char* path, const std::string& bytes, uint64_t at = 0) {
        return *module_.WriteFileSimple(&result_, path, bytes.data(), at, bytes.size());
    }
    std::string Read(const char* path) { return kzfile_testing::ReadWhole(&module_, path, &result_); }
    std::vector<std::string> List(const char* path) {
        KZFILE_INFO* entries = nullptr;
        int32_t count = 0;
        std::vector<std::string> names;
        if (*module_.GetFolderInfoSimple(&result_, nullptr, path, &entries, &count) != KZRESULT_SUCCESS) return {"?"};
        for (int32_t i = 0; i < count; ++i) names.emplace_back(entries[i].name);
        KZHeap_Free(entries);
        return names;
    }
    // Patches bytes of the host file behind the device's back.
    void Patch(uint64_t at, const void* bytes, size_t count) {
        std::fstream file(temp_.path + "/TMP.BIN", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at));
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    }
    // Image offset of entry k of the root (within its first block).
    uint64_t RootEntry(uint32_t k) const {
        return uint64_t{image_.GetHeader().root.first_block} * image_.GetBlockSize() + 64 * k;
    }
    uint64_t Free() { return image_.GetFreeSpace(); }

    TEMP_FOLDER temp_;
    KZFILE module_;
    KZWIN32FILEDEVICE pls_;
    KZFILESYSTEM image_;
    KZRESULT result_ = 0;
};

TEST_F(DeviceImage, DefaultGeometriesOnSparseHostFiles) {
    struct Case {
        uint64_t size;
        uint32_t blocks, first_data;
        uint64_t free;
    };
    const Case cases[] = {{2147450880, 2097120, 8193, 2139061248},
                          {3221192704, 3145696, 12289, 3208608768},
                          {943685632, 921568, 3601, 939998208}};
    for (const Case& c : cases) {
        ASSERT_EQ(Start(c.size, 1024, 1), KZRESULT_SUCCESS) << c.size;
        EXPECT_EQ(image_.GetBlockCount(), c.blocks);
        EXPECT_EQ(image_.GetFirstDataBlock(), c.first_data);
        EXPECT_EQ(Free(), c.free);
        EXPECT_EQ(image_.GetTotalSpace(), c.size);
        // A fresh image's host file holds its header and block map, nothing more.
        struct stat info;
        ASSERT_EQ(stat((temp_.path + "/TMP.BIN").c_str(), &info), 0);
        EXPECT_EQ(static_cast<uint64_t>(info.st_size), 144 + uint64_t{4} * c.blocks);
        EXPECT_LE(static_cast<uint64_t>(info.st_size), uint64_t{c.first_data} * 1024);
    }
    ASSERT_EQ(Start(2147450880, 1024, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:one", "1"), KZRESULT_SUCCESS);
    EXPECT_EQ(image_.GetHeader().root.first_block, 8193u);
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "TMP:one"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 1u);
    uint32_t first_block = 0;
    std::ifstream(temp_.path + "/TMP.BIN", std::ios::binary)
        .seekg(RootEntry(0) + 60)
        .read(reinterpret_cast<char*>(&first_block), 4);
    EXPECT_EQ(first_block, 8194u);
    EXPECT_EQ(Free(), 2139059200u);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, SmallImageGeometry) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(image_.GetBlockCount(), 1024u);
    EXPECT_EQ(image_.GetFirstDataBlock(), 67u);
    EXPECT_EQ(Free(), 65536u - 67 * 64);
    EXPECT_EQ(image_.GetLink(66), 0u);
    EXPECT_EQ(image_.GetLink(67), 68u);
    EXPECT_EQ(image_.GetLink(1023), 0u);
    // Sizes that are not whole blocks are cut to whole blocks; impossible ones refused.
    EXPECT_EQ(Start(65536 + 10, 64, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(image_.GetTotalSpace(), 65536u);
    EXPECT_EQ(Start(100, 64, 1), KZRESULT_INVALID_SIZE);
    EXPECT_EQ(Start(65536, 100, 1), KZRESULT_IMAGE_INVALID_BLOCK_SIZE);
    EXPECT_EQ(Start(65536, 0, 1), KZRESULT_IMAGE_INVALID_BLOCK_SIZE);
    KZFILESYSTEM orphan;
    EXPECT_EQ(*orphan.Init(&result_, kTmp, nullptr, "NONE:x.bin", 65536, 64, 1, &module_), KZRESULT_NO_DEVICE);
}

TEST_F(DeviceImage, FilesRoundTripAndSurviveARemount) {
    ASSERT_EQ(Start(1 << 20, 1024, 1), KZRESULT_SUCCESS);
    std::string big(5000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    ASSERT_EQ(Write("TMP:dir/sub/big.bin", big), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:small.txt", "hello"), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:small.txt", "bye"), KZRESULT_SUCCESS) << "a new version replaces the old";
    EXPECT_EQ(Read("TMP:dir/sub/big.bin"), big);
    EXPECT_EQ(Read("TMP:small.txt"), "bye");
    EXPECT_EQ(List("TMP:"), (std::vector<std::string>{"dir", "small.txt"}));
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);

    ASSERT_EQ(Start(65536, 64, 0), KZRESULT_SUCCESS) << "a sound image keeps its own geometry";
    EXPECT_EQ(image_.GetTotalSpace(), 1u << 20);
    EXPECT_EQ(image_.GetBlockSize(), 1024u);
    EXPECT_EQ(Read("TMP:dir/sub/big.bin"), big);
    ASSERT_EQ(Start(1 << 20, 1024, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:small.txt"), "?") << "the format flag empties it";
}

TEST_F(DeviceImage, WritingPastTheEndTakesTheBlocksBeforeTheData) {
    ASSERT_EQ(Start(1 << 20, 1024, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:keep"), KZRESULT_SUCCESS);  // the root takes its block
    uint64_t before = Free();
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "TMP:f", KZFILE_READ, KZFILE_WRITE, KZFILE_CREATE_IF_NOT_EXIST),
              KZRESULT_SUCCESS);
    ASSERT_EQ(*handle.WriteAt(&result_, "0123456789", 5000, 10), KZRESULT_SUCCESS);
    EXPECT_EQ(Free(), before - 5 * 1024);
    char bytes[10];
    ASSERT_EQ(*handle.ReadAt(&result_, bytes, 5000, 10), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(bytes, 10), "0123456789");
    handle.Close(&result_);
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "TMP:f"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 5010u);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, ReadsEndAtTheFileSize) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:hundred", std::string(100, 'h')), KZRESULT_SUCCESS);
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "TMP:hundred", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char bytes[10];
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 95, 10), KZRESULT_EOF);
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, UINT64_MAX - 3, 10), KZRESULT_EOF);
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 90, 10), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "TMP:none", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_INVALID_TYPE);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:folder"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "TMP:folder", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_INVALID_TYPE);
}

TEST_F(DeviceImage, DeletingMovesTheLastEntryAndGivesBackBlocks) {
    ASSERT_EQ(Start(1 << 20, 1024, 1), KZRESULT_SUCCESS);
    for (const char* name : {"TMP:a", "TMP:b", "TMP:c"}) ASSERT_EQ(Write(name, "x"), KZRESULT_SUCCESS);
    uint64_t before = Free();
    ASSERT_EQ(*module_.DeleteSimple(&result_, "TMP:a"), KZRESULT_SUCCESS);
    EXPECT_EQ(List("TMP:"), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(image_.GetHeader().root.size, 128u);
    EXPECT_EQ(Free(), before + 1024) << "the file's block";

    // 16 entries fill one block of 1,024 bytes.
    for (int entries : {1, 16, 17}) {
        std::string folder = "TMP:f" + std::to_string(entries);
        for (int i = 0; i < entries; ++i) {
            ASSERT_EQ(*module_.CreateFolderSimple(&result_, (folder + "/e" + std::to_string(i)).c_str()),
                      KZRESULT_SUCCESS);
        }
        uint64_t free_before = Free();
        ASSERT_EQ(*module_.DeleteSimple(&result_, (folder + "/e0").c_str()), KZRESULT_SUCCESS);
        EXPECT_EQ(Free() - free_before, entries == 16 ? 0u : 1024u) << entries;
        EXPECT_EQ(List(folder.c_str()).size(), static_cast<size_t>(entries - 1));
    }
    EXPECT_EQ(*module_.DeleteSimple(&result_, "TMP:f16"), KZRESULT_NOT_EMPTY);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "TMP:f1"), KZRESULT_SUCCESS) << "emptied, so it goes";
    EXPECT_EQ(*module_.DeleteSimple(&result_, "TMP:none"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, NamesAndFolders) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:first"), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:a/b"), KZRESULT_SUCCESS);
    EXPECT_EQ(List("TMP:"), (std::vector<std::string>{"first", "a"}));
    EXPECT_EQ(List("TMP:a"), std::vector<std::string>{"b"});
    EXPECT_EQ(List("TMP:first"), std::vector<std::string>{});
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "TMP:a/b"), KZRESULT_SUCCESS) << "an existing folder is walked";

    std::string forty(40, 'n');
    std::string forty_one(41, 'n');
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, ("TMP:" + forty_one).c_str()), KZRESULT_INVALID_FILE_NAME);
    for (const char* bad : {"TMP:a b", "TMP:a#b", "TMP:x/a b"}) {
        EXPECT_EQ(*module_.CreateFolderSimple(&result_, bad), KZRESULT_INVALID_FILE_NAME) << bad;
    }
    // Files of 39 and 40 characters are written under shortened temporary names.
    ASSERT_EQ(Write(("TMP:" + forty).c_str(), "40"), KZRESULT_SUCCESS);
    ASSERT_EQ(Write(("TMP:" + std::string(39, 'm')).c_str(), "39"), KZRESULT_SUCCESS);
    EXPECT_EQ(Read(("TMP:" + forty).c_str()), "40");
    ASSERT_EQ(Write("TMP:plain", "p"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "TMP:plain/inner"), KZRESULT_INVALID_FILE_NAME)
        << "a file is no folder";
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, RenamesStayInTheirFolder) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:x/a", "A"), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:x/other", "O"), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:x/folder"), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "TMP:y"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.RenameSimple(&result_, "TMP:x/a", "TMP:y/a"), KZRESULT_IMAGE_RENAME_ACROSS_FOLDERS);
    EXPECT_EQ(*module_.RenameSimple(&result_, "TMP:x/a", "TMP:x/a"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.RenameSimple(&result_, "TMP:x/a", "TMP:x/a b"), KZRESULT_INVALID_FILE_NAME);
    EXPECT_EQ(*module_.RenameSimple(&result_, "TMP:x/a", ("TMP:x/" + std::string(41, 'r')).c_str()),
              KZRESULT_INVALID_FILE_NAME);
    std::string forty = "TMP:x/" + std::string(40, 'r');
    ASSERT_EQ(*module_.RenameSimple(&result_, "TMP:x/a", forty.c_str()), KZRESULT_SUCCESS) << "40 is not cut";
    EXPECT_EQ(Read(forty.c_str()), "A");
    // A file of the new name is replaced; a folder is not.
    EXPECT_EQ(*module_.RenameSimple(&result_, forty.c_str(), "TMP:x/folder"), KZRESULT_ALREADY_EXISTS);
    ASSERT_EQ(*module_.RenameSimple(&result_, forty.c_str(), "TMP:x/other"), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:x/other"), "A");
    EXPECT_EQ(List("TMP:x").size(), 2u) << "one entry per name";
    EXPECT_EQ(*module_.RenameSimple(&result_, "TMP:x/none", "TMP:x/n2"), KZRESULT_FILE_NOT_FOUND);

    int64_t time = 123456789;
    ASSERT_EQ(*module_.SetFileTime(&result_, "TMP:x/other", &time), KZRESULT_SUCCESS);
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "TMP:x/other"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.time, time);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, AFullImageRefusesTheWriteAndStaysSound) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:start", "s"), KZRESULT_SUCCESS);
    uint64_t before = Free();
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "TMP:start", KZFILE_READ, KZFILE_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    std::string too_big(static_cast<size_t>(before + 65), 'z');
    EXPECT_EQ(*handle.WriteAt(&result_, too_big.data(), 0, too_big.size()), KZRESULT_NO_SPACE);
    EXPECT_EQ(*handle.WriteAt(&result_, "z", UINT64_MAX, 1), KZRESULT_NO_SPACE);
    EXPECT_EQ(Free(), before);
    std::string fits(static_cast<size_t>(before + 64), 'f');  // its own block plus every free one
    EXPECT_EQ(*handle.WriteAt(&result_, fits.data(), 0, fits.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(Free(), 0u);
    handle.Close(&result_);
    EXPECT_EQ(Read("TMP:start"), fits);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, DamagedFolderEntriesFailTheCheckThenAreMendedOrFormatted) {
    struct Case {
        const char* what;
        uint64_t field;  // offset inside entry 1 of the root
        uint64_t value;
        int size;
        KZRESULT answer;
        const char* b_after;  // null: formatted
    };
    const Case cases[] = {
        {"two entries share a first block", 60, 0, 4, KZRESULT_IMAGE_BLOCK_NOT_HEAD, nullptr},
        {"unknown kind", 56, 7, 4, KZRESULT_IMAGE_INVALID_FILE_ENTRY, nullptr},
        {"a chain no entry claims", 60, 0, 4, KZRESULT_IMAGE_UNCLAIMED_CHAIN, ""},
        {"empty file with a block", 40, 0, 8, KZRESULT_IMAGE_EMPTY_WITH_BLOCK, ""},
        {"size beyond its blocks", 40, 300, 8, KZRESULT_IMAGE_SIZE_MISMATCH, "bbbbbbbbbb"},
    };
    for (const Case& c : cases) {
        // Blocks of 128 bytes: both entries in the root's first block.
        ASSERT_EQ(Start(65536, 128, 1), KZRESULT_SUCCESS);
        ASSERT_EQ(Write("TMP:a", std::string(10, 'a')), KZRESULT_SUCCESS);
        ASSERT_EQ(Write("TMP:b", std::string(10, 'b')), KZRESULT_SUCCESS);
        uint64_t empty_free = Free() + 3 * 128;
        uint64_t value = c.value;
        if (c.answer == KZRESULT_IMAGE_BLOCK_NOT_HEAD) {
            std::ifstream(temp_.path + "/TMP.BIN", std::ios::binary)
                .seekg(RootEntry(0) + 60)
                .read(reinterpret_cast<char*>(&value), 4);
        }
        if (c.answer == KZRESULT_IMAGE_UNCLAIMED_CHAIN) Patch(RootEntry(1) + 40, "\0\0\0\0\0\0\0\0", 8);
        Patch(RootEntry(1) + c.field, &value, c.size);
        EXPECT_EQ(image_.Check(), c.answer) << c.what;
        ASSERT_EQ(Start(65536, 128, 0), KZRESULT_SUCCESS) << c.what;
        EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS) << c.what;
        if (!c.b_after) {
            EXPECT_EQ(Read("TMP:a"), "?") << c.what << ": formatted at mount";
            continue;
        }
        EXPECT_EQ(Read("TMP:a"), std::string(10, 'a')) << c.what << ": mended, the files stay";
        EXPECT_EQ(Read("TMP:b").substr(0, 10), c.b_after) << c.what;
        if (c.answer != KZRESULT_IMAGE_SIZE_MISMATCH) {
            EXPECT_EQ(Free(), empty_free - 2 * 128) << c.what;
        }
    }
}

TEST_F(DeviceImage, BlocksTakenByAnInterruptedWriteAreGivenBack) {
    ASSERT_EQ(Start(65536, 128, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:a", std::string(300, 'a')), KZRESULT_SUCCESS);
    uint64_t free = Free();
    DEVICE_IMAGE_ENTRY free_entry = image_.GetHeader().free;
    // As if a write had moved the free list's head over two blocks and then
    // stopped before linking them anywhere.
    free_entry.first_block = image_.GetLink(image_.GetLink(free_entry.first_block));
    free_entry.size -= 2 * 128;
    Patch(80, &free_entry, sizeof free_entry);
    image_.Unlink();
    ASSERT_EQ(Start(65536, 128, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(Free(), free);
    EXPECT_EQ(Read("TMP:a"), std::string(300, 'a'));
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, ImagesThatCannotBeUsedAreMadeAnew) {
    struct Case {
        const char* what;
        uint64_t at;
        uint64_t value;
    };
    const Case cases[] = {
        {"block size 0", 8, 0},
        {"block size not a multiple of 64", 8, 96},
        {"block size above a third", 8, 65536 / 2},
        {"size not the file's", 0, 65536 * 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
        ASSERT_EQ(Write("TMP:a", "a"), KZRESULT_SUCCESS);
        image_.Unlink();
        Patch(c.at, &c.value, 8);
        ASSERT_EQ(Start(131072, 128, 0), KZRESULT_SUCCESS) << c.what;
        EXPECT_EQ(Read("TMP:a"), "?") << c.what;
        EXPECT_EQ(image_.GetTotalSpace(), 131072u) << c.what;
        EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS) << c.what;
    }
    // A link in the reserved blocks is mended like any other stray link.
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:a", "a"), KZRESULT_SUCCESS);
    image_.Unlink();
    uint32_t stray = 100;
    Patch(144 + 4 * 3, &stray, 4);
    ASSERT_EQ(Start(131072, 128, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:a"), "a");
    EXPECT_EQ(image_.GetLink(3), 0u);
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
    // A missing image is made with the requested geometry.
    image_.Unlink();
    std::remove((temp_.path + "/TMP.BIN").c_str());
    ASSERT_EQ(Start(131072, 128, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(image_.GetTotalSpace(), 131072u);
}

// The host file grows with the blocks in use and keeps its files across a
// remount; a host file reaching past the image's size is no image of it.
TEST_F(DeviceImage, TheHostFileGrowsWithTheBlocksInUseAndNeverPastTheImage) {
    const std::string host = temp_.path + "/TMP.BIN";
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    const uint64_t fresh = std::filesystem::file_size(host);
    EXPECT_EQ(fresh, 144u + 4u * 1024u);
    ASSERT_EQ(Write("TMP:a", std::string(1000, 'a')), KZRESULT_SUCCESS);
    const uint64_t grown = std::filesystem::file_size(host);
    EXPECT_GT(grown, fresh);
    EXPECT_LT(grown, 65536u);
    ASSERT_EQ(Start(65536, 64, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:a"), std::string(1000, 'a'));
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
    ASSERT_EQ(Write("TMP:b", "b"), KZRESULT_SUCCESS);

    image_.Unlink();
    std::filesystem::resize_file(host, 65536 + 64);
    ASSERT_EQ(Start(65536, 64, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:a"), "?");  // made anew
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
    EXPECT_LE(std::filesystem::file_size(host), 65536u);
}

TEST_F(DeviceImage, FormattingThroughTheModuleEmptiesTheImage) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    uint64_t empty = Free();
    ASSERT_EQ(Write("TMP:dir/a", "a"), KZRESULT_SUCCESS);
    KZFILE_INFO* entries = nullptr;
    int32_t count = 0;
    EXPECT_EQ(*image_.GetFolderInfo(&result_, nullptr, "dir/a", &entries, &count), KZRESULT_INVALID_TYPE);
    ASSERT_EQ(*module_.Format(&result_, kTmp), KZRESULT_SUCCESS);
    EXPECT_EQ(Read("TMP:dir/a"), "?");
    EXPECT_EQ(List("TMP:"), std::vector<std::string>{});
    EXPECT_EQ(Free(), empty);
    EXPECT_FALSE(temp_.Exists("TMP.BIN.$")) << "the new image took its final name";
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

TEST_F(DeviceImage, AReleasedImageServesNothing) {
    ASSERT_EQ(Start(65536, 64, 1), KZRESULT_SUCCESS);
    image_.Unlink();
    module_.RegisterDevice(&result_, &image_);
    EXPECT_EQ(Write("TMP:a", "a"), KZRESULT_NOT_FORMATTED);
    EXPECT_EQ(*image_.Format(&result_), KZRESULT_NO_DEVICE);
}

TEST_F(DeviceImage, ThreadsWritingTheirOwnFilesAllLand) {
    ASSERT_EQ(Start(1 << 20, 256, 1), KZRESULT_SUCCESS);
    KZRESULT answers[4] = {};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&, i] {
            std::string path = "TMP:t" + std::to_string(i) + "/file";
            std::string bytes(700 + i, static_cast<char>('a' + i));
            module_.WriteFileSimple(&answers[i], path.c_str(), bytes.data(), 0, bytes.size());
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[i], KZRESULT_SUCCESS) << i;
        EXPECT_EQ(Read(("TMP:t" + std::to_string(i) + "/file").c_str()),
                  std::string(700 + i, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(image_.Check(), KZRESULT_SUCCESS);
}

}  // namespace
