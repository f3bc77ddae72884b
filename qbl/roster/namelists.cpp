#include "qbl/roster/namelists.h"

#include "common/module/standin.h"

void NameLists_SortBuiltIn() { StandIn_NoteCall("NameLists_SortBuiltIn"); }
