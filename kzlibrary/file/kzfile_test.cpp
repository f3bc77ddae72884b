#include "kzlibrary/file/kzfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using ::testing::ElementsAre;
using kzfile_testing::LOGGING_DEVICE;
using kzfile_testing::TEMP_FOLDER;

class FileModule : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*module_.RegisterDevice(&result, &game_), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result, &pls_), KZRESULT_SUCCESS);
    }

    KZFILE module_;
    LOGGING_DEVICE game_{"GAME:"};
    LOGGING_DEVICE pls_{"PLS:"};
    KZRESULT result_ = 0;
};

TEST_F(FileModule, ThePrefixChoosesTheDeviceWhichSeesOnlyTheRest) {
    KZFILE_INFO info;
    module_.GetFileInfoSimple(&result_, &info, "GAME:data/menu.iff");
    module_.GetFileInfoSimple(&result_, &info, "PLS:fc.bin");
    EXPECT_THAT(game_.log, ElementsAre("info:data/menu.iff"));
    EXPECT_THAT(pls_.log, ElementsAre("info:fc.bin"));
    // Given a device hash, the path is taken whole.
    module_.GetFileInfo(&result_, KZStringCrcConst("PLS:"), &info, "GAME:x");
    EXPECT_EQ(pls_.log.back(), "info:GAME:x");
}

TEST_F(FileModule, PathsWithoutAKnownPrefixGoToTheCurrentDevice) {
    KZFILEDEVICE* device = nullptr;
    const char* rest = nullptr;
    EXPECT_EQ(*module_.FindDeviceForPath(&result_, "plain.bin", &device, &rest), KZRESULT_NOT_FOUND);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(*module_.FindDeviceForPath(&result_, "NONE:x.bin", &device, &rest), KZRESULT_NOT_FOUND);

    ASSERT_EQ(*module_.SelectDevice(&result_, KZStringCrcConst("GAME:")), KZRESULT_SUCCESS);
    struct Case {
        const char* path;
        KZRESULT answer;
        KZFILEDEVICE* device;
        const char* rest;
    };
    game_.accept_any_path = true;
    const Case accepted[] = {
        {"plain.bin", KZRESULT_SUCCESS, &game_, "plain.bin"},
        {":leading.bin", KZRESULT_SUCCESS, &game_, ":leading.bin"},
        {"NONE:x.bin", KZRESULT_SUCCESS, &game_, "NONE:x.bin"},
        {"PLS:a:b", KZRESULT_SUCCESS, &pls_, "a:b"},
    };
    for (const Case& c : accepted) {
        EXPECT_EQ(*module_.FindDeviceForPath(&result_, c.path, &device, &rest), c.answer) << c.path;
        EXPECT_EQ(device, c.device) << c.path;
        EXPECT_STREQ(rest, c.rest) << c.path;
    }
    game_.accept_any_path = false;
    EXPECT_EQ(*module_.FindDeviceForPath(&result_, "NONE:x.bin", &device, &rest), KZRESULT_DEVICE_NOT_FOUND);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(module_.IsValidPath("NONE:x.bin"));
    KZFILEHANDLE handle;
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "NONE:x.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_DEVICE_NOT_FOUND);
    EXPECT_EQ(handle.last_result, KZRESULT_DEVICE_NOT_FOUND);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "NONE:x.bin"), KZRESULT_NOT_FOUND);
}

