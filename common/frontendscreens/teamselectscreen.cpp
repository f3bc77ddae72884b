#include "common/frontendscreens/teamselectscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/gametypes/gametype_base.h"
#include "basketball/gametypes/gametype_normal.h"
#include "common/frontend/gamestartmark.h"
#include "common/frontendscreens/uniformphoto.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/history/history_hooks.h"
#include "common/input/controllerassign.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuivalue.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/online/telemetrysession.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/settings/gamesetuptoggle.h"
#include "common/settings/settingsaccess.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/core/kzsort.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/displayteams.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/teamfilter.h"
#include "qbl/menus/qbltodayflags.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamratings.h"
#include "qbl/roster/uniforms.h"
#include "qbl/storyenvironment/storyscenes.h"
#include "qbl/textparams/parameterslots.h"

namespace {

TEAMSELECT_SCREEN_STATE g_teamselect_screen;

constexpr uint32_t kTeamSelectOnlineContext = 8;
constexpr uint32_t kTeamSelectQuickGameContext = 14;
constexpr uint32_t kTeamSelectPlainContext = 2;
constexpr int32_t kTeamSelectNormalGame = 1;
constexpr int32_t kTeamSelectPracticeMode = 4;
constexpr float kTeamSelectUniformTimerSeconds = 2.0f;
// Team kinds of the special pairings that may meet under a normal game type.
constexpr int32_t kTeamSelectKindPairs[2][2] = {{5, 6}, {10, 11}};
constexpr int32_t kTeamSelectKindHomeSixtyFour = 24;
// UI events telling the columns whether a side shows its uniform.
constexpr string_crc kTeamSelectHomeUniformShown = 0xBE624D46u, kTeamSelectHomeTeamShown = 0x641BC0C2u;
constexpr string_crc kTeamSelectAwayUniformShown = 0x3C7665AFu, kTeamSelectAwayTeamShown = 0x78C7E894u;

TEAMSELECT_SCREEN_STATE& TeamSelectState() { return g_teamselect_screen; }

// ---- acting controller and locks ------------------------------------------------

int32_t TeamSelectActingController() {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return stack ? stack->GetActiveController() : -1;
}

int32_t TeamSelectSideOf(int32_t controller) { return GameMode_GetUserSlotSide(controller); }

bool TeamSelectIsOnline() { return TeamSelectState().loadingContext == kTeamSelectOnlineContext; }
bool TeamSelectIsNormalGame() { return TeamSelectState().setupMode == kTeamSelectNormalGame; }
bool TeamSelectReadyCounts() { return TeamSelectIsOnline() || TeamSelectIsNormalGame(); }
bool TeamSelectIsOfflineNormalGame() { return !Lockstep_IsOnline() && TeamSelectIsNormalGame(); }

bool TeamSelectSpinActive(int32_t side) {
    return (side == TEAMSELECT_SIDE_HOME || side == TEAMSELECT_SIDE_AWAY) && TeamSelectState().spins[side - 1].active;
}

bool TeamSelectSideReady(int32_t side) {
    if (side == TEAMSELECT_SIDE_HOME) return TeamSelectState().homeReady != 0;
    if (side == TEAMSELECT_SIDE_AWAY) return TeamSelectState().awayReady != 0;
    return false;
}

// A ready side of an online match or a normal game takes no more changes.
bool TeamSelectSideLocked(int32_t side) { return TeamSelectReadyCounts() && TeamSelectSideReady(side); }

// The general conditions under which the input natives ignore the acting
// controller: the screen is being left, the controller is not on the
// assignment screen, or its side is spinning.
bool TeamSelectIgnoresController(int32_t controller) {
    if (TeamSelectState().leaving) return true;
    if (!ControllerAssign_IsParticipant(controller)) return true;
    return TeamSelectSpinActive(TeamSelectSideOf(controller));
}

// ---- ratings lists ----------------------------------------------------------------

using TEAMSELECT_RATING = float (*)(const TEAMDATA*);

int TeamSelectCompareRatings(const void* a, const void* b, void* context) {
    const auto rating = reinterpret_cast<TEAMSELECT_RATING>(context);
    const float ra = rating(static_cast<const TEAMDATA*>(a));
    const float rb = rating(static_cast<const TEAMDATA*>(b));
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

void TeamSelectSortList(TEAMDATA** list, TEAMSELECT_RATING rating) {
    int32_t count = 0;
    const int32_t teams = std::min(Roster_GetLeagueTeamCount(), TEAMSELECT_RATED_TEAMS);
    for (int32_t i = 0; i < teams; ++i)
        if (TEAMDATA* team = Roster_GetLeagueTeam(i)) list[count++] = team;
    std::fill(list + count, list + TEAMSELECT_RATED_TEAMS, nullptr);
    KZSort_ShellPointersWithContext(reinterpret_cast<void**>(list), count, reinterpret_cast<void*>(rating),
                                    &TeamSelectCompareRatings, 1);
}

void TeamSelectSortRatings() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    TeamSelectSortList(state.sortedByOffense, &Team_GetOffenseRating);
    TeamSelectSortList(state.sortedByDefense, &Team_GetDefenseRating);
    TeamSelectSortList(state.sortedByOverall, &Team_GetOverallRating);
}

int32_t TeamSelectRankIn(TEAMDATA* const* list, const TEAMDATA* team) {
    if (!team) return -1;
    for (int32_t i = 0; i < TEAMSELECT_RATED_TEAMS; ++i)
        if (list[i] == team) return i;
    return -1;
}

int32_t TeamSelectRandom(int32_t count) {
    return static_cast<int32_t>(KZRandom_Next(KZRandom_GetGlobal()) % static_cast<uint64_t>(count));
}

// ---- common set-up ------------------------------------------------------------------

void TeamSelectPublishDatabase(bool publish);

void TeamSelectRegister() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (state.registered) return;
    ControllerAssign_Init();
    if (!state.keepSides)
        for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, 0);
    state.keepSides = 0;
    TeamSelectPublishDatabase(true);
    state.registered = 1;
}

