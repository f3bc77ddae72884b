// Boot screens and the splash thread.
//
// The main thread (Main_Boot and the global load) and the splash thread share
// the boot state below: the splash thread sets the start flag and advances the
// boot screens, the main thread starts the sequence and sets the stop flag.
#pragma once

#include <atomic>
#include <cstddef>

struct MAIN_BOOTSTATE {
    std::atomic<int> startFlag{0};        // a user pressed a button (or was already signed in)
    std::atomic<int> stopFlag{0};         // the global load has finished
    std::atomic<int> bootScreenState{0};  // 0 none, 1..6 (see Main_UpdateBootScreens)
    float bootScreenTimer = 0.0f;         // seconds in the current state
    float secondsToStopSeen = -1.0f;      // splash start -> first frame with the stop flag
    float secondsToLastScreen = -1.0f;    // splash start -> first frame in state 6
    int wideUi = 0;
    int narrowDisplay = 0;
};

MAIN_BOOTSTATE& Main_GetBootState();

// Loads "bootup.iff" and starts the sequence (state 1, or 3 without its first screen).
void Main_LoadBootScreens();
// Advances the sequence by dt seconds; returns whether a sequence is running.
int Main_UpdateBootScreens(float dt);
// Draws the current boot screen (on the splash thread, inside a frame).
void Main_DrawBootScreens();

// Body of the splash render thread: draws the splash image (a PNG of `size`
// bytes at `image`) and the boot screens until the stop flag is set and the
// sequence has reached its last state.
int Main_RunSplashThread(const void* image, std::size_t size);
