// The screens shown while the game's data is still installing: the landing
// ("GameInstall_Landing", the home menu until the install is complete) from
// which one exhibition game can be started, the overlay that shows the
// install percentage over the front end, and the install background.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;

constexpr string_crc INSTALL_LANDING_NAME = KZStringCrcConst("GameInstall_Landing");
constexpr string_crc INSTALL_OVERLAY_NAME = KZStringCrcConst("GameInstall");
constexpr string_crc INSTALL_BACKGROUND_NAME = KZStringCrcConst("GameInstall_Background");
// The landing's game events: start pressed, each frame, and the overlay's cue.
constexpr string_crc INSTALL_EVENT_START = 0xdfed6bc1u;
constexpr string_crc INSTALL_EVENT_FRAME = 0x5d168ebau;
constexpr string_crc INSTALL_EVENT_ANNOUNCE = 0x13191e56u;
constexpr string_crc INSTALL_EVENT_LEAVE = 0x9523bcedu;
constexpr float INSTALL_PROMPT_SHOWN_SECONDS = 1.0f;
constexpr float INSTALL_PROMPT_HIDDEN_SECONDS = 0.75f;
constexpr int32_t INSTALL_START_FRAMES = 3;

struct INSTALL_SCREENS_STATE {
    int32_t backgroundSeen = 0;
    int32_t backgroundSheetShown = 0;
    KZUIELEMENT* installBackgroundElement = nullptr;
    int32_t installLandingActive = 0;
    int32_t installPromptShown = 1;
    float blinkTimer = INSTALL_PROMPT_SHOWN_SECONDS;
    int32_t startCountdown = 0;
    int32_t startController = 0;
    KZUIELEMENT* overlayRoot = nullptr;
    int32_t overlayHidden = 1;
};

INSTALL_SCREENS_STATE* InstallScreens_GetState();
void InstallScreens_ResetState();

string_crc InstallScreens_GetLandingMenu();
bool InstallLanding_IsActive();
void InstallScreens_PushBackgroundSheet();
void InstallScreens_PopBackgroundSheet();
void InstallOverlay_Show();
void InstallOverlay_Reveal();
void InstallOverlay_Announce();
void InstallOverlay_HideWhenDone();
// The landing's per-frame work (its script's frame event).
void InstallLanding_Frame(MENUKIT_MENU_STACK* stack, float frame_time);
