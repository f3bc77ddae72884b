// The loading and options menus are not built yet: each is a plain menu with
// the standard callback, so moving to it is seen on the stack.
#include "qbl/menus/setupmenutargets.h"

#include "common/menus/menustack.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

MENUKIT_MENU* SetupTargetMenu(MENUKIT_MENU* menu, string_crc name) {
    if (menu->name != name) {
        Menu_InitMenu(menu);
        menu->name = name;
    }
    return menu;
}

}  // namespace

MENUKIT_MENU* FrontEnd_GetGameLoadingMenu() {
    static MENUKIT_MENU menu;
    return SetupTargetMenu(&menu, KZStringCrcConst("GameLoading"));
}

MENUKIT_MENU* FrontEnd_GetQuickGameOptionsMenu() {
    static MENUKIT_MENU menu;
    return SetupTargetMenu(&menu, KZStringCrcConst("QuickGameOptions"));
}

MENUKIT_MENU* FrontEnd_GetSeasonGameOptionsMenu() {
    static MENUKIT_MENU menu;
    return SetupTargetMenu(&menu, KZStringCrcConst("SeasonGameOptions"));
}
