// The screen record: the one object of the process through which every
// module reaches the screen. It is made on first use (a static initialiser
// makes it before the program starts) from the global heap and published in
// the boot record, so every module finds the same one.
#pragma once

#include <atomic>
#include <cstdint>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"

struct KZDISPLAYLIST_POOL;

// string_crc("KZSCREEN"): the record's key in the boot record.
constexpr string_crc KZBOOT_KEY_SCREEN = KZStringCrcConst("KZSCREEN");

struct KZSCREEN {
    // Settings, viewport, refresh period, start-up count and feature level.
    KZSCREEN_DISPLAY display;
    // Set while a render thread executes the frames: only the thread that began
    // the frame may then record into it.
    std::atomic<int32_t> threaded_rendering;
    // The window icon handed to KZScreen_SetIcon (null: the system's icon).
    const void* icon;
    // Set once KZScreen_ExitProcess has begun: later calls return at once.
    std::atomic<int32_t> exiting;
};

// The record, made on first call.
KZSCREEN* KZScreen_Get();
// The record, or null before KZScreen_Get made it.
KZSCREEN* KZScreen_Instance();

// 1 once KZScreen_Init brought up the device and the render thread.
int32_t KZScreen_IsInitialized();
// The refresh period in seconds (1 / refresh rate once the screen started).
float KZScreen_GetFrameTime();
// The device's feature level word (0xb000 = 11.0); 0 before the device exists.
uint32_t KZScreen_GetFeatureLevel();
// The display settings.
KZSCREEN_SETTINGS* KZScreen_GetInfo();
// The pool the frames take their display lists from (null before the render thread starts).
KZDISPLAYLIST_POOL* KZScreen_GetDisplayListPool();
// True on the thread that began the current frame, and on every thread while
// no render thread executes the frames.
bool KZScreen_IsFrameThread();
// The number of display adapters the platform reports.
uint32_t KZScreen_CountAdapters();

// An icon picture: straight RGBA, rows top-down.
struct KZSCREEN_ICON {
    const uint8_t* rgba;
    int32_t width;
    int32_t height;
};
// Records the icon and gives it to the window (null: the system's icon).
// false when the picture is refused; the window keeps the icon it had.
bool KZScreen_SetIcon(const KZSCREEN_ICON* icon);

// Draws the picture (an encoded PNG, or null) and the text (or null) at (x, y)
// into every presentable display list in turn, one frame each in the
// target's pixels, waits for the render thread, and gives the caller back the
// display list it was recording (answered; null when it had none). Used to
// put a picture on the screen outside the main loop.
class KZDISPLAYLIST;
KZDISPLAYLIST* KZScreen_RenderImages(const void* picture, uint64_t picture_size, const kzwchar* text, float x, float y,
                                     uint32_t value0, uint32_t value1);
// The same for the picture alone.
KZDISPLAYLIST* KZScreen_RenderImageData(const void* picture, uint64_t picture_size, float x, float y,
                                        uint32_t value0, uint32_t value1);

// Tells the listeners the program ends (display event 3), suspends the
// screen, and ends the process with the boot record's exit code. Only the
// first call does so; later calls return at once.
void KZScreen_ExitProcess();
// The fatal report of a failed present: prints the failure's name and ends the
// process with a failure code.
[[noreturn]] void KZScreen_DriverCrash(const char* error_name);

// Test support: takes the record out of the process (and the boot record)
// and answers it, so a test can watch it being made; Restore puts it back.
KZSCREEN* KZScreen_DetachForTesting();
void KZScreen_RestoreForTesting(KZSCREEN* screen);
