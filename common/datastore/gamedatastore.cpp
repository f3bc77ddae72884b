#include "common/datastore/gamedatastore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/datastore/datablocks.h"
#include "common/main/loadingthread.h"
#include "common/media/rawdataresourcehandler.h"
#include "common/module/standin.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosteronloaded.h"

namespace {

// The franchise's mode kind: the only one whose users' idle time counts.
constexpr int32_t kFranchiseModeKind = 1;

const char* DescribeImageFault(ROSTER_IMAGE_FAULT fault) {
    switch (fault) {
        case ROSTER_IMAGE_OK: return "no fault";
        case ROSTER_IMAGE_TOO_SMALL: return "the image is shorter than its header";
        case ROSTER_IMAGE_TOO_LARGE: return "the image is larger than the roster buffer";
        case ROSTER_IMAGE_MISALIGNED: return "a table is misaligned";
        case ROSTER_IMAGE_TABLE_OUTSIDE: return "a table reaches outside the image";
        case ROSTER_IMAGE_REFERENCE_OUTSIDE: return "a reference names nothing in the image";
        case ROSTER_IMAGE_TEXT_UNTERMINATED: return "a text runs past its string area";
        case ROSTER_IMAGE_COUNT_OUT_OF_RANGE: return "a record count is out of range";
        case ROSTER_IMAGE_TABLES_OVERLAP: return "two tables overlap";
    }
    return "the image is malformed";
}

}  // namespace

void GAMEDATASTORE::PreInit() {}
// The first initialisation carves the saved containers (the season block).
void GAMEDATASTORE::Init() {
    if (init_count_++ == 0) DataStore_RegisterContainers();
}

bool GAMEDATASTORE::LoadRoster(const char* package_name, bool wait) {
    if (!package_name || !*package_name || roster_state_ == ROSTER_LOADING) return false;
    UnloadRoster();
    load_result_ = -1;
    std::snprintf(roster_package_, sizeof roster_package_, "%s", package_name);
    // The image arrives as a raw data block; its handler must be linked before the package is set up.
    RawData_RegisterHandler();
    // Set before queuing: the completion may arrive before the queue call returns.
    roster_state_ = ROSTER_LOADING;
    LOADING_THREAD* loader = LoadingThread_Get();
    if (!loader->LoadContext(&roster_context_, KZStringCrcConst("ROSTER"), package_name, nullptr, &OnRosterLoaded,
                             this, nullptr)) {
        roster_state_ = ROSTER_NONE;
        return false;
    }
    if (wait) loader->WaitUntilDone();
    return true;
}

void GAMEDATASTORE::OnRosterLoaded(int32_t result, void* self) {
    auto* store = static_cast<GAMEDATASTORE*>(self);
    store->load_result_ = result;
    store->roster_state_ = result == 0 ? ROSTER_LOADED : ROSTER_NONE;
}

bool GAMEDATASTORE::FinalizeRosterLoad() {
    if (roster_state_ == ROSTER_LOADING) LoadingThread_Get()->WaitUntilDone();
    if (load_result_ == -1 && roster_state_ != ROSTER_LOADED)
        return FailRosterLoad(GAMEDATASTORE_ROSTER_NOT_LOADED, "no roster load was queued");
    if (roster_state_ != ROSTER_LOADED)
        return FailRosterLoad(GAMEDATASTORE_ROSTER_PACKAGE_MISSING, "the package cannot be read");
    return BindLoadedRoster();
}

bool GAMEDATASTORE::BindLoadedRoster() {
    const void* bytes = nullptr;
    uint64_t size = 0;
    const bool found = RawData_Find(&roster_context_, KZStringCrcConst(GAMEDATASTORE_ROSTER_RESOURCE), &bytes, &size);
    if (!found) return FailRosterLoad(GAMEDATASTORE_ROSTER_RESOURCE_MISSING, "it holds no ROSTER_DATA resource");
    // Checked where it lies before the container is touched: a refused image
    // must not cost the roster bound before it.
    const ROSTER_IMAGE_FAULT fault = RosterImage_Validate(bytes, size, nullptr);
    if (fault != ROSTER_IMAGE_OK) return FailRosterLoad(GAMEDATASTORE_ROSTER_IMAGE_REFUSED, DescribeImageFault(fault));
    if (!container_) container_.reset(new (std::nothrow) uint64_t[ROSTER_DATABASE_SIZE / sizeof(uint64_t)]);
    if (!container_) return FailRosterLoad(GAMEDATASTORE_ROSTER_IMAGE_REFUSED, "no memory for the roster buffer");
    Roster_Bind(nullptr);
    bound_ = false;
    std::memcpy(container_.get(), bytes, size);
    ROSTER_IMAGE_FAULT copy_fault = ROSTER_IMAGE_OK;
    if (RosterImage_LoadUntrusted(container_.get(), size, nullptr, &copy_fault) != KZRESULT_SUCCESS)
        return FailRosterLoad(GAMEDATASTORE_ROSTER_IMAGE_REFUSED, DescribeImageFault(copy_fault));
    // The image lives on in the container; the package is no longer needed.
    LoadingThread_Get()->UnloadContext(&roster_context_, nullptr, nullptr);
    roster_state_ = ROSTER_BOUND;
    Roster_Bind(reinterpret_cast<ROSTER_DATABASE*>(container_.get()));
    GameMode_SetDefaultTeams();
    Roster_OnLoaded(1);
    bound_ = true;
    roster_error_ = GAMEDATASTORE_ROSTER_OK;
    std::snprintf(roster_error_text_, sizeof roster_error_text_, "bound");
    return true;
}

