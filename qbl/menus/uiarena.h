// The front-end arena: the 3-D arena layout behind the start-up screen, the
// mode select and the title screen. Screens drive its camera moves with
// arena commands sent as a UI game event; the arena keeps the front-end
// camera pose that outlives it and its attract mode.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;

constexpr string_crc UIARENA_LAYOUT = 0xfe34ff12u;
constexpr string_crc UIARENA_GAME_EVENT = 0x53292ce3u;
constexpr string_crc UIARENA_DATABASE_NAME = 0x6f222b54u;

struct UIARENA_STATE {
    KZUIELEMENT* arenaElement = nullptr;
    int32_t arenaRegistrations = 0;
    int32_t attractMode = 0;
    int32_t attractRequested = 0;
    float teaserTimer = 0.0f;
    int32_t teasersBlocked = 0;
    int32_t arenaIntroDone = 0;
    int32_t tilePressed = 0;
    int32_t cameraMoveDone = 0;
    string_crc selectedTile = 0;
    // The front-end camera pose the arena leaves behind.
    float cameraTransform[16] = {};
    float fieldOfView = 0.0f;
    float lensValue = 0.0f;
    int32_t cameraMoved = 0;
    int32_t cameraActive[2] = {};
};

UIARENA_STATE* UIArena_GetState();
void UIArena_ResetState();

// Puts the arena on the background stack and starts it ("INIT"), unless it is up.
void UIArena_Show();
bool UIArena_IsShown();
void UIArena_Hide();
void UIArena_StopAttract();
void UIArena_SetAttractRequested(int32_t requested);
void UIArena_SetSelectedTile(string_crc tile);
// Sends an arena command through the UI as screens do.
void UIArena_SendCommand(string_crc command, int32_t value);
// Runs an arena command; 1 when known.
int UIArena_Command(string_crc command, int32_t value);
// The arena's UI handlers, counted per arena element.
void UIArena_Register(KZUIELEMENT* element);
void UIArena_Unregister(KZUIELEMENT* element);
