// The game data store's manager: the roster package it loads at boot and
// binds, the lock the screen takes around its critical work, and the writing
// test the load/save indicator reads. The roster container is its buffer of
// 6 MiB: a loaded package's roster image is copied there, checked, relocated
// and bound as the one roster of the game.
#pragma once

#include <cstdint>
#include <memory>

#include "kzlibrary/resource/kzstaticcontext.h"

struct ROSTER_DATABASE;

// Why the last roster load left no roster bound.
enum GAMEDATASTORE_ROSTER_ERROR : int32_t {
    GAMEDATASTORE_ROSTER_OK = 0,
    GAMEDATASTORE_ROSTER_NOT_LOADED,        // no load was asked for, or it could not be queued
    GAMEDATASTORE_ROSTER_PACKAGE_MISSING,   // the package could not be read
    GAMEDATASTORE_ROSTER_RESOURCE_MISSING,  // the package holds no ROSTER_DATA resource
    GAMEDATASTORE_ROSTER_IMAGE_REFUSED,     // the image failed its checks
};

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
    // Takes the load's result: copies the package's roster image into the
    // container, checks and relocates it, binds it, sets the set-up's default
    // teams and runs the post-load processing. True when a roster is bound.
    // A failed load is reported by name and leaves the roster bound before
    // it (if any) untouched.
    bool FinalizeRosterLoad();
    GAMEDATASTORE_ROSTER_ERROR GetRosterError() const { return roster_error_; }
    // The last load's outcome in words ("bound", or what went wrong).
    const char* GetRosterErrorText() const { return roster_error_text_; }
    // The bound roster image (null while none is bound).
    ROSTER_DATABASE* GetRosterDatabase() const;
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
    bool BindLoadedRoster();
    bool FailRosterLoad(GAMEDATASTORE_ROSTER_ERROR error, const char* detail);

    int32_t init_count_ = 0;
    int32_t roster_state_ = ROSTER_NONE;
    int32_t load_result_ = -1;
    bool hold_ = false;
    int32_t lock_depth_ = 0;
    double idle_time_ = 0.0;
    bool bound_ = false;
    GAMEDATASTORE_ROSTER_ERROR roster_error_ = GAMEDATASTORE_ROSTER_NOT_LOADED;
    char roster_error_text_[160] = "no roster load";
    char roster_package_[64] = "";
    // The roster container (allocated on the first load, kept for the process).
    std::unique_ptr<uint64_t[]> container_;
    KZSTATICCONTEXT roster_context_;
};

GAMEDATASTORE* GameDataStore_Get();
// The roster package load of the store: queue it (waiting with wait set),
// then finish it (bind); see GAMEDATASTORE::LoadRoster and FinalizeRosterLoad.
bool GameDataStore_StartRosterPackageLoad(const char* package_name, bool wait);
bool GameDataStore_FinishRosterPackageLoad();
// The bound roster image, null before the first successful roster load.
ROSTER_DATABASE* GameDataStore_GetRosterDatabase();
// The resource of a roster package that holds its image (a raw data block).
constexpr const char* GAMEDATASTORE_ROSTER_RESOURCE = "ROSTER_DATA";
// True when the store's roster is bound and not held.
bool Roster_IsReady();
// The game data (the roster the screens read) is ready: the same test.
bool GameData_IsReady();
// The screen's two lock callbacks.
void GameDataStore_EnterLock();
void GameDataStore_LeaveLock();
