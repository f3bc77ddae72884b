#include "kzlibrary/kzonline/kzsteam.h"

#include <climits>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/store/plat_store.h"

struct KZSTEAM::STATE {
    explicit STATE(std::string root) : storage(std::move(root), plat::store::DefaultQuota()) {}
    plat::store::RemoteStorage storage;
};

namespace {

int32_t ClampToInt32(uint64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

// Handed-out names live as long as the process: a caller may keep the text
// while another thread lists the files again.
const char* InternName(const std::string& name) {
    static std::mutex lock;
    static std::set<std::string> names;
    std::lock_guard<std::mutex> hold(lock);
    return names.insert(name).first->c_str();
}

}  // namespace

KZSTEAM::KZSTEAM() { KZCriticalSection_Init(&lock_); }

KZSTEAM::~KZSTEAM() {
    Shutdown();
    KZCriticalSection_Delete(&lock_);
}

KZRESULT* KZSTEAM::Init(KZRESULT* out) {
    KZSCOPEDLOCK hold(&lock_);
    std::string root = plat::store::DefaultRoot();
    if (root.empty()) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    Shutdown();
    void* storage = KZ_ALLOCATE_ALIGNED(sizeof(STATE), alignof(STATE));
    if (!storage) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    state_ = new (storage) STATE(root);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

void KZSTEAM::Shutdown() {
    KZSCOPEDLOCK hold(&lock_);
    if (!state_) return;
    state_->~STATE();
    KZHeap_Free(state_);
    state_ = nullptr;
}

bool KZSTEAM::IsInitialized() {
    KZSCOPEDLOCK hold(&lock_);
    return state_ != nullptr;
}

KZRESULT* KZSTEAM::FileDelete(KZRESULT* out, const char* name) {
    KZSCOPEDLOCK hold(&lock_);
    if (!state_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    bool deleted = name && state_->storage.Delete(name).ok();
    return KZResult_Set(out, deleted ? KZRESULT_SUCCESS : KZRESULT_STEAM_FILE_DELETE_FAILED);
}

bool KZSTEAM::FileExists(const char* name) {
    KZSCOPEDLOCK hold(&lock_);
    plat::store::RemoteFile file;
    return state_ && name && state_->storage.Stat(name, &file).ok();
}

int32_t KZSTEAM::GetFileSize(const char* name) {
    KZSCOPEDLOCK hold(&lock_);
    plat::store::RemoteFile file;
    if (!state_ || !name || !state_->storage.Stat(name, &file).ok()) return 0;
    return ClampToInt32(file.size);
}

int64_t KZSTEAM::GetFileTimestamp(const char* name) {
    KZSCOPEDLOCK hold(&lock_);
    plat::store::RemoteFile file;
    if (!state_ || !name || !state_->storage.Stat(name, &file).ok()) return 0;
    return file.modified_unix_seconds;
}

int32_t KZSTEAM::FileRead(const char* name, void* buffer, int32_t size) {
    KZSCOPEDLOCK hold(&lock_);
    if (!state_ || !name || size < 0) return 0;
    uint64_t read = 0;
    if (!state_->storage.Read(name, buffer, static_cast<uint64_t>(size), &read).ok()) return 0;
    return ClampToInt32(read);
}

int32_t KZSTEAM::FileWrite(const char* name, const void* data, int32_t size) {
    KZSCOPEDLOCK hold(&lock_);
    if (!state_ || !name || size < 0) return 0;
    return state_->storage.Write(name, data, static_cast<uint64_t>(size)).ok() ? size : 0;
}

int32_t KZSTEAM::GetFileCount() {
    KZSCOPEDLOCK hold(&lock_);
    std::vector<plat::store::RemoteFile> files;
    if (!state_ || !state_->storage.List(&files).ok()) return 0;
    return ClampToInt32(files.size());
}

const char* KZSTEAM::GetFileNameAndSize(int32_t index, int32_t* size) {
    KZSCOPEDLOCK hold(&lock_);
    if (size) *size = 0;
    std::vector<plat::store::RemoteFile> files;
    if (!state_ || index < 0 || !state_->storage.List(&files).ok()) return nullptr;
    if (static_cast<uint64_t>(index) >= files.size()) return nullptr;
    if (size) *size = ClampToInt32(files[static_cast<size_t>(index)].size);
    return InternName(files[static_cast<size_t>(index)].name);
}

KZRESULT* KZSTEAM::GetQuota(KZRESULT* out, uint64_t* total_bytes, uint64_t* available_bytes) {
    KZSCOPEDLOCK hold(&lock_);
    *total_bytes = 0;
    *available_bytes = 0;
    if (!state_) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    state_->storage.GetQuota(total_bytes, available_bytes);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

namespace {

constexpr string_crc KZUSERS_ENABLE_STEAM = KZStringCrcConst("KZUSERS_ENABLE_STEAM");

}  // namespace

// Switches the store platform off for the whole process (it is on by default).
class KZFEATURECODE_KZUSERS_ENABLE_STEAM : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZUSERS_ENABLE_STEAM", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZUSERS_ENABLE_STEAM() { ConstructBool(KZUSERS_ENABLE_STEAM, 1); }
};

static KZFEATURECODE_KZUSERS_ENABLE_STEAM g_enable_steam;

KZSTEAM* KZSteam_Get() {
    if (!KZFeatureCode_GetList()->GetBool(KZUSERS_ENABLE_STEAM)) return nullptr;
    // Never destroyed: saves may still run while static objects are torn down,
    // and the heap holding its state may already be gone by then.
    alignas(KZSTEAM) static unsigned char storage[sizeof(KZSTEAM)];
    static KZSTEAM* wrapper = new (storage) KZSTEAM();
    return wrapper;
}

namespace {

// The store platform comes up before the rest of the start-up (priority 4).
void KZSteam_InitModule() {
    KZRESULT result;
    KZSteam_Get()->Init(&result);
}

KZ_REGISTER_INIT_FUNCTION(KZSteam_InitModule, 4);

}  // namespace
