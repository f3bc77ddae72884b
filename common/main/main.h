// The program's start: the entry (module data, init list, KZMain), the
// process set-up that runs once from the init list, the game main function
// and the Linux run options ("+key:value").
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZJOBGRAPH_THREAD_CONFIG;
class KZHEAPINTERFACE;

enum MAIN_SCREEN_KIND : int32_t {
    MAIN_SCREEN_AUTO = 0,  // a window when a display exists, else none
    MAIN_SCREEN_NULL = 1,  // no window: the render thread consumes the lists and presents nothing
    MAIN_SCREEN_EGL = 2,   // an off-screen OpenGL context
    MAIN_SCREEN_SDL = 3,   // an SDL window with OpenGL
};

struct MAIN_OPTIONS {
    MAIN_SCREEN_KIND screen = MAIN_SCREEN_AUTO;
    int32_t frames = -1;  // main-loop passes before the quit flag is set; -1 unlimited
    char user[64] = {};   // a local user to make active at start-up
    int32_t has_seed = 0;
    uint32_t seed = 0;     // replaces the tick seeds of the global load
    char gamedir[1024] = {};  // the GAME: root; empty: the program's folder
    int32_t log = 0;       // switches the general log on (the start-up records are echoed)
    int32_t debug_crash = 0;  // development: crash after the boot to prove the crash report
    int32_t simseason = 0;    // 1: simulate a whole season of the generated league instead of booting
    int32_t games = 0;        // headless games played after the boot (then the program ends); 0 none
    int32_t quarter = 0;      // period length in minutes (1-12) of those games; 0 the configured length
    int32_t scripted_input = 0;  // +input:FILE read a script for the scripted input device
};

// Reads the "+key:value" arguments (argv[0] excluded). False, with a message in
// error, for an unknown key, a malformed value or text that does not fit.
bool Main_ParseOptions(int argc, const char* const* argv, MAIN_OPTIONS* options, char* error, size_t error_size);
// The options of this run.
MAIN_OPTIONS* Main_GetOptions();

// The program's entry after the options were read: module data, init list
// (which runs Main_Init), then KZMain. Never returns.
[[noreturn]] void Main_Entry();

// Process set-up; only the first call acts.
void Main_Init();
bool Main_IsInitialised();
// The game main function; never returns.
[[noreturn]] void KZMain();
bool Main_IsMainThread();

// Hooks the engine library reaches in the main program: the audio engine's
// two heaps (each made by the audio engine on first use; the first serves the
// Vorbis decoder) and whether the development audio tool link is suppressed
// (never: 0).
KZHEAPINTERFACE* Main_GetAudioHeap();
KZHEAPINTERFACE* Main_GetAudioSystemHeap();
int32_t Main_IsAudioToolDisabled();

// The job-worker descriptors: priority 0, boost 0, stack 0x20000, the mask.
void Main_FillJobThreadConfigs(KZJOBGRAPH_THREAD_CONFIG* configs, int32_t count, uint64_t affinity_mask);

// The message shown for a desktop of fewer than 16 bits per pixel, chosen by
// the system language's name hash ("Italian", "German", "French", "Spanish",
// else English).
const char* Main_GetColorDepthMessage(string_crc language);
// 1 when the desktop has at least 16 bits per pixel; else shows the message and answers 0.
int Main_CheckColorDepthOf(int32_t bits_per_pixel, string_crc language);
int Main_CheckColorDepth();

// The start-up log records after the boot; the number written (each one is
// tested against the log switch, the first one refused ends the sequence).
int32_t Main_WriteStartupLog(int32_t controller_count);
// Controller slots 0-7 holding a present device.
int32_t Main_CountPresentControllers();

// The run in words: the language, the global packages loaded, loaded empty
// or missing (by name), the UI packages loaded or missing, the roster bound with its league team and player
// counts (or why none is bound), passes, frames drawn and the exit code.
// Writes at most size bytes (terminated); answers the length.
size_t Main_DescribeRun(char* text, size_t size, int32_t passes);
// That description as one line on standard output.
void Main_WriteRunSummary();

// The exit code the orderly shut-down ends the process with.
void Main_SetExitCode(int32_t code);
int32_t Main_GetExitCode();
// SIGINT and SIGTERM set the quit flag (the main loop then ends cleanly).
void Main_InstallQuitSignals();
// Counts a main-loop pass; sets the quit flag once the +frames limit is reached.
void Main_CountLoopPass();

// The orderly way out: closes the window and ends the process with the
// stored exit code. Never returns.
[[noreturn]] void Main_Shutdown();
