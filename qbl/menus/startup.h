// The start-up sequence: after boot the front end shows the start-up screen
// (the layout whose alias is "Startup") and steps through the sign-in wait,
// the settings save, the user data, the online connection and the save
// kinds the front end needs, one step per update event of its script, and
// then makes the home menu the only menu of the main stack.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;

constexpr string_crc STARTUP_MENU_NAME = KZStringCrcConst("Startup");
constexpr string_crc STARTUP_BACKGROUND_NAME = KZStringCrcConst("Startup_Background");
// The screen's game event; its argument "UPDATE" runs one step.
constexpr string_crc STARTUP_GAME_EVENT = 0x7daab419u;
constexpr string_crc STARTUP_EVENT_PRESS = 0x705598e1u;
constexpr string_crc STARTUP_ACCOUNT_MENU = 0x21ad25a3u;
constexpr int32_t STARTUP_STATE_DONE = 8;
constexpr float STARTUP_SIGN_IN_WAIT_SECONDS = 30.0f;
// The account state seen as "signing in" while the step waits.
constexpr int32_t STARTUP_ACCOUNT_SIGNING_IN = 6;
// The save kinds whose load the user-data step records.
constexpr int32_t STARTUP_SAVE_KIND_COUNT = 6;

struct STARTUP_STATE {
    int32_t startupState = 0;
    int32_t stepping = 0;
    float signInWait = STARTUP_SIGN_IN_WAIT_SECONDS;
    int32_t firstPass = 1;
    int32_t relaunch = 0;
    int32_t returnVariant = 0;
    int32_t signInSeen = 0;
    int32_t kindLoaded[STARTUP_SAVE_KIND_COUNT] = {};
    int32_t reloadNeeded = 0;
    int32_t musicStarted = 0;
    int32_t musicRestorePending = 0;
    int32_t onlineMessageShown = 0;
    int32_t settingsApplied = 0;
    KZUIELEMENT* startupElement = nullptr;
    KZUIELEMENT* startupBackgroundElement = nullptr;
    int32_t startupBackgroundUp = 0;
    int32_t startupInits = 0;
    // How many busy messages the sign-in wait showed (diagnostics).
    int32_t busyMessages = 0;
};

STARTUP_STATE* Startup_GetState();

void Startup_Reset(int32_t relaunch);
void Startup_SetReturnVariant(int32_t value);
bool Startup_IsFinished();
bool Startup_IsRunning();
bool Startup_IsShown();
// One step of the sequence (returns at once while a step runs).
void Startup_Update(MENUKIT_MENU_STACK* stack);
// The deferred go-home call: a fresh sequence, then the home menu alone on the stack.
void Startup_ContinueToHome(MENUKIT_MENU_STACK* stack, uint64_t argument);
// After boot: a fresh sequence on the start-up screen as the main stack's only menu.
void Startup_EnterFrontEnd();
// The user changed: the stack goes to the home menu and on to a new start-up.
void Startup_Restart(MENUKIT_MENU_STACK* stack);
// The sign-in busy message's poll: true closes it.
bool Startup_PollSignInBusy(float frame_time);

// The front end's home menu: "ModeSelect", or the install landing while the
// game is not fully installed.
string_crc FrontEnd_GetHomeMenuId();

// What the settings save's bytes turned out to be.
enum class STARTUP_SETTINGS_SAVE {
    CURRENT,         // a save of this version (or an older one), taken as it is
    NEWER_VERSION,   // written by a newer version: the user is told
    TOO_SHORT,       // fewer bytes after the header than a save holds
    UNRECOGNISED,    // no chunk magic where it belongs
    PARSE_FAILED,    // the store refused it and too few bytes to say more
    MISSING,         // no settings save
};
// The bytes after an optional 8-byte "EBNH" header start with "BNH", the
// version byte 0x1a and the 32-bit version that wrote them.
constexpr uint32_t STARTUP_SETTINGS_SAVE_VERSION = 1;
constexpr uint32_t STARTUP_SETTINGS_SAVE_MINIMUM_BYTES = 24;
// Examines the loaded bytes; parsed: whether the data store took them. Reads
// nothing outside [data, data + size).
STARTUP_SETTINGS_SAVE Startup_ExamineSettingsSave(const uint8_t* data, uint32_t size, bool parsed);
// The outcome of the last settings-save step.
STARTUP_SETTINGS_SAVE Startup_GetLastSettingsSaveOutcome();
