#include "qbl/gamemodes/gamesetup.h"

#include <climits>
#include <cstring>

#include "common/conversation/gamestate.h"
#include "common/datastore/settingscontainers.h"
#include "common/lockstep/lockstep.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

GAMEMODE_SETUP g_Setup;

constexpr GAMEMODE_CONTROLLER_PREFERENCES kInitialPreferences = {0, 0, 0, 0, 1, 1, 0.0f, 0.5f, 1, 1, 1, 1, 0, 1};

constexpr uint32_t kSlotColours[16] = {0xFF731200, 0xFF02007D, 0xFF005009, 0xFF4B29C3, 0xFF005FD5, 0xFF7D005B,
                                       0xFF9314FF, 0xFF695900, 0xFF007253, 0xFFE6E6E6, 0xFFE98F00, 0xFF9816E2,
                                       0xFF00D528, 0xFF5151FF, 0xFFCDBC00, 0xFF13FFF7};
constexpr uint32_t kStatusColours[5] = {0xFF731200, 0xFF005009, 0xFF02007D, 0xFF9314FF, 0xFF7D005B};
constexpr uint32_t kOpaqueBlack = 0xFF000000;

bool IsSlot(int slot) { return slot >= 0 && slot < GAMEMODE_USER_SLOTS; }
GAMEMODE_USER_SLOT* Slot(int slot) { return IsSlot(slot) ? &g_Setup.Slots[slot] : nullptr; }

void InitSlot(GAMEMODE_USER_SLOT* slot) {
    memset(slot, 0, sizeof *slot);
    slot->Block.Preferences = kInitialPreferences;
}

// Sub-kinds 0 and 7-13 always; 1 only with filter bit 0; 2-6 only offline.
bool SubKindPasses(int sub_kind, int filter) {
    if (sub_kind == 0 || (sub_kind >= 7 && sub_kind <= 13)) return true;
    if (sub_kind == 1) return (filter & 1) != 0;
    if (sub_kind >= 2 && sub_kind <= 6) return g_Setup.OnlineRulesFlag == 0;
    return false;
}

template <class TEST>
int CountSlots(TEST test) {
    int count = 0;
    for (const GAMEMODE_USER_SLOT& slot : g_Setup.Slots) count += test(slot) ? 1 : 0;
    return count;
}

// Steps through 0-72 and skips the ids that are never selectable.
int StepTeamId(int id, int step) {
    constexpr int kLast = 72;
    do {
        id += step;
        if (id > kLast) id = 0;
        if (id < 0) id = kLast;
    } while (id == 33 || id == 34 || id == 71 || id == 72);
    return id;
}

}  // namespace

GAMEMODE_SETUP* GameMode_GetSetup() { return &g_Setup; }

// While an online game is set up the set-up mode is the online rules' one.
int GameMode_GetSetupMode() { return GameMode_GetSetupRule(GAMEMODE_RULE_SETUP_MODE); }

void GameMode_SetSetupMode(int mode) { GameMode_SetSetupRule(GAMEMODE_RULE_SETUP_MODE, mode); }

void GameMode_InitSetup() {
    memset(&g_Setup, 0, sizeof g_Setup);
    for (int i = 0; i < GAMEMODE_USER_SLOTS; ++i) {
        InitSlot(&g_Setup.Slots[i]);
        InitSlot(&g_Setup.SavedSlots[i]);
    }
}

void GameMode_ApplyStartupDefaults() {
    if (TEAMDATA* home = Roster_FindTeamById(GAMEMODE_DEFAULT_HOME_TEAM_ID)) {
        g_Setup.HomeTeam = g_Setup.SavedHomeTeam = home;
        g_Setup.HomeUniform = Team_GetHomeUniform(home, 0);
        g_Setup.Arena = home->Arena;
    }
    if (TEAMDATA* away = Roster_FindTeamById(GAMEMODE_DEFAULT_AWAY_TEAM_ID)) {
        g_Setup.AwayTeam = g_Setup.SavedAwayTeam = away;
        g_Setup.AwayUniform = Team_GetAwayUniform(away, 0);
    }
    for (GAMEMODE_USER_SLOT& slot : g_Setup.Slots) slot.Controller = slot.PreviousController = -1;
}

