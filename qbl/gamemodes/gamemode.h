// The game-mode record: which long-running mode runs (none, franchise,
// career, card team), its calendar phase and date, and the table of the
// teams taking part. Team indices are mode indices: roster indices in the
// kinds without a table (0 and 3), entries of the mode's team table in the
// franchise and the career (1 and 2).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/gamedate.h"

struct TEAMDATA;

enum GAMEMODE_KIND : uint32_t {
    GAMEMODE_NOGAME = 0,
    GAMEMODE_FRANCHISE = 1,
    GAMEMODE_CAREERMODE = 2,
    GAMEMODE_CARDSQUADMODE = 3,
};

// The calendar phase of the franchise and the career. Phases 6, 11 and 13
// are further off-season phases.
enum GAMEMODE_SUBMODE : uint32_t {
    GAMEMODE_SUBMODE_NONE = 0,
    GAMEMODE_SUBMODE_START_OFFSEASON = 1,
    GAMEMODE_SUBMODE_LOTTERY = 2,
    GAMEMODE_SUBMODE_STAFF_SIGNING = 3,
    GAMEMODE_SUBMODE_CONTRACT_OPTIONS = 4,
    GAMEMODE_SUBMODE_QUALIFYING_OFFER = 5,
    GAMEMODE_SUBMODE_OFFSEASON_6 = 6,
    GAMEMODE_SUBMODE_DRAFT_COMBINE = 7,
    GAMEMODE_SUBMODE_PREDRAFT_WORKOUTS = 8,
    GAMEMODE_SUBMODE_DRAFT = 9,
    GAMEMODE_SUBMODE_DRAFT_SIGNING = 10,
    GAMEMODE_SUBMODE_OFFSEASON_11 = 11,
    GAMEMODE_SUBMODE_PLAYER_PROGRESSION = 12,
    GAMEMODE_SUBMODE_OFFSEASON_13 = 13,
    GAMEMODE_SUBMODE_PRESEASON = 14,
    GAMEMODE_SUBMODE_REGULARSEASON = 15,
    GAMEMODE_SUBMODE_PLAYOFFS = 16,
};
// The container's name of a phase ("" for the unnamed ones and out of range).
const char* GameMode_GetSubModeName(uint32_t sub_mode);

constexpr int GAMEMODE_TEAM_TABLE_SIZE = 66;
constexpr uint16_t GAMEMODE_EMPTY_ENTRY = 0xFFFF;
constexpr uint16_t GAMEMODE_NO_INDEX = 0x7FFF;
constexpr int GAMEMODE_MAX_INDEX = 32766;

struct GAMEMODE_EVENT_ENTRY {
    uint32_t Code;
    int32_t Value;
    uint32_t Extra;
};

struct GAMEMODE_DATA {
    uint8_t NumTeams;
    uint8_t CurrentYear;
    uint32_t Mode;
    uint32_t SubMode;
    uint32_t LeagueStatus;
    GAMEDATE Today;
    uint16_t TeamRosterIndex[GAMEMODE_TEAM_TABLE_SIZE];
    GAMEMODE_EVENT_ENTRY Events[14];
    bool FlagA;
    bool FlagB;
    uint32_t RequestedState;
    uint32_t CloudSaveId;
    uint32_t SaveSlot;
    bool IsOnlineSave;
    uint16_t SelectedTeamIndex;
    int16_t LastWord;
    // Set while the mode's save holds a game suspended in its middle.
    bool MidGameSaved;
};

// The record lives in the game data store; until the store exists the mode
// module keeps one. Binding null makes the record missing: every query then
// answers as kind 0.
GAMEMODE_DATA* GameMode_GetData();
void GameMode_BindData(GAMEMODE_DATA* data);

uint32_t GameMode_GetKind();
bool GameMode_IsActive();
// Changes the kind: unhooks or hooks the mode's text-parameter handler sets,
// shuts the old mode down or starts the new one, and tells the subsystems
// around the modes (see GAMEMODE_KIND_HOOKS).
void GameMode_SetKind(uint32_t kind);

// What a change of kind asks of the modes themselves and of their neighbours.
// The franchise, career and card-team modes, the player rankings, the season
// statistics, the audio engine and telemetry each install their part; a part
// left null is skipped.
struct GAMEMODE_KIND_HOOKS {
    void (*ShutDownMode)(uint32_t kind);  // card-team data release for kinds 0 and 3
    void (*StartMode)(uint32_t kind, int argument);
    void (*ResetSeasonStats)();
    void (*ReleasePlayerRankings)();
    bool (*IsCareerTabletBusy)();  // the career tablet reports state 1
    void (*SetAudioMode)(uint32_t kind);
    void (*ReportMode)(uint32_t kind);
};
// Null removes every hook.
void GameMode_SetKindHooks(const GAMEMODE_KIND_HOOKS* hooks);

