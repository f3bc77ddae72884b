// The boot: the splash from a thread of its own while the main thread runs
// the global load, the long ordered start of every game module, the global
// packages and the main menu stack.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZFILEDEVICE;
class KZHEAPINTERFACE;
struct SYNCSERVICE_MANIFEST;
class KZSTATICCONTEXT;
struct KZRANDOM;

// Services of the game layer that the boot and the main loop reach without
// knowing that layer; the game layer installs them at start-up. Every entry
// may stay null (nothing to do, or "no").
struct MAIN_GAME_HOOKS {
    bool (*is_game_active)();
    bool (*is_game_suspended)();
    void (*sort_name_lists)();
    void (*reset_game_mode)();
    void (*clear_playoff_seeds)();
    // Byte size of the packed game sliders.
    uint64_t (*tune_data_packed_size)();
    // Scales one per-actor value of every actor of the AI world.
    void (*scale_actor_values)(float factor);
    // The kind of the current game mode (the franchise is 1).
    int32_t (*game_mode_kind)();
    // Clears the game set-up's team selection (its seven team, arena and
    // uniform pointers) before the roster is replaced.
    void (*clear_setup_teams)();
    // Puts the set-up's default teams in place after a roster load.
    void (*set_default_teams)();
    // Whether the character module still has context work pending.
    bool (*character_work_pending)();
};
void Main_SetGameHooks(const MAIN_GAME_HOOKS* hooks);
const MAIN_GAME_HOOKS* Main_GetGameHooks();

constexpr uint64_t MAIN_UI_HEAP_BYTES = 0x300000;
constexpr uint64_t MAIN_SPREADSHEET_HEAP_BYTES = 0x4000;
constexpr uint64_t MAIN_SCRIPT_HEAP_BYTES = 0x2800000;
constexpr int32_t MAIN_UI_CAPACITY = 131072;
constexpr int32_t MAIN_GLOBAL_LOAD_STEP_COUNT = 34;
constexpr string_crc MAIN_BOOTUP_CONTEXT = 0x2d94f3beu;
// The roster the game data store loads at the end of the global load.
constexpr const char* MAIN_ROSTER_PACKAGE = "roster.iff";
constexpr string_crc MAIN_MENU_STACK_NAME = 0x1F1A625Au;  // "Main"

// Called once by KZMain with the splash package's file name.
void Main_Boot(const char* splash_package);
// Mounts "SYNC:" with the process's security session (null while the session
// cannot start); false when the service cannot serve.
bool Main_MountSyncService();
// The 34 steps; runs once (a second call does nothing).
void Main_GlobalLoad();
void Main_RequestBootResources();
void Main_RegisterResourceHandlers();
void Main_InitKZUI();
void Main_InitAngelScript();

// Mounts "SYNC:" through the sync service and reads the content-delivery
// record ("GAME:chunkinfo.bin"); the boot's steps right before the global load.
void Main_MountContentServices();

// Takes the sync service's manifest for the current device (none without a
// ready sync service and content device).
void Main_RefreshManifest();
// After a roster load that did not bind a roster, in a development run with
// a manifest in use: takes the sync service's next manifest and queues the
// roster load again (true). False when the load bound a roster, outside
// development runs, or when no manifest is left (then none is in use): the
// retries end with the sync service's list.
bool Main_RetryRosterLoadWithNextManifest(bool loaded);
// Queues the front-end packages and the current mode's front-end data.
void Main_QueueFrontEndPackages();
// Builds the game-mode data heap (anew when it exists) and runs the front-end
// modules' second start.
void Main_StartModeDataHeap();

// Registers the manifest device the boot's manifest thread mounted with the
// file system and makes it the current device; false without one or when
// the file system refuses it.
bool Main_AdoptManifestDevice(KZFILEDEVICE* device);
// The sync service's manifest for the current device (null when none), and
// that device's name hash, as the global load found them.
const SYNCSERVICE_MANIFEST* Main_GetManifest();
string_crc Main_GetManifestDeviceNameHash();

// Links MAIN_DISPLAYEVENTHANDLER into the display-event list: after a display
// change it recomputes the display flags and rebuilds the default 2-D view.
void Main_RegisterDisplayEventHandler();

// Hears each global-load step number (1-34) before the step runs.
using MAIN_STEP_OBSERVER = void (*)(int32_t step);
void Main_SetGlobalLoadObserver(MAIN_STEP_OBSERVER observer);

// The display record the layout decisions read: the screen's window size
// (1280 x 720 until one is chosen), flagged wide-screen when wider than 4:3.
bool Main_ReadDisplayInfo(int* wide_screen_flag, int32_t* width, int32_t* height);

KZHEAPINTERFACE* Main_GetUIHeap();
KZHEAPINTERFACE* Main_GetSpreadsheetHeap();
KZHEAPINTERFACE* Main_GetScriptHeap();
// The global packages of the boot: 0 "global.iff", 1 "menudata.iff",
// 2 "MenuKitGlobal.iff", 3 "qbl_animations.iff", 4 "playdata.iff",
// 5 "videotutorialstext.iff"; and the completion result of each load
// (-1 while none arrived).
constexpr int32_t MAIN_GLOBAL_PACKAGE_COUNT = 7;
KZSTATICCONTEXT* Main_GetGlobalPackageContext(int32_t index);
int32_t Main_GetGlobalPackageResult(int32_t index);
const char* Main_GetGlobalPackageName(int32_t index);
// The UI packages loaded beside the global ones: 0 "uitest.iff" (element
// trees written by the layout tool), 1 "angelscript_test.iff" (the script
// modules those layouts load), 2 and 3 the quick-game screens' layouts and
// scripts, 4 "frontend.iff" (the front end's first screens); -1 while no
// completion arrived.
constexpr int32_t MAIN_UI_PACKAGE_COUNT = 5;
KZSTATICCONTEXT* Main_GetUIPackageContext(int32_t index);
int32_t Main_GetUIPackageResult(int32_t index);
const char* Main_GetUIPackageName(int32_t index);
// Queues the loads of the UI packages on the loading thread.
void Main_RequestUIPackages();
// Offers every global and UI package that loaded to the UI, whose layout and
// script module look-ups search the offered contexts; answers how many.
int32_t Main_RegisterLayoutPackages();
// Takes the UI packages back from the UI and unloads them (waits).
void Main_ReleaseUIPackages();
// The two game generators seeded beside the engine's own (index 0-1).
KZRANDOM* Main_GetGameRandom(int32_t index);
