#include "qbl/roster/rosterimport.h"

namespace {
int32_t g_roster_import_team_calls = 0;
}  // namespace

// Team images have no reader yet: an import is counted and refused, so the
// slot keeps its defaults and the caller tells the user.
bool Roster_ImportTeam(TEAMDATA*, const uint8_t*, uint64_t) {
    ++g_roster_import_team_calls;
    return false;
}

int32_t Roster_GetImportTeamCallCount() { return g_roster_import_team_calls; }