void TeamSelectCommonSetUp() {
    TeamSelectRegister();
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t registered = state.registered;
    const int32_t roster_changed = state.rosterChanged;
    std::memset(static_cast<void*>(&state), 0, sizeof state);
    state.registered = registered;
    state.rosterChanged = roster_changed;  // the loaded roster stays until it is reloaded
    state.showSetupText = 1;
    state.canChangeSides = 1;
    state.homeReady = state.awayReady = 1;
    state.homeRankDefense = state.homeRankOffense = state.homeRankOverall = -1;
    state.awayRankDefense = state.awayRankOffense = state.awayRankOverall = -1;
    TeamSelectSortRatings();
    state.introLine = TeamSelectRandom(5);
    state.outroLine = 5 + TeamSelectRandom(5);
    KZUI_Get()->SendEventToElement(0, TEAMSELECT_ENTER_EVENT);
}

void TeamSelectSelectLoadingScreen() {
    LoadingAnimationManager_SelectContext(static_cast<int32_t>(TeamSelectState().loadingContext));
    LoadingAnimationManager_LoadScreenResources();
}

void TeamSelectPutControllerAt(int32_t controller, int32_t side) {
    if (controller < 0 || controller >= GAMEMODE_USER_SLOTS) return;
    GameMode_SetUserSlotSide(controller, side);
    ControllerAssign_SetControllerSide(controller, side);
}

// The default pairing, with a signed-in user's favourite team at home.
void TeamSelectSetDefaultTeams(bool favourite_of_ten_swaps) {
    TEAMDATA* home = Roster_FindTeamById(GAMEMODE_DEFAULT_HOME_TEAM_ID);
    TEAMDATA* away = Roster_FindTeamById(GAMEMODE_DEFAULT_AWAY_TEAM_ID);
    USER_PROFILE* user = UserData_GetPrimaryUser();
    if (TEAMDATA* favourite = user ? UserData_GetFavoriteTeam(user) : nullptr) {
        const int32_t id = Team_GetTeamId(favourite);
        if (favourite_of_ten_swaps) {
            if (id == GAMEMODE_DEFAULT_AWAY_TEAM_ID) away = Roster_FindTeamById(GAMEMODE_DEFAULT_HOME_TEAM_ID);
        } else {
            away = Roster_FindTeamById(id == GAMEMODE_DEFAULT_HOME_TEAM_ID ? GAMEMODE_DEFAULT_AWAY_TEAM_ID
                                                                           : GAMEMODE_DEFAULT_HOME_TEAM_ID);
        }
        home = favourite;
    }
    TeamSelect_SetHomeTeam(home);
    TeamSelect_SetAwayTeam(away);
}

struct TEAMSELECT_PRACTICE {
    uint32_t session_type;
    int32_t sub_mode;
    int32_t preset;
    int32_t practice_kind;
    int32_t require_sides;
};

