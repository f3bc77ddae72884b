#include "common/menus/uidbglobal.h"

UIDB_GLOBAL* UIDB_GetGlobal() {
    static UIDB_GLOBAL global;
    return &global;
}

void UIDB_InstallGlobal() {
    if (!KZUI_GetGlobalDatabase()) KZUI_SetGlobalDatabase(UIDB_GetGlobal());
}