bool GAMEDATASTORE::FailRosterLoad(GAMEDATASTORE_ROSTER_ERROR error, const char* detail) {
    if (roster_state_ == ROSTER_LOADED) LoadingThread_Get()->UnloadContext(&roster_context_, nullptr, nullptr);
    roster_state_ = bound_ ? ROSTER_BOUND : ROSTER_NONE;
    roster_error_ = error;
    std::snprintf(roster_error_text_, sizeof roster_error_text_, "%s: %s",
                  *roster_package_ ? roster_package_ : "(no package)", detail);
    std::fprintf(stderr, "qbl: roster not loaded: %s\n", roster_error_text_);
    return false;
}

ROSTER_DATABASE* GAMEDATASTORE::GetRosterDatabase() const {
    return bound_ ? reinterpret_cast<ROSTER_DATABASE*>(container_.get()) : nullptr;
}

// No save or load request can be queued yet: a stand-in until the saves exist.
void GAMEDATASTORE::UpdateLoader() { StandIn_NoteCall("GAMEDATASTORE::UpdateLoader"); }

void GAMEDATASTORE::UpdateIdleTime(float dt, int32_t mode_kind) {
    if (mode_kind == kFranchiseModeKind && std::isfinite(dt) && dt > 0.0f) idle_time_ += dt;
}

void GAMEDATASTORE::EnterLock() { ++lock_depth_; }
void GAMEDATASTORE::LeaveLock() {
    if (lock_depth_ > 0) --lock_depth_;
}

// Drops a package still held; the bound roster stays until another binds.
void GAMEDATASTORE::UnloadRoster() {
    LOADING_THREAD* loader = LoadingThread_Get();
    if (roster_state_ == ROSTER_LOADING) loader->WaitUntilDone();
    if (roster_state_ == ROSTER_LOADED) loader->UnloadContext(&roster_context_, nullptr, nullptr);
    roster_state_ = bound_ ? ROSTER_BOUND : ROSTER_NONE;
}

void GAMEDATASTORE::Reset() {
    if (bound_ && Roster_GetDatabase() == GetRosterDatabase()) {
        Roster_Bind(nullptr);
        // Binding chose the set-up's default teams inside this roster: they
        // must not outlive it.
        GameMode_ClearTeams();
    }
    UnloadRoster();
    bound_ = false;
    roster_state_ = ROSTER_NONE;
    roster_error_ = GAMEDATASTORE_ROSTER_NOT_LOADED;
    std::snprintf(roster_error_text_, sizeof roster_error_text_, "no roster load");
    load_result_ = -1;
    hold_ = false;
    idle_time_ = 0.0;
}

// Never destroyed: the process ends without running the store down.
GAMEDATASTORE* GameDataStore_Get() {
    static GAMEDATASTORE* store = new GAMEDATASTORE;
    return store;
}

bool GameDataStore_StartRosterPackageLoad(const char* package_name, bool wait) {
    return GameDataStore_Get()->LoadRoster(package_name, wait);
}
bool GameDataStore_FinishRosterPackageLoad() { return GameDataStore_Get()->FinalizeRosterLoad(); }
ROSTER_DATABASE* GameDataStore_GetRosterDatabase() { return GameDataStore_Get()->GetRosterDatabase(); }

bool Roster_IsReady() {
    const GAMEDATASTORE* store = GameDataStore_Get();
    return store->GetRosterState() == GAMEDATASTORE::ROSTER_BOUND && !store->IsRosterHeld();
}

bool GameData_IsReady() { return Roster_IsReady(); }

void GameDataStore_EnterLock() { GameDataStore_Get()->EnterLock(); }
void GameDataStore_LeaveLock() { GameDataStore_Get()->LeaveLock(); }
