// The mode select: the front end's home menu. Its layout holds five groups
// of mode tiles, one per situation (installed or not, online or not); code
// shows the group that fits, turns a tile's press into the chosen mode's
// set-up and the menu it opens (one press, one action), and keeps the arena
// behind it in step.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;

constexpr string_crc MODESELECT_MENU_NAME = KZStringCrcConst("ModeSelect");
constexpr int32_t MODESELECT_TILE_COUNT = 13;
constexpr int32_t MODESELECT_NO_TILE = 13;
constexpr int32_t MODESELECT_GROUP_COUNT = 5;
// The game events of the screen: a tile pressed or focused, and its commands.
constexpr string_crc MODESELECT_EVENT_TILE_PRESSED = 0x201c82efu;
constexpr string_crc MODESELECT_EVENT_TILE_FOCUSED = 0x0c482c6du;
constexpr string_crc MODESELECT_EVENT_COMMAND = 0xdb63b8c7u;
// A tile element is a button whose values name its tile under this key.
constexpr string_crc MODESELECT_TILE_KEY = 0x655ba623u;
constexpr string_crc MODESELECT_TILE_BUTTON_TYPE = 0x3daaa90bu;
constexpr string_crc MODESELECT_GROUPS[MODESELECT_GROUP_COUNT] = {0x28043664u, 0xd2ab7e9du, 0x257c25d6u, 0x231c2f96u,
                                                                  0x3602c3b7u};
constexpr string_crc MODESELECT_TILE_EXHIBITION = 0xa0f6b439u;
constexpr int32_t MODESELECT_EXHIBITION_TILE_INDEX = 7;
constexpr int32_t MODESELECT_EXHIBITION_CONTEXT = 2;
constexpr int32_t MODESELECT_MENU_LOADING_CONTEXT = 14;

struct MODESELECT_STATE {
    KZUIELEMENT* modeSelectElement = nullptr;
    KZUIELEMENT* groupElements[MODESELECT_GROUP_COUNT] = {};
    int32_t availability = 0;
    int32_t modeSelectLocked = 0;
    int32_t focusPending = 0;
    KZUIELEMENT* descriptionElement = nullptr;
    uint32_t descriptionText = 0;
    float descriptionDelay = 0.0f;
    string_crc selectedTile = 0;
    int32_t modeSelectShown = 0;
    int32_t skipFade = 0;
    int32_t modeCategory = 0;
    int32_t initCount = 0;
    // Entries into a save-managed mode (the save manager carries them on).
    int32_t saveManagedEntries = 0;
};

MODESELECT_STATE* ModeSelect_GetState();
void ModeSelect_ResetState();

// 0 installed and online, 1 installed offline, 2 installing online, 3 installing offline.
int32_t ModeSelect_GetAvailability();
bool ModeSelect_IsOnline();
bool ModeSelect_IsOffline();
bool ModeSelect_IsInstallPending();
bool ModeSelect_IsShown();
void ModeSelect_Lock();
void ModeSelect_Unlock();
void ModeSelect_SetSkipFade();
void ModeSelect_ClearSkipFade();
void ModeSelect_ShowGroup(int32_t index);
// The tile's index in the tile table; MODESELECT_NO_TILE for any other name.
int32_t ModeSelect_TileIndex(string_crc tile);
// The index of the tile that holds the element; MODESELECT_NO_TILE outside every tile.
int32_t ModeSelect_TileOfElement(KZUIELEMENT* element);
void ModeSelect_Activate(int32_t index);
void ModeSelect_ActivateAlternate(int32_t index);
void ModeSelect_Command(string_crc command, int32_t value);
void ModeSelect_FocusDefault(string_crc tag);
// The front end's mode category of the last activation.
void FrontEnd_SetModeCategory(int32_t category);
int32_t FrontEnd_GetModeCategory();
