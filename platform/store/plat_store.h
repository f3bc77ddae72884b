// The store platform's per-user remote storage, kept in a local folder.
//
// Remote storage holds whole files under flat names: no folders, no partial
// reads or writes, no renaming. The local backend keeps them in
// "<root>/remote/", where the root is $KZPLAT_STORE_ROOT when set (tests) and
// otherwise "<data folder>/Velmora/QBL ZJ15". There is no synchronisation
// between machines and the quota is a configured figure, not a service's.
//
// Every file is written under a temporary name, synced and then renamed onto
// its name, so after a crash or a failed write a reader finds the old file or
// the new one, never a mixture. Names come from callers and are checked before
// they reach the host: 1-255 bytes of letters, digits, '.', '_' and '-', not
// "." or ".."; anything else is refused, so no name leaves the folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::store {

enum class Status {
    Ok,
    InvalidName,    // the name is not a valid remote file name
    NotFound,       // no file of that name
    BufferTooSmall, // a read whose buffer cannot take the whole file
    QuotaExceeded,  // the write would pass the quota
    Failed,         // the host refused (native_error tells why)
};

struct Outcome {
    Status status = Status::Ok;
    int native_error = 0;  // errno of the failing host call, else 0
    bool ok() const { return status == Status::Ok; }
};

struct RemoteFile {
    std::string name;
    uint64_t size = 0;
    int64_t modified_unix_seconds = 0;
};

constexpr uint64_t kDefaultQuotaBytes = uint64_t{1} << 30;

// The store root: $KZPLAT_STORE_ROOT, else "<data folder>/Velmora/QBL ZJ15";
// empty when neither can be found.
std::string DefaultRoot();

// The quota in bytes: $KZPLAT_STORE_QUOTA (a decimal count) when set and valid,
// else kDefaultQuotaBytes.
uint64_t DefaultQuota();

bool IsValidRemoteName(std::string_view name);

class RemoteStorage {
public:
    explicit RemoteStorage(std::string root, uint64_t quota_bytes = kDefaultQuotaBytes);

    // The folder that holds the files.
    const std::string& folder() const { return folder_; }

    // Replaces (or creates) the whole file.
    Outcome Write(std::string_view name, const void* data, uint64_t size);
    // Reads the whole file into the buffer; *read gets its size.
    Outcome Read(std::string_view name, void* buffer, uint64_t capacity, uint64_t* read);
    Outcome Delete(std::string_view name);
    Outcome Stat(std::string_view name, RemoteFile* file);
    // Every file, sorted by name.
    Outcome List(std::vector<RemoteFile>* files);
    // available = quota - bytes held, never below 0 and never above the free
    // space of the disk that holds the folder.
    Outcome GetQuota(uint64_t* total_bytes, uint64_t* available_bytes);

    // Test seam: the next write stops after this many bytes with ENOSPC, as a
    // full disk would.
    void FailNextWriteAfterForTesting(uint64_t bytes);
    // Test seam: the next write stops right before its rename, as a process
    // killed at that moment would, and leaves its temporary file behind.
    void AbandonNextWriteForTesting();

private:
    Outcome WriteTemporary(const std::string& temporary, const void* data, uint64_t size);
    uint64_t BytesHeld(std::string_view except);

    std::string folder_;
    uint64_t quota_bytes_;
    int64_t fail_after_bytes_ = -1;
    bool abandon_next_write_ = false;
};

}  // namespace plat::store
