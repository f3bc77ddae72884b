// The team side of the game set-up screen: the two teams and their
// uniforms, team steps and the roulette, the rating bars, the rotating
// information panels and paging through the day's scheduled games.
#include <cstdlib>

#include "basketball/gametypes/setuprules.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/season/season.h"
#include "common/userdata/userdata.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/teamfilter.h"
#include "qbl/menus/courtpreview.h"
#include "qbl/menus/gamesetupmenus.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlookups.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamratings.h"

namespace {

constexpr int32_t kTeamsDefaultHomeId = 25;
constexpr int32_t kTeamsDefaultAwayId = 10;
constexpr float kTeamsPanelSeconds = 8.0f;
constexpr float kTeamsPanelAfterTeamSeconds = 1.5f;
constexpr float kTeamsChangeSeconds = 2.0f;
constexpr float kTeamsFrameSeconds = 1.0f / 60.0f;
// A panel starts hiding this many frames before its time ends.
constexpr int32_t kTeamsPanelHideFrames = 30;
constexpr int32_t kTeamsPanels = 5;
constexpr int32_t kTeamsLeaderSubPages = 3;
constexpr uint32_t kTeamsRouletteButtons = 0x300u;
constexpr uint32_t kTeamsRouletteFilter = 1u;
constexpr uint32_t kTeamsDailyHomeRouletteFilter = 0x10000000u;
constexpr uint32_t kTeamsNextUniformSound = 0x140165D2u;
constexpr uint32_t kTeamsPreviousUniformSound = 0x8D0324F9u;

GAME_SETUP_STATE& TeamsState() { return *GameSetup_GetState(); }

bool TeamsIsUsable(const TEAMDATA* team) { return team && Team_GetActiveRosterCount(team) > 0; }

bool TeamsFranchise() { return GameMode_GetKind() == GAMEMODE_FRANCHISE; }

// Team changes are not allowed in season games, nor in a franchise's mode game.
bool TeamsKindAllowsChanges() {
    const int32_t kind = TeamsState().kind;
    if (kind == GAME_SETUP_SECOND_MODE_GAME || kind == GAME_SETUP_SEASON_GAME) return false;
    return !(kind == GAME_SETUP_MODE_GAME && TeamsFranchise());
}

bool TeamsTimeLimitPassed() {
    const float limit = GameRules_GetSetupValues()->time_limit;
    return limit > 0.0f && TeamsState().elapsed >= limit;
}

int32_t TeamsRating(const TEAMDATA* team, int32_t category) {
    if (!team) return 0;
    const float rating = category == 0 ? Team_GetOverallRating(team)
                         : category == 1 ? Team_GetOffenseRating(team)
                                         : Team_GetDefenseRating(team);
    return static_cast<int32_t>(rating);
}

int32_t TeamsSideOfSlot(int32_t slot) {
    if (slot < 0 || slot >= GAME_SETUP_SLOTS) return -1;
    const int32_t state = TeamsState().slots[slot].state;
    return state == GAME_SETUP_HOME ? 0 : state == GAME_SETUP_AWAY ? 1 : -1;
}

// Panels 3 and 4 compare the two teams and need the day's data.
bool TeamsPanelAllowed(int32_t panel) {
    if (panel < 3) return true;
    return TeamsState().schedule_read && TeamsIsUsable(TeamsState().teams[0]) && TeamsIsUsable(TeamsState().teams[1]);
}

void TeamsShowPanel(int32_t panel) {
    GAME_SETUP_STATE& s = TeamsState();
    while (!TeamsPanelAllowed(panel)) panel = (panel + 1) % kTeamsPanels;
    s.info_panel = panel;
    s.info_seconds = kTeamsPanelSeconds;
    s.info_hiding = 0;
}

uint32_t TeamsRouletteFilter(int32_t side) {
    const int32_t kind = TeamsState().kind;
    if (kind == GAME_SETUP_DAILY && side == 0) return kTeamsDailyHomeRouletteFilter;
    if (kind == GAME_SETUP_ONLINE) return GameSetup_GetTeamFilter(kind);
    return kTeamsRouletteFilter;
}

void TeamsStepTeam(int32_t side, int32_t direction) {
    GAME_SETUP_STATE& s = TeamsState();
    const uint32_t filter = s.roulette_active[side] ? TeamsRouletteFilter(side) : GameSetup_GetTeamFilter(s.kind);
    TEAMDATA* current = s.teams[side];
    TEAMDATA* next = direction > 0 ? Team_GetNextFiltered(current, filter) : Team_GetPreviousFiltered(current, filter);
    Menu_PlaySound(0);
    GameSetup_SetTeam(side, next);
    s.change_timer = kTeamsChangeSeconds;
}

void TeamsStopRoulette(int32_t side) {
    TeamsState().roulette_countdown[side] = 0;
    TeamsState().roulette_active[side] = 0;
}

bool TeamsRoulettesAllowed() { return TeamsKindAllowsChanges(); }

}  // namespace