TEST_F(FileModule, Registration) {
    LOGGING_DEVICE twin{"GAME:"};
    EXPECT_EQ(*module_.RegisterDevice(&result_, &twin), KZRESULT_ALREADY_REGISTERED);
    EXPECT_EQ(module_.FindDevice(KZStringCrcConst("GAME:")), &game_);
    EXPECT_FALSE(twin.IsLinked());

    KZFILEDEVICE nameless;
    EXPECT_EQ(*module_.RegisterDevice(&result_, &nameless), 0x44244A9Du);

    KZFILE other;
    LOGGING_DEVICE tmp{"TMP:"};
    ASSERT_EQ(*other.RegisterDevice(&result_, &tmp), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.RegisterDevice(&result_, &tmp), KZRESULT_IN_USE);
    tmp.Unlink();
    EXPECT_EQ(*module_.RegisterDevice(&result_, &tmp), KZRESULT_SUCCESS);
    // The newest registration is met first.
    EXPECT_EQ(module_.device_ring.next_device, &tmp);
    EXPECT_EQ(tmp.next_device, &pls_);
    EXPECT_EQ(pls_.next_device, &game_);

    EXPECT_EQ(*module_.UnregisterDevice(&result_, KZStringCrcConst("TMP:")), KZRESULT_SUCCESS);
    EXPECT_FALSE(module_.IsDeviceRegistered(KZStringCrcConst("TMP:")));
    EXPECT_EQ(*module_.UnregisterDevice(&result_, KZStringCrcConst("TMP:")), KZRESULT_NOT_FOUND);

    ASSERT_EQ(*module_.SelectDevice(&result_, KZStringCrcConst("PLS:")), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.SelectDevice(&result_, KZStringCrcConst("NONE:")), KZRESULT_NOT_FOUND);
    EXPECT_EQ(module_.GetCurrentDevice(), &pls_);
}

TEST_F(FileModule, ADestroyedDeviceLeavesTheRing) {
    {
        LOGGING_DEVICE brief{"BRIEF:"};
        ASSERT_EQ(*module_.RegisterDevice(&result_, &brief), KZRESULT_SUCCESS);
        module_.SelectDevice(&result_, KZStringCrcConst("BRIEF:"));
    }
    EXPECT_FALSE(module_.IsDeviceRegistered(KZStringCrcConst("BRIEF:")));
    EXPECT_EQ(module_.device_ring.next_device, &pls_);
}

TEST_F(FileModule, TheDeviceMustBeReady) {
    struct Case {
        bool present, media, formatted;
        KZRESULT answer;
    };
    const Case cases[] = {
        {false, true, true, KZRESULT_DEVICE_NOT_PRESENT},
        {true, false, true, KZRESULT_MEDIA_NOT_PRESENT},
        {true, true, false, KZRESULT_NOT_FORMATTED},
        {false, false, false, KZRESULT_DEVICE_NOT_PRESENT},
    };
    for (const Case& c : cases) {
        pls_.present = c.present;
        pls_.media = c.media;
        pls_.formatted = c.formatted;
        KZFILE_INFO info;
        EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "PLS:x"), c.answer);
        EXPECT_EQ(*module_.DeleteSimple(&result_, "PLS:x"), c.answer);
        KZFILEHANDLE handle;
        EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:x", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
                  c.answer);
        EXPECT_EQ(handle.last_result, c.answer);
    }
    EXPECT_TRUE(pls_.log.empty());
    pls_.present = pls_.media = true;
    // Formatting skips the formatted test: the base answers NOT_SUPPORTED.
    EXPECT_EQ(*module_.Format(&result_, KZStringCrcConst("PLS:")), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(*module_.Format(&result_, 0), KZRESULT_NOT_FOUND);
}

TEST_F(FileModule, CreateIfNotExistWritesInPlaceOnlyWhenTheFileExists) {
    pls_.files["have.bin"] = "old";
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:have.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_IF_NOT_EXIST),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle.temporary_path, nullptr);
    EXPECT_EQ(handle.Write("N", 1), 1u);
    EXPECT_EQ(*handle.Close(&result_), KZRESULT_SUCCESS);
    EXPECT_EQ(pls_.files["have.bin"], "Nld");
    EXPECT_THAT(pls_.log, ElementsAre("info:have.bin", "open:have.bin", "close"));

    pls_.log.clear();
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:dir/new.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_IF_NOT_EXIST),
              KZRESULT_SUCCESS);
    EXPECT_STREQ(handle.temporary_path, "PLS:dir/new.bin.$");
    EXPECT_STREQ(handle.GetDevicePath(), "dir/new.bin.$");
    EXPECT_STREQ(handle.GetFinalDevicePath(), "dir/new.bin");
    EXPECT_EQ(handle.Write("fresh", 5), 5u);
    EXPECT_EQ(pls_.files.count("dir/new.bin"), 0u) << "invisible until closed";
    EXPECT_EQ(*handle.Close(&result_), KZRESULT_SUCCESS);
    EXPECT_EQ(pls_.files["dir/new.bin"], "fresh");
    EXPECT_EQ(pls_.files.count("dir/new.bin.$"), 0u);
    EXPECT_THAT(pls_.log, ElementsAre("info:dir/new.bin", "folder:dir", "folder:dir", "open:dir/new.bin.$",
                                      "close", "rename:dir/new.bin.$>dir/new.bin"));
}

