#include "platform/fs/plat_fs.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat::fs {

namespace {

Outcome FromErrno(int error) {
    Status status = Status::Failed;
    switch (error) {
        case 0: status = Status::Ok; break;
        case ENOENT: status = Status::NotFound; break;
        case EEXIST:
        case ENOTEMPTY: status = Status::Exists; break;
        case ENOTDIR: status = Status::NotAFolder; break;
        case EISDIR: status = Status::IsAFolder; break;
        case ENAMETOOLONG: status = Status::NameTooLong; break;
        case ENOSPC:
        case EDQUOT: status = Status::NoSpace; break;
        default: break;
    }
    return Outcome{status, error};
}

Outcome LastError() { return FromErrno(errno); }

// Splits a device path into its components, applying "." and ".." and keeping
// ".." from climbing above the first component.
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool Exists(const std::string& host_path) {
    struct stat info;
    return lstat(host_path.c_str(), &info) == 0;
}

// The name in the folder that equals the wanted one ignoring ASCII case; empty
// when there is none.
std::string FindFolded(const std::string& folder, const std::string& wanted) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, wanted.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool IsPattern(const std::string& component) { return component.find_first_of("*?") != std::string::npos; }

Outcome EntryFromStat(const struct stat& info, std::string name, Entry* entry) {
    entry->name = std::move(name);
    entry->is_folder = S_ISDIR(info.st_mode);
    entry->size = entry->is_folder ? 0 : static_cast<uint64_t>(info.st_size);
    entry->modified_unix_ms = int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1000000;
    entry->owner_writable = (info.st_mode & S_IWUSR) != 0;
    return Outcome{};
}

std::string_view LastComponent(const std::string& host_path) {
    size_t slash = host_path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(host_path) : std::string_view(host_path).substr(slash + 1);
}

// Copies a file byte for byte to a new file and syncs it.
Outcome CopyFile(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return LastError();
    struct stat info;
    if (fstat(in, &info) != 0) {
        Outcome failure = LastError();
        close(in);
        return failure;
    }
    if (S_ISDIR(info.st_mode)) {  // folders are not copied across file systems
        close(in);
        return FromErrno(EXDEV);
    }
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        Outcome failure = LastError();
        close(in);
        return failure;
    }
    Outcome outcome;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            outcome = LastError();
            break;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                outcome = LastError();
                break;
            }
            done += put;
        }
        if (!outcome.ok()) break;
    }
    if (outcome.ok() && fsync(out) != 0) outcome = LastError();
    if (close(out) != 0 && outcome.ok()) outcome = LastError();
    close(in);
    if (!outcome.ok()) unlink(to.c_str());
    return outcome;
}

}  // namespace

// --- File -------------------------------------------------------------------

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_), append_(other.append_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        append_ = other.append_;
        other.fd_ = -1;
    }
    return *this;
}

Outcome File::ReadAt(uint64_t position, void* buffer, size_t count) const {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t got = pread(fd_, bytes + done, count - done, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return LastError();
        if (got == 0) return Outcome{Status::ShortTransfer, 0};
        done += static_cast<size_t>(got);
    }
    return Outcome{};
}

