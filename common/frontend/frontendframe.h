// Frame-level operations that menus, loading screens and the front end
// share: a reduced frame that keeps the screen alive while a long operation
// blocks the main loop, the front-end modules' start and step, the menus'
// two-dimensional view, option slider bars, the controller sides of set-up
// menus, validated text entry, players of the local profiles, the game-end
// request and the storage message.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZSCENEVIEW;
struct MENUKIT_MENU_STACK;
struct PLAYERDATA;
struct TEXTURE_CELL;

// One reduced frame; only on the main thread and at most every 1/60 s.
void LoadingFrame_Run(MENUKIT_MENU_STACK* menu_context);
// Frames run so far, the last frame time, and forgetting the last frame (tests).
int64_t LoadingFrame_GetRunCount();
float LoadingFrame_GetLastFrameTime();
void LoadingFrame_Reset();

void FrontEnd_StartModules();
void FrontEnd_UpdateModules(float frame_time);

// The menus' view: x from -320 to 320 (±224 × 16/9 on a wide display), y
// from 224 down to -224, camera at (320, 224, 0) looking along +z, up -y.
void ScreenView_Init2D();
void ScreenView_Refresh();
KZSCENEVIEW* ScreenView_Get();
bool ScreenView_IsWidescreen();
float ScreenView_GetLayoutScale();

enum SLIDER_PIECE : int32_t {
    SLIDER_LEFT_CAP = 0,
    SLIDER_SPACER = 1,
    SLIDER_MIDDLE = 2,
    SLIDER_RIGHT_CAP = 3,
    SLIDER_KNOB = 4,
    SLIDER_PIECE_COUNT = 5,
};
// The five slider sprites (reset by ScreenView_Refresh).
TEXTURE_CELL* SliderBar_GetPiece(int32_t piece);
void SliderBar_Draw(float x, float y, float depth, float value, uint32_t fill_colour, bool highlighted);
// The usual slider: white fill colour.
void SliderBar_DrawDefault(float x, float y, float depth, float value, bool highlighted);

constexpr int32_t CONTROLLER_SIDE_SLOTS = 10;
struct CONTROLLER_SIDE_RECORD {
    int32_t locked;
    int32_t side;  // -1 while fresh
};
CONTROLLER_SIDE_RECORD* ControllerSides_Get(int32_t slot);
// 0 free choice, 1 and 2 the sides are filled first.
void ControllerSides_SetMode(int32_t mode);
// Every record fresh and unlocked.
void ControllerSides_Reset();
void ControllerSides_Update(MENUKIT_MENU_STACK* menu_context);
// Buttons of the side assignment.
constexpr uint32_t CONTROLLER_SIDE_ADVANCE_BUTTON = 0x4000000u;
constexpr uint32_t CONTROLLER_SIDE_HOLD_BUTTON = 0x8000000u;

// 1 accepted, 0 cancelled.
int32_t TextEntry_RunValidated(MENUKIT_MENU_STACK* context, kzwchar* text, int32_t capacity, uint32_t text_id,
                               uint32_t short_text_message, int32_t keyboard_option);
bool Player_VerifyNames(MENUKIT_MENU_STACK* context, const PLAYERDATA* player);

constexpr int32_t PROFILE_PLAYER_ENTRIES = 10;
// A temporary player of the profile's created player; null when all ten
// entries are taken.
PLAYERDATA* ProfilePlayer_Build(int32_t profile, int32_t a, int32_t b);
PLAYERDATA* ProfilePlayer_BuildForPrimaryUser(int32_t a, int32_t b);
void ProfilePlayer_ClearAll();

// State 1 ends the game, 2 forwards the value, 3 and 4 cancel.
void GameEnd_Request(int32_t state, int32_t value);
void GameEnd_Process(MENUKIT_MENU_STACK* context);
int32_t GameEnd_GetState();

void StorageMessage_Show();