void TeamSelectInitPractice(const TEAMSELECT_PRACTICE& practice) {
    TeamSelectCommonSetUp();
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    state.sessionType = practice.session_type;
    state.loadingContext = kTeamSelectPlainContext;
    state.setupMode = kTeamSelectPracticeMode;
    state.setupSubMode = practice.sub_mode;
    state.gameTypePreset = practice.preset;
    state.teamFilter = TEAMSELECT_OFFLINE_TEAM_FILTER;
    state.uniformFilter = 3;
    state.canChangeTeams = 1;
    state.canChangeSides = 1;
    state.practiceKind = practice.practice_kind;
    state.requireSides = practice.require_sides;
    state.canChangeRoster = state.canChangeUniforms = state.showSetupText = 1;
    // The modes' own practice set-ups (the franchise's team and its next
    // opponent) are not built: every practice starts from the default pairing.
    TeamSelectSetDefaultTeams(true);
    TeamSelectPutControllerAt(TeamSelectActingController(), TEAMSELECT_SIDE_HOME);
}

// ---- uniforms ----------------------------------------------------------------------------

UNIFORMDATA* TeamSelectFirstUniformOfSide(const TEAMDATA* team, int32_t uniform_side) {
    const int32_t count = Team_GetUniformCount(team);
    for (int32_t i = 0; i < count; ++i) {
        UNIFORMDATA* uniform = Team_GetNthUniform(team, i);
        if (uniform && Uniform_GetSide(uniform) == uniform_side) return uniform;
    }
    return nullptr;
}

void TeamSelectChooseUniform(int32_t side) {
    const TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (state.setupMode == kTeamSelectPracticeMode || state.date == 0) return;
    const bool home = side == TEAMSELECT_SIDE_HOME;
    const int32_t uniform_side = home ? UNIFORM_SIDE_HOME : UNIFORM_SIDE_AWAY;
    UNIFORMDATA* uniform = TeamSelectFirstUniformOfSide(home ? state.homeTeam : state.awayTeam, uniform_side);
    if (!uniform) {
        GameMode_SelectUniform(uniform_side, state.uniformFilter);
        return;
    }
    if (home)
        GameMode_SetHomeUniform(uniform);
    else
        GameMode_SetAwayUniform(uniform);
}

// ---- the start --------------------------------------------------------------------------

bool TeamSelectIsRegularTeam(const TEAMDATA* team) { return team && Team_GetKind(team) == 0; }

bool TeamSelectIsSpecialPairing(const TEAMDATA* home, const TEAMDATA* away) {
    if (!home || !away) return false;
    const int32_t a = Team_GetKind(home), b = Team_GetKind(away);
    for (const auto& pair : kTeamSelectKindPairs)
        if ((a == pair[0] && b == pair[1]) || (a == pair[1] && b == pair[0])) return true;
    return false;
}

struct TEAMSELECT_PRESET {
    int32_t game_type;
    int32_t flag_word;
};
constexpr TEAMSELECT_PRESET kTeamSelectPresets[6] = {{34, 1}, {4, 1}, {3, 0}, {1, 0}, {2, 0}, {64, 1}};

void TeamSelectMakeGameType() {
    const TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (state.gameTypePreset < 0 || state.gameTypePreset > 5) return;  // online matches start elsewhere
    const TEAMSELECT_PRESET& preset = kTeamSelectPresets[state.gameTypePreset];
    int32_t game_type = preset.game_type;
    if (state.gameTypePreset == 0 && Team_GetKind(state.homeTeam) == kTeamSelectKindHomeSixtyFour) game_type = 64;
    GameMode_SetGameTypeId(game_type);
    GameType_DestroyCurrent();
    // The settings record: a free first word, the flag word, then the bytes 2 and 1.
    GAMETYPE_DESCRIPTION description{0, preset.flag_word, GAMETYPE_DEFAULT_FLAGS, 0};
    GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
}

void TeamSelectChooseLoadingContext() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const bool regular = TeamSelectIsRegularTeam(state.homeTeam) && TeamSelectIsRegularTeam(state.awayTeam);
    const bool online_type = GameType_IsOnline();
    const bool odd_pairing = !regular && !TeamSelectIsSpecialPairing(state.homeTeam, state.awayTeam);
    if (odd_pairing || (state.loadingContext == kTeamSelectQuickGameContext && GameSetup_GetToggleOption() != 1)) {
        if (!online_type || state.loadingContext == kTeamSelectQuickGameContext)
            state.loadingContext = kTeamSelectPlainContext;
        TeamSelectSelectLoadingScreen();
    } else if (!online_type && state.loadingContext != kTeamSelectQuickGameContext && state.setupMode >= 1 &&
               state.setupMode <= 3) {
        state.loadingContext = kTeamSelectQuickGameContext;
        TeamSelectSelectLoadingScreen();
    }
    if (!regular || state.practiceKind != 1) return;
    SEASON_GAME* current = Season_IsLoaded() ? Season_GetCurrentGame() : nullptr;
    if (Season_IsLoaded() && SeasonGame_GetStatus(current) != 3) {
        Season_SetCurrentGame(Season_CreateGame(), 1);
    } else {
        Season_StopStatService();
    }
}

