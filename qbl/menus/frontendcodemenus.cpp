// The menus defined in code that scripts reach by name. Each such menu lives
// with its own screen and enters itself here when the program starts, so the
// table holds exactly the menus that are built.
#include "common/menus/menustack.h"
#include "qbl/menus/menukitmenuhost.h"

namespace {

MENUKIT_MENU* g_frontend_code_menus[FRONTEND_CODE_MENU_CAPACITY] = {};

}  // namespace

MENUKIT_MENU* FrontEnd_FindCodeMenu(string_crc name) {
    for (MENUKIT_MENU* menu : g_frontend_code_menus)
        if (menu && menu->name == name) return menu;
    return nullptr;
}

bool FrontEnd_RegisterCodeMenu(MENUKIT_MENU* menu) {
    if (!menu) return false;
    for (MENUKIT_MENU* listed : g_frontend_code_menus)
        if (listed == menu) return true;
    for (MENUKIT_MENU*& slot : g_frontend_code_menus) {
        if (slot) continue;
        slot = menu;
        return true;
    }
    return false;
}

void FrontEnd_UnregisterCodeMenu(MENUKIT_MENU* menu) {
    for (MENUKIT_MENU*& slot : g_frontend_code_menus)
        if (slot == menu) slot = nullptr;
}
