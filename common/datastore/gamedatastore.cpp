#include "common/datastore/gamedatastore.h"

#include <cmath>

#include "common/main/loadingthread.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

// The franchise's mode kind: the only one whose users' idle time counts.
constexpr int32_t kFranchiseModeKind = 1;

}  // namespace

void GAMEDATASTORE::PreInit() {}
void GAMEDATASTORE::Init() { ++init_count_; }

bool GAMEDATASTORE::LoadRoster(const char* package_name, bool wait) {
    if (!package_name || !*package_name || roster_state_ == ROSTER_LOADING) return false;
    UnloadRoster();
    load_result_ = -1;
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
    if (roster_state_ == ROSTER_LOADED) return true;
    // A load that failed (no roster file) leaves the store without a roster; its context holds nothing.
    roster_state_ = ROSTER_NONE;
    return false;
}

void GAMEDATASTORE::UpdateLoader() {}

void GAMEDATASTORE::UpdateIdleTime(float dt, int32_t mode_kind) {
    if (mode_kind == kFranchiseModeKind && std::isfinite(dt) && dt > 0.0f) idle_time_ += dt;
}

void GAMEDATASTORE::EnterLock() { ++lock_depth_; }
void GAMEDATASTORE::LeaveLock() {
    if (lock_depth_ > 0) --lock_depth_;
}

void GAMEDATASTORE::UnloadRoster() {
    LOADING_THREAD* loader = LoadingThread_Get();
    if (roster_state_ == ROSTER_LOADING) loader->WaitUntilDone();
    if (roster_state_ == ROSTER_LOADED || roster_state_ == ROSTER_BOUND)
        loader->UnloadContext(&roster_context_, nullptr, nullptr);
    roster_state_ = ROSTER_NONE;
}

void GAMEDATASTORE::Reset() {
    UnloadRoster();
    load_result_ = -1;
    hold_ = false;
    idle_time_ = 0.0;
}

// Never destroyed: the process ends without running the store down.
GAMEDATASTORE* GameDataStore_Get() {
    static GAMEDATASTORE* store = new GAMEDATASTORE;
    return store;
}

bool Roster_IsReady() {
    const GAMEDATASTORE* store = GameDataStore_Get();
    return store->GetRosterState() == GAMEDATASTORE::ROSTER_BOUND && !store->IsRosterHeld();
}

void GameDataStore_EnterLock() { GameDataStore_Get()->EnterLock(); }
void GameDataStore_LeaveLock() { GameDataStore_Get()->LeaveLock(); }