TEST_F(FileModule, NewAlwaysUsesATemporaryNameAndNoCreateMakesNoFolders) {
    pls_.files["a/b/c.bin"] = "old";
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:a/b/c.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_NEW_ALWAYS),
              KZRESULT_SUCCESS);
    EXPECT_THAT(pls_.log, ElementsAre("folder:a", "folder:a/b", "folder:a", "folder:a/b", "open:a/b/c.bin.$"));
    EXPECT_EQ(pls_.files["a/b/c.bin"], "old");
    handle.Close(&result_);
    EXPECT_EQ(pls_.files["a/b/c.bin"], "");

    pls_.log.clear();
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:a/b/c.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    EXPECT_THAT(pls_.log, ElementsAre("open:a/b/c.bin"));
    handle.Close(&result_);
}

TEST_F(FileModule, AFailedOpenLeavesTheHandleEmptyWithTheDevicesAnswer) {
    KZFILEHANDLE handle;
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:none.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(handle.device, nullptr);
    EXPECT_EQ(handle.path, nullptr);
    EXPECT_EQ(handle.last_result, KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(handle.platform_error, 2u);
}

TEST_F(FileModule, ParentFolders) {
    struct Case {
        const char* rest;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"file.bin", {}},
        {"/file.bin", {}},
        {"a/file.bin", {"folder:a"}},
        {"a\\b/c/file.bin", {"folder:a", "folder:a\\b", "folder:a\\b/c"}},
        {"/a/b/", {"folder:/a", "folder:/a/b"}},
    };
    for (const Case& c : cases) {
        pls_.log.clear();
        EXPECT_EQ(*module_.CreateParentFolders(&result_, &pls_, c.rest), KZRESULT_SUCCESS);
        EXPECT_EQ(pls_.log, c.folders) << c.rest;
    }
}