// What the end of a game asks of the running mode (franchise or career, by
// mode kind): the way back to the front end, the automatic-save request and
// the post-game update. A part left null is skipped.
struct GAMEMODE_END_HOOKS {
    void (*ReturnToFrontEnd)(uint32_t mode_kind);
    void (*RequestAutoSave)(uint32_t mode_kind);
    void (*PostGameUpdate)(uint32_t mode_kind);
};
// Null removes every hook.
void GameMode_SetEndHooks(const GAMEMODE_END_HOOKS* hooks);
// Keeps the settings the end of the game must see as they were at its start
// (the automatic-save switch).
void GameMode_CaptureGameStart();
// The mode's step at the end of a game, by the application's context kind:
// 0 and 1 return to the front end, 2 does nothing, any other kind saves
// automatically (when the captured switch was on, in a season or playoffs)
// and then runs the post-game update.
void GameMode_OnGameEnd();

// Describes the mode's save in the save screens' entry of its save slot
// (nothing while the slot is 0): the save kind, whether it is an online
// save, and a localised text of the mode, its date and its player or team,
// cut to the entry's 64 characters.
void GameMode_UpdateSaveDescription();
constexpr uint32_t GAMEMODE_DESCRIPTION_CAREER = 0xF9D8463Au;
constexpr uint32_t GAMEMODE_DESCRIPTION_CAREER_PLAYER = 0xBB80F717u;
constexpr uint32_t GAMEMODE_DESCRIPTION_CAREER_TEAM = 0x56BF0F32u;
constexpr uint32_t GAMEMODE_DESCRIPTION_CAREER_END = 0x515447B3u;
constexpr uint32_t GAMEMODE_DESCRIPTION_FRONT_OFFICE = 0xE4D34D59u;
constexpr uint32_t GAMEMODE_DESCRIPTION_FRANCHISE_SETTING = 0x701DD00Bu;
constexpr uint32_t GAMEMODE_DESCRIPTION_FRANCHISE = 0x75EBFF44u;
constexpr uint32_t GAMEMODE_DESCRIPTION_WITH_TEAM = 0xF4178985u;
constexpr uint32_t GAMEMODE_DESCRIPTION_WITH_DATE = 0x47B64F68u;
// The team id of the league's free-agent pool: a career there names no team.
constexpr int GAMEMODE_FREE_AGENT_TEAM_ID = 501;

// The user's local settings (volumes and the rest of the user record) are
// copied before a special game and put back, once, afterwards.
void GameMode_SaveLocalSettings();
void GameMode_RestoreLocalSettings();
uint32_t GameMode_GetSubMode();
void GameMode_SetSubMode(uint32_t sub_mode);
int GameMode_GetCurrentYear();
void GameMode_SetCurrentYear(int year);
uint32_t GameMode_GetLeagueStatus();
void GameMode_SetLeagueStatus(uint32_t status);
GAMEDATE GameMode_GetToday();
void GameMode_SetToday(GAMEDATE today);
bool GameMode_IsInPlayoffs();
int GameMode_GetSaveKind();
// Defaults of the record: kind 0, no date, an empty team table.
void GameMode_Reset();

// A game's exit request; one of kind 1 is never overwritten.
void GameMode_RequestGameExit(int kind, int value);
bool GameMode_IsGameExitRequested();
int GameMode_GetGameExitKind();
void GameMode_ClearGameExitRequest();

int GameMode_GetTeamCount();
int GameMode_GetNumTeams();
int GameMode_GetMaxLeagueTeams();
inline int GameMode_GetLeagueTeamCount() { return GameMode_GetMaxLeagueTeams(); }
TEAMDATA* GameMode_GetTeam(int index);
int GameMode_GetTeamIndex(const TEAMDATA* team);
void GameMode_SetTeamAt(int index, TEAMDATA* team);
bool GameMode_ContainsTeam(const TEAMDATA* team, bool league_only);
void GameMode_RebuildTeamTable();
TEAMDATA* Team_GetNextTeam(const TEAMDATA* team);
TEAMDATA* Team_GetPreviousTeam(const TEAMDATA* team);
TEAMDATA* GameMode_FindTeamBySeed(int conference, int seed);
void GameMode_ClearPlayoffSeeds();
int GameMode_CountTeamsInConference(int conference);
int GameMode_CountTeamsInDivision(int division);
TEAMDATA* GameMode_GetNthTeamOfDivision(int division, int n);
// The team holding a standing (rank 1 the best); when nobody holds it, the
// team at the next better rank; null for rank 0.
TEAMDATA* GameMode_GetTeamAtConferenceRank(int conference, int rank);
TEAMDATA* GameMode_GetTeamAtDivisionRank(int division, int rank);
// A finished game in both teams' streaks and last-ten windows.
void Team_RecordGameResult(TEAMDATA* winner, TEAMDATA* loser, int winner_at_home);

