// The game data store's manager: the roster package it loads at boot, the
// lock the screen takes around its critical work, and the writing test the
// load/save indicator reads. The roster image itself is bound by the roster
// module once it exists; until then a loaded package stays unbound.
#pragma once

#include <cstdint>

#include "kzlibrary/resource/kzstaticcontext.h"

class GAMEDATASTORE {
public:
    GAMEDATASTORE() = default;
    ~GAMEDATASTORE() { Reset(); }
    GAMEDATASTORE(const GAMEDATASTORE&) = delete;
    GAMEDATASTORE& operator=(const GAMEDATASTORE&) = delete;

    // Roster states: none, load queued, package loaded (not bound), bound.
    enum : int32_t { ROSTER_NONE = 0, ROSTER_LOADING = 1, ROSTER_LOADED = 2, ROSTER_BOUND = 3 };

    // Pre-initialisation and initialisation of the manager (counted).
    void PreInit();
    void Init();
    bool IsInitialized() const { return init_count_ > 0; }

    // Queues the package on the loading thread; with wait set, returns once
    // the loading thread is idle. False when nothing could be queued.
    bool LoadRoster(const char* package_name, bool wait);
    // Takes the load's result: a failed load leaves no roster. True when a
    // roster package is loaded.
    bool FinalizeRosterLoad();
    // The last load's result (0 success, -1 while none completed).
    int32_t GetRosterLoadResult() const { return load_result_; }
    int32_t GetRosterState() const { return roster_state_; }
    bool IsRosterHeld() const { return hold_; }

    // The per-frame completion of save and load requests (none are queued yet).
    void UpdateLoader();
    // The idle-time tracking of the users (counts only in a franchise).
    void UpdateIdleTime(float dt, int32_t mode_kind);
    double GetIdleTime() const { return idle_time_; }

    // The lock the screen enters and leaves around its critical work.
    void EnterLock();
    void LeaveLock();
    int32_t GetLockDepth() const { return lock_depth_; }
    // True while a save is being written (the load/save indicator).
    bool IsWriting() const { return false; }

    // Unloads the roster package and forgets the state (tests, shut-down).
    void Reset();

private:
    void UnloadRoster();
    static void OnRosterLoaded(int32_t result, void* self);

    int32_t init_count_ = 0;
    int32_t roster_state_ = ROSTER_NONE;
    int32_t load_result_ = -1;
    bool hold_ = false;
    int32_t lock_depth_ = 0;
    double idle_time_ = 0.0;
    KZSTATICCONTEXT roster_context_;
};

GAMEDATASTORE* GameDataStore_Get();
// True when the store's roster is bound and not held.
bool Roster_IsReady();
// The screen's two lock callbacks.
void GameDataStore_EnterLock();
void GameDataStore_LeaveLock();
