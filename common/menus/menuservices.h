// Small menu services several screens share: the slider elements franchise
// and pause screens drive with the pointer, the menu icon rectangles, the
// main loop's input step for menus and the item menus' activation hook.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;
class KZTEXTURE;

// Slider element classes (element type hashes).
constexpr string_crc MENU_SLIDER_TWO_SIDED_CLASS = 0xe5e16dbau;
constexpr string_crc MENU_SLIDER_SINGLE_CLASS = 0x15e71d85u;
constexpr string_crc MENU_SLIDER_SIDE_CLASS = 0x3fcd2d11u;
constexpr string_crc MENU_SLIDER_VALUE_KEY = 0x17ff3730u;     // the right side's value
constexpr string_crc MENU_SLIDER_KNOB = 0xcb5a22e9u;          // the single slider's child
constexpr string_crc MENU_SLIDER_POSITION_KEY = 0xa7f2d377u;  // its position, 0 to 100/60
constexpr string_crc MENU_SLIDER_MODE_KEY = 0xc489dbf6u;
constexpr string_crc MENU_SLIDER_DRAGGABLE_MODE = 0x01c6cbbeu;
constexpr string_crc MENU_SLIDER_CLICK_EVENT = 0x1670a279u;
constexpr uint32_t MENU_POINTER_BUTTON = 0x10000000u;

string_crc MenuSlider_GetTwoSidedClass();
string_crc MenuSlider_GetSingleClass();
// 1 when the pointer clicked the "Right" side of the UI's two-sided slider,
// 0 for "Left", 2 when no slider or no click.
int32_t MenuSlider_GetClickedSide(MENUKIT_MENU_STACK* stack);
// Stores the value on a two-sided slider that has both sides.
void MenuSlider_SetTwoSidedValue(KZUIELEMENT* element, float value);
// The single slider's pointer range: the low and high ends in the -1..1
// space of the pointer.
void MenuSlider_SetPointerRange(float low, float high);
// Where a pointer at x (0..1 across the screen) puts a single slider: 0 at
// or left of the low end, 1 at or past the high end.
float MenuSlider_PositionFromPointer(float x);
// Drags the UI's draggable single slider with the held pointer; the slider
// element (its position in *value), or null when nothing was dragged.
KZUIELEMENT* MenuSlider_Drag(MENUKIT_MENU_STACK* stack, float* value);
// Puts a single slider at x (clamped to 0..1).
void MenuSlider_SetPosition(KZUIELEMENT* element, float x);

// The 30 menu icon rectangles: a texture by name and a pixel rectangle,
// resolved at the global load into texture coordinates.
struct MENU_ICON_RECT {
    string_crc texture_name;
    int32_t x0, y0, x1, y1;
    KZTEXTURE* texture;
    float u0, v0, u1, v1;
};
constexpr int32_t MENU_ICON_RECTS = 30;
MENU_ICON_RECT* Menu_GetIconRects();
// Resolves each rectangle through the finder (the texture resources when
// null); a texture not found leaves its rectangle unresolved.
void Menu_InitIconRects(KZTEXTURE* (*find_texture)(string_crc name) = nullptr);

// The main loop's input step: while no game runs or the game is suspended,
// the direct-input devices serve the menus.
void Menu_MarkDirectInputForMenus(MENUKIT_MENU_STACK* stack);

// The hook item activation calls (item menus).
using MENU_ITEM_ACTIVATION_HOOK = void (*)(MENUKIT_MENU_STACK* stack);
void MenuItems_SetActivationHook(MENU_ITEM_ACTIVATION_HOOK hook);
MENU_ITEM_ACTIVATION_HOOK MenuItems_GetActivationHook();
