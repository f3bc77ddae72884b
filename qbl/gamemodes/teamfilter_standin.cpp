#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"

// The filter masks' team table is not built yet: every roster team passes,
// which keeps league-wide searches complete.
int Team_CountFiltered(uint32_t) { return static_cast<int>(Roster_GetTeamCount()); }
TEAMDATA* Team_GetNthFilteredTeam(uint32_t, int n) {
    return n >= 0 && n < Team_CountFiltered(0) ? Roster_GetTeamByIndex(n) : nullptr;
}
