#include "qbl/roster/rosteronloaded.h"

#include "qbl/roster/rosterdb.h"

// Of the processing, the id indexes are rebuilt so far: every lookup by id
// depends on them. The rest of the steps arrive with the roster's behaviour.
void Roster_OnLoaded(int32_t) { Roster_BuildIdIndex(); }
