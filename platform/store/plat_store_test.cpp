#include "platform/store/plat_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/store/plat_store_testing.h"

namespace {

namespace stdfs = std::filesystem;
using plat::store::DefaultRoot;
using plat::store::IsValidRemoteName;
using plat::store::RemoteFile;
using plat::store::RemoteStorage;
using plat::store::ScopedStoreRoot;
using plat::store::Status;

class PlatStore : public ::testing::Test {
protected:
    std::string ReadAll(RemoteStorage& storage, const char* name) {
        std::string bytes(4096, '\0');
        uint64_t read = 0;
        if (!storage.Read(name, bytes.data(), bytes.size(), &read).ok()) return "<missing>";
        bytes.resize(read);
        return bytes;
    }
    // Names in the folder itself, temporary files included.
    std::vector<std::string> HostNames() {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(root_.remote_folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    ScopedStoreRoot root_;
};

TEST_F(PlatStore, RootComesFromTheEnvironmentElseTheDataFolder) {
    EXPECT_EQ(DefaultRoot(), root_.root());
    plat::ScopedEnvironment environment;
    environment.Set("KZPLAT_STORE_ROOT", nullptr);
    environment.Set("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(DefaultRoot(), "/data/home/Velmora/QBL ZJ15");
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", "/home/someone");
    EXPECT_EQ(DefaultRoot(), "/home/someone/.local/share/Velmora/QBL ZJ15");
}

TEST_F(PlatStore, QuotaComesFromTheEnvironmentWhenValid) {
    struct Case {
        const char* text;
        uint64_t quota;
    };
    const Case cases[] = {
        {nullptr, plat::store::kDefaultQuotaBytes}, {"4096", 4096},
        {"0", 0},                                   {"", plat::store::kDefaultQuotaBytes},
        {"-5", plat::store::kDefaultQuotaBytes},    {"12kB", plat::store::kDefaultQuotaBytes},
        {"99999999999999999999999", plat::store::kDefaultQuotaBytes},
    };
    plat::ScopedEnvironment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(unset)");
        environment.Set("KZPLAT_STORE_QUOTA", c.text);
        EXPECT_EQ(plat::store::DefaultQuota(), c.quota);
    }
}

TEST_F(PlatStore, NamesThatCouldLeaveTheFolderAreRefused) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"UserData", true},       {"Settings", true},         {"Career0001", true},
        {"a.b-c_d", true},        {"...", true},              {std::string(255, 'x'), true},
        {"", false},              {".", false},               {"..", false},
        {"../x", false},          {"/etc/passwd", false},     {"a/b", false},
        {"a\\b", false},          {"SAVE:x", false},          {"~1-2.tmp", false},
        {std::string(256, 'x'), false}, {std::string("a\0b", 3), false}, {"a b", false},
    };
    RemoteStorage storage(root_.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidRemoteName(c.name), c.valid);
        if (c.valid) continue;
        EXPECT_EQ(storage.Write(c.name, "x", 1).status, Status::InvalidName);
        uint64_t read = 7;
        char byte;
        EXPECT_EQ(storage.Read(c.name, &byte, 1, &read).status, Status::InvalidName);
        EXPECT_EQ(read, 0u);
        EXPECT_EQ(storage.Delete(c.name).status, Status::InvalidName);
    }
    // Nothing was created outside (or inside) the folder by the refusals.
    EXPECT_FALSE(stdfs::exists(root_.root() + "/x"));
    EXPECT_FALSE(stdfs::exists(root_.remote_folder()));
}

TEST_F(PlatStore, WholeFilesAreWrittenReadListedAndDeleted) {
    RemoteStorage storage(root_.root());
    std::vector<RemoteFile> files;
    ASSERT_TRUE(storage.List(&files).ok());  // before the folder exists
    EXPECT_TRUE(files.empty());

    ASSERT_TRUE(storage.Write("b", "second", 6).ok());
    ASSERT_TRUE(storage.Write("a", "first!!", 7).ok());
    ASSERT_TRUE(storage.Write("empty", nullptr, 0).ok());
    EXPECT_EQ(ReadAll(storage, "a"), "first!!");
    EXPECT_EQ(ReadAll(storage, "empty"), "");

    ASSERT_TRUE(storage.List(&files).ok());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a");
    EXPECT_EQ(files[0].size, 7u);
    EXPECT_EQ(files[1].name, "b");
    EXPECT_EQ(files[2].name, "empty");
    EXPECT_GT(files[0].modified_unix_seconds, 1600000000);

    // A rewrite replaces the whole file, also with fewer bytes.
    ASSERT_TRUE(storage.Write("a", "1", 1).ok());
    EXPECT_EQ(ReadAll(storage, "a"), "1");

    ASSERT_TRUE(storage.Delete("b").ok());
    EXPECT_EQ(storage.Delete("b").status, Status::NotFound);
    RemoteFile info;
    EXPECT_EQ(storage.Stat("b", &info).status, Status::NotFound);
    EXPECT_EQ(ReadAll(storage, "b"), "<missing>");
    EXPECT_EQ((stdfs::status(root_.remote_folder()).permissions() & stdfs::perms::all), stdfs::perms::owner_all);
}

