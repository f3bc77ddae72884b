// The options of the long-running modes that other records consult beyond
// the game-mode settings record.
#pragma once

// Whether a franchise lets staff members take special abilities; on by
// default.
bool ModeSettings_GetStaffAbilitiesAllowed();
void ModeSettings_SetStaffAbilitiesAllowed(bool allowed);

// The injury sliders and the rest of the game-mode settings have their
// accessors with the settings records.
#include "common/settings/settingsaccess.h"