TEST_F(FileModule, WholeFiles) {
    const char text[] = "0123456789";
    ASSERT_EQ(*module_.WriteFileSimple(&result_, "PLS:w.bin", text, 2, 4), KZRESULT_SUCCESS);
    EXPECT_EQ(pls_.files["w.bin"], std::string("\0\0" "0123", 6));
    char buffer[4] = {};
    EXPECT_EQ(*module_.ReadFileSimple(&result_, "PLS:w.bin", buffer, 3, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(buffer, 3), "123");
    EXPECT_EQ(*module_.ReadFileSimple(&result_, "PLS:w.bin", buffer, 5, 3), KZRESULT_READ_ERROR);
    EXPECT_EQ(*module_.ReadFileSimple(&result_, "PLS:none.bin", buffer, 0, 1), KZRESULT_FILE_NOT_FOUND);

    pls_.files["empty.bin"] = "";
    void* data = nullptr;
    uint64_t size = 99;
    ASSERT_EQ(*module_.ReadWholeFileSimple(&result_, "PLS:empty.bin", nullptr, &data, &size, 1), KZRESULT_SUCCESS);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(static_cast<char*>(data)[0], 0);
    KZHeap_Free(data);
    ASSERT_EQ(*module_.ReadWholeFileSimple(&result_, "PLS:w.bin", nullptr, &data, &size, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::memcmp(data, "\0\0" "0123", 6), 0);
    KZHeap_Free(data);
    data = &size;
    EXPECT_EQ(*module_.ReadWholeFileSimple(&result_, "PLS:none.bin", nullptr, &data, &size, 1),
              KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileModule, RenameAcrossDevicesIsRefusedBeforeTheTargetIsTouched) {
    pls_.files["save.bin"] = "mine";
    game_.files["keep.bin"] = "precious";
    EXPECT_EQ(*module_.RenameSimple(&result_, "PLS:save.bin", "GAME:keep.bin"), 0xE6572368u);
    EXPECT_EQ(game_.files["keep.bin"], "precious");
    EXPECT_EQ(pls_.files["save.bin"], "mine");
    EXPECT_TRUE(game_.log.empty());

    // On one device the rename replaces the target in one step.
    pls_.files["old.bin"] = "previous";
    EXPECT_EQ(*module_.RenameSimple(&result_, "PLS:save.bin", "PLS:sub/old.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(pls_.files["sub/old.bin"], "mine");
    EXPECT_THAT(pls_.log, ElementsAre("folder:sub", "rename:save.bin>sub/old.bin"));
    // A missing source leaves an existing target as it was.
    pls_.log.clear();
    EXPECT_EQ(*module_.RenameSimple(&result_, "PLS:gone.bin", "PLS:sub/old.bin"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(pls_.files["sub/old.bin"], "mine");
}

TEST_F(FileModule, FoldersAndPathOperations) {
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "PLS:a/b"), KZRESULT_SUCCESS);
    EXPECT_THAT(pls_.log, ElementsAre("folder:a", "folder:a/b"));
    KZFILE_INFO* entries = reinterpret_cast<KZFILE_INFO*>(&result_);
    int32_t count = 7;
    EXPECT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, "PLS:a", &entries, &count), KZRESULT_NOT_SUPPORTED);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(*module_.ReservedPathOperation35(&result_, "PLS:p", 7), KZRESULT_SUCCESS);
    EXPECT_EQ(pls_.log.back(), "op35:p=7");
    int64_t time = 5;
    EXPECT_EQ(*module_.SetFileTime(&result_, "PLS:p", &time), KZRESULT_NOT_SUPPORTED);
}

// --- Host folders -----------------------------------------------------------

class HostDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path.empty());
        ASSERT_EQ(*game_.Init(&result_, KZStringCrcConst("GAME:"), (temp_.path + "/game").c_str(), true),
                  KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result_, &game_), KZRESULT_SUCCESS);
    }

    TEMP_FOLDER temp_;
    KZFILE module_;
    KZWIN32FILEDEVICE game_;
    KZRESULT result_ = 0;
};

TEST_F(HostDevice, WritesAppearWholeAtClose) {
    temp_.Put("game/save/slot.bin", "old contents");
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:save/slot.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_NEW_ALWAYS),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle.Write("new", 3), 3u);
    EXPECT_EQ(temp_.Get("game/save/slot.bin"), "old contents");
    EXPECT_TRUE(temp_.Exists("game/save/slot.bin.$"));
    EXPECT_EQ(*handle.Close(&result_), KZRESULT_SUCCESS);
    EXPECT_EQ(temp_.Get("game/save/slot.bin"), "new");
    EXPECT_FALSE(temp_.Exists("game/save/slot.bin.$"));

    // Parents are made for new files; the root itself on first write.
    ASSERT_EQ(*module_.WriteFileSimple(&result_, "GAME:x/y/z.bin", "abc", 0, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(temp_.Get("game/x/y/z.bin"), "abc");
}

TEST_F(HostDevice, PathsStayInsideTheRoot) {
    temp_.Put("outside.bin", "secret");
    temp_.Put("game/inside.bin", "data");
    KZFILE_INFO info;
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "GAME:../outside.bin"), KZRESULT_HOST_INFO_FAILED);
    EXPECT_EQ(game_.last_os_error, static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "GAME:..\\..\\inside.bin"), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.WriteFileSimple(&result_, "GAME:../../escape.bin", "x", 0, 1), KZRESULT_SUCCESS);
    EXPECT_TRUE(temp_.Exists("game/escape.bin"));
    EXPECT_FALSE(temp_.Exists("escape.bin"));
    EXPECT_EQ(*module_.DeleteSimple(&result_, "GAME:../outside.bin"), KZRESULT_HOST_DELETE_FAILED);
    EXPECT_EQ(temp_.Get("outside.bin"), "secret");
}