TEST_F(PlatStore, ReadsTakeTheWholeFileOrNothing) {
    RemoteStorage storage(root_.root());
    ASSERT_TRUE(storage.Write("f", "abcd", 4).ok());
    char buffer[8] = {};
    uint64_t read = 9;
    EXPECT_EQ(storage.Read("f", buffer, 3, &read).status, Status::BufferTooSmall);
    EXPECT_EQ(read, 0u);
    ASSERT_TRUE(storage.Read("f", buffer, sizeof buffer, &read).ok());
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST_F(PlatStore, QuotaCountsHeldBytesAndRefusesWritesBeyondIt) {
    RemoteStorage storage(root_.root(), 10);
    uint64_t total = 0, available = 0;
    ASSERT_TRUE(storage.GetQuota(&total, &available).ok());
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(available, 10u);
    ASSERT_TRUE(storage.Write("a", "123456", 6).ok());
    storage.GetQuota(&total, &available);
    EXPECT_EQ(available, 4u);
    EXPECT_EQ(storage.Write("b", "12345", 5).status, Status::QuotaExceeded);
    // Replacing a file counts only its new size.
    EXPECT_TRUE(storage.Write("a", "1234567890", 10).ok());
    EXPECT_EQ(storage.Write("c", "x", 1).status, Status::QuotaExceeded);
    EXPECT_EQ(storage.Write("huge", "x", UINT64_MAX).status, Status::QuotaExceeded);
}

TEST_F(PlatStore, AFailedWriteLeavesTheOldFileWhole) {
    RemoteStorage storage(root_.root());
    ASSERT_TRUE(storage.Write("UserData", "old contents", 12).ok());

    storage.FailNextWriteAfterForTesting(3);
    auto outcome = storage.Write("UserData", "new contents!", 13);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.native_error, ENOSPC);
    EXPECT_EQ(ReadAll(storage, "UserData"), "old contents");
    // The partial temporary file is gone.
    EXPECT_EQ(HostNames(), std::vector<std::string>{"UserData"});

    // The fault was for one write only.
    ASSERT_TRUE(storage.Write("UserData", "new contents!", 13).ok());
    EXPECT_EQ(ReadAll(storage, "UserData"), "new contents!");
}

TEST_F(PlatStore, ACrashBeforeTheRenameLeavesTheOldFileAndAnUnlistedLeftover) {
    RemoteStorage storage(root_.root());
    ASSERT_TRUE(storage.Write("Settings", "v1", 2).ok());
    storage.AbandonNextWriteForTesting();
    EXPECT_FALSE(storage.Write("Settings", "v2-longer", 9).ok());

    EXPECT_EQ(ReadAll(storage, "Settings"), "v1");
    EXPECT_EQ(HostNames().size(), 2u);  // the leftover of the "crash"
    std::vector<RemoteFile> files;
    storage.List(&files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "Settings");
    uint64_t total = 0, available = 0;
    storage.GetQuota(&total, &available);
    EXPECT_EQ(total - available, 2u);
}

TEST_F(PlatStore, ReadersSeeTheOldFileOrTheNewOneNeverAMixture) {
    const std::string versions[] = {std::string(1000, 'a'), std::string(3000, 'b')};
    RemoteStorage writer_storage(root_.root());
    ASSERT_TRUE(writer_storage.Write("Shared", versions[0].data(), versions[0].size()).ok());
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= 60; ++i) {
            const std::string& version = versions[i % 2];
            EXPECT_TRUE(writer_storage.Write("Shared", version.data(), version.size()).ok());
        }
        done = true;
    });
    // A second storage object on the same folder reads as another process would.
    RemoteStorage reader_storage(root_.root());
    int torn = 0, reads = 0;
    std::string buffer(4096, '\0');
    while (!done || reads == 0) {
        uint64_t read = 0;
        ASSERT_TRUE(reader_storage.Read("Shared", buffer.data(), buffer.size(), &read).ok());
        std::string seen = buffer.substr(0, read);
        if (seen != versions[0] && seen != versions[1]) ++torn;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(PlatStore, AFolderUnderAFileNameIsNotAFile) {
    RemoteStorage storage(root_.root());
    stdfs::create_directories(root_.remote_folder() + "/dir");
    RemoteFile info;
    EXPECT_EQ(storage.Stat("dir", &info).status, Status::NotFound);
    EXPECT_EQ(storage.Delete("dir").status, Status::NotFound);
    EXPECT_TRUE(stdfs::exists(root_.remote_folder() + "/dir"));
    std::vector<RemoteFile> files;
    storage.List(&files);
    EXPECT_TRUE(files.empty());
    // Writing over it fails cleanly and leaves no leftover.
    EXPECT_EQ(storage.Write("dir", "x", 1).status, Status::Failed);
    EXPECT_EQ(HostNames(), std::vector<std::string>{"dir"});
}

}  // namespace