void GameMode_SetDefaultTeams() {
    TEAMDATA* home = Roster_FindTeamById(GAMEMODE_DEFAULT_HOME_TEAM_ID);
    if (!home) home = Roster_GetTeamByIndex(0);
    TEAMDATA* away = Roster_FindTeamById(GAMEMODE_DEFAULT_AWAY_TEAM_ID);
    if (!away) away = Roster_GetTeamByIndex(1);
    if (!away) away = Roster_GetTeamByIndex(0);
    GameMode_SetHomeTeam(home);
    GameMode_SetAwayTeam(away);
    g_Setup.SavedHomeTeam = home;
    g_Setup.SavedAwayTeam = away;
    // The default teams play in their regular uniforms, unless an online
    // game's rules are in force (the local settings stay untouched then).
    if (g_Setup.OnlineRulesFlag == 0) {
        GLOBAL_DATA_RECORD* settings = GameDataStore_GetSavedItems();
        settings->HomeAlternateUniforms = 0;
        settings->AwayAlternateUniforms = 0;
    }
    g_Setup.Arena = home ? home->Arena : nullptr;
}

USER_PROFILE* GameMode_GetHomeGuestProfile() { return g_Setup.HomeGuestProfile; }
void GameMode_SetHomeGuestProfile(USER_PROFILE* profile) { g_Setup.HomeGuestProfile = profile; }
USER_PROFILE* GameMode_GetAwayGuestProfile() { return g_Setup.AwayGuestProfile; }
void GameMode_SetAwayGuestProfile(USER_PROFILE* profile) { g_Setup.AwayGuestProfile = profile; }

uint32_t GameMode_GetOnlineRulesFlag() { return g_Setup.OnlineRulesFlag; }
void GameMode_SetOnlineRulesFlag(uint32_t flag) { g_Setup.OnlineRulesFlag = flag; }
STADIUMDATA* GameMode_GetArena() { return g_Setup.Arena; }
void GameMode_SetArena(STADIUMDATA* arena) { g_Setup.Arena = arena; }
TEAMDATA* GameMode_GetHomeTeam() { return g_Setup.HomeTeam; }
TEAMDATA* GameMode_GetAwayTeam() { return g_Setup.AwayTeam; }

void GameMode_SetHomeTeam(TEAMDATA* team) {
    g_Setup.HomeTeam = team;
    g_Setup.HomeUniform = Team_FindUniform(UNIFORM_SIDE_HOME, team, 0);
}
void GameMode_SetAwayTeam(TEAMDATA* team) {
    g_Setup.AwayTeam = team;
    g_Setup.AwayUniform = Team_FindUniform(UNIFORM_SIDE_AWAY, team, 0);
}

TEAMDATA* GameMode_GetSavedHomeTeam() { return g_Setup.SavedHomeTeam; }
void GameMode_SetSavedHomeTeam(TEAMDATA* team) { g_Setup.SavedHomeTeam = team; }
TEAMDATA* GameMode_GetSavedAwayTeam() { return g_Setup.SavedAwayTeam; }
void GameMode_SetSavedAwayTeam(TEAMDATA* team) { g_Setup.SavedAwayTeam = team; }
UNIFORMDATA* GameMode_GetHomeUniform() { return g_Setup.HomeUniform; }
void GameMode_SetHomeUniform(UNIFORMDATA* uniform) { g_Setup.HomeUniform = uniform; }
UNIFORMDATA* GameMode_GetAwayUniform() { return g_Setup.AwayUniform; }
void GameMode_SetAwayUniform(UNIFORMDATA* uniform) { g_Setup.AwayUniform = uniform; }

void GameMode_SelectUniform(int side, int filter) {
    if (side == UNIFORM_SIDE_HOME) g_Setup.HomeUniform = Team_FindUniform(side, g_Setup.HomeTeam, filter);
    if (side == UNIFORM_SIDE_AWAY) g_Setup.AwayUniform = Team_FindUniform(side, g_Setup.AwayTeam, filter);
}

int GameMode_GetHomeTeamId() { return g_Setup.HomeTeamId; }
void GameMode_SetHomeTeamId(int id) { g_Setup.HomeTeamId = id; }
int GameMode_GetAwayTeamId() { return g_Setup.AwayTeamId; }
void GameMode_SetAwayTeamId(int id) { g_Setup.AwayTeamId = id; }

