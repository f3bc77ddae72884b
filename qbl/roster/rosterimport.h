// Bringing a team from a team file into the roster.
#pragma once

#include <cstdint>

struct TEAMDATA;

// Fills a free custom-team slot from a team file's image (the bytes behind
// its header); false when the image cannot be taken.
bool Roster_ImportTeam(TEAMDATA* slot, const uint8_t* image, uint64_t image_bytes);
// How many imports were asked for (for the callers' tests).
int32_t Roster_GetImportTeamCallCount();
