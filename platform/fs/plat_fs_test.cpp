#include "platform/fs/plat_fs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace stdfs = std::filesystem;
using plat::fs::Create;
using plat::fs::Entry;
using plat::fs::File;
using plat::fs::HostFolder;
using plat::fs::OpenMode;
using plat::fs::Status;

std::string MakeTempFolder(const char* base) {
    std::string pattern = std::string(base) + "/plat_fs_XXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

std::string TempBase() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

class PlatFs : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = MakeTempFolder(TempBase().c_str());
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { stdfs::remove_all(root_); }

    void Put(const std::string& relative, const std::string& bytes) {
        stdfs::create_directories(stdfs::path(root_ + "/" + relative).parent_path());
        std::ofstream(root_ + "/" + relative, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& relative) {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};

TEST_F(PlatFs, PathsAreNormalisedAndNeverLeaveTheRoot) {
    HostFolder folder(root_, false);
    struct Case {
        const char* path;
        const char* host;
    };
    const Case cases[] = {
        {"a/./b/../c", "/a/c"},   {"a\\b\\c.bin", "/a/b/c.bin"}, {"../../x", "/x"},
        {"a/../../../etc/passwd", "/etc/passwd"}, {"./", ""},     {"a//b", "/a/b"},
        {"..\\..\\..", ""},       {"a/b/..", "/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(folder.Resolve(c.path), root_ + c.host) << c.path;
}

TEST_F(PlatFs, EmptyRootMeansTheWorkingFolder) {
    HostFolder folder("", false);
    EXPECT_EQ(folder.Resolve("a/./b/../c"), "./a/c");
    EXPECT_EQ(folder.Resolve("../x"), "./x");
}

TEST_F(PlatFs, MissingComponentsAreFoundIgnoringCaseOnlyWhenAsked) {
    Put("Data/MenuKitFrontend.iff", "menu");
    Put("data2/exact.bin", "lower");
    Put("data2/EXACT.bin", "upper");
    HostFolder folded(root_, true);
    HostFolder exact(root_, false);
    EXPECT_EQ(folded.Resolve("data/menukitfrontend.IFF"), root_ + "/Data/MenuKitFrontend.iff");
    EXPECT_EQ(exact.Resolve("data/menukitfrontend.IFF"), root_ + "/data/menukitfrontend.IFF");
    // An exact match is preferred over any folded one.
    EXPECT_EQ(folded.Resolve("data2/EXACT.bin"), root_ + "/data2/EXACT.bin");
    EXPECT_EQ(folded.Resolve("data2/exact.bin"), root_ + "/data2/exact.bin");
    // A name that is nowhere stays as written (files to be created).
    EXPECT_EQ(folded.Resolve("Data/New.bin"), root_ + "/Data/New.bin");

    File file;
    ASSERT_TRUE(folded.Open("DATA/menukitfrontend.iff", OpenMode{}, &file).ok());
    char bytes[4];
    EXPECT_TRUE(file.ReadAt(0, bytes, 4).ok());
    EXPECT_EQ(std::string(bytes, 4), "menu");
}

TEST_F(PlatFs, ReadsAndWritesAtExplicitPositions) {
    HostFolder folder(root_, false);
    File file;
    OpenMode mode{.read = true, .write = true, .create = Create::OpenOrCreate};
    ASSERT_TRUE(folder.Open("f.bin", mode, &file).ok());
    ASSERT_TRUE(file.WriteAt(4, "wxyz", 4).ok());
    ASSERT_TRUE(file.WriteAt(0, "abcd", 4).ok());
    uint64_t size = 0;
    ASSERT_TRUE(file.GetSize(&size).ok());
    EXPECT_EQ(size, 8u);
    char bytes[4];
    ASSERT_TRUE(file.ReadAt(2, bytes, 4).ok());
    EXPECT_EQ(std::string(bytes, 4), "cdwx");
    // The end of the file before the count is a short transfer, not success.
    EXPECT_EQ(file.ReadAt(6, bytes, 4).status, Status::ShortTransfer);
    EXPECT_TRUE(file.Close().ok());
    EXPECT_EQ(Get("f.bin"), "abcdwxyz");
}

TEST_F(PlatFs, AppendWritesLandAtTheEndWhateverThePosition) {
    Put("log.txt", "12345");
    HostFolder folder(root_, false);
    File file;
    OpenMode mode{.read = false, .write = true, .append = true, .create = Create::OpenOrCreate};
    ASSERT_TRUE(folder.Open("log.txt", mode, &file).ok());
    ASSERT_TRUE(file.WriteAt(0, "ab", 2).ok());
    ASSERT_TRUE(file.WriteAt(1, "cd", 2).ok());
    file.Close();
    EXPECT_EQ(Get("log.txt"), "12345abcd");
}

TEST_F(PlatFs, CreationModes) {
    Put("old.bin", "previous");
    HostFolder folder(root_, false);
    File file;
    EXPECT_EQ(folder.Open("missing.bin", OpenMode{}, &file).status, Status::NotFound);
    OpenMode keep{.read = false, .write = true, .create = Create::OpenOrCreate};
    ASSERT_TRUE(folder.Open("old.bin", keep, &file).ok());
    ASSERT_TRUE(file.WriteAt(0, "P", 1).ok());
    file.Close();
    EXPECT_EQ(Get("old.bin"), "Previous");
    OpenMode truncate{.read = false, .write = true, .create = Create::Truncate};
    ASSERT_TRUE(folder.Open("old.bin", truncate, &file).ok());
    file.Close();
    EXPECT_EQ(Get("old.bin"), "");
    OpenMode through{.read = false, .write = true, .write_through = true, .create = Create::Truncate};
    ASSERT_TRUE(folder.Open("new.bin", through, &file).ok());
    ASSERT_TRUE(file.WriteAt(0, "n", 1).ok());
    file.Close();
    EXPECT_EQ(Get("new.bin"), "n");
}

TEST_F(PlatFs, ErrorsKeepTheirNativeCode) {
    Put("plain.txt", "x");
    stdfs::create_directory(root_ + "/folder");
    HostFolder folder(root_, false);
    File file;
    struct Case {
        const char* path;
        Status status;
        int error;
    };
    const std::string long_name(300, 'n');
    const Case cases[] = {
        {"missing/file.bin", Status::NotFound, ENOENT},
        {"plain.txt/inner.bin", Status::NotAFolder, ENOTDIR},
        {"folder", Status::IsAFolder, EISDIR},
        {long_name.c_str(), Status::NameTooLong, ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        plat::fs::Outcome outcome = folder.Open(c.path, OpenMode{}, &file);
        EXPECT_EQ(outcome.status, c.status) << c.path;
        EXPECT_EQ(outcome.native_error, c.error) << c.path;
        EXPECT_FALSE(file.is_open());
    }
    // Writing a folder fails with EISDIR from the kernel itself.
    OpenMode write{.read = false, .write = true, .create = Create::OpenOrCreate};
    EXPECT_EQ(folder.Open("folder", write, &file).native_error, EISDIR);
}

TEST_F(PlatFs, FoldersAreCreatedOnceAndDeletedOnlyWhenEmpty) {
    HostFolder folder(root_, false);
    EXPECT_TRUE(folder.CreateFolder("sub").ok());
    plat::fs::Outcome again = folder.CreateFolder("sub");
    EXPECT_EQ(again.status, Status::Exists);
    EXPECT_EQ(again.native_error, EEXIST);
    EXPECT_EQ(folder.CreateFolder("a/b").status, Status::NotFound);
    Put("sub/file.bin", "x");
    EXPECT_EQ(folder.Delete("sub").status, Status::Exists);
    EXPECT_TRUE(folder.Delete("sub/file.bin").ok());
    EXPECT_TRUE(folder.Delete("sub").ok());
    EXPECT_FALSE(stdfs::exists(root_ + "/sub"));
    EXPECT_EQ(folder.Delete("sub").status, Status::NotFound);
}

TEST_F(PlatFs, TheRootItselfIsNeverDeleted) {
    HostFolder folder(root_, false);
    EXPECT_FALSE(folder.Delete("..").ok());
    EXPECT_FALSE(folder.Delete("").ok());
    EXPECT_TRUE(stdfs::is_directory(root_));
}

TEST_F(PlatFs, RenameReplacesAnExistingTarget) {
    Put("new.bin", "new");
    Put("final.bin", "old");
    HostFolder folder(root_, false);
    EXPECT_TRUE(folder.Rename("new.bin", "final.bin").ok());
    EXPECT_EQ(Get("final.bin"), "new");
    EXPECT_FALSE(stdfs::exists(root_ + "/new.bin"));
    EXPECT_EQ(folder.Rename("new.bin", "final.bin").status, Status::NotFound);
    EXPECT_EQ(Get("final.bin"), "new");
}

TEST_F(PlatFs, RenameAcrossFileSystemsCopiesThenRemoves) {
    std::string other = MakeTempFolder("/dev/shm");
    if (other.empty()) GTEST_SKIP() << "no /dev/shm";
    struct stat a, b;
    stat(other.c_str(), &a);
    stat(root_.c_str(), &b);
    if (a.st_dev == b.st_dev) {
        stdfs::remove_all(other);
        GTEST_SKIP() << "the temporary folder is on the same file system as /dev/shm";
    }
    std::ofstream(other + "/source.bin", std::ios::binary) << "moved bytes";
    Put("target.bin", "old");
    EXPECT_TRUE(plat::fs::RenameHostPath(other + "/source.bin", root_ + "/target.bin").ok());
    EXPECT_EQ(Get("target.bin"), "moved bytes");
    EXPECT_FALSE(stdfs::exists(other + "/source.bin"));
    EXPECT_FALSE(stdfs::exists(root_ + "/target.bin.~xdev"));
    // A folder is not copied across: the move fails and nothing changes.
    stdfs::create_directory(other + "/tree");
    plat::fs::Outcome folder_move = plat::fs::RenameHostPath(other + "/tree", root_ + "/tree");
    EXPECT_EQ(folder_move.native_error, EXDEV);
    EXPECT_TRUE(stdfs::exists(other + "/tree"));
    stdfs::remove_all(other);
}

TEST_F(PlatFs, ListingSkipsDotsAndMatchesPatterns) {
    Put("data/a.iff", "aaaa");
    Put("data/B.IFF", "bb");
    Put("data/c.txt", "c");
    stdfs::create_directory(root_ + "/data/sub");
    HostFolder folder(root_, false);
    auto names = [&](const char* path) {
        std::vector<Entry> entries;
        EXPECT_TRUE(folder.List(path, &entries).ok()) << path;
        std::vector<std::string> result;
        for (const Entry& e : entries) result.push_back(e.name);
        std::sort(result.begin(), result.end());
        return result;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names("data"), (V{"B.IFF", "a.iff", "c.txt", "sub"}));
    EXPECT_EQ(names("data/"), (V{"B.IFF", "a.iff", "c.txt", "sub"}));
    EXPECT_EQ(names("data/*.*"), (V{"B.IFF", "a.iff", "c.txt", "sub"}));
    EXPECT_EQ(names("data/*.iff"), (V{"B.IFF", "a.iff"}));
    EXPECT_EQ(names("data\\?.txt"), (V{"c.txt"}));

    std::vector<Entry> entries;
    ASSERT_TRUE(folder.List("data/a.*", &entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, 4u);
    EXPECT_FALSE(entries[0].is_folder);
    ASSERT_TRUE(folder.List("data/s*", &entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].is_folder);
    EXPECT_EQ(folder.List("nowhere", &entries).status, Status::NotFound);
}

TEST_F(PlatFs, StatAndFileTimes) {
    Put("t.bin", "12345");
    HostFolder folder(root_, false);
    const int64_t when = int64_t{1700000000} * 1000 + 250;
    ASSERT_TRUE(folder.SetTimes("t.bin", when).ok());
    Entry entry;
    ASSERT_TRUE(folder.Stat("t.bin", &entry).ok());
    EXPECT_EQ(entry.name, "t.bin");
    EXPECT_EQ(entry.size, 5u);
    EXPECT_EQ(entry.modified_unix_ms, when);
    EXPECT_TRUE(entry.owner_writable);
    chmod((root_ + "/t.bin").c_str(), 0444);
    ASSERT_TRUE(folder.Stat("t.bin", &entry).ok());
    EXPECT_FALSE(entry.owner_writable);
    EXPECT_EQ(folder.SetTimes("none.bin", when).status, Status::NotFound);
    EXPECT_EQ(folder.Stat("none.bin", &entry).status, Status::NotFound);
}

TEST_F(PlatFs, SpaceAndRootCreation) {
    HostFolder nested(root_ + "/x/y/z/", false);
    EXPECT_TRUE(nested.CreateRoot().ok());
    EXPECT_TRUE(stdfs::is_directory(root_ + "/x/y/z"));
    EXPECT_TRUE(nested.CreateRoot().ok());
    uint64_t free_bytes = 0, total_bytes = 0;
    ASSERT_TRUE(nested.GetSpace(&free_bytes, &total_bytes).ok());
    EXPECT_GT(total_bytes, 0u);
    EXPECT_LE(free_bytes, total_bytes);
    Put("file", "x");
    EXPECT_EQ(HostFolder(root_ + "/file", false).CreateRoot().status, Status::NotAFolder);
}

}  // namespace