void TeamSelectRememberSlots() {
    for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
        GameMode_SetUserSlotPreviousSide(slot, GameMode_GetUserSlotSide(slot));
        GameMode_SetUserSlotPreviousProfile(slot, GameMode_GetUserSlotProfile(slot));
    }
}

void TeamSelectStart() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    state.started = 1;
    TeamSelectRememberSlots();
    const bool offline = !Lockstep_IsOnline();
    if (offline) Telemetry_StartGameSession(state.sessionType);
    TeamSelectSelectLoadingScreen();
    GameMode_SetSetupMode(state.setupMode);
    if (offline) GameMode_SetSetupSubMode(state.setupSubMode);
    state.leaving = 1;
    if (state.gameTypePreset == 6) return;  // the online layer starts its matches itself
    TeamSelectMakeGameType();
    if (state.gameTypePreset == 0) TeamSelectChooseLoadingContext();
    const uint32_t mode = GameMode_GetKind();
    if (mode == GAMEMODE_FRANCHISE || mode == GAMEMODE_CAREERMODE) {
        Menu_QueueSwitchToMenuByName(TEAMSELECT_LOADING_MENU, KZStringCrcConst("teamselect"), __LINE__);
        return;
    }
    Menu_QueueDeferredCall(Menu_GetInterface(), &TeamSelect_RunFrontEndExit, 0, KZStringCrcConst("teamselect"),
                           __LINE__);
}

// ---- moving between the columns -------------------------------------------------------

// In online matches and normal games a move may unready the other side; a
// move from the middle needs an empty side and unreadies both.
bool TeamSelectMayMove(int32_t controller, bool left) {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (!TeamSelectReadyCounts()) return true;
    const int32_t side = TeamSelectSideOf(controller);
    if (side == TEAMSELECT_SIDE_HOME) {
        if (!left || state.homeReady) return false;
        state.awayReady = 0;
        return true;
    }
    if (side == TEAMSELECT_SIDE_AWAY) {
        if (left || state.awayReady) return false;
        state.homeReady = 0;
        return true;
    }
    const int32_t target = left ? TEAMSELECT_SIDE_AWAY : TEAMSELECT_SIDE_HOME;
    if (GameMode_CountUserSlotsOnSide(target) > 0) return false;
    state.homeReady = state.awayReady = 0;
    return true;
}

void TeamSelectMove(bool left) {
    const int32_t controller = TeamSelectActingController();
    const TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (TeamSelectIgnoresController(controller) || !state.canChangeSides) return;
    if (!TeamSelectMayMove(controller, left)) return;
    if (left)
        ControllerAssign_Left();
    else
        ControllerAssign_Right();
}

void TeamSelectStepUniform(bool next) {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t controller = TeamSelectActingController();
    const int32_t side = TeamSelectSideOf(controller);
    if (state.leaving || !state.canChangeUniforms || TeamSelectSpinActive(side) || TeamSelectSideLocked(side)) return;
    if (side != TEAMSELECT_SIDE_HOME && side != TEAMSELECT_SIDE_AWAY) return;
    PlayMenuAudio(next ? TEAMSELECT_SOUND_UNIFORM_NEXT : TEAMSELECT_SOUND_UNIFORM_PREVIOUS);
    const int32_t filter = state.uniformFilter;
    if (side == TEAMSELECT_SIDE_HOME) {
        next ? GameMode_NextHomeUniform(filter) : GameMode_PrevHomeUniform(filter);
        state.homeUniformTimer = kTeamSelectUniformTimerSeconds;
        TeamSelect_RefreshHome();
    } else {
        next ? GameMode_NextAwayUniform(filter) : GameMode_PrevAwayUniform(filter);
        state.awayUniformTimer = kTeamSelectUniformTimerSeconds;
        TeamSelect_RefreshAway();
    }
}

uint32_t TeamSelectSpinFilter(const TEAMDATA* team) {
    if (team && team->KindWord >= 0x64000000u) return TeamSelectState().teamFilter;
    switch (Team_GetKind(team)) {
        case 0: return 1;
        case 2:
        case 22: return 24;
        case 5:
        case 6: return 192;
        case 24: return 0x20000;
        default: return TeamSelectState().teamFilter;
    }
}