TEST_F(HostDevice, DataNamesAreFoundWhateverTheirCase) {
    temp_.Put("game/Data/MenuKitFrontend.iff", "kit");
    void* data = nullptr;
    uint64_t size = 0;
    ASSERT_EQ(*module_.ReadWholeFileSimple(&result_, "GAME:data\\menukitfrontend.IFF", nullptr, &data, &size, 0),
              KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "kit");
    KZHeap_Free(data);
}

TEST_F(HostDevice, FailuresKeepTheSystemError) {
    temp_.Put("game/file.bin", "12345");
    KZFILEHANDLE handle;
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:none.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_HOST_OPEN_FAILED);
    EXPECT_EQ(handle.platform_error, static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:file.bin/x", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_HOST_OPEN_FAILED);
    EXPECT_EQ(handle.platform_error, static_cast<uint32_t>(ENOTDIR));
    struct Modes {
        int32_t read, write, create;
        KZRESULT answer;
    };
    const Modes modes[] = {
        {0, KZFILE_NO_WRITE, KZFILE_NO_CREATE, KZRESULT_INVALID_READ_MODE},
        {KZFILE_READ, 0, KZFILE_NO_CREATE, KZRESULT_INVALID_WRITE_MODE},
        {KZFILE_READ, KZFILE_NO_WRITE, 0, KZRESULT_INVALID_CREATE_MODE},
        {9, KZFILE_NO_WRITE, KZFILE_NO_CREATE, KZRESULT_INVALID_READ_MODE},
    };
    for (const Modes& m : modes) {
        EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:file.bin", m.read, m.write, m.create), m.answer);
    }
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:file.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char bytes[8];
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 3, 5), KZRESULT_HOST_READ_FAILED) << "end of file before the count";
    handle.Close(&result_);
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "GAME:sub"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.CreateFolderSimple(&result_, "GAME:sub"), KZRESULT_HOST_CREATE_FOLDER_FAILED);
    EXPECT_EQ(game_.last_os_error, static_cast<uint32_t>(EEXIST));
    EXPECT_EQ(*module_.DeleteSimple(&result_, "GAME:sub"), KZRESULT_SUCCESS);
}

TEST_F(HostDevice, AppendWritesGoToTheEnd) {
    temp_.Put("game/log.txt", "abc");
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "GAME:log.txt", KZFILE_NO_READ, KZFILE_APPEND_WRITE,
                                  KZFILE_CREATE_IF_NOT_EXIST),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle.GetPosition(), 3u);
    EXPECT_EQ(handle.Write("de", 2), 2u);
    handle.SetPosition(0);
    EXPECT_EQ(handle.Write("f", 1), 1u);
    handle.Close(&result_);
    EXPECT_EQ(temp_.Get("game/log.txt"), "abcdef");
}

