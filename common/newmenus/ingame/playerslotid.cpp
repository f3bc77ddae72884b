#include "common/newmenus/ingame/playerslotid.h"

#include "common/conversation/gamestate.h"
#include "common/frontendscreens/options.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {
constexpr uint32_t kSlotIdSideCount = 2;
constexpr int kSlotIdAwaySide = 2;
}  // namespace

// The roster count is a stored byte; the roster array bounds the index too,
// so a count that claims more players cannot reach past it.
PLAYERDATA* Game_GetTeamPlayerBySlotId(PLAYER_SLOT_ID id) {
    if (id == PLAYER_SLOT_ID_NONE) return nullptr;
    const uint32_t side = id >> 16;
    if (side >= kSlotIdSideCount) return nullptr;
    TEAMDATA* team = side == 0 ? Game_GetHomeTeam() : Game_GetAwayTeam();
    if (!team) return nullptr;
    const uint32_t index = id & 0xFFFFu;
    if (index >= team->RosterCount || index >= TEAM_ROSTER_SLOTS) return nullptr;
    return team->Roster[index];
}

PLAYER_SLOT_ID Game_GetPlayerSlotId(const PLAYERDATA* player) {
    if (!player) return PLAYER_SLOT_ID_NONE;
    for (uint32_t side = 0; side < kSlotIdSideCount; ++side) {
        const TEAMDATA* team = side == 0 ? Game_GetHomeTeam() : Game_GetAwayTeam();
        if (!team) continue;
        for (uint32_t index = 0; index < team->RosterCount && index < TEAM_ROSTER_SLOTS; ++index) {
            if (team->Roster[index] == player) return PlayerSlotId_Make(side, index);
        }
    }
    return PLAYER_SLOT_ID_NONE;
}

int32_t Game_IsUserOnAwaySide() {
    return GameMode_GetUserSlotSide(Options_GetPrimaryController()) == kSlotIdAwaySide ? 1 : 0;
}