void TeamSelectUpdateSpin(int32_t side, float t) {
    TEAMSELECT_SPIN& spin = TeamSelectState().spins[side - 1];
    if (!spin.active) return;
    spin.stepTimer -= t;
    if (spin.stepTimer <= 0.0f) {
        TeamSelect_StepTeam(side, spin.filter);
        // Steps come every frame while a second or more remains, then slow down.
        spin.stepTimer = 1.0f - std::min(spin.remaining * spin.remaining, 1.0f);
    }
    spin.remaining -= t;
    if (spin.remaining <= 0.0f) spin = {};
}

// ---- the screen's database ---------------------------------------------------------------

class UIDB_TEAMSELECT final : public KZUIDATABASE {
    KZ_CLASS("UIDB_TEAMSELECT", KZUIDATABASE)
    int GetValue(string_crc key, KZUIVALUE* out) override {
        int32_t value = 0;
        if (!out || !TeamSelect_GetDatabaseInt(key, &value)) return 0;
        *out = KZUIVALUE::Int(value);
        return 1;
    }
};

UIDB_TEAMSELECT g_teamselect_database;

void TeamSelectPublishDatabase(bool publish) {
    KZUIDATABASE* global = KZUI_GetGlobalDatabase();
    if (!global) return;
    if (publish)
        global->StoreValue(TEAMSELECT_DATABASE_NAME, KZUIVALUE::Database(&g_teamselect_database));
    else
        global->RemoveValue(TEAMSELECT_DATABASE_NAME);
}

// Whether some controller with a pointer stands on the side (the pointer
// answers of the database); no pointer-driven controller exists yet.
bool TeamSelectPointerOnSide(int32_t) { return false; }

}  // namespace

TEAMSELECT_SCREEN_STATE* TeamSelect_GetScreenState() { return &g_teamselect_screen; }

// ---- initialisers -------------------------------------------------------------------------

void TeamSelect_InitQuickGame() {
    TeamSelectCommonSetUp();
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    state.sessionType = 0;
    state.loadingContext = kTeamSelectQuickGameContext;
    state.setupMode = kTeamSelectNormalGame;
    state.gameTypePreset = 0;
    state.teamFilter = TEAMSELECT_OFFLINE_TEAM_FILTER;
    state.canChangeTeams = Game_IsFullyInstalled() ? 1 : 0;
    state.canChangeRoster = state.canChangeUniforms = state.canChangeSides = 1;
    state.practiceKind = 1;
    state.homeReady = state.awayReady = 0;
    state.clearProfilesOnExit = 1;
    state.date = GameMode_GetToday();
    TeamSelectSetDefaultTeams(false);
    TeamSelectPutControllerAt(TeamSelectActingController(), TEAMSELECT_SIDE_HOME);
    TeamSelectSelectLoadingScreen();
}

void TeamSelect_InitPractice_FreeStyle() { TeamSelectInitPractice({32, 1, 3, 3, 1}); }
void TeamSelect_InitPractice_Plays() { TeamSelectInitPractice({35, 5, 4, 0, 0}); }
void TeamSelect_InitPractice_PostMoves() { TeamSelectInitPractice({36, 3, 2, 0, 0}); }
void TeamSelect_InitPractice_Scrimmage() {
    TeamSelectInitPractice({37, 2, 1, 4, GameMode_GetKind() == GAMEMODE_FRANCHISE ? 1 : 0});
}
void TeamSelect_InitPractice_FreeThrow() {}

// ---- lifecycle ------------------------------------------------------------------------------

void TeamSelect_Activate() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    TeamSelect_RefreshHome();
    TeamSelect_RefreshAway();
    state.arena = Team_GetArena(state.homeTeam);
    GameMode_SetArena(state.arena);
    ControllerAssign_RebuildParticipants(true);
    state.pickerOpen = 0;
}

void TeamSelect_Deinit() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (state.registered) {
        state.registered = 0;
        TeamSelectPublishDatabase(false);
        ControllerAssign_Deinit();
    }
    UniformPhoto_ReleaseAll();
}

void TeamSelect_Update() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const float t = stack ? stack->frame_time : 0.0f;
    state.homeUniformTimer = std::max(state.homeUniformTimer - t, 0.0f);
    state.awayUniformTimer = std::max(state.awayUniformTimer - t, 0.0f);
    ControllerAssign_Update();
    KZUI* ui = KZUI_Get();
    ui->SendEventToElement(0, state.homeUniformTimer > 0.0f ? kTeamSelectHomeUniformShown : kTeamSelectHomeTeamShown);
    ui->SendEventToElement(0, state.awayUniformTimer > 0.0f ? kTeamSelectAwayUniformShown : kTeamSelectAwayTeamShown);
    TeamSelectUpdateSpin(TEAMSELECT_SIDE_HOME, t);
    TeamSelectUpdateSpin(TEAMSELECT_SIDE_AWAY, t);
}

