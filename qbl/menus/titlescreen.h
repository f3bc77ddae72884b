// The title screen: a short list of entry points (play, continue a career or
// franchise save, two further menus) with a help line and the idle timer of
// the attract demo. The entries depend on whether the user is logged in to
// the online service; choosing one opens a menu, continues the mode's latest
// save or starts a new one through the save manager.
#pragma once

#include <cstdint>

#include "common/frontendscreens/menukitmenubase.h"

constexpr string_crc TITLESCREEN_ELEMENT = 0x29f93182u;
constexpr int32_t TITLESCREEN_MAX_OPTIONS = 10;
constexpr int32_t TITLESCREEN_SETTLE_UPDATES = 16;
// Game events of the screen's script.
constexpr string_crc TITLESCREEN_EVENT_FRAME = 0x2e0b2a86u;
constexpr string_crc TITLESCREEN_EVENT_SHOWN = 0x468190d3u;
constexpr string_crc TITLESCREEN_EVENT_HIGHLIGHT = 0x87a16c3cu;
constexpr string_crc TITLESCREEN_EVENT_CHOOSE = 0xa72fa5ddu;
constexpr string_crc TITLESCREEN_EVENT_CHOOSE_ALTERNATE = 0xb5852928u;
constexpr string_crc TITLESCREEN_EVENT_ACTIVATED = 0xb1517345u;
constexpr string_crc TITLESCREEN_INPUT_READY_KEY = 0xd2298f75u;
// The entries' names.
constexpr string_crc TITLESCREEN_PLAY = 0x458945f5u;
constexpr string_crc TITLESCREEN_CAREER = 0xb25b6c84u;
constexpr string_crc TITLESCREEN_FRANCHISE = 0x66f6ce2au;
constexpr string_crc TITLESCREEN_LEAGUE = 0xd84a9d40u;
constexpr string_crc TITLESCREEN_MENU_A = 0x14ce469au;
constexpr string_crc TITLESCREEN_MENU_B = 0xbfc0dc13u;
constexpr string_crc TITLESCREEN_OFFLINE_PLAY = 0xefd0a4b1u;

class KZSTRINGBUFFER;
struct MENUKIT_MENU_STACK;

struct TITLESCREEN_OPTION {
    string_crc name;
    uint32_t saveModeKind;
    uint32_t textId;
    void (*helpText)(KZSTRINGBUFFER* buffer);
    void (*action)(MENUKIT_MENU_STACK* stack);
    void (*altAction)(MENUKIT_MENU_STACK* stack);
};

class TITLESCREEN_MENU final : public MENUKIT_MENU_BASE {
    KZ_CLASS("TITLESCREEN_MENU", MENUKIT_MENU_BASE)

    TITLESCREEN_MENU();
    bool HandlesElement(string_crc name, string_crc alias) override;
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                        KZUIELEMENT* element) override;
    void ProcessParameter(KZUIELEMENT* element, KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    int GetDatabaseValue(string_crc key, KZUIVALUE* out) override;

    TITLESCREEN_OPTION options[TITLESCREEN_MAX_OPTIONS] = {};
    int32_t optionCount = 0;
    uint32_t listState = 0;
    uint32_t pressState = 0;
    int32_t updateCount = 0;
    bool loginNoticeShown = false;
};

TITLESCREEN_MENU* TitleScreen_Get();
void TitleScreen_BuildOptions();
void TitleScreen_Press(int32_t press_kind, int32_t index);
void TitleScreen_Activate();