uint32_t GameSetup_GetTeamFilter(int32_t kind) {
    switch (kind) {
    case GAME_SETUP_QUICK:
    case GAME_SETUP_DAILY: return 0x91028C1Du;
    case GAME_SETUP_MODE_GAME: return 0x9100041Du;
    case GAME_SETUP_LEFT: return 0x81000C1Du;
    case GAME_SETUP_PRACTICE: return 0x91000C1Du;
    // The online filter comes from the session; until one exists the quick game's.
    default: return 0x91028C1Du;
    }
}

void GameSetup_PickTeams() {
    GAME_SETUP_STATE& s = TeamsState();
    TEAMDATA* home = GameMode_GetHomeTeam();
    TEAMDATA* away = GameMode_GetAwayTeam();
    const int32_t kind = s.kind;
    const bool favourite_home = kind == GAME_SETUP_PRACTICE || (kind == GAME_SETUP_MODE_GAME && !TeamsFranchise()) ||
                                (kind == GAME_SETUP_QUICK && !GameSetup_HasChosenSeasonGame());
    if (favourite_home) {
        if (TEAMDATA* favourite = UserData_GetFavoriteTeam(UserData_GetPrimaryUser())) {
            home = favourite;
            away = nullptr;
        }
    }
    if (kind == GAME_SETUP_MODE_GAME) {
        if (TeamsFranchise()) {
            home = away = GameMode_GetUserTeam();
        } else if (s.sub_mode == 5) {
            away = Team_GetNthFilteredTeam(1, std::rand() % (Team_CountFiltered(1) > 0 ? Team_CountFiltered(1) : 1));
        } else {
            GameMode_SetHomeTeam(Roster_FindTeamById(kTeamsDefaultHomeId));
            GameMode_SetAwayTeam(Roster_FindTeamById(kTeamsDefaultAwayId));
        }
    }
    if (kind == GAME_SETUP_QUICK && s.team_pair[0]) {
        for (int32_t i = 0; i < s.schedule_count; ++i)
            if (s.schedule[i].home == s.team_pair[0] && s.schedule[i].away == s.team_pair[1]) s.first_visible = i;
    }
    if (!TeamsIsUsable(home)) home = Roster_FindTeamById(kTeamsDefaultHomeId);
    if (!TeamsIsUsable(away)) away = Roster_FindTeamById(kTeamsDefaultAwayId);
    CourtPreview_Setup(0, home, away, 0, 0);
    GameSetup_SetTeam(0, home);
    GameSetup_SetTeam(1, away);
}

void GameSetup_SetTeam(int32_t side, TEAMDATA* team) {
    if (!team || side < 0 || side > 1) return;
    GAME_SETUP_STATE& s = TeamsState();
    s.team_apply_guard = 1;
    s.teams[side] = team;
    if (!s.locked[side]) {
        if (side == 0)
            GameMode_SetHomeTeam(team);
        else
            GameMode_SetAwayTeam(team);
        CourtPreview_SetTeams(GameMode_GetHomeTeam(), GameMode_GetAwayTeam(), GameMode_GetHomeUniform(),
                              GameMode_GetAwayUniform());
        s.team_apply_guard = 0;
    }
    // The bars move from where they are shown toward the new team's ratings.
    for (int32_t category = 0; category < 3; ++category) {
        GAME_SETUP_RATING_BAR& bar = s.rating_bars[side][category];
        bar.target = TeamsRating(team, category);
    }
    if (!s.locked[side]) GameSetup_ApplyUniform(side);
}

void GameSetup_ApplyUniform(int32_t side) {
    GAME_SETUP_STATE& s = TeamsState();
    const int32_t filter = s.kind == GAME_SETUP_MODE_GAME ? 3 : 0;
    TEAMDATA* team = s.teams[side];
    if (side == 0) {
        if (STADIUMDATA* arena = Team_GetArena(team)) GameMode_SetArena(arena);
        GameMode_SetHomeTeamId(team ? Team_GetTeamId(team) : 30);
    } else {
        GameMode_SetAwayTeamId(team ? Team_GetTeamId(team) : 30);
    }
    GameMode_SelectUniform(side, filter);
    if (side == 0)
        CourtPreview_SetHomeUniform(GameMode_GetHomeUniform());
    else
        CourtPreview_SetAwayUniform(GameMode_GetAwayUniform());
    s.info_panel = 0;
    s.info_seconds = kTeamsPanelAfterTeamSeconds;
    s.info_hiding = 0;
}

