#include "basketball/arena/lineups.h"

#include "qbl/roster/rosterrecords.h"

// The rotation logic that picks lineups by position and rating comes with
// the game's team logic; until then the first five roster players start and
// the other lineups keep what they hold.
void Team_BuildLineup(TEAMDATA* team, int, int, int) {
    if (!team || team->RosterCount < TEAM_LINEUP_SIZE) return;
    for (int i = 0; i < TEAM_LINEUP_SIZE; ++i) team->Lineups[0][i] = team->Roster[i];
}

void Team_RemoveFromLineups(TEAMDATA* team, const PLAYERDATA* player, int include_starters) {
    if (!team || !player) return;
    for (int lineup = include_starters ? 0 : 1; lineup < TEAM_LINEUPS; ++lineup)
        for (PLAYERDATA*& entry : team->Lineups[lineup])
            if (entry == player) entry = nullptr;
}
