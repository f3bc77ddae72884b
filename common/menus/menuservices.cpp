#include "common/menus/menuservices.h"

#include <algorithm>

#include "common/conversation/gamestate.h"
#include "common/input/directinputhub.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuivalue.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "kzlibrary/graphics/kztexture.h"

namespace {

float g_slider_pointer_low = -1.0f;
float g_slider_pointer_high = 1.0f;
MENU_ICON_RECT g_menu_icon_rects[MENU_ICON_RECTS] = {};
MENU_ITEM_ACTIVATION_HOOK g_menu_item_activation_hook = nullptr;

constexpr string_crc kSliderLeft = KZStringCrcConst("Left");
constexpr string_crc kSliderRight = KZStringCrcConst("Right");
constexpr string_crc kSliderTypeKey = KZStringCrcConst("Type");

string_crc SliderElementString(KZUIELEMENT* element, string_crc key) {
    KZUIVALUE value;
    if (!element || !element->values || !element->values->GetValue(key, &value)) return 0;
    return value.GetStringCrc(element->values);
}

// The side child ("Left" or "Right") of a two-sided slider.
KZUIELEMENT* SliderSide(KZUIELEMENT* slider, string_crc side) {
    for (KZUIELEMENT* child = slider->first_child; child; child = child->next)
        if (child->type == MENU_SLIDER_SIDE_CLASS && SliderElementString(child, kSliderTypeKey) == side) return child;
    return nullptr;
}

// The first element of the class in the UI's first root tree.
KZUIELEMENT* SliderFind(KZUIELEMENT* element, string_crc type) {
    for (; element; element = element->next) {
        if (element->type == type) return element;
        if (KZUIELEMENT* found = SliderFind(element->first_child, type)) return found;
    }
    return nullptr;
}

// The first controller slot whose pointer is shown and whose pointer button
// is in the mask (held or pressed); -1 when none.
int32_t SliderPointerSlot(MENUKIT_MENU_STACK* stack, bool held) {
    if (!stack) return -1;
    for (int32_t slot = 0; slot < MENU_POINTER_RECORDS; ++slot) {
        if (!stack->pointers[slot].active) continue;
        const uint32_t buttons = held ? Lockstep_GetSlotHeldButtons(slot) : MenuInput_GetPressed(slot);
        if (buttons & MENU_POINTER_BUTTON) return slot;
    }
    return -1;
}

void SliderStorePosition(KZUIELEMENT* slider, float position) {
    KZUIELEMENT* knob = slider ? slider->FindChild(MENU_SLIDER_KNOB) : nullptr;
    if (!knob || !knob->values) return;
    knob->values->SetValue(MENU_SLIDER_POSITION_KEY, KZUIVALUE::Float(position * 100.0f / 60.0f));
    if (KZUI* ui = KZUI_Get()) ui->UpdateElement(knob, 0.0f, false);
}

}  // namespace

string_crc MenuSlider_GetTwoSidedClass() { return MENU_SLIDER_TWO_SIDED_CLASS; }
string_crc MenuSlider_GetSingleClass() { return MENU_SLIDER_SINGLE_CLASS; }

int32_t MenuSlider_GetClickedSide(MENUKIT_MENU_STACK* stack) {
    KZUI* ui = KZUI_Get();
    KZUIELEMENT* root = ui ? ui->GetFirstRoot() : nullptr;
    KZUIELEMENT* slider = root && root->first_child && root->first_child->first_child
                              ? root->first_child->first_child->first_child
                              : nullptr;
    if (!slider || slider->type != MENU_SLIDER_TWO_SIDED_CLASS) return 2;
    const string_crc mode = SliderElementString(root, MENU_SLIDER_MODE_KEY);
    if (mode != kSliderLeft && mode != kSliderRight) return 2;
    if (SliderPointerSlot(stack, false) < 0) return 2;
    ui->SendEvent(slider, MENU_SLIDER_CLICK_EVENT);
    return mode == kSliderRight ? 1 : 0;
}

void MenuSlider_SetTwoSidedValue(KZUIELEMENT* element, float value) {
    if (!element || element->type != MENU_SLIDER_TWO_SIDED_CLASS || !SliderSide(element, kSliderLeft)) return;
    KZUIELEMENT* right = SliderSide(element, kSliderRight);
    if (right && right->values) right->values->SetValue(MENU_SLIDER_VALUE_KEY, KZUIVALUE::Float(value));
}

void MenuSlider_SetPointerRange(float low, float high) {
    g_slider_pointer_low = low;
    g_slider_pointer_high = high;
}

float MenuSlider_PositionFromPointer(float x) {
    const float span = g_slider_pointer_high - g_slider_pointer_low;
    if (span <= 0.0f) return 0.0f;
    return std::clamp(((2.0f * x - 1.0f) - g_slider_pointer_low) / span, 0.0f, 1.0f);
}

KZUIELEMENT* MenuSlider_Drag(MENUKIT_MENU_STACK* stack, float* value) {
    KZUI* ui = KZUI_Get();
    KZUIELEMENT* slider = ui ? SliderFind(ui->GetFirstRoot(), MENU_SLIDER_SINGLE_CLASS) : nullptr;
    if (!slider || SliderElementString(slider, MENU_SLIDER_MODE_KEY) != MENU_SLIDER_DRAGGABLE_MODE) return nullptr;
    const int32_t slot = SliderPointerSlot(stack, true);
    if (slot < 0) return nullptr;
    const float position = MenuSlider_PositionFromPointer(stack->pointers[slot].x);
    if (value) *value = position;
    SliderStorePosition(slider, position);
    return slider;
}

void MenuSlider_SetPosition(KZUIELEMENT* element, float x) {
    if (element && element->type == MENU_SLIDER_SINGLE_CLASS) SliderStorePosition(element, std::clamp(x, 0.0f, 1.0f));
}

MENU_ICON_RECT* Menu_GetIconRects() { return g_menu_icon_rects; }

void Menu_InitIconRects(KZTEXTURE* (*find_texture)(string_crc name)) {
    for (MENU_ICON_RECT& rect : g_menu_icon_rects) {
        rect.texture = find_texture && rect.texture_name ? find_texture(rect.texture_name) : nullptr;
        if (!rect.texture || !rect.texture->width || !rect.texture->height) continue;
        const float width = static_cast<float>(rect.texture->width);
        const float height = static_cast<float>(rect.texture->height);
        rect.u0 = static_cast<float>(rect.x0) / width;
        rect.v0 = static_cast<float>(rect.y0) / height;
        rect.u1 = static_cast<float>(rect.x1) / width;
        rect.v1 = static_cast<float>(rect.y1) / height;
    }
}

void Menu_MarkDirectInputForMenus(MENUKIT_MENU_STACK*) {
    if (!Game_IsActive() || Game_IsSuspended()) DirectInputHub_SetMenuFlag(1);
}

void MenuItems_SetActivationHook(MENU_ITEM_ACTIVATION_HOOK hook) { g_menu_item_activation_hook = hook; }
MENU_ITEM_ACTIVATION_HOOK MenuItems_GetActivationHook() { return g_menu_item_activation_hook; }
