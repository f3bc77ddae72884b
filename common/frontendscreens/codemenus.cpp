#include "common/frontendscreens/codemenus.h"

#include "common/menus/menustack.h"
#include "qbl/menus/menukitmenuhost.h"

namespace {

// The menus added for a while, so that clearing them leaves the start-up ones.
MENUKIT_MENU* g_codemenus_added[FRONTEND_CODE_MENU_CAPACITY] = {};

void CodeMenusForget(MENUKIT_MENU* menu) {
    for (MENUKIT_MENU*& slot : g_codemenus_added)
        if (slot == menu) slot = nullptr;
}

bool CodeMenusRemember(MENUKIT_MENU* menu) {
    for (MENUKIT_MENU*& slot : g_codemenus_added) {
        if (slot == menu) return true;
        if (slot) continue;
        slot = menu;
        return true;
    }
    return false;
}

}  // namespace

MENUKIT_MENU* Menu_FindCodeMenu(string_crc name) { return FrontEnd_FindCodeMenu(name); }

bool Menu_RegisterCodeMenu(string_crc name, MENUKIT_MENU* menu) {
    if (MENUKIT_MENU* listed = FrontEnd_FindCodeMenu(name)) {
        if (listed == menu) return true;
        FrontEnd_UnregisterCodeMenu(listed);
        CodeMenusForget(listed);
    }
    if (!menu) return true;
    if (menu->name != name || !FrontEnd_RegisterCodeMenu(menu)) return false;
    return CodeMenusRemember(menu);
}

void Menu_ClearCodeMenus() {
    for (MENUKIT_MENU*& slot : g_codemenus_added) {
        if (slot) FrontEnd_UnregisterCodeMenu(slot);
        slot = nullptr;
    }
}
