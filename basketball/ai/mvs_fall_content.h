// The game's fall, get-up and airborne-move tables: which clips of the
// animation package each row plays. World start installs and resolves them;
// the end of the world drops the resolved clips with their package.
#pragma once

#include <cstdint>

void Mvs_InitFallContent();
void Mvs_ReleaseFallContent();
// Every clip name the tables use, for the build's existence check.
int32_t Mvs_GetFallContentNameCount();
const char* Mvs_GetFallContentName(int32_t index);