TEST_F(HostDevice, ListingTimesAndAttributes) {
    temp_.Put("game/data/a.iff", "aaaa");
    temp_.Put("game/data/b.txt", "b");
    temp_.Put("game/data/inner/c.iff", "c");
    int64_t time = KZFILE_UNIX_EPOCH_ENGINE_MS + int64_t{1600000000123};
    ASSERT_EQ(*module_.SetFileTime(&result_, "GAME:data/a.iff", &time), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.SetFileTime(&result_, "GAME:data/none.iff", &time), KZRESULT_NOT_FOUND);

    KZFILE_INFO* entries = nullptr;
    int32_t count = 0;
    ASSERT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, "GAME:data", &entries, &count), KZRESULT_SUCCESS);
    ASSERT_EQ(count, 3);
    std::map<std::string, KZFILE_INFO> by_name;
    for (int32_t i = 0; i < count; ++i) by_name[entries[i].name] = entries[i];
    KZHeap_Free(entries);
    EXPECT_EQ(by_name["a.iff"].size, 4u);
    EXPECT_EQ(by_name["a.iff"].time, time);
    EXPECT_EQ(by_name["a.iff"].attributes, KZFILE_ATTRIBUTES_WRITABLE);
    EXPECT_EQ(by_name["inner"].attributes, KZFILE_ATTRIBUTES_WRITABLE | KZFILE_ATTRIBUTE_FOLDER);

    ASSERT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, "GAME:data/*.iff", &entries, &count),
              KZRESULT_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(entries[0].name, "a.iff");
    KZHeap_Free(entries);
    EXPECT_EQ(*module_.GetFolderInfoSimple(&result_, nullptr, "GAME:nowhere", &entries, &count),
              KZRESULT_HOST_INFO_FAILED);
    EXPECT_EQ(entries, nullptr);

    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "GAME:data/a.iff"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.time, time);
    EXPECT_STREQ(info.name, "a.iff");
}

TEST_F(HostDevice, HostPathValidity) {
    struct Case {
        const char* path;
        bool valid;
    };
    const Case cases[] = {
        {"data/a b.iff", true}, {"C:/x", true}, {"GAME:x", false}, {"ab:c", false}, {"a:b", true},
        {"a*b", false},         {"a?b", false}, {"a|b", false},    {"data\\x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(game_.IsValidPath(c.path), c.valid) << c.path;
    EXPECT_EQ(game_.GetTotalSpace(), 0u) << "no root folder yet";
    EXPECT_NE(game_.last_os_error, 0u);
    ASSERT_EQ(*module_.CreateFolderSimple(&result_, "GAME:made"), KZRESULT_SUCCESS);
    EXPECT_GT(game_.GetTotalSpace(), 0u);
}

TEST_F(HostDevice, PrefixDeviceHandsPathsBackUnderItsRoot) {
    KZPREFIXFILEDEVICE debug;
    ASSERT_EQ(*debug.Init(&result_, KZStringCrcConst("DEBUG:"), "GAME:debug/", &module_), KZRESULT_SUCCESS);
    ASSERT_EQ(*module_.RegisterDevice(&result_, &debug), KZRESULT_SUCCESS);
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "DEBUG:a.txt", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_NEW_ALWAYS),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle.device, &game_) << "the handle is bound to the target device";
    EXPECT_EQ(handle.Write("dbg", 3), 3u);
    EXPECT_TRUE(temp_.Exists("game/debug/a.txt.$"));
    EXPECT_EQ(*handle.Close(&result_), KZRESULT_SUCCESS);
    EXPECT_EQ(temp_.Get("game/debug/a.txt"), "dbg");

    KZFILE_INFO info;
    EXPECT_EQ(*module_.GetFileInfoSimple(&result_, &info, "DEBUG:a.txt"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(*module_.RenameSimple(&result_, "DEBUG:a.txt", "DEBUG:b.txt"), KZRESULT_SUCCESS);
    EXPECT_EQ(temp_.Get("game/debug/b.txt"), "dbg");
    EXPECT_EQ(*module_.DeleteSimple(&result_, "DEBUG:b.txt"), KZRESULT_SUCCESS);
    EXPECT_FALSE(temp_.Exists("game/debug/b.txt"));

    // Too long to join: refused, never cut short onto another name.
    std::string long_path(1100, 'a');
    EXPECT_EQ(*module_.DeleteSimple(&result_, ("DEBUG:" + long_path).c_str()), KZRESULT_PATH_TOO_LONG);
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, ("DEBUG:" + long_path).c_str(), KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_PATH_TOO_LONG);
}

TEST(PrefixDevice, ReservedOperation33GoesToOperation35OfTheTarget) {
    KZFILE module;
    LOGGING_DEVICE target{"TMP:"};
    KZPREFIXFILEDEVICE debug;
    KZRESULT result;
    debug.Init(&result, KZStringCrcConst("DEBUG:"), "TMP:", &module);
    module.RegisterDevice(&result, &target);
    module.RegisterDevice(&result, &debug);
    EXPECT_EQ(*module.ReservedPathOperation33(&result, "DEBUG:x", 4), KZRESULT_SUCCESS);
    EXPECT_EQ(*module.ReservedPathOperation35(&result, "DEBUG:y", 5), KZRESULT_SUCCESS);
    EXPECT_THAT(target.log, ElementsAre("op35:x=4", "op35:y=5"));
    char* rest = reinterpret_cast<char*>(&result);
    EXPECT_EQ(debug.MakeTemporaryPath(nullptr, "x", "DEBUG:x", 6, &rest), nullptr);
}

}  // namespace

