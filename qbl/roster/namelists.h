// The built-in name lists (first names, last names, cities and the others
// the roster editor offers), sorted once at start-up so lookups can search
// them.
#pragma once

// The lists are not built in yet: a stand-in that is only noted.
void NameLists_SortBuiltIn();
