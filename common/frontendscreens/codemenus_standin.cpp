#include "common/frontendscreens/codemenus.h"

namespace {

// The front-end screens that register their menus are not built yet: the
// table holds what tests and early screens put in it.
constexpr int32_t kCodeMenuCapacity = 38;
struct CODE_MENU_ROW {
    string_crc name;
    MENUKIT_MENU* menu;
};
CODE_MENU_ROW g_code_menus[kCodeMenuCapacity] = {};

}  // namespace

MENUKIT_MENU* Menu_FindCodeMenu(string_crc name) {
    for (const CODE_MENU_ROW& row : g_code_menus)
        if (row.menu && row.name == name) return row.menu;
    return nullptr;
}

bool Menu_RegisterCodeMenu(string_crc name, MENUKIT_MENU* menu) {
    for (CODE_MENU_ROW& row : g_code_menus) {
        if (row.menu && row.name == name) {
            row.menu = menu;
            return true;
        }
    }
    if (!menu) return true;
    for (CODE_MENU_ROW& row : g_code_menus) {
        if (row.menu) continue;
        row = {name, menu};
        return true;
    }
    return false;
}

void Menu_ClearCodeMenus() {
    for (CODE_MENU_ROW& row : g_code_menus) row = {};
}
