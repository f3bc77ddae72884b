// The options of the long-running modes that other records consult. The
// full settings block lives with the game settings; until it does, this
// module keeps the few options already read, at their defaults.
#pragma once

// Whether a franchise lets staff members take special abilities; on by
// default.
bool ModeSettings_GetStaffAbilitiesAllowed();
void ModeSettings_SetStaffAbilitiesAllowed(bool allowed);
