#include "common/datastore/createdplayerstore.h"

#include <memory>

#include "qbl/roster/createdplayers.h"

namespace {

std::unique_ptr<CREATED_PLAYER_RECORD[]> g_CreatedPlayerStore;

}  // namespace

CREATED_PLAYER_RECORD* GameDataStore_GetCreatedPlayers() {
    if (!g_CreatedPlayerStore) {
        g_CreatedPlayerStore = std::make_unique<CREATED_PLAYER_RECORD[]>(CREATED_PLAYER_CAPACITY);
        for (int i = 0; i < CREATED_PLAYER_CAPACITY; ++i) g_CreatedPlayerStore[i].Player.PlayerId = CREATED_PLAYER_FREE_ID;
    }
    return g_CreatedPlayerStore.get();
}

// The store's file work is not queued yet, so there is never any to wait for.
void GameDataStore_WaitForFileIo(int) {}
