// Host files and folders over POSIX.
//
// A HostFolder maps device paths ("data/menu.iff", "a\\b", "../x") onto files
// below one host folder, its root. Paths never leave the root: ".." at the top
// is dropped. Plain types only: every call answers a Status and keeps the
// native errno beside it, and the engine's devices turn those into result words.
//
// Windows share modes have no POSIX meaning (locks are advisory) and are not
// offered; transient failures are retried only on EINTR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

enum class Status {
    Ok,
    NotFound,      // ENOENT
    Exists,        // EEXIST, ENOTEMPTY
    NotAFolder,    // ENOTDIR
    IsAFolder,     // EISDIR
    NameTooLong,   // ENAMETOOLONG
    NoSpace,       // ENOSPC, EDQUOT
    ShortTransfer, // end of file met before the whole count
    Failed,        // every other error
};

struct Outcome {
    Status status = Status::Ok;
    int native_error = 0;  // errno of the failing call, 0 for success or our own refusals
    bool ok() const { return status == Status::Ok; }
};

// How a file is opened. Creation: OpenExisting fails on a missing file,
// OpenOrCreate keeps an existing file's bytes, Truncate empties or creates it.
enum class Create { OpenExisting, OpenOrCreate, Truncate };

struct OpenMode {
    bool read = true;
    bool write = false;
    bool write_through = false;  // every write reaches the disk before it returns (O_DSYNC)
    bool append = false;         // every write lands at the current end of the file
    Create create = Create::OpenExisting;
};

// An open host file. Reads and writes carry their own position, so several
// threads may use different ranges of one file at the same time.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // Reads exactly count bytes at the position; ShortTransfer when the end of
    // the file comes first.
    Outcome ReadAt(uint64_t position, void* buffer, size_t count) const;
    // Writes exactly count bytes at the position, or at the end in append mode.
    Outcome WriteAt(uint64_t position, const void* data, size_t count) const;
    Outcome GetSize(uint64_t* size) const;
    Outcome Close();

private:
    friend class HostFolder;
    int fd_ = -1;
    bool append_ = false;
};

struct Entry {
    std::string name;
    uint64_t size = 0;
    int64_t modified_unix_ms = 0;
    bool is_folder = false;
    bool owner_writable = true;
};

// One host folder serving device paths.
class HostFolder {
public:
    // fold_case: a missing path component is looked up case-insensitively in its
    // folder (data names are written with other cases than the files on disk).
    HostFolder(std::string root, bool fold_case);

    const std::string& root() const { return root_; }

    // The host path of a device path: "\\" read as "/", "." removed, ".."
    // removing the folder before it and never climbing above the root.
    std::string Resolve(std::string_view path) const;

    Outcome Open(std::string_view path, const OpenMode& mode, File* file) const;
    Outcome Stat(std::string_view path, Entry* entry) const;
    // Lists a folder. A path ending in a pattern component ("data/*.iff") lists
    // the matching names of its folder; "*.*" matches every name, as on Windows.
    // "." and ".." are never listed; names longer than 255 bytes are skipped.
    Outcome List(std::string_view path, std::vector<Entry>* entries) const;
    // Creates one folder; an existing one answers Exists.
    Outcome CreateFolder(std::string_view path) const;
    // Removes a file, or an empty folder.
    Outcome Delete(std::string_view path) const;
    // Moves a file onto a new name, replacing an existing file there in one step.
    Outcome Rename(std::string_view from, std::string_view to) const;
    // Sets the access and modification times.
    Outcome SetTimes(std::string_view path, int64_t unix_ms) const;
    Outcome GetSpace(uint64_t* free_bytes, uint64_t* total_bytes) const;
    // Creates the root and every folder above it that is missing.
    Outcome CreateRoot() const;

private:
    std::string root_;
    bool fold_case_;
};

// Renames between two host paths. Across file systems (EXDEV) the file is copied
// next to the target under a temporary name, synced, moved onto the target and
// only then the source is removed, so the target is replaced whole or not at all.
Outcome RenameHostPath(const std::string& from, const std::string& to);

}  // namespace plat::fs