void GameMode_ClearTeams() {
    g_Setup.Arena = nullptr;
    g_Setup.HomeTeam = g_Setup.AwayTeam = g_Setup.SavedHomeTeam = g_Setup.SavedAwayTeam = nullptr;
    g_Setup.HomeUniform = g_Setup.AwayUniform = nullptr;
}

bool Uniform_PassesFilter(const UNIFORMDATA* uniform, int filter) {
    return uniform && SubKindPasses(Uniform_GetKind(uniform), filter);
}

UNIFORMDATA* Team_FindUniform(int side, const TEAMDATA* team, int filter) {
    if (!team) return nullptr;
    int count = Team_GetUniformCount(team);
    auto first = [&](bool sub_kind_one) -> UNIFORMDATA* {
        for (int n = 0; n < count; ++n) {
            UNIFORMDATA* uniform = Team_GetNthUniform(team, n);
            if (Uniform_GetSide(uniform) == side && Uniform_PassesFilter(uniform, filter) &&
                (!sub_kind_one || Uniform_GetKind(uniform) == 1))
                return uniform;
        }
        return nullptr;
    };
    UNIFORMDATA* chosen = (filter & 2) ? first(true) : nullptr;
    return chosen ? chosen : first(false);
}

GAMEMODE_USER_SLOT* GameMode_GetUserSlot(int slot) { return Slot(slot); }
int GameMode_GetUserSlotSide(int slot) { return IsSlot(slot) ? Slot(slot)->Side : 0; }
void GameMode_SetUserSlotSide(int slot, int side) {
    if (IsSlot(slot)) Slot(slot)->Side = side;
}
int GameMode_GetUserSlotPreviousSide(int slot) { return IsSlot(slot) ? Slot(slot)->PreviousSide : 0; }
void GameMode_SetUserSlotPreviousSide(int slot, int side) {
    if (IsSlot(slot)) Slot(slot)->PreviousSide = side;
}
USER_PROFILE* GameMode_GetUserSlotProfile(int slot) { return IsSlot(slot) ? Slot(slot)->Profile : nullptr; }
void GameMode_SetUserSlotProfile(int slot, USER_PROFILE* profile) {
    if (IsSlot(slot)) Slot(slot)->Profile = profile;
}
USER_PROFILE* GameMode_GetUserSlotPreviousProfile(int slot) { return IsSlot(slot) ? Slot(slot)->PreviousProfile : nullptr; }
void GameMode_SetUserSlotPreviousProfile(int slot, USER_PROFILE* profile) {
    if (IsSlot(slot)) Slot(slot)->PreviousProfile = profile;
}

void GameMode_ResetUserSlots() {
    for (GAMEMODE_USER_SLOT& slot : g_Setup.Slots) {
        slot.Side = slot.PreviousSide = slot.ControllerConfig = slot.ConfigFlag = 0;
        slot.Profile = slot.PreviousProfile = nullptr;
    }
}

void GameMode_ClearUserSlotProfiles(bool clear_profiles, bool clear_sides) {
    for (GAMEMODE_USER_SLOT& slot : g_Setup.Slots) {
        if (clear_profiles) slot.Profile = slot.PreviousProfile = nullptr;
        if (clear_sides) slot.Side = slot.PreviousSide = 0;
    }
}

void GameMode_ReleaseUserSlot(int slot) {
    if (!IsSlot(slot) || Lockstep_IsSlotInputValid(slot, 0)) return;
    GAMEMODE_USER_SLOT* user = Slot(slot);
    user->Profile = nullptr;
    user->Side = 0;
    // Outside a game nobody will come back to the slot's place.
    if (Game_IsActive()) return;
    user->PreviousProfile = nullptr;
    user->PreviousSide = 0;
}

