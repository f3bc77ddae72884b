#include "qbl/shoes/quickgamelanding.h"

namespace {

// The landing's menus are not built yet: the entries only count their calls.
int32_t g_landing_mode_entries = 0;
int32_t g_landing_default_entries = 0;

}  // namespace

void QuickGameLanding_OpenModeEntry(MENUKIT_MENU_STACK*) { ++g_landing_mode_entries; }
void QuickGameLanding_OpenDefaultEntry(MENUKIT_MENU_STACK*) { ++g_landing_default_entries; }
int32_t QuickGameLanding_GetModeEntryCount() { return g_landing_mode_entries; }
int32_t QuickGameLanding_GetDefaultEntryCount() { return g_landing_default_entries; }
