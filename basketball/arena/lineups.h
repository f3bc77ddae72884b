// A team's seven lineups of five as the game's rotation logic keeps them.
#pragma once

struct PLAYERDATA;
struct TEAMDATA;

// Rebuilds the lineups from the roster; nothing with fewer than five players.
void Team_BuildLineup(TEAMDATA* team, int mode, int flag, int option);
// Clears the player from lineups 1-6, and from lineup 0 when include_starters.
void Team_RemoveFromLineups(TEAMDATA* team, const PLAYERDATA* player, int include_starters);
