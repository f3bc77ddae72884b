#include "qbl/roster/namelists.h"

#include "qbl/roster/rosternames.h"

void NameLists_SortBuiltIn() { RosterNames_SortBuiltInLists(); }
