// Small services shared across the game: the replay-viewing flag, the event
// handlers of the menu that runs the global load, the menus' dialog
// controller, lens scaling for wide screens and two random-number shapes.
#pragma once

#include <cstdint>

struct KZSCENEVIEW;
struct KZRANDOM;
struct KZVECTOR4;
class MENUKIT_MENU_STACK;

// Set while a saved replay is being viewed.
bool ReplayViewer_IsActive();
void ReplayViewer_SetActive(bool active);

// Event handlers of the menu that runs the global load: entering clears the
// load-finished flag; each update sets it once the loading-animation manager
// has no load in progress, then restores the saved control bindings.
int32_t GlobalLoadMenu_OnEnter();
int32_t GlobalLoadMenu_OnUpdate();
bool GlobalLoadMenu_IsLoadFinished();

// The controller that drives the menus (below 10), else -1: dialogs aim at it.
int32_t Menu_GetDialogController(const MENUKIT_MENU_STACK* stack);
int32_t Menu_GetDialogController();

// Screen shape, read again on every call: wide (wider than 4:3 and not
// narrowed) and narrowed (the screen's first size word below its second).
struct SCREEN_VIEW_SHAPE {
    bool wide;
    bool narrowed;
};
SCREEN_VIEW_SHAPE ScreenView_GetShape();
// Tests and platforms without a display set the shape; null reads the display again.
void ScreenView_OverrideShape(const SCREEN_VIEW_SHAPE* shape);

// Wide screens show more to the sides: the lens read back is scaled by 4/3
// and written by 3/4, so a lens read and written back is unchanged.
float ScreenView_GetLensScale(const KZSCENEVIEW* view);
void ScreenView_SetLens(KZSCENEVIEW* view, float lens);
// Angle in 16-bit units (65,536 a turn): lens = 1 / tan(angle / 2).
void ScreenView_SetFieldOfView(KZSCENEVIEW* view, int32_t angle);

// A direction uniform on the unit sphere.
void Random_UnitVector(KZRANDOM* generator, KZVECTOR4* out);
// A normally distributed value (polar method).
float Random_Gaussian(KZRANDOM* generator, float mean, float deviation);
