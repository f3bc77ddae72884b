// The load/save indicator: a small notice that tells the user the game is
// loading, saving or busy. Modules ask for it to stay up at least a while;
// three countdowns pick the text, the notice fades in and out over a second,
// and it either drives the global package's indicator element or, without
// one, draws a built-in box with the text. The global load starts it, the
// main loop updates it and draws it near the end of each drawn frame.
#pragma once

#include <cstdint>

enum LOADSAVEBUG_KIND : int32_t {
    LOADSAVEBUG_KIND_NONE = 0,
    LOADSAVEBUG_KIND_LOAD = 1,
    LOADSAVEBUG_KIND_SAVE = 2,
    LOADSAVEBUG_KIND_BUSY = 3,
};

// Text ids of the three kinds and of the progress text.
constexpr uint32_t LOADSAVEBUG_TEXT_LOAD = 0xaf0f1817u;
constexpr uint32_t LOADSAVEBUG_TEXT_SAVE = 0x03112b68u;
constexpr uint32_t LOADSAVEBUG_TEXT_BUSY = 0x9a9324ccu;
constexpr uint32_t LOADSAVEBUG_TEXT_PROGRESS = 0x36b3a706u;

constexpr float LOADSAVEBUG_SAVE_SECONDS = 1.5f;
constexpr float LOADSAVEBUG_BUSY_SECONDS = 0.5f;
constexpr int32_t LOADSAVEBUG_UI_LAYER = 64;

void LoadSaveBug_InitModule();
// Keeps "loading" up for at least the given seconds (while requests are on).
void LoadSaveBug_SetMinimumTime(float seconds);
// "Loading" for 1.5 s with a percentage (clamped to 0..100).
void LoadSaveBug_ShowLoadProgress(int32_t percent);
void LoadSaveBug_ShowSave();
void LoadSaveBug_ShowBusy();
// Turns the minimum-time requests off (true) or on; answers whether they are on.
bool LoadSaveBug_EnableRequests(bool disable);
void LoadSaveBug_UpdateModule(float dt);
void LoadSaveBug_Draw();

// What the indicator shows now (tests and the text handler).
bool LoadSaveBug_IsActive();
int32_t LoadSaveBug_GetKind();
float LoadSaveBug_GetAlpha();
int32_t LoadSaveBug_GetProgress();
uint32_t LoadSaveBug_GetKindTextId(int32_t kind);
// Back to the state before the start-up (tests).
void LoadSaveBug_Reset();

// The built-in box as the last draw laid it out: a filled rectangle and the
// kind's text in white, both with the indicator's alpha.
struct LOADSAVEBUG_BUILTIN_BOX {
    float x, y, width, height, depth;
    uint32_t rgb;
    uint32_t alpha;  // 0..255
    uint32_t textId;
    float textX, textY, textScale;
    int32_t textAlignment;
    int64_t drawCount;
};
const LOADSAVEBUG_BUILTIN_BOX* LoadSaveBug_GetBuiltInBox();
// How often a push was skipped because the element was still on screen.
int32_t LoadSaveBug_GetSkippedPushCount();
