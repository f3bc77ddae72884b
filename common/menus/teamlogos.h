// Team logos as the menu pages know them: each team's logo textures are
// registered once the logo packages are queued.
#pragma once

#include <vector>

struct TEAMDATA;

// Registers the team's logo textures (the large and the small picture).
void TeamLogos_Register(const TEAMDATA* team);
// The teams registered so far, in order, and forgetting them (tests).
const std::vector<const TEAMDATA*>& TeamLogos_GetRegistered();
void TeamLogos_Reset();
