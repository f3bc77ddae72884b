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

bool Exhibition_SetUpTeams() { return Exhibition_SetUpTeamsById(EXHIBITION_HOME_TEAM_ID, EXHIBITION_AWAY_TEAM_ID); }

bool Exhibition_SetUpTeamsById(int32_t home_team_id, int32_t away_team_id) {
    TEAMDATA* home = Roster_FindTeamById(static_cast<uint32_t>(home_team_id));
    TEAMDATA* away = Roster_FindTeamById(static_cast<uint32_t>(away_team_id));
    if (!home || !away) return false;
    GameMode_SetHomeTeam(home);
    GameMode_SetAwayTeam(away);
    GameMode_SetArena(home->Arena);
    GameMode_SetHomeTeamId(home_team_id);
    GameMode_SetAwayTeamId(away_team_id);
    return true;
}

bool Exhibition_Start(MENUKIT_MENU_STACK* stack, int32_t controller, int32_t loading_context) {
    if (!stack || !Exhibition_Prepare(controller, loading_context)) return false;
    stack->Push(Game_GetMenu());
    return true;
}

bool Exhibition_Prepare(int32_t controller, int32_t loading_context) {
    if (!Exhibition_PrepareMatch(EXHIBITION_HOME_TEAM_ID, EXHIBITION_AWAY_TEAM_ID, controller)) return false;
    LoadingAnimationManager_SelectContext(loading_context);
    LoadingAnimationManager_LoadScreenResources();
    return true;
}

bool Exhibition_PrepareMatch(int32_t home_team_id, int32_t away_team_id, int32_t controller) {
    if (!Exhibition_SetUpTeamsById(home_team_id, away_team_id)) return false;
    GAMEMODE_USER_SLOT* slots = GameMode_GetSetup()->Slots;
    for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        slots[slot].Side = slot == controller ? GAMEMODE_SIDE_HOME : GAMEMODE_SIDE_NONE;
    GameMode_SetSetupMode(1);
    GameType_DestroyCurrent();
    GAMETYPE_DESCRIPTION description{};
    GameType_SetUpMode(&description, 1);
    GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
    return true;
}
