// A loader runs an ordered list of items: it asks each item whether the game
// needs it, starts every needed load at once and is then polled once a frame
// until everything has arrived; resetting it unloads every item, last first.
// The game loader is its one subclass: the fixed list of what a game loads
// beyond the global packages, and a snapshot of the two teams it loads for.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct TEAMDATA;
struct UNIFORMDATA;
struct PLAYERDATA;

class LOADER {
public:
    class ITEM {
    public:
        virtual ~ITEM() = default;
        virtual int32_t IsNeeded() { return 1; }
        virtual void StartLoad() = 0;
        // 0 loaded, 1 failed, 2 still loading.
        virtual int32_t PollLoad() = 0;
        // Harmless on an item that is not loaded.
        virtual void Unload() = 0;
        virtual string_crc GetContextName() { return 0; }
        virtual const char* GetFileName() { return ""; }

        int32_t needed = 0;
    };

    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_LOADING = 4;

    virtual ~LOADER() = default;
    void SetItems(ITEM** items, int32_t count);
    virtual void StartLoad();
    void Reset();
    // 0 finished (or idle), 1 an item failed in this pass and nothing is
    // still loading, 2 still loading.
    int32_t Update();
    ITEM* FindItemByContextName(string_crc name);

    int32_t GetState() const { return state_; }
    int32_t GetStartCursor() const { return start_cursor_; }
    int32_t GetCompletionCursor() const { return completion_cursor_; }
    int32_t GetCount() const { return count_; }

protected:
    // The snapshot of what the items load for is taken by the subclass.
    virtual void TakeSnapshot() {}
    virtual void ForgetSnapshot() {}
    // Told of every item Reset unloads, in the order it unloads them.
    virtual void OnItemUnloaded(int32_t index) { (void)index; }

    int32_t state_ = STATE_IDLE;
    ITEM** items_ = nullptr;
    int32_t count_ = 0;
    int32_t start_cursor_ = 0;
    int32_t completion_cursor_ = 0;
};

constexpr int32_t GAMELOADER_ITEM_COUNT = 69;
constexpr int32_t GAMELOADER_SNAPSHOT_PLAYERS = 13;

class GAME_LOADER : public LOADER {
public:
    struct SIDE {
        TEAMDATA* team;
        UNIFORMDATA* uniform;
        PLAYERDATA* players[GAMELOADER_SNAPSHOT_PLAYERS];
    };

    // Builds the 69 items once (later calls keep them).
    void Create();
    ITEM* GetItem(int32_t index);
    bool IsSnapshotHeld() const { return snapshot_held_ != 0; }
    const SIDE& GetSide(int32_t side) const { return sides_[side == 1 ? 1 : 0]; }
    // Load, start and unload of one item found by its context name; 0
    // without such an item.
    int32_t LoadItemByContextName(string_crc name);
    int32_t UnloadItemByContextName(string_crc name);

protected:
    void TakeSnapshot() override;
    void ForgetSnapshot() override { snapshot_held_ = 0; }
    void OnItemUnloaded(int32_t index) override;

private:
    SIDE sides_[2] = {};
    int32_t snapshot_held_ = 0;
    ITEM* built_[GAMELOADER_ITEM_COUNT] = {};
};

GAME_LOADER* GameLoader_GetInstance();
// The uniform of side 0 (home) or 1 (away): the snapshot's while it is
// held, else the game being set up.
UNIFORMDATA* GameLoader_GetUniform(int32_t side);
// Releases what the game's load loaded (the game is being unloaded).
void GameLoader_ReleaseLoad();
// Never true: the game loader has no preload phase.
int32_t GameLoader_IsPreloading(const LOADER* loader);