void GameSetup_ChangeTeam(int32_t slot, int32_t direction) {
    GAME_SETUP_STATE& s = TeamsState();
    if (s.first_frame) {
        GameSetup_ResetInfoPanel();
        return;
    }
    const int32_t side = TeamsSideOfSlot(slot);
    if (side < 0 || TeamsTimeLimitPassed() || !TeamsKindAllowsChanges()) return;
    if (s.online && s.ready[side]) return;
    if (s.schedule_page > 0) {
        // Leaving a chosen game of the day brings back the set-up's own teams first.
        s.schedule_page = 0;
        GameSetup_ApplyPage(0);
        GameSetup_SetTeam(0, s.team_pair[0] ? s.team_pair[0] : s.teams[0]);
        TeamsStepTeam(side, direction);
        return;
    }
    s.locked[side] = 1;
    if (!s.roulette_active[side]) TeamsStepTeam(side, direction);
    if (s.online && !TeamsTimeLimitPassed()) s.ready[0] = s.ready[1] = 0;
}

void GameSetup_ChangeUniform(int32_t slot, int32_t direction) {
    GAME_SETUP_STATE& s = TeamsState();
    if (s.first_frame) {
        GameSetup_ResetInfoPanel();
        return;
    }
    const int32_t side = TeamsSideOfSlot(slot);
    if (side < 0 || TeamsTimeLimitPassed() || (s.online && s.ready[side]) || s.roulette_active[side]) return;
    s.change_timer = kTeamsChangeSeconds;
    TEAMDATA* team = s.teams[side];
    UNIFORMDATA* current = side == 0 ? GameMode_GetHomeUniform() : GameMode_GetAwayUniform();
    UNIFORMDATA* next = direction > 0 ? Team_GetNextUniform(team, current) : Team_GetPreviousUniform(team, current);
    if (next && next != current) {
        if (side == 0)
            GameMode_SetHomeUniform(next);
        else
            GameMode_SetAwayUniform(next);
        PlayMenuAudio(direction > 0 ? kTeamsNextUniformSound : kTeamsPreviousUniformSound);
        GameSetup_ResetInfoPanel();
    }
    if (side == 0)
        CourtPreview_SetHomeUniform(GameMode_GetHomeUniform());
    else
        CourtPreview_SetAwayUniform(GameMode_GetAwayUniform());
}

void GameSetup_UpdateRoulette() {
    GAME_SETUP_STATE& s = TeamsState();
    if (TeamsTimeLimitPassed()) {
        TeamsStopRoulette(0);
        TeamsStopRoulette(1);
        return;
    }
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        const int32_t side = TeamsSideOfSlot(slot);
        if (side < 0 || (s.online && s.ready[side]) || s.roulette_active[side] || !TeamsRoulettesAllowed()) continue;
        if ((Lockstep_GetSlotHeldButtons(slot) & kTeamsRouletteButtons) != kTeamsRouletteButtons) continue;
        s.roulette_countdown[side] = 1 + std::rand() % 30;
        s.roulette_active[side] = 1;
        s.locked[side] = 1;
    }
    for (int32_t side = 0; side < 2; ++side) {
        if (!s.roulette_active[side]) continue;
        if (s.first_frame || !TeamsRoulettesAllowed()) {
            TeamsStopRoulette(side);
            continue;
        }
        --s.roulette_countdown[side];
        TeamsStepTeam(side, +1);
        if (s.roulette_countdown[side] <= 0) TeamsStopRoulette(side);
    }
}

void GameSetup_UpdateRatingBars() {
    for (auto& side : TeamsState().rating_bars)
        for (GAME_SETUP_RATING_BAR& bar : side) {
            if (bar.shown < bar.target) ++bar.shown;
            if (bar.shown > bar.target) --bar.shown;
        }
}

void GameSetup_ResetInfoPanel() {
    TeamsState().info_panel = 0;
    TeamsState().info_sub_page = 0;
    TeamsState().info_seconds = kTeamsPanelSeconds;
    TeamsState().info_hiding = 0;
}

