// Bringing a team file or a single player image into the bound roster's
// spare records, and giving those records back. Files come from the user or
// a download: everything is checked before anything in the roster changes.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

// Imports a team file image (a roster image of one team in stored form, size
// bytes) into the empty custom-team slot target. False, with the roster
// unchanged, for a file that breaks its limits, a target that is not an empty
// custom-team slot with its home and away uniforms, or too few free
// team-import player slots; false also when the slots run out part way, after
// the players taken so far were released again. The image is relocated in
// place and is no file afterwards.
bool Roster_ImportTeam(void* image, uint64_t size, TEAMDATA* target);

// Imports one stored player record (followed by its texts, head and body
// records; size bytes) into the first free created-player slot. Null for an
// image of another slot kind, a malformed image or no free slot.
PLAYERDATA* Roster_ImportPlayer(void* image, uint64_t size);

// Gives a created or imported player's slot back.
void Player_ReleaseSlot(PLAYERDATA* player);
// Releases every player on the team's roster and empties it.
void Team_ReleasePlayers(TEAMDATA* team);