namespace {

// Records what each event carried, while its list still exists.
class RECORDER : public KZFILE::EVENT_HANDLER {
public:
    struct SEEN {
        string_crc event;
        std::map<std::string, std::string> texts;
        std::map<std::string, string_crc> hashes;
    };
    void HandleEvent(string_crc event, KZFIELDLIST* fields) override {
        SEEN seen{event, {}, {}};
        for (const char* key : {"Filename", "RealFilename", "From", "To"}) {
            const char* text = fields->GetString(KZStringCrcConst(key));
            if (text) seen.texts[key] = text;
        }
        for (const char* key : {"DeviceName", "ReadMode", "WriteMode", "CreateMode", "RESULT"}) {
            if (fields->HasItem(KZStringCrcConst(key))) seen.hashes[key] = fields->GetHash(KZStringCrcConst(key));
        }
        log.push_back(seen);
    }
    std::vector<SEEN> log;
};

TEST_F(FileModule, ObserversAreToldAfterTheDeviceAnswered) {
    RECORDER first, second;
    module_.AddEventHandler(&first);
    module_.AddEventHandler(&second);
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:dir/new.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_IF_NOT_EXIST),
              KZRESULT_SUCCESS);
    handle.Close(&result_);
    ASSERT_EQ(first.log.size(), 1u);
    const RECORDER::SEEN& open = first.log[0];
    EXPECT_EQ(open.event, KZStringCrcConst("Open"));
    EXPECT_EQ(open.texts.at("Filename"), "PLS:dir/new.bin.$");
    EXPECT_EQ(open.texts.at("RealFilename"), "PLS:dir/new.bin");
    EXPECT_EQ(open.hashes.at("DeviceName"), KZStringCrcConst("PLS:"));
    EXPECT_EQ(open.hashes.at("ReadMode"), KZStringCrcConst("NO_READ"));
    EXPECT_EQ(open.hashes.at("WriteMode"), KZStringCrcConst("WRITE"));
    EXPECT_EQ(open.hashes.at("CreateMode"), KZStringCrcConst("CREATE_IF_NOT_EXIST"));
    EXPECT_EQ(open.hashes.at("RESULT"), KZRESULT_SUCCESS);
    EXPECT_EQ(second.log.size(), 1u);

    // Written in place: no temporary name to tell.
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "PLS:dir/new.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    handle.Close(&result_);
    EXPECT_EQ(first.log.back().texts.count("Filename"), 0u);
    EXPECT_EQ(first.log.back().hashes.at("ReadMode"), KZStringCrcConst("READ"));

    first.log.clear();
    module_.DeleteSimple(&result_, "PLS:gone.bin");
    module_.RenameSimple(&result_, "PLS:dir/new.bin", "PLS:b.bin");
    module_.Format(&result_, KZStringCrcConst("PLS:"));
    int64_t time = 0;
    module_.SetFileTime(&result_, "PLS:b.bin", &time);
    pls_.present = false;
    module_.DeleteSimple(&result_, "PLS:b.bin");
    ASSERT_EQ(first.log.size(), 3u);
    EXPECT_EQ(first.log[0].event, KZStringCrcConst("Delete"));
    EXPECT_EQ(first.log[0].texts.at("Filename"), "gone.bin");
    EXPECT_EQ(first.log[0].hashes.at("RESULT"), KZRESULT_FILE_NOT_FOUND);
    EXPECT_EQ(first.log[1].event, KZStringCrcConst("Rename"));
    EXPECT_EQ(first.log[1].texts.at("From"), "dir/new.bin");
    EXPECT_EQ(first.log[1].texts.at("To"), "PLS:b.bin");
    EXPECT_EQ(first.log[2].event, KZStringCrcConst("Format"));
    EXPECT_EQ(first.log[2].hashes.at("RESULT"), KZRESULT_NOT_SUPPORTED);

    // A long path still fits its event.
    second.log.clear();
    pls_.present = true;
    std::string long_path = "PLS:" + std::string(7000, 'x');
    module_.DeleteSimple(&result_, long_path.c_str());
    ASSERT_EQ(second.log.size(), 1u);
    EXPECT_EQ(second.log[0].texts.at("Filename").size(), 7000u);
}

}  // namespace

