// Team select: the screen before every offline game and practice. Each
// user moves his controller to the home column, the away column or the
// neutral middle and confirms with ready; when both sides are ready the
// game is configured (teams, uniforms, arena, sides, game type, loading
// screen) and started. The screen script drives it through the natives
// below; one global state block holds the screen, and the screen's database
// and materials read it.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/gamedate.h"

struct MENUKIT_MENU_STACK;
struct STADIUMDATA;
struct TEAMDATA;

constexpr int32_t TEAMSELECT_RATED_TEAMS = 30;
constexpr uint32_t TEAMSELECT_OFFLINE_TEAM_FILTER = 0x200D9u;
// The menus around team select.
constexpr string_crc TEAMSELECT_LANDING_MENU = 0x6932B8CFu;   // where a started game returns to
constexpr string_crc TEAMSELECT_DAILY_HUB_MENU = 0x7CBC0F16u;
constexpr string_crc TEAMSELECT_LOADING_MENU = 0xB4D37B22u;   // the game's loading menu
constexpr string_crc TEAMSELECT_DATABASE_NAME = 0x7F57066Du;  // "TEAM_SELECT"
constexpr string_crc TEAMSELECT_ENTER_EVENT = 0x8B1CBD95u;
constexpr uint32_t TEAMSELECT_TEXT_NOBODY_ON_A_SIDE = 0xF7972D07u;
// Sounds of the browsing steps.
constexpr string_crc TEAMSELECT_SOUND_TEAM_NEXT = 0x140165D2u;
constexpr string_crc TEAMSELECT_SOUND_TEAM_PREVIOUS = 0x8D0324F9u;
constexpr string_crc TEAMSELECT_SOUND_UNIFORM_NEXT = 0x7519AA89u;
constexpr string_crc TEAMSELECT_SOUND_UNIFORM_PREVIOUS = 0xEC1BEBA2u;

// Sides: 0 none (middle column), 1 home, 2 away.
enum TEAMSELECT_SIDE : int32_t { TEAMSELECT_SIDE_NONE = 0, TEAMSELECT_SIDE_HOME = 1, TEAMSELECT_SIDE_AWAY = 2 };

struct TEAMSELECT_SPIN {
    int32_t active;
    float remaining;  // seconds
    float stepTimer;  // seconds
    uint32_t filter;
};

// The screen's state block (the input layer's per-controller side record is
// a different block).
struct TEAMSELECT_SCREEN_STATE {
    int32_t registered;
    TEAMDATA* homeTeam;
    TEAMDATA* awayTeam;
    STADIUMDATA* arena;
    uint32_t teamFilter;
    uint32_t reserved0;
    int32_t canChangeTeams;
    int32_t canChangeRoster;
    int32_t showSetupText;
    int32_t canChangeUniforms;
    int32_t canChangeSides;
    int32_t userTeamOnly;
    int32_t requireSides;
    int32_t uniformFilter;
    float homeUniformTimer;
    float awayUniformTimer;
    GAMEDATE date;
    int32_t dateShown;
    int32_t practiceKind;  // 1 quick game, 2 daily-map game, 3 free style, 4 scrimmage
    uint32_t reserved1;
    int32_t started;
    uint32_t sessionType;
    uint32_t loadingContext;  // 2, 8, 14 or 16; 8 marks online matches
    int32_t setupMode;        // 1 normal game, 2 season game, 4 practice
    int32_t setupSubMode;
    int32_t gameTypePreset;
    int32_t clearProfilesOnExit;
    int32_t rosterChanged;
    uint64_t reserved2;
    kzwchar rosterName[32];
    int32_t introLine, outroLine, homeLine, awayLine;
    TEAMDATA* sortedByOffense[TEAMSELECT_RATED_TEAMS];
    TEAMDATA* sortedByDefense[TEAMSELECT_RATED_TEAMS];
    TEAMDATA* sortedByOverall[TEAMSELECT_RATED_TEAMS];
    int32_t homeRankDefense, homeRankOffense, homeRankOverall;
    int32_t awayRankDefense, awayRankOffense, awayRankOverall;
    int32_t homeReady;
    int32_t awayReady;
    int32_t leaving;
    int32_t resetSidesOnStart;
    int32_t keepSides;
    int32_t pickerOpen;
    TEAMSELECT_SPIN spins[2];  // home first
};

TEAMSELECT_SCREEN_STATE* TeamSelect_GetScreenState();

// ---- script natives -------------------------------------------------------------
void TeamSelect_InitQuickGame();
void TeamSelect_InitPractice_FreeStyle();
void TeamSelect_InitPractice_Plays();
void TeamSelect_InitPractice_PostMoves();
void TeamSelect_InitPractice_Scrimmage();
// Kept as the screen has always had it: this practice has no team select.
void TeamSelect_InitPractice_FreeThrow();
void TeamSelect_Activate();
void TeamSelect_Deinit();
void TeamSelect_Update();
void TeamSelect_ControllerReady();
void TeamSelect_Back();
void TeamSelect_Left();
void TeamSelect_Right();
void TeamSelect_PrevTeam();
void TeamSelect_NextTeam();
void TeamSelect_PrevUniform();
void TeamSelect_NextUniform();
void TeamSelect_UniformPicker();
void TeamSelect_RandomizeTeam();

// ---- sides and teams -------------------------------------------------------------
void TeamSelect_SetHomeTeam(TEAMDATA* team);
void TeamSelect_SetAwayTeam(TEAMDATA* team);
void TeamSelect_RefreshHome();
void TeamSelect_RefreshAway();
// The team step of the buttons and the spin; a side other than 1 or 2 means
// the acting controller's side.
void TeamSelect_StepTeam(int32_t side, uint32_t filter);
bool TeamSelect_IsRosterChanged();
void TeamSelect_ClearRosterChanged();
// The front-end exit step queued by a started game outside the modes.
void TeamSelect_RunFrontEndExit(MENUKIT_MENU_STACK* stack, uint64_t argument);

// ---- the pointer's arrows --------------------------------------------------------
// The arrow under a cursor position (0..1 across and down the screen): 0
// home previous, 1 home next, 2 away previous, 3 away next; -1 for none.
int32_t TeamSelect_FindPointerArrow(float cursor_x, float cursor_y);

// ---- what the screen's database and materials answer -------------------------------
// The database's integer answer for a key; false for a key it does not know.
bool TeamSelect_GetDatabaseInt(string_crc key, int32_t* out);
// The rating bar's fill: the rating (0-100) mapped from e (empty) to f (full).
float TeamSelect_RatingBarFill(float e, float f, float rating);
// The bar's colour from its integer red, green and blue values.
uint32_t TeamSelect_RatingBarColour(int32_t red, int32_t green, int32_t blue);
constexpr int32_t TEAMSELECT_BAR_DEFAULT_RED = 0, TEAMSELECT_BAR_DEFAULT_GREEN = 169, TEAMSELECT_BAR_DEFAULT_BLUE = 210;
// The rating a bar of the category shows for the team (0-100; 50 for an
// unknown category, 0 for no team).
float TeamSelect_TeamRatingForBar(const TEAMDATA* team, string_crc category);
