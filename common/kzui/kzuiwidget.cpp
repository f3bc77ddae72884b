#include "common/kzui/kzuiwidget.h"

namespace {

struct WIDGET_TYPE {
    string_crc type;
    KZUIWIDGET_FACTORY factory;
};
WIDGET_TYPE g_types[KZUI_WIDGET_TYPE_LIMIT];
int32_t g_type_count = 0;

}  // namespace

int KZUIWIDGET::HandleEvent(KZUI*, KZUIELEMENT*, string_crc) { return 0; }
void KZUIWIDGET::Attach(KZUI*, KZUIELEMENT*) {}
void KZUIWIDGET::Detach(KZUI*, KZUIELEMENT*) {}

bool KZUI_RegisterWidgetType(string_crc type, KZUIWIDGET_FACTORY factory) {
    if (!type || !factory || KZUI_FindWidgetType(type) || g_type_count >= KZUI_WIDGET_TYPE_LIMIT) return false;
    g_types[g_type_count++] = {type, factory};
    return true;
}

void KZUI_UnregisterWidgetType(string_crc type) {
    for (int32_t i = 0; i < g_type_count; ++i) {
        if (g_types[i].type != type) continue;
        g_types[i] = g_types[--g_type_count];
        return;
    }
}

KZUIWIDGET_FACTORY KZUI_FindWidgetType(string_crc type) {
    for (int32_t i = 0; i < g_type_count; ++i)
        if (g_types[i].type == type) return g_types[i].factory;
    return nullptr;
}