// ---- sides and ready --------------------------------------------------------------------------

void TeamSelect_ControllerReady() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t controller = TeamSelectActingController();
    if (TeamSelectIgnoresController(controller)) return;
    if (!Lockstep_IsOnline()) {
        ControllerAssign_CommitSides();
        for (int32_t slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
            if (Lockstep_IsSlotInputValid(slot, 0)) continue;
            GameMode_SetUserSlotSide(slot, 0);
            GameMode_SetUserSlotPreviousSide(slot, 0);
            GameMode_SetUserSlotProfile(slot, nullptr);
            GameMode_SetUserSlotPreviousProfile(slot, nullptr);
        }
    }
    if (TeamSelectReadyCounts()) {
        const bool offline_normal = TeamSelectIsOfflineNormalGame();
        const int32_t side = TeamSelectSideOf(controller);
        if (side == 3) return;
        if (side == TEAMSELECT_SIDE_HOME) {
            state.homeReady = 1;
            if (offline_normal && GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_AWAY) == 0) state.awayReady = 1;
        } else if (side == TEAMSELECT_SIDE_AWAY) {
            state.awayReady = 1;
            if (offline_normal && GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_HOME) == 0) state.homeReady = 1;
        } else if (offline_normal && GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_HOME) == 0 &&
                   GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_AWAY) == 0) {
            state.homeReady = state.awayReady = 1;
        }
    }
    if (!state.homeReady || !state.awayReady || state.started) return;
    const int32_t on_sides =
        GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_HOME) + GameMode_CountUserSlotsOnSide(TEAMSELECT_SIDE_AWAY);
    if (state.requireSides && on_sides == 0) {
        Dialog_ShowMessage(TEAMSELECT_TEXT_NOBODY_ON_A_SIDE);
        return;
    }
    if (state.userTeamOnly) {
        // Only the user's team may be readied from its own side.
        const int32_t side = TeamSelectSideOf(controller);
        const bool user_home = GameMode_GetHomeTeam() == state.homeTeam;
        if (!((side == TEAMSELECT_SIDE_HOME && user_home) || (side == TEAMSELECT_SIDE_AWAY && !user_home))) return;
    }
    TeamSelectStart();
}

void TeamSelect_Back() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t controller = TeamSelectActingController();
    if (TeamSelectIgnoresController(controller) || state.pickerOpen) return;
    if (!TeamSelectReadyCounts()) {
        state.leaving = 1;
        DeferredPop(KZStringCrcConst("teamselect"), __LINE__);
        return;
    }
    const int32_t side = TeamSelectSideOf(controller);
    if (side == TEAMSELECT_SIDE_HOME && state.homeReady) {
        state.homeReady = 0;
        return;
    }
    if (side == TEAMSELECT_SIDE_AWAY && state.awayReady) {
        state.awayReady = 0;
        return;
    }
    if (TeamSelectIsOfflineNormalGame()) {
        state.leaving = 1;
        DeferredPop(KZStringCrcConst("teamselect"), __LINE__);
    }
    // Leaving an online match goes through the online layer, which is not built.
}

void TeamSelect_Left() { TeamSelectMove(true); }
void TeamSelect_Right() { TeamSelectMove(false); }

// ---- teams and uniforms ---------------------------------------------------------------------

void TeamSelect_SetHomeTeam(TEAMDATA* team) {
    TeamSelectState().homeTeam = team;
    GameMode_SetHomeTeam(team);
    TeamSelectChooseUniform(TEAMSELECT_SIDE_HOME);
}

void TeamSelect_SetAwayTeam(TEAMDATA* team) {
    TeamSelectState().awayTeam = team;
    GameMode_SetAwayTeam(team);
    TeamSelectChooseUniform(TEAMSELECT_SIDE_AWAY);
}

void TeamSelect_RefreshHome() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    ParameterHandler_SetTeam(stack, 0, state.homeTeam);
    state.arena = Team_GetArena(state.homeTeam);
    GameMode_SetArena(state.arena);
    GameMode_SetHomeTeamId(state.homeTeam ? Team_GetTeamId(state.homeTeam) : GAMEMODE_NO_TEAM_ID);
    state.homeRankOffense = TeamSelectRankIn(state.sortedByOffense, state.homeTeam);
    state.homeRankDefense = TeamSelectRankIn(state.sortedByDefense, state.homeTeam);
    state.homeRankOverall = TeamSelectRankIn(state.sortedByOverall, state.homeTeam);
    state.homeLine = TeamSelectRandom(3);
}

