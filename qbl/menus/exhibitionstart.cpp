#include "qbl/menus/exhibitionstart.h"

#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/gametypes/gametype_normal.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/menustack.h"
#include "qbl/game/game.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

bool Exhibition_SetUpTeams() {
    TEAMDATA* home = Roster_FindTeamById(EXHIBITION_HOME_TEAM_ID);
    TEAMDATA* away = Roster_FindTeamById(EXHIBITION_AWAY_TEAM_ID);
    if (!home || !away) return false;
    GameMode_SetHomeTeam(home);
    GameMode_SetAwayTeam(away);
    GameMode_SetArena(home->Arena);
    GameMode_SetHomeTeamId(EXHIBITION_HOME_TEAM_ID);
    GameMode_SetAwayTeamId(EXHIBITION_AWAY_TEAM_ID);
    return true;
}

bool Exhibition_Start(MENUKIT_MENU_STACK* stack, int32_t controller, int32_t loading_context) {
    if (!stack || !Exhibition_Prepare(controller, loading_context)) return false;
    stack->Push(Game_GetMenu());
    return true;
}

bool Exhibition_Prepare(int32_t controller, int32_t loading_context) {
    if (!Exhibition_SetUpTeams()) return false;
    GAMEMODE_USER_SLOT* slots = GameMode_GetSetup()->Slots;
    for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        slots[slot].Side = slot == controller ? GAMEMODE_SIDE_HOME : GAMEMODE_SIDE_NONE;
    LoadingAnimationManager_SelectContext(loading_context);
    LoadingAnimationManager_LoadScreenResources();
    GameMode_SetSetupMode(1);
    GameType_DestroyCurrent();
    GAMETYPE_DESCRIPTION description{};
    GameType_SetUpMode(&description, 1);
    GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
    return true;
}