namespace {

// Claims a file far larger than any heap.
class HUGE_FILE_DEVICE : public LOGGING_DEVICE {
public:
    HUGE_FILE_DEVICE() : LOGGING_DEVICE("HUGE:") {}
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char*, int32_t, int32_t, int32_t) override {
        InitHandle(handle, 0, 0, uint64_t{1} << 50);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
};

TEST(FileModuleMemory, AWholeFileTooLargeForTheHeapAnswersOutOfMemory) {
    KZFILE module;
    HUGE_FILE_DEVICE device;
    KZRESULT result;
    module.RegisterDevice(&result, &device);
    void* data = &result;
    uint64_t size = 7;
    EXPECT_EQ(*module.ReadWholeFileSimple(&result, "HUGE:big.bin", nullptr, &data, &size, 1), KZRESULT_OUT_OF_MEMORY);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(device.log.back(), "close") << "the handle is closed all the same";
}

}  // namespace

namespace {

TEST(HostDeviceThreads, FirstWritesFromSeveralThreadsAllLand) {
    TEMP_FOLDER temp;
    KZFILE module;
    KZWIN32FILEDEVICE device;
    KZRESULT result;
    device.Init(&result, KZStringCrcConst("PLS:"), (temp.path + "/fresh/root").c_str(), false);
    module.RegisterDevice(&result, &device);
    KZRESULT answers[4] = {};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&, i] {
            std::string path = "PLS:dir" + std::to_string(i) + "/file.bin";
            module.WriteFileSimple(&answers[i], path.c_str(), "data", 0, 4);
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[i], KZRESULT_SUCCESS) << i;
        EXPECT_EQ(temp.Get("fresh/root/dir" + std::to_string(i) + "/file.bin"), "data");
    }
}

}  // namespace

namespace {

TEST(HostMount, GameSaveAndDebugDevicesWithGameCurrent) {
    TEMP_FOLDER temp;
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", temp.path.c_str(), 1);
    {
        KZFILE module;
        module.Init();
        EXPECT_EQ(module.flags[0], 1);
        EXPECT_EQ(module.flags[1], 1);
        for (const char* prefix : {"GAME:", "PLS:", "DEBUG:"}) {
            EXPECT_NE(module.FindDevice(KZStringCrcConst(prefix)), nullptr) << prefix;
        }
        EXPECT_EQ(module.GetCurrentDevice(), module.FindDevice(KZStringCrcConst("GAME:")));
        KZRESULT result;
        ASSERT_EQ(*module.WriteFileSimple(&result, "PLS:fc.bin", "cache", 0, 5), KZRESULT_SUCCESS);
        EXPECT_EQ(temp.Get("Velmora/QBL ZJ15/fc.bin"), "cache");
    }
    if (saved) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
