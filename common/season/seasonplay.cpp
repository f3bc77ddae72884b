// A game the user plays inside the season becomes one of its schedule
// games: either a scheduled game chosen from the schedule, or a pending game
// of the set-up's two teams that is inserted into the schedule while it is
// played and removed again when it ends.
#include "common/online/onlinestatservice.h"
#include "common/season/season.h"
#include "common/season/seasonawards.h"
#include "common/season/seasonglobals.h"
#include "common/season/seasonschedule.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// The one record a created game lives in until it starts.
SEASON_GAME g_season_pending_game = {};

bool IsSetUpPairing(const SEASON_GAME* game, const TEAMDATA* home, const TEAMDATA* away) {
    return SeasonGame_GetHomeTeam(game) == home && SeasonGame_GetAwayTeam(game) == away;
}

}  // namespace

SEASON_GAME* Season_CreateGame() {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    SEASON* season = globals.season;
    if (!season) return nullptr;
    TEAMDATA* home = GameMode_GetHomeTeam();
    TEAMDATA* away = GameMode_GetAwayTeam();
    const GAMEDATE today = season->current_date;
    const int games_today = today ? Schedule_CountGamesOnDate(&season->schedule, today, 0) : 0;
    for (int i = 0; i < games_today; ++i) {
        SEASON_GAME* game = Schedule_GetGameOnDate(&season->schedule, today, i);
        if (game && home && away && IsSetUpPairing(game, home, away)) return game;
    }
    if (!season->loaded) {
        // A broken assumption of the caller: created games belong to a loaded season.
        KZReport_Printf(KZStringCrcConst("Season"), u"Season_CreateGame: the season is not loaded");
        return nullptr;
    }
    GAMEDATE date;
    int hour;
    if (const SEASON_GAME* first = today ? Schedule_GetGameOnDate(&season->schedule, today, 0) : nullptr) {
        date = first->date;
        hour = Date_GetHour(date);
    } else {
        if (Schedule_FindDate(&season->schedule, today) >= season->schedule.game_count) return nullptr;
        date = today;
        hour = 19;
    }
    Date_SetTime(&date, hour, 0);
    globals.pending_date = date;
    globals.pending_game = &g_season_pending_game;
    SeasonGame_Clear(&g_season_pending_game, &season->schedule);
    g_season_pending_game.team_id[0] = home ? home->TeamId : SEASON_NO_TEAM_ID;
    g_season_pending_game.team_id[1] = away ? away->TeamId : SEASON_NO_TEAM_ID;
    globals.inserted_game = nullptr;
    return &g_season_pending_game;
}

void Season_OnGameStart() {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    if (globals.current_game && globals.current_game == globals.pending_game) {
        SEASON_GAME* inserted = Season_InsertGame(globals.season, globals.pending_date);
        globals.inserted_game = inserted;
        if (inserted) {
            SEASON_SCHEDULE* schedule = &globals.season->schedule;
            SeasonGame_SetHomeTeamMarkIndex(inserted, schedule, SeasonGame_GetHomeTeam(globals.pending_game));
            SeasonGame_SetAwayTeamMarkIndex(inserted, schedule, SeasonGame_GetAwayTeam(globals.pending_game));
        }
        globals.current_game = inserted;
    }
    if (globals.season) Season_TakeCurrentGame(globals.season, globals.current_game);
    globals.pending_date = 0;
    globals.pending_game = nullptr;
    if (!Season_IsLoaded()) {
        OnlineStatService_ClearRequests();
        return;
    }
    if (globals.current_game) {
        Playoffs_ResetBracket();
        SEASON* season = globals.season;
        const SEASON_GAME* today = Schedule_GetGame(&season->schedule, Schedule_FindDate(&season->schedule, season->current_date));
        if (SeasonGame_IsStatus3(today)) Season_UpdatePlayoffBracket(season);
        OnlineStatService_ClearRequests();
        return;
    }
    Season_StopStatService();
}

void Season_OnGameEnd() {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    if (globals.season && globals.inserted_game) {
        Season_RemoveGame(globals.season, globals.inserted_game);
        globals.inserted_game = nullptr;
    }
    globals.current_game = nullptr;
    if (Season_IsLoaded()) {
        Playoffs_ResetBracket();
        OnlineStatService_RequestUpdate();
    }
}
