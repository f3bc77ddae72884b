#include "qbl/gameloader/loader.h"

#include <algorithm>

#include "qbl/game/game_internal.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

void LOADER::SetItems(ITEM** items, int32_t count) {
    items_ = items;
    count_ = count;
    state_ = STATE_IDLE;
    start_cursor_ = completion_cursor_ = 0;
}

void LOADER::StartLoad() {
    TakeSnapshot();
    for (int32_t i = 0; i < count_; ++i) items_[i]->needed = items_[i]->IsNeeded() ? 1 : 0;
    if (state_ == STATE_IDLE) state_ = STATE_LOADING;
}

int32_t LOADER::Update() {
    if (state_ != STATE_LOADING) return 0;
    // Every needed load is issued in the first pass so they overlap.
    for (; start_cursor_ < count_; ++start_cursor_)
        if (items_[start_cursor_]->needed) items_[start_cursor_]->StartLoad();
    int32_t result = 0;
    for (int32_t i = completion_cursor_; i < count_; ++i) {
        const int32_t answer = items_[i]->needed ? items_[i]->PollLoad() : 0;
        result = std::max(result, answer);
        // The cursor passes the finished run at the front and stops at the
        // first item still loading; later items are polled again next pass.
        if (i == completion_cursor_ && answer != 2) ++completion_cursor_;
    }
    return result;
}

void LOADER::Reset() {
    ForgetSnapshot();
    if (start_cursor_ != completion_cursor_ && start_cursor_ > 0) {
        items_[start_cursor_ - 1]->Unload();
        OnItemUnloaded(start_cursor_ - 1);
    }
    for (int32_t i = count_ - 1; i >= 0; --i) {
        items_[i]->Unload();
        OnItemUnloaded(i);
    }
    state_ = STATE_IDLE;
    start_cursor_ = completion_cursor_ = 0;
}

LOADER::ITEM* LOADER::FindItemByContextName(string_crc name) {
    for (int32_t i = 0; i < count_; ++i) {
        const string_crc item_name = items_[i]->GetContextName();
        if (item_name != 0 && item_name == name) return items_[i];
    }
    return nullptr;
}

void GAME_LOADER::TakeSnapshot() {
    if (snapshot_held_) return;
    TEAMDATA* teams[2] = {GameMode_GetHomeTeam(), GameMode_GetAwayTeam()};
    UNIFORMDATA* uniforms[2] = {GameMode_GetHomeUniform(), GameMode_GetAwayUniform()};
    for (int32_t side = 0; side < 2; ++side) {
        SIDE& entry = sides_[side];
        entry.team = teams[side];
        entry.uniform = uniforms[side];
        for (int32_t j = 0; j < GAMELOADER_SNAPSHOT_PLAYERS; ++j)
            entry.players[j] = teams[side] && j < teams[side]->RosterCount && j < TEAM_ROSTER_SLOTS
                                   ? teams[side]->Roster[j]
                                   : nullptr;
    }
    snapshot_held_ = 1;
}

LOADER::ITEM* GAME_LOADER::GetItem(int32_t index) {
    return index >= 0 && index < count_ ? items_[index] : nullptr;
}

int32_t GAME_LOADER::LoadItemByContextName(string_crc name) {
    ITEM* item = FindItemByContextName(name);
    if (!item) return 0;
    item->StartLoad();
    return 1;
}

int32_t GAME_LOADER::UnloadItemByContextName(string_crc name) {
    ITEM* item = FindItemByContextName(name);
    if (!item) return 0;
    item->Unload();
    return 1;
}

UNIFORMDATA* GameLoader_GetUniform(int32_t side) {
    const GAME_LOADER* loader = GameLoader_GetInstance();
    if (loader->IsSnapshotHeld()) return loader->GetSide(side).uniform;
    return side == 1 ? GameMode_GetAwayUniform() : GameMode_GetHomeUniform();
}

void GAME_LOADER::OnItemUnloaded(int32_t index) {
    // The game's trace shows the started items going, last first.
    if (items_[index]->needed && index < start_cursor_) GameTrace_Step("GameLoader_Unload", index);
}

void GameLoader_ReleaseLoad() {
    if (!Game_IsParkActive()) GameLoader_GetInstance()->Reset();
}

int32_t GameLoader_IsPreloading(const LOADER*) { return 0; }