Outcome File::WriteAt(uint64_t position, const void* data, size_t count) const {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        // With O_APPEND Linux ignores the offset of pwrite and writes at the end.
        ssize_t put = pwrite(fd_, bytes + done, count - done, static_cast<off_t>(position + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return LastError();
        if (put == 0) return Outcome{Status::ShortTransfer, 0};
        done += static_cast<size_t>(put);
    }
    return Outcome{};
}

Outcome File::GetSize(uint64_t* size) const {
    struct stat info;
    if (fstat(fd_, &info) != 0) return LastError();
    *size = static_cast<uint64_t>(info.st_size);
    return Outcome{};
}

Outcome File::Close() {
    if (fd_ < 0) return Outcome{};
    int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close reports an error: never retry it.
    if (close(fd) != 0 && errno != EINTR) return LastError();
    return Outcome{};
}

// --- HostFolder -------------------------------------------------------------

namespace {

// The root without trailing slashes; an empty root is the working folder.
std::string NormalisedRoot(std::string root) {
    size_t end = root.find_last_not_of('/');
    if (root.empty()) return std::string(1, '.');
    return end == std::string::npos ? std::string(1, '/') : root.substr(0, end + 1);
}

}  // namespace

HostFolder::HostFolder(std::string root, bool fold_case) : root_(NormalisedRoot(std::move(root))), fold_case_(fold_case) {}

std::string HostFolder::Resolve(std::string_view path) const {
    std::string host = root_;
    for (const std::string& part : Components(path)) {
        std::string next = host + "/" + part;
        if (fold_case_ && !IsPattern(part) && !Exists(next)) {
            std::string folded = FindFolded(host, part);
            if (!folded.empty()) next = host + "/" + folded;
        }
        host = std::move(next);
    }
    return host;
}

Outcome HostFolder::Open(std::string_view path, const OpenMode& mode, File* file) const {
    file->Close();
    int flags = O_CLOEXEC;
    if (mode.write) flags |= mode.read ? O_RDWR : O_WRONLY;
    if (mode.write && mode.write_through) flags |= O_DSYNC;
    if (mode.write && mode.append) flags |= O_APPEND;
    if (mode.create == Create::OpenOrCreate) flags |= O_CREAT;
    if (mode.create == Create::Truncate) flags |= O_CREAT | O_TRUNC;
    std::string host = Resolve(path);
    int fd;
    do {
        fd = open(host.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    // A folder opens read-only on Linux; as a file it is refused.
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        Outcome failure = fstat(fd, &info) == 0 ? FromErrno(EISDIR) : LastError();
        close(fd);
        return failure;
    }
    file->fd_ = fd;
    file->append_ = mode.write && mode.append;
    return Outcome{};
}

Outcome HostFolder::Stat(std::string_view path, Entry* entry) const {
    std::string host = Resolve(path);
    struct stat info;
    if (stat(host.c_str(), &info) != 0) return LastError();
    return EntryFromStat(info, std::string(LastComponent(host)), entry);
}

Outcome HostFolder::List(std::string_view path, std::vector<Entry>* entries) const {
    entries->clear();
    std::vector<std::string> parts = Components(path);
    std::string pattern = "*";
    if (!parts.empty() && IsPattern(parts.back())) {
        if (parts.back() != "*.*") pattern = parts.back();
        parts.pop_back();
    }
    std::string joined;
    for (const std::string& part : parts) joined += part + "/";
    std::string folder = Resolve(joined);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return LastError();
    while (dirent* item = readdir(dir)) {
        std::string_view name = item->d_name;
        if (name == "." || name == ".." || name.size() > 255) continue;
        if (fnmatch(pattern.c_str(), item->d_name, FNM_CASEFOLD) != 0) continue;
        struct stat info;
        if (fstatat(dirfd(dir), item->d_name, &info, 0) != 0) continue;  // removed meanwhile
        Entry entry;
        EntryFromStat(info, std::string(name), &entry);
        entries->push_back(std::move(entry));
    }
    closedir(dir);
    return Outcome{};
}

Outcome HostFolder::CreateFolder(std::string_view path) const {
    if (mkdir(Resolve(path).c_str(), 0777) != 0) return LastError();
    return Outcome{};
}

Outcome HostFolder::Delete(std::string_view path) const {
    std::string host = Resolve(path);
    if (host == root_) return FromErrno(EBUSY);  // the root itself is never removed
    if (unlink(host.c_str()) == 0) return Outcome{};
    if (errno != EISDIR) return LastError();
    if (rmdir(host.c_str()) != 0) return LastError();
    return Outcome{};
}

Outcome HostFolder::Rename(std::string_view from, std::string_view to) const {
    return RenameHostPath(Resolve(from), Resolve(to));
}

Outcome HostFolder::SetTimes(std::string_view path, int64_t unix_ms) const {
    int64_t seconds = unix_ms / 1000;
    int64_t rest = unix_ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = static_cast<long>(rest * 1000000);
    times[1] = times[0];
    if (utimensat(AT_FDCWD, Resolve(path).c_str(), times, 0) != 0) return LastError();
    return Outcome{};
}

Outcome HostFolder::GetSpace(uint64_t* free_bytes, uint64_t* total_bytes) const {
    struct statvfs info;
    if (statvfs(root_.c_str(), &info) != 0) return LastError();
    *free_bytes = uint64_t{info.f_bavail} * info.f_frsize;
    *total_bytes = uint64_t{info.f_blocks} * info.f_frsize;
    return Outcome{};
}

Outcome HostFolder::CreateRoot() const {
    size_t next = root_.empty() || root_[0] != '/' ? 0 : 1;
    while (next <= root_.size()) {
        size_t end = root_.find('/', next);
        if (end == std::string::npos) end = root_.size();
        std::string level = root_.substr(0, end);
        if (!level.empty() && mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return LastError();
        next = end + 1;
    }
    struct stat info;
    if (stat(root_.c_str(), &info) != 0) return LastError();
    if (!S_ISDIR(info.st_mode)) return FromErrno(ENOTDIR);
    return Outcome{};
}

Outcome RenameHostPath(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) == 0) return Outcome{};
    if (errno != EXDEV) return LastError();
    std::string staging = to + ".~xdev";
    Outcome copied = CopyFile(from, staging);
    if (!copied.ok()) return copied;
    if (rename(staging.c_str(), to.c_str()) != 0) {
        Outcome failure = LastError();
        unlink(staging.c_str());
        return failure;
    }
    unlink(from.c_str());
    return Outcome{};
}

}  // namespace plat::fs