void TeamSelect_RefreshAway() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    ParameterHandler_SetTeam(stack, 1, state.awayTeam);
    GameMode_SetAwayTeamId(state.awayTeam ? Team_GetTeamId(state.awayTeam) : GAMEMODE_NO_TEAM_ID);
    state.awayRankOffense = TeamSelectRankIn(state.sortedByOffense, state.awayTeam);
    state.awayRankDefense = TeamSelectRankIn(state.sortedByDefense, state.awayTeam);
    state.awayRankOverall = TeamSelectRankIn(state.sortedByOverall, state.awayTeam);
    state.awayLine = 3 + TeamSelectRandom(3);
}

void TeamSelect_StepTeam(int32_t side, uint32_t filter) {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    if (!state.canChangeTeams) return;
    if (side != TEAMSELECT_SIDE_HOME && side != TEAMSELECT_SIDE_AWAY) side = TeamSelectSideOf(TeamSelectActingController());
    if (side != TEAMSELECT_SIDE_HOME && side != TEAMSELECT_SIDE_AWAY) return;
    if (TeamSelectSideLocked(side)) return;
    if (TeamSelectReadyCounts()) (side == TEAMSELECT_SIDE_HOME ? state.awayReady : state.homeReady) = 0;
    if (side == TEAMSELECT_SIDE_HOME) {
        TeamSelect_SetHomeTeam(Team_GetNextFiltered(state.homeTeam, filter));
        TeamSelect_RefreshHome();
        state.homeUniformTimer = 0.0f;
    } else {
        TeamSelect_SetAwayTeam(Team_GetNextFiltered(state.awayTeam, filter));
        TeamSelect_RefreshAway();
        state.awayUniformTimer = 0.0f;
    }
    PlayMenuAudio(TEAMSELECT_SOUND_TEAM_NEXT);
}

void TeamSelect_NextTeam() {
    const TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t side = TeamSelectSideOf(TeamSelectActingController());
    if (state.leaving || TeamSelectSpinActive(side)) return;
    TeamSelect_StepTeam(0, state.teamFilter);
}

void TeamSelect_PrevTeam() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t side = TeamSelectSideOf(TeamSelectActingController());
    if (state.leaving || TeamSelectSpinActive(side) || !state.canChangeTeams) return;
    if (side != TEAMSELECT_SIDE_HOME && side != TEAMSELECT_SIDE_AWAY) return;
    if (TeamSelectSideLocked(side)) return;
    if (TeamSelectReadyCounts()) (side == TEAMSELECT_SIDE_HOME ? state.awayReady : state.homeReady) = 0;
    if (side == TEAMSELECT_SIDE_HOME) {
        TeamSelect_SetHomeTeam(Team_GetPreviousFiltered(state.homeTeam, state.teamFilter));
        TeamSelect_RefreshHome();
        state.homeUniformTimer = 0.0f;
    } else {
        TeamSelect_SetAwayTeam(Team_GetPreviousFiltered(state.awayTeam, state.teamFilter));
        TeamSelect_RefreshAway();
        state.awayUniformTimer = 0.0f;
    }
    PlayMenuAudio(TEAMSELECT_SOUND_TEAM_PREVIOUS);
}

void TeamSelect_NextUniform() { TeamSelectStepUniform(true); }
void TeamSelect_PrevUniform() { TeamSelectStepUniform(false); }
void TeamSelect_UniformPicker() { TeamSelectStepUniform(true); }

void TeamSelect_RandomizeTeam() {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const int32_t controller = TeamSelectActingController();
    const int32_t side = TeamSelectSideOf(controller);
    if (!state.canChangeTeams || !ControllerAssign_IsParticipant(controller)) return;
    if (side != TEAMSELECT_SIDE_HOME && side != TEAMSELECT_SIDE_AWAY) return;
    TEAMSELECT_SPIN& spin = state.spins[side - 1];
    if (spin.active) return;
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    spin.active = 1;
    spin.remaining = 1.0f + 1.5f * u;
    spin.stepTimer = 0.0f;
    spin.filter = TeamSelectSpinFilter(side == TEAMSELECT_SIDE_HOME ? state.homeTeam : state.awayTeam);
}

bool TeamSelect_IsRosterChanged() { return TeamSelectState().rosterChanged != 0; }
void TeamSelect_ClearRosterChanged() { TeamSelectState().rosterChanged = 0; }

