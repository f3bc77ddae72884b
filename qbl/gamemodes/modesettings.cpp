#include "qbl/gamemodes/modesettings.h"

namespace {

bool g_StaffAbilitiesAllowed = true;

}  // namespace

bool ModeSettings_GetStaffAbilitiesAllowed() { return g_StaffAbilitiesAllowed; }
void ModeSettings_SetStaffAbilitiesAllowed(bool allowed) { g_StaffAbilitiesAllowed = allowed; }
