// Widgets: behaviour objects attached to elements whose "WidgetType" names a
// registered type. A widget sees an element's events before its action lists
// and may take them.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

class KZUI;
struct KZUIELEMENT;

class KZUIWIDGET : public KZBASECLASS {
    KZ_CLASS("KZUIWIDGET", KZBASECLASS)
    // Nonzero when the widget takes the event (the element's list then does not run).
    virtual int HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event);
    virtual void Attach(KZUI* ui, KZUIELEMENT* element);
    virtual void Detach(KZUI* ui, KZUIELEMENT* element);
};

using KZUIWIDGET_FACTORY = KZUIWIDGET* (*)();

constexpr int32_t KZUI_WIDGET_TYPE_LIMIT = 32;

// Registers a widget type (false when the registry is full or the type is
// known already); the factory makes one widget per attached element.
bool KZUI_RegisterWidgetType(string_crc type, KZUIWIDGET_FACTORY factory);
void KZUI_UnregisterWidgetType(string_crc type);
KZUIWIDGET_FACTORY KZUI_FindWidgetType(string_crc type);
