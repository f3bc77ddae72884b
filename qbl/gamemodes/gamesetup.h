// The game set-up record: where the next game is played, by which teams in
// which uniforms, and which local users sit in the ten user slots on which
// side with which controller and preferences.
#pragma once

#include <cstdint>

struct TEAMDATA;
struct UNIFORMDATA;
struct STADIUMDATA;
struct USER_PROFILE;

constexpr int GAMEMODE_USER_SLOTS = 10;
constexpr int GAMEMODE_NO_TEAM_ID = 30;
constexpr int GAMEMODE_DEFAULT_HOME_TEAM_ID = 25;
constexpr int GAMEMODE_DEFAULT_AWAY_TEAM_ID = 10;
constexpr int GAMEMODE_SETUP_RULE_WORDS = 65;

enum GAMEMODE_SIDE : int32_t { GAMEMODE_SIDE_NONE = 0, GAMEMODE_SIDE_HOME = 1, GAMEMODE_SIDE_AWAY = 2 };

struct GAMEMODE_CONTROLLER_PREFERENCES {
    int32_t Preference1;
    int32_t Preference2;
    int32_t Preference3;
    int32_t Preference4;
    int32_t ControllerShotContest;
    int32_t Preference6;
    float ControllerDefensiveAssist;
    float Preference8;
    int32_t ControllerPassingIcons;
    int32_t ControllerDefensiveIcons;
    int32_t Preference11;
    int32_t ControllerIconLeadPassing;
    int32_t Preference13;
    int32_t ControllerVibrate;
};

// The part of a slot that the settings save keeps: position, locked player
// and preferences, 64 bytes.
struct GAMEMODE_USER_SLOT_BLOCK {
    int32_t PositionSlot;
    int32_t LockedPlayerId;
    GAMEMODE_CONTROLLER_PREFERENCES Preferences;
};
static_assert(sizeof(GAMEMODE_USER_SLOT_BLOCK) == 64);

struct GAMEMODE_USER_SLOT {
    int32_t Side;
    int32_t PreviousSide;
    int32_t ControllerConfig;
    int32_t ConfigFlag;
    USER_PROFILE* Profile;
    USER_PROFILE* PreviousProfile;
    GAMEMODE_USER_SLOT_BLOCK Block;
    int32_t Controller;
    int32_t PreviousController;
};

struct GAME_SETUP_RULES {
    uint32_t Words[GAMEMODE_SETUP_RULE_WORDS];
};
static_assert(sizeof(GAME_SETUP_RULES) == 260);

struct GAMEMODE_SETUP {
    uint32_t OnlineRulesFlag;
    STADIUMDATA* Arena;
    TEAMDATA* HomeTeam;
    TEAMDATA* AwayTeam;
    TEAMDATA* SavedHomeTeam;
    TEAMDATA* SavedAwayTeam;
    UNIFORMDATA* HomeUniform;
    UNIFORMDATA* AwayUniform;
    USER_PROFILE* HomeGuestProfile;
    USER_PROFILE* AwayGuestProfile;
    int32_t HomeTeamId;
    int32_t AwayTeamId;
    GAMEMODE_USER_SLOT Slots[GAMEMODE_USER_SLOTS];
    GAMEMODE_USER_SLOT SavedSlots[GAMEMODE_USER_SLOTS];
    uint32_t QuickGameLockFlag;
    GAME_SETUP_RULES Rules;
    uint32_t SidesChangedFlag;
};

GAMEMODE_SETUP* GameMode_GetSetup();

// The set-up mode (1 normal game, 4 practice, 5 training situation, 12
// half-court rules ...) is word 1 of the set-up rules.
constexpr int GAMEMODE_RULE_SETUP_MODE = 1;
int GameMode_GetSetupMode();
void GameMode_SetSetupMode(int mode);

// Whether the game being set up resumes a suspended game (its saved state
// is restored instead of rebuilt).
bool GameMode_IsResumingGame();
void GameMode_SetResumingGame(bool resuming);

void GameMode_InitSetup();
// After GameMode_InitSetup: teams 25 and 10 when the roster has them, then
// every controller -1.
void GameMode_ApplyStartupDefaults();
void GameMode_SetDefaultTeams();

// The guest profiles of the two sides (none by default).
USER_PROFILE* GameMode_GetHomeGuestProfile();
void GameMode_SetHomeGuestProfile(USER_PROFILE* profile);
USER_PROFILE* GameMode_GetAwayGuestProfile();
void GameMode_SetAwayGuestProfile(USER_PROFILE* profile);

