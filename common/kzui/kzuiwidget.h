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
    // The pointer moved over, selected or used its second action on an item
    // (element under the widget) that belongs to this widget.
    virtual void PointerOver(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* item, KZUIELEMENT* under);
    virtual void PointerSelect(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* item, KZUIELEMENT* under);
    virtual void PointerAlternate(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* item, KZUIELEMENT* under);

    // The widget-type name it was created for.
    string_crc type_hash = 0;
};

// Behaviour only through its type: an element may carry a "WidgetType"
// without behaviour.
class KZUIWIDGET_DUMMY final : public KZUIWIDGET {
    KZ_CLASS("KZUIWIDGET_DUMMY", KZUIWIDGET)
};

// Runs the element's scene animation toward the time a value maps to
// ("MinValue".."MaxValue" onto "MeterStart".."MeterEnd").
class KZUIWIDGET_METER final : public KZUIWIDGET {
    KZ_CLASS("KZUIWIDGET_METER", KZUIWIDGET)
    int HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) override;
    void Attach(KZUI* ui, KZUIELEMENT* element) override;
};

// Moves the child named by "ChildBone" toward the position a value maps to,
// at most 5 units an update.
class KZUIWIDGET_BONEMETER final : public KZUIWIDGET {
    KZ_CLASS("KZUIWIDGET_BONEMETER", KZUIWIDGET)
    static constexpr float STEP = 5.0f;
    int HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) override;
    void Attach(KZUI* ui, KZUIELEMENT* element) override;
};

// The mapping of a meter value onto [start, end], clamped; a range of no
// width (max = min) maps to start instead of dividing by zero.
float KZUIWidget_MapMeterValue(float value, float minimum, float maximum, float start, float end);

using KZUIWIDGET_FACTORY = KZUIWIDGET* (*)();

constexpr int32_t KZUI_WIDGET_TYPE_LIMIT = 32;

// Registers a widget type: 0 when the type is known already (the first
// registration stays) or the registry is full; the factory makes one widget
// per attached element.
int KZUI_RegisterWidgetType(string_crc type, KZUIWIDGET_FACTORY factory);
// The UI's own types, in order: "Button", "List", "CenteredList",
// "VerticalGrid", "HorizontalGrid", "Meter", "BoneMeter", "Dummy"; 0 at the
// first refusal.
int KZUI_RegisterWidgetTypes();
void KZUI_UnregisterWidgetType(string_crc type);
KZUIWIDGET_FACTORY KZUI_FindWidgetType(string_crc type);