int GameMode_CountUserTeams();
int GameMode_CountComputerTeams();
TEAMDATA* GameMode_GetNthUserTeam(int n);
TEAMDATA* GameMode_GetFirstUserTeam();
TEAMDATA* Team_GetNextUserTeam(const TEAMDATA* team);
TEAMDATA* Team_GetPreviousUserTeam(const TEAMDATA* team);
TEAMDATA* GameMode_GetUserTeam();
int GameMode_GetUserTeamIndex();
void GameMode_SetUserTeam(const TEAMDATA* team);

void GameMode_SetDisplayTeam(TEAMDATA* team);
TEAMDATA* GameMode_GetDisplayTeam();
TEAMDATA* GameMode_PeekDisplayTeam();
void GameMode_ClearDisplayTeam();
uint32_t GameMode_GetNumberOfDisplayTeams();
TEAMDATA* GameMode_GetDisplayTeamDataByIndex(uint32_t index);
// Kinds 0 and 3: roster team 0 (the primary user's favourite team once
// profiles exist); kind 1: the user team; kind 2: the team of entry 0.
TEAMDATA* GameMode_GetDefaultDisplayTeam();
void GameMode_SetDefaultDisplayTeam();
// Kind 0: the display team's league index; other kinds: the entry that
// yields it; 0x7FFF when not found.
int GameMode_GetDisplayTeamIndex();
bool GameMode_IsCareerMode();

// ---------------------------------------------------------------------------
// Mode-wide queries.

struct PLAYERDATA;
struct SEASON_GAME;

// Two teams that meet: a schedule entry's or a set-up pairing's.
struct MATCHUP {
    TEAMDATA* home_team;
    TEAMDATA* away_team;
};

// Kinds 1 and 2 first set the season statistics capacities (2,300, 90, the
// schedule's record count + 105, 1,100, 30); every kind then initialises the
// mode's own statistics storage with the capacities in force.
void GameMode_SetupStatStorage(uint32_t kind);
// Re-initialises the mode's own storage when it is the current one, else
// frees the current one; the current storage is none afterwards.
void GameMode_ReleaseStatStorage();
// The mode's own season statistics block.
struct SEASON_STAT_STORAGE* GameMode_GetStatStorage();
// A loaded season's current game when it is a playoff game; otherwise
// whether the mode is in its playoffs.
bool GameMode_IsPlayoffGame();
// Kind 2, a career player exists and the player's id is the career player's.
bool GameMode_IsCareerPlayer(const PLAYERDATA* player);
// The system's current time (milliseconds); saves are stamped with it.
int64_t GameMode_GetSystemTime();
// Display team = the user team (the career's team), then every UI element
// hears that the display team changed.
void GameMode_SetFranchiseDisplayTeam();
void GameMode_SetCareerDisplayTeam();
constexpr string_crc GAMEMODE_DISPLAY_TEAM_CHANGED_EVENT = 0xCB319D9Eu;
// One team of kind 5 against one of kind 6; false for null or a missing team.
bool SeasonGame_IsPairedKindGame(const SEASON_GAME* game);
bool Matchup_IsPairedKindGame(const MATCHUP* matchup);
// Wins / (wins + losses + ties) of the team's current record; 0 without games.
float Team_GetWinPercentage(const TEAMDATA* team);
// The message text id menus queue for their informational dialogs.
uint32_t Main_GetQueuedDialogTextId();
constexpr uint32_t MAIN_QUEUED_DIALOG_TEXT_ID = 0x354C1BB2u;
// Logged in to the online services (false on an offline run).
bool GameMode_IsOnlineConnected();
// The names of the two cloud-save feature codes (default 1 each).
constexpr string_crc GAMEMODE_CAREER_CLOUD_SAVE_FEATURE = 0xE9F4846Fu;     // "ENABLE_CAREER_CLOUD_SAVE"
constexpr string_crc GAMEMODE_FRANCHISE_CLOUD_SAVE_FEATURE = 0xE7B3668Au;  // "ENABLE_FRANCHISE_CLOUD_SAVE"
bool GameMode_IsCloudSaveEnabled(uint32_t kind);
// The online layer's purchase action of a career transaction.
class PURCHASE_ACTION* GameMode_GetTransactionAction();
