// Until the career menus are built the rebuild is only counted.
#include "qbl/gamemodes/careermenu_refresh.h"

namespace {
int g_CareerMenuRefreshCount = 0;
}

void CareerMenu_RefreshCreatedPlayer() { ++g_CareerMenuRefreshCount; }
int CareerMenu_GetRefreshCount() { return g_CareerMenuRefreshCount; }