int GameMode_GetUserSlotControllerConfig(int slot) { return IsSlot(slot) ? Slot(slot)->ControllerConfig : 0; }
void GameMode_SetUserSlotControllerConfig(int slot, int config) {
    if (IsSlot(slot)) Slot(slot)->ControllerConfig = config;
}
void GameMode_SetUserSlotConfigFlag(int slot, int flag) {
    if (IsSlot(slot)) Slot(slot)->ConfigFlag = flag;
}
int GameMode_GetUserSlotPosition(int slot) { return IsSlot(slot) ? Slot(slot)->Block.PositionSlot : 0; }
void GameMode_SetUserSlotPosition(int slot, int position) {
    if (IsSlot(slot)) Slot(slot)->Block.PositionSlot = position;
}
void GameMode_ClearUserSlotPositions() {
    for (GAMEMODE_USER_SLOT& slot : g_Setup.Slots) slot.Block.PositionSlot = 0;
}
bool GameMode_IsValidPositionSlot(int position) { return position >= 1 && position <= 6; }
int GameMode_GetUserSlotPlayerId(int slot) { return IsSlot(slot) ? Slot(slot)->Block.LockedPlayerId : -1; }
void GameMode_SetUserSlotPlayerId(int slot, int id) {
    if (IsSlot(slot)) Slot(slot)->Block.LockedPlayerId = id;
}
int GameMode_GetUserSlotController(int slot) { return IsSlot(slot) ? Slot(slot)->Controller : -1; }
void GameMode_SetUserSlotController(int slot, int controller) {
    if (IsSlot(slot)) Slot(slot)->Controller = controller;
}

int GameMode_FindUserSlotForController(int controller) {
    if (controller > 9) return -1;
    for (int i = 0; i < GAMEMODE_USER_SLOTS; ++i)
        if (g_Setup.Slots[i].Controller == controller) return i;
    return -1;
}

int GameMode_GetFirstAssignedUserSlot() {
    for (int i = 0; i < GAMEMODE_USER_SLOTS; ++i)
        if (g_Setup.Slots[i].Side != 0) return i;
    return INT_MAX;
}

int GameMode_CountAssignedUserSlots() {
    return CountSlots([](const GAMEMODE_USER_SLOT& s) { return s.Side != 0; });
}
int GameMode_CountUserSlotsOnSide(int side) {
    return CountSlots([&](const GAMEMODE_USER_SLOT& s) { return s.Side == side; });
}
int GameMode_CountUserSlotProfiles() {
    return CountSlots([](const GAMEMODE_USER_SLOT& s) { return s.Profile != nullptr; });
}

int GameMode_HasUsersOnBothSides() {
    int first = GameMode_GetFirstAssignedUserSlot();
    if (first == INT_MAX) return 0;
    int side = g_Setup.Slots[first].Side;
    return CountSlots([&](const GAMEMODE_USER_SLOT& s) { return s.Side != 0 && s.Side != side; }) > 0 ? 1 : 0;
}

void GameMode_SwapUserSlots(int a, int b) {
    if (!IsSlot(a) || !IsSlot(b)) return;
    GAMEMODE_USER_SLOT held = g_Setup.Slots[a];
    g_Setup.Slots[a] = g_Setup.Slots[b];
    g_Setup.Slots[b] = held;
}

void GameMode_SaveUserSlots() { memcpy(g_Setup.SavedSlots, g_Setup.Slots, sizeof g_Setup.Slots); }
void GameMode_RestoreUserSlots() { memcpy(g_Setup.Slots, g_Setup.SavedSlots, sizeof g_Setup.Slots); }

uint32_t GameMode_GetUserSlotColor(int slot) { return slot >= 0 && slot < 16 ? kSlotColours[slot] : kOpaqueBlack; }
uint32_t UserSlot_GetStatusColor(int code) { return code >= 0 && code < 5 ? kStatusColours[code] : kOpaqueBlack; }

uint32_t GameMode_GetQuickGameLockFlag() { return g_Setup.QuickGameLockFlag; }
void GameMode_SetQuickGameLockFlag(uint32_t flag) { g_Setup.QuickGameLockFlag = flag; }
uint32_t GameMode_GetSidesChangedFlag() { return g_Setup.SidesChangedFlag; }
void GameMode_SetSidesChangedFlag(uint32_t flag) { g_Setup.SidesChangedFlag = flag; }

int TeamId_Next(int id) { return StepTeamId(id, 1); }
int TeamId_Previous(int id) { return StepTeamId(id, -1); }