void TeamSelect_RunFrontEndExit(MENUKIT_MENU_STACK*, uint64_t) {
    TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    MENUKITMENU_INTERFACE* menus = Menu_GetInterface();
    if (QBLToday_IsLandingActive()) {
        QBLToday_SetReturningFromGame(1);
        Menu_PopToMenu(menus, TEAMSELECT_DAILY_HUB_MENU);
    } else {
        FrontEnd_MarkGameStarted();
        Menu_PopToMenu(menus, TEAMSELECT_LANDING_MENU);
    }
    if (state.clearProfilesOnExit) {
        state.clearProfilesOnExit = 0;
        // The signed-in user keeps his profile on the controller he played with.
        const int32_t slot = KZUsers_GetActiveSlot();
        USER_PROFILE* user = UserData_GetPrimaryUser();
        if (user && slot >= 0 && GameMode_GetUserSlotPreviousSide(slot) != 0) {
            GameMode_SetUserSlotProfile(slot, user);
            GameMode_SetUserSlotPreviousProfile(slot, user);
        }
    }
    Menu_PushMenuByName(menus, TEAMSELECT_LOADING_MENU);
}

// ---- database and materials ------------------------------------------------------------------

bool TeamSelect_GetDatabaseInt(string_crc key, int32_t* out) {
    const TEAMSELECT_SCREEN_STATE& state = TeamSelectState();
    const bool uniforms_may_change = state.canChangeUniforms != 0;
    switch (key) {
        case 0x803D46A1u: *out = state.introLine; return true;
        case 0x02296E48u: *out = state.outroLine; return true;
        case 0xD127D5E5u: *out = state.canChangeRoster; return true;
        case 0x3914126Au: *out = state.showSetupText; return true;
        case 0xD7AC0F7Au: *out = state.arena ? 1 : 0; return true;
        case 0xF131FE5Fu: *out = state.date ? 1 : 0; return true;
        case 0x3451E13Bu: *out = state.dateShown; return true;
        case 0x1BC7D22Cu: *out = state.dateShown == 0 ? 1 : 0; return true;
        case 0xA9C68601u:
            *out = TeamSelectPointerOnSide(TEAMSELECT_SIDE_HOME) ? !(state.setupMode == 1 && state.homeReady) : 0;
            return true;
        case 0x4872177Bu:
            *out = TeamSelectPointerOnSide(TEAMSELECT_SIDE_AWAY) ? !(state.setupMode == 1 && state.awayReady) : 0;
            return true;
        case 0xDF574025u:
            *out = TeamSelectPointerOnSide(TEAMSELECT_SIDE_HOME) &&
                   (!state.homeReady || state.setupMode != 1) && uniforms_may_change && state.homeUniformTimer == 0.0f;
            return true;
        case 0x8D8F933Fu:
            *out = TeamSelectPointerOnSide(TEAMSELECT_SIDE_AWAY) &&
                   (!state.awayReady || state.setupMode != 1) && uniforms_may_change && state.awayUniformTimer == 0.0f;
            return true;
        case 0xF1FC635Au: *out = state.homeReady && TeamSelectReadyCounts() ? 1 : 0; return true;
        case 0x4BF50111u: *out = state.awayReady && TeamSelectReadyCounts() ? 1 : 0; return true;
        default: return false;
    }
}

float TeamSelect_RatingBarFill(float e, float f, float rating) {
    const float d = std::clamp(rating / 100.0f, 0.0f, 1.0f);
    return std::clamp(e + (f - e) * d, std::min(e, f), std::max(e, f));
}

uint32_t TeamSelect_RatingBarColour(int32_t red, int32_t green, int32_t blue) {
    return 0xFF000000u | (static_cast<uint32_t>(blue & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
           static_cast<uint32_t>(red & 0xFF);
}

float TeamSelect_TeamRatingForBar(const TEAMDATA* team, string_crc category) {
    if (!team) return 0.0f;
    // The engine's unit ratings run 0-1; the bar reads percent.
    switch (category) {
        case 0x1DACE364u: return Team_GetDefenseRating(team) * 100.0f;  // TeamDefense
        case 0x993FC530u: return Team_GetOffenseRating(team) * 100.0f;  // TeamOffense
        case 0xAF5D235Au: return Team_GetOverallRating(team) * 100.0f;  // TeamOverall
        default: return 50.0f;
    }
}

int32_t TeamSelect_FindPointerArrow(float cursor_x, float cursor_y) {
    // Screen units: x from -640 (left) to 640, y from 360 (top) to -360.
    const float x = cursor_x * 1280.0f - 640.0f;
    const float y = 360.0f - cursor_y * 720.0f;
    struct ARROW {
        float left, right;
    };
    static constexpr ARROW kArrows[4] = {{542.0f, 564.0f}, {579.0f, 602.0f}, {-602.0f, -580.0f}, {-572.0f, -550.0f}};
    if (y < 212.0f || y > 233.0f) return -1;
    for (int32_t i = 0; i < 4; ++i)
        if (x >= kArrows[i].left && x <= kArrows[i].right) return i;
    return -1;
}
