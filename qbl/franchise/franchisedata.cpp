#include "qbl/franchise/franchisedata.h"

#include <cstring>
#include <memory>

#include "qbl/gamemodes/careermode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"

namespace {
// Until the game data store allocates the franchise block with the others,
// it is made here on first use.
std::unique_ptr<uint8_t[]>& Block() {
    static std::unique_ptr<uint8_t[]> block;
    return block;
}
}  // namespace

uint8_t* Franchise_GetData() {
    if (!Block()) Block() = std::make_unique<uint8_t[]>(FRANCHISE_DATA_SIZE);  // value-initialised: zero
    return Block().get();
}

void Franchise_ClearData() { memset(Franchise_GetData(), 0, FRANCHISE_DATA_SIZE); }

uint8_t* Franchise_GetSavedDraftClass() {
    static std::unique_ptr<uint8_t[]> block;
    if (!block) block = std::make_unique<uint8_t[]>(FRANCHISE_SAVED_DRAFT_CLASS_SIZE);
    return block.get();
}

namespace {
// Until the franchise engine keeps its prospect entries, only the players.
PLAYERDATA* g_prospects[FRANCHISE_PROSPECT_CAPACITY] = {};

bool IsUsable(const PLAYERDATA* player) {
    return !Player_IsInUse(player) && player->HeadRecord && player->BodyValues && player != CareerMode_GetPlayerData();
}
}  // namespace

int Franchise_GetProspectCount() {
    int count = 0;
    for (PLAYERDATA* prospect : g_prospects) count += prospect ? 1 : 0;
    return count;
}
PLAYERDATA* Franchise_GetProspect(int i) {
    return i >= 0 && i < FRANCHISE_PROSPECT_CAPACITY ? g_prospects[i] : nullptr;
}
void Franchise_AddProspect(PLAYERDATA* player, int) {
    for (PLAYERDATA*& entry : g_prospects)
        if (!entry) {
            entry = player;
            return;
        }
}
void Franchise_ClearProspects() {
    for (PLAYERDATA*& entry : g_prospects) entry = nullptr;
}

int Franchise_CountUsablePlayerRecords() {
    int count = 0;
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) count += IsUsable(Roster_GetPlayerByIndex(i)) ? 1 : 0;
    return count;
}
PLAYERDATA* Franchise_TakeUsablePlayerRecord() {
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(i);
        if (!IsUsable(player)) continue;
        Player_SetInUse(player, true);
        player->StatusWord |= 1u << 9;
        return player;
    }
    return nullptr;
}

int Franchise_NewPlayerId() {
    int highest = 0;
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) {
        int id = Roster_GetPlayerByIndex(i)->PlayerId;
        if (id != 0xFFFF && id > highest) highest = id;
    }
    return highest + 1;
}
