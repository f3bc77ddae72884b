// The front-end screen families' per-frame work: the new-content overlay and
// the portrait capture, HUD, debug, install, daily hub and video screens.
// No such screen exists yet; each update is a stand-in that is only noted.
#pragma once

void NewContentOverlay_Update(float dt);
void FrontEndScreens_UpdateFamilies(float ui_time);

// Whether a HUD menu holds the input (settable until the HUD menus exist).
bool Hud_IsMenuHoldingInput();
void Hud_SetMenuHoldingInput(bool holding);
