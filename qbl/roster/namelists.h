// The boot's name for the start-up sort of the built-in name lists.
#pragma once

// Sorts the nine built-in name lists (RosterNames_SortBuiltInLists).
void NameLists_SortBuiltIn();
