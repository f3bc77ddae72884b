#include "platform/store/plat_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/plat_fs.h"
#include "platform/sysinfo/plat_sysinfo.h"

namespace plat::store {

namespace {

constexpr size_t kMaxNameLength = 255;

Outcome FromFs(const fs::Outcome& outcome) {
    if (outcome.ok()) return Outcome{};
    if (outcome.status == fs::Status::NotFound) return Outcome{Status::NotFound, outcome.native_error};
    return Outcome{Status::Failed, outcome.native_error};
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Temporary names begin with '~', which no valid name holds: listings never
// show them and no caller can name one.
std::string TemporaryName() {
    static std::atomic<uint64_t> counter{0};
    // Built by appending: GCC 12 misreads a chain of operator+ here (-Wrestrict).
    std::string name = "~";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    name += ".tmp";
    return name;
}

// Makes the rename itself durable: the folder's entry table reaches the disk.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string DefaultRoot() {
    std::string root;
    if (GetEnvironmentVariable("KZPLAT_STORE_ROOT", &root) && !root.empty()) return root;
    std::string data = DataFolder();
    return data.empty() ? std::string() : data + "/Velmora/QBL ZJ15";
}

uint64_t DefaultQuota() {
    std::string text;
    if (!GetEnvironmentVariable("KZPLAT_STORE_QUOTA", &text) || text.empty() || text[0] == '-') {
        return kDefaultQuotaBytes;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end && *end == 0 ? value : kDefaultQuotaBytes;
}

bool IsValidRemoteName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

RemoteStorage::RemoteStorage(std::string root, uint64_t quota_bytes)
    : folder_(std::move(root) + "/remote"), quota_bytes_(quota_bytes) {}

uint64_t RemoteStorage::BytesHeld(std::string_view except) {
    std::vector<RemoteFile> files;
    List(&files);
    uint64_t held = 0;
    for (const RemoteFile& file : files) {
        if (file.name != except) held += file.size;
    }
    return held;
}

Outcome RemoteStorage::WriteTemporary(const std::string& temporary, const void* data, uint64_t size) {
    fs::HostFolder host(folder_, false);
    fs::OpenMode mode;
    mode.read = false;
    mode.write = true;
    mode.write_through = true;
    mode.create = fs::Create::Truncate;
    fs::File file;
    fs::Outcome outcome = host.Open(temporary, mode, &file);
    if (!outcome.ok()) return FromFs(outcome);
    uint64_t first = size;
    if (fail_after_bytes_ >= 0) first = std::min(size, static_cast<uint64_t>(fail_after_bytes_));
    fail_after_bytes_ = -1;
    outcome = file.WriteAt(0, data, first);
    if (outcome.ok() && first < size) outcome = fs::Outcome{fs::Status::NoSpace, ENOSPC};
    fs::Outcome closed = file.Close();
    return FromFs(outcome.ok() ? closed : outcome);
}

Outcome RemoteStorage::Write(std::string_view name, const void* data, uint64_t size) {
    if (!IsValidRemoteName(name)) return Outcome{Status::InvalidName, 0};
    if (size > 0 && !data) return Outcome{Status::Failed, EFAULT};
    if (size > quota_bytes_ || BytesHeld(name) > quota_bytes_ - size) return Outcome{Status::QuotaExceeded, 0};
    fs::HostFolder host(folder_, false);
    fs::Outcome created = host.CreateRoot();
    if (!created.ok() && created.status != fs::Status::Exists) return FromFs(created);
    chmod(folder_.c_str(), 0700);
    std::string temporary = TemporaryName();
    Outcome written = WriteTemporary(temporary, data, size);
    if (written.ok() && abandon_next_write_) {
        abandon_next_write_ = false;
        return Outcome{Status::Failed, EINTR};
    }
    if (written.ok()) written = FromFs(host.Rename(temporary, std::string(name)));
    if (!written.ok()) {
        host.Delete(temporary);
        return written;
    }
    SyncFolder(folder_);
    return Outcome{};
}

Outcome RemoteStorage::Read(std::string_view name, void* buffer, uint64_t capacity, uint64_t* read) {
    *read = 0;
    if (!IsValidRemoteName(name)) return Outcome{Status::InvalidName, 0};
    fs::HostFolder host(folder_, false);
    fs::File file;
    fs::Outcome outcome = host.Open(name, fs::OpenMode{}, &file);
    if (!outcome.ok()) return FromFs(outcome);
    // The size of the version that was opened: a rename meanwhile cannot mix two.
    uint64_t size = 0;
    outcome = file.GetSize(&size);
    if (!outcome.ok()) return FromFs(outcome);
    if (size > capacity) return Outcome{Status::BufferTooSmall, 0};
    if (size > 0 && !buffer) return Outcome{Status::Failed, EFAULT};
    outcome = file.ReadAt(0, buffer, size);
    if (!outcome.ok()) return FromFs(outcome);
    *read = size;
    return Outcome{};
}

Outcome RemoteStorage::Delete(std::string_view name) {
    RemoteFile file;
    Outcome found = Stat(name, &file);
    if (!found.ok()) return found;
    if (unlink((folder_ + "/" + std::string(name)).c_str()) != 0) return Outcome{Status::Failed, errno};
    SyncFolder(folder_);
    return Outcome{};
}

Outcome RemoteStorage::Stat(std::string_view name, RemoteFile* file) {
    if (!IsValidRemoteName(name)) return Outcome{Status::InvalidName, 0};
    fs::HostFolder host(folder_, false);
    fs::Entry entry;
    fs::Outcome outcome = host.Stat(name, &entry);
    if (!outcome.ok()) return FromFs(outcome);
    if (entry.is_folder) return Outcome{Status::NotFound, EISDIR};
    file->name = std::string(name);
    file->size = entry.size;
    file->modified_unix_seconds = entry.modified_unix_ms / 1000;
    return Outcome{};
}

Outcome RemoteStorage::List(std::vector<RemoteFile>* files) {
    files->clear();
    fs::HostFolder host(folder_, false);
    std::vector<fs::Entry> entries;
    fs::Outcome outcome = host.List("", &entries);
    // A store that was never written to holds no files.
    if (outcome.status == fs::Status::NotFound) return Outcome{};
    if (!outcome.ok()) return FromFs(outcome);
    for (const fs::Entry& entry : entries) {
        if (entry.is_folder || !IsValidRemoteName(entry.name)) continue;
        files->push_back(RemoteFile{entry.name, entry.size, entry.modified_unix_ms / 1000});
    }
    std::sort(files->begin(), files->end(),
              [](const RemoteFile& a, const RemoteFile& b) { return a.name < b.name; });
    return Outcome{};
}

Outcome RemoteStorage::GetQuota(uint64_t* total_bytes, uint64_t* available_bytes) {
    uint64_t held = BytesHeld({});
    *total_bytes = quota_bytes_;
    *available_bytes = held < quota_bytes_ ? quota_bytes_ - held : 0;
    // The folder (or, before the first write, the root) tells the disk.
    uint64_t disk_free = 0, disk_total = 0;
    for (const std::string& place : {folder_, folder_.substr(0, folder_.rfind('/'))}) {
        if (fs::HostFolder(place, false).GetSpace(&disk_free, &disk_total).ok()) {
            *available_bytes = std::min(*available_bytes, disk_free);
            break;
        }
    }
    return Outcome{};
}

void RemoteStorage::FailNextWriteAfterForTesting(uint64_t bytes) {
    fail_after_bytes_ = static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX));
}

void RemoteStorage::AbandonNextWriteForTesting() { abandon_next_write_ = true; }

}  // namespace plat::store