uint32_t GameMode_GetOnlineRulesFlag();
void GameMode_SetOnlineRulesFlag(uint32_t flag);
STADIUMDATA* GameMode_GetArena();
void GameMode_SetArena(STADIUMDATA* arena);
TEAMDATA* GameMode_GetHomeTeam();
TEAMDATA* GameMode_GetAwayTeam();
void GameMode_SetHomeTeam(TEAMDATA* team);
void GameMode_SetAwayTeam(TEAMDATA* team);
TEAMDATA* GameMode_GetSavedHomeTeam();
void GameMode_SetSavedHomeTeam(TEAMDATA* team);
TEAMDATA* GameMode_GetSavedAwayTeam();
void GameMode_SetSavedAwayTeam(TEAMDATA* team);
UNIFORMDATA* GameMode_GetHomeUniform();
void GameMode_SetHomeUniform(UNIFORMDATA* uniform);
UNIFORMDATA* GameMode_GetAwayUniform();
void GameMode_SetAwayUniform(UNIFORMDATA* uniform);
void GameMode_SelectUniform(int side, int filter);
int GameMode_GetHomeTeamId();
void GameMode_SetHomeTeamId(int id);
int GameMode_GetAwayTeamId();
void GameMode_SetAwayTeamId(int id);
void GameMode_ClearTeams();

// Uniform choice: filter bit 1 prefers sub-kind 1; sub-kinds pass by filter.
UNIFORMDATA* Team_FindUniform(int side, const TEAMDATA* team, int filter);
bool Uniform_PassesFilter(const UNIFORMDATA* uniform, int filter);

// User slots 0-9; operations on other slot numbers do nothing and answer 0,
// null or -1.
GAMEMODE_USER_SLOT* GameMode_GetUserSlot(int slot);
int GameMode_GetUserSlotSide(int slot);
void GameMode_SetUserSlotSide(int slot, int side);
int GameMode_GetUserSlotPreviousSide(int slot);
void GameMode_SetUserSlotPreviousSide(int slot, int side);
USER_PROFILE* GameMode_GetUserSlotProfile(int slot);
void GameMode_SetUserSlotProfile(int slot, USER_PROFILE* profile);
USER_PROFILE* GameMode_GetUserSlotPreviousProfile(int slot);
void GameMode_SetUserSlotPreviousProfile(int slot, USER_PROFILE* profile);
void GameMode_ResetUserSlots();
void GameMode_ClearUserSlotProfiles(bool clear_profiles, bool clear_sides);
// A slot whose controller's input frame of this step holds input keeps
// everything; otherwise its profile and side go, and outside a game also the
// remembered profile and side.
void GameMode_ReleaseUserSlot(int slot);
// The controller manager's name for it.
inline void UserSlot_ReleaseIfNoInput(int slot) { GameMode_ReleaseUserSlot(slot); }
int GameMode_GetUserSlotControllerConfig(int slot);
void GameMode_SetUserSlotControllerConfig(int slot, int config);
void GameMode_SetUserSlotConfigFlag(int slot, int flag);
int GameMode_GetUserSlotPosition(int slot);
void GameMode_SetUserSlotPosition(int slot, int position);
void GameMode_ClearUserSlotPositions();
bool GameMode_IsValidPositionSlot(int position);
int GameMode_GetUserSlotPlayerId(int slot);
void GameMode_SetUserSlotPlayerId(int slot, int id);
int GameMode_GetUserSlotController(int slot);
void GameMode_SetUserSlotController(int slot, int controller);
int GameMode_FindUserSlotForController(int controller);
int GameMode_GetFirstAssignedUserSlot();
int GameMode_CountAssignedUserSlots();
int GameMode_CountUserSlotsOnSide(int side);
int GameMode_HasUsersOnBothSides();
int GameMode_CountUserSlotProfiles();
void GameMode_SwapUserSlots(int a, int b);
void GameMode_SaveUserSlots();
void GameMode_RestoreUserSlots();
uint32_t GameMode_GetUserSlotColor(int slot);
uint32_t UserSlot_GetStatusColor(int code);
uint32_t GameMode_GetQuickGameLockFlag();
void GameMode_SetQuickGameLockFlag(uint32_t flag);
uint32_t GameMode_GetSidesChangedFlag();
void GameMode_SetSidesChangedFlag(uint32_t flag);

// The cycle of selectable team ids: 0-32 and 35-70.
int TeamId_Next(int id);
int TeamId_Previous(int id);
