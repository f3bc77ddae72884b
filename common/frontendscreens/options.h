// The options screen's choices that other code reads.
#pragma once

#include <cstdint>

// The slot of the primary controller chosen in the options.
int32_t Options_GetPrimaryController();
// Chooses it; offline the controller manager then watches that slot alone.
void Options_SetPrimaryController(int32_t slot);