void GameSetup_UpdateInfoPanel(float seconds) {
    GAME_SETUP_STATE& s = TeamsState();
    s.info_seconds -= seconds;
    if (s.info_seconds <= kTeamsPanelHideFrames * kTeamsFrameSeconds) s.info_hiding = 1;
    if (s.info_seconds > 0.0f) return;
    if (s.info_panel == 4 && s.info_sub_page + 1 < kTeamsLeaderSubPages) {
        ++s.info_sub_page;
        s.info_seconds = kTeamsPanelSeconds;
        s.info_hiding = 0;
        return;
    }
    s.info_sub_page = 0;
    TeamsShowPanel((s.info_panel + 1) % kTeamsPanels);
}

void GameSetup_SetSchedule(const GAME_SETUP_SCHEDULE_ENTRY* games, int32_t count, uint32_t date) {
    GAME_SETUP_STATE& s = TeamsState();
    if (count < 0) count = 0;
    if (count > GAME_SETUP_SCHEDULE_GAMES) count = GAME_SETUP_SCHEDULE_GAMES;
    for (int32_t i = 0; i < count; ++i) s.schedule[i] = games[i];
    s.schedule_count = count;
    s.schedule_date = date;
    s.first_visible = 0;
    s.schedule_read = 1;
}

bool GameSetup_PageExists(int32_t page) {
    const GAME_SETUP_STATE& s = TeamsState();
    if (page == 0) return true;
    if (page < 0 || page > GAME_SETUP_SCHEDULE_PAGES || s.online || s.kind != GAME_SETUP_QUICK) return false;
    return s.first_visible + page <= s.schedule_count;
}

void GameSetup_ApplyPage(int32_t page) {
    GAME_SETUP_STATE& s = TeamsState();
    if (page >= 1 && page <= GAME_SETUP_SCHEDULE_PAGES && GameSetup_PageExists(page)) {
        const GAME_SETUP_SCHEDULE_ENTRY& entry = s.schedule[s.first_visible + page - 1];
        GameSetup_SetTeam(0, entry.home);
        GameSetup_SetTeam(1, entry.away);
        s.chosen_season_game = entry.game;
        return;
    }
    s.chosen_season_game = nullptr;
}

bool GameSetup_ChoosePage(int32_t page) {
    GAME_SETUP_STATE& s = TeamsState();
    if (!GameSetup_PageExists(page)) return false;
    if (page == s.schedule_page) return true;
    s.schedule_page = page;
    GameSetup_ApplyPage(page);
    TeamsShowPanel(1);
    return true;
}

namespace {

void TeamsPageChanged(bool play_sound) {
    GAME_SETUP_STATE& s = TeamsState();
    s.locked[0] = 1;
    GameSetup_ApplyPage(s.schedule_page);
    TeamsShowPanel(1);
    if (play_sound) Menu_PlaySound(0);
}

}  // namespace

bool GameSetup_PageUp(bool play_sound) {
    GAME_SETUP_STATE& s = TeamsState();
    if (s.schedule_page == 1 && s.first_visible > 0) {
        --s.first_visible;
    } else {
        int32_t page = s.schedule_page - 1;
        while (page > 0 && !GameSetup_PageExists(page)) --page;
        if (page < 0) return false;
        s.schedule_page = page;
    }
    TeamsPageChanged(play_sound);
    return true;
}

bool GameSetup_PageDown(bool play_sound) {
    GAME_SETUP_STATE& s = TeamsState();
    const int32_t chosen = s.first_visible + s.schedule_page - 1;
    if (s.schedule_page > 0 && chosen >= s.schedule_count - 1) return false;
    if (s.schedule_page == GAME_SETUP_SCHEDULE_PAGES && s.first_visible + GAME_SETUP_SCHEDULE_PAGES < s.schedule_count) {
        ++s.first_visible;
    } else {
        int32_t page = s.schedule_page + 1;
        while (page <= GAME_SETUP_SCHEDULE_PAGES && !GameSetup_PageExists(page)) ++page;
        if (page > GAME_SETUP_SCHEDULE_PAGES) return false;
        s.schedule_page = page;
    }
    TeamsPageChanged(play_sound);
    return true;
}

void GameSetup_OnNextTeam(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_ChangeTeam(stack->GetActiveController(), +1);
}
void GameSetup_OnPreviousTeam(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_ChangeTeam(stack->GetActiveController(), -1);
}
void GameSetup_OnNextUniform(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_ChangeUniform(stack->GetActiveController(), +1);
}
void GameSetup_OnPreviousUniform(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_ChangeUniform(stack->GetActiveController(), -1);
}
void GameSetup_OnPageUp(MENUKIT_MENU_STACK*) { GameSetup_PageUp(true); }
void GameSetup_OnPageDown(MENUKIT_MENU_STACK*) { GameSetup_PageDown(true); }
