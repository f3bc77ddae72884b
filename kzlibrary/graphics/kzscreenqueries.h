// Small questions about the screen that the rest of the program asks.
#pragma once

#include <cstdint>

// The standard aspect ratios, indexed 0-18.
constexpr uint32_t KZSCREEN_ASPECT_RATIO_COUNT = 19;
extern const float KZScreen_AspectRatios[KZSCREEN_ASPECT_RATIO_COUNT];

// The index of the standard ratio nearest to width / height (the first on
// ties); 0 when a size is not positive, or when the nearest is more than 0.01
// away and any_ratio is 0.
uint32_t KZScreen_FindAspectRatio(int32_t width, int32_t height, int32_t any_ratio);

// The multisample count the device supports for the back-buffer format
// (R8G8B8A8_UNORM) nearest below the request, with its quality in
// out_quality.
uint32_t KZScreen_GetMultisampleCount(uint32_t sample_count, uint32_t quality, uint32_t* out_quality);

// Questions about the display-list pool the screen uses (the active pool).
struct KZDISPLAYLIST;
// The pool's current display list (null outside recording or without a pool).
KZDISPLAYLIST* KZScreen_GetDisplayList();
// True on the render thread / on the thread that holds the current list.
bool KZScreen_IsRenderThread();
bool KZScreen_IsRecordingThread();
// The stamp given to the most recently acquired display list (0 without a pool).
int32_t KZScreen_GetLastIssuedFence();
// False without a pool.
bool KZScreen_IsFencePending(int32_t stamp);
// Wait without a time limit; nothing without a pool.
void KZScreen_WaitForFence(int32_t stamp);
// Waits without a time limit for the last submitted list; nothing without a pool.
void KZScreen_WaitRenderThreadIdle();
// The three display-list mode words (-1, 0, -1 at start; 0 without a pool).
int32_t KZScreen_GetDisplayListMode0();
int32_t KZScreen_GetDisplayListMode1();
int32_t KZScreen_GetDisplayListMode2();
void KZScreen_SetDisplayListMode1(int32_t value);
void KZScreen_SetDisplayListMode(int32_t value);
