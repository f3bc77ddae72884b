#include "common/settings/demogame.h"

#include <cstring>
#include <vector>

#include "common/datastore/settingscontainers.h"
#include "common/season/seasonqueries.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsstash.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

constexpr float kSeasonGameChance = 0.25f;

// The user's settings while the demo runs: the settings record, controller
// profiles and the sliders twice, as the stash lays them out.
std::vector<uint8_t> g_demo_settings;
bool g_demo_active = false;
int g_demo_starts = 0;


float Draw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

// Two different league teams drawn from the engine's generator.
void PickTeamPair(TEAMDATA** home, TEAMDATA** away) {
    const int count = Roster_GetLeagueTeamCount();
    *home = *away = nullptr;
    if (count < 2) return;
    const int first = static_cast<int>(KZRandom_Next(KZRandom_GetGlobal()) % static_cast<uint64_t>(count));
    const int offset = 1 + static_cast<int>(KZRandom_Next(KZRandom_GetGlobal()) % static_cast<uint64_t>(count - 1));
    *home = Roster_GetLeagueTeam(first);
    *away = Roster_GetLeagueTeam((first + offset) % count);
}

}  // namespace

void GameSetup_PickDemoTeams() {
    Settings_RestoreAllDefaults();
    if (GameMode_GetOnlineRulesFlag() == 0) GameDataStore_GetSavedItems()->QuarterLength = 3;
    TEAMDATA* home = nullptr;
    TEAMDATA* away = nullptr;
    const int games = Season_Exists() ? Season_CountGamesOnCurrentDate() : 0;
    if (games > 0 && Draw() < kSeasonGameChance) {
        SEASON_GAME* game =
            Season_GetGameOnCurrentDate(static_cast<int>(KZRandom_Next(KZRandom_GetGlobal()) % static_cast<uint64_t>(games)));
        SeasonGame_Mark(game);
        home = SeasonGame_GetHomeTeam(game);
        away = SeasonGame_GetAwayTeam(game);
    } else {
        PickTeamPair(&home, &away);
    }
    if (!home || !away) return;
    GameMode_SetHomeTeam(home);
    GameMode_SetAwayTeam(away);
    GameMode_SetAwayUniform(Team_GetAwayUniform(away, 0));
    GameMode_SetArena(Team_GetArena(home));
}

bool DemoGame_Toggle() {
    if (!g_demo_active) {
        ++g_demo_starts;
        g_demo_settings.assign(SettingsStash_GetLayout().rulesAt, 0);
        Settings_WriteUserSettings(g_demo_settings.data());
        g_demo_active = true;
        Settings_RestoreAllDefaults();
        for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
            GameMode_SetUserSlotSide(slot, GAMEMODE_SIDE_NONE);
            GameMode_SetUserSlotProfile(slot, nullptr);
        }
        GameSetup_PickDemoTeams();
        GameMode_SetSetupMode(1);
        return true;
    }
    Settings_ReadUserSettings(g_demo_settings.data());
    g_demo_active = false;
    GameMode_ClearGameExitRequest();
    return false;
}

bool DemoGame_IsActive() { return g_demo_active; }
int DemoGame_GetStartCount() { return g_demo_starts; }
