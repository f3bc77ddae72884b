// Name tables and spoken-name lookups: the name order of the roster's
// first-, last- and city-name tables, the search key made from a name, the
// binary searches that turn a name into its speech ids, the look-up of the
// roster's own stored copy of a name, and the program's nine built-in name
// lists.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr int ROSTER_NAME_KEY_CAPACITY = 32;
constexpr int BUILTIN_NAME_LIST_COUNT = 9;

int RosterNames_IsOrderedBefore(const kzwchar* a, const kzwchar* b);
void RosterNames_MakeKey(const kzwchar* source, kzwchar* destination, int capacity);
NAMEDATA* RosterNames_FindLastName(const kzwchar* name);
NAMEDATA* RosterNames_FindCityName(const kzwchar* name);
int RosterNames_GetLastNameSpeechId(const kzwchar* name);
int RosterNames_GetLastNameAnnouncerId(const kzwchar* name);
int RosterNames_GetCityNameSpeechId(const kzwchar* name);
kzwchar* RosterNames_FindSharedName(const kzwchar* text);
kzwchar* RosterNames_FindSharedFirstName(const kzwchar* text);
kzwchar* RosterNames_FindSharedLastName(const kzwchar* text);

struct BUILTIN_NAME_LIST {
    const kzwchar* Text;
    uint32_t TextId;
};
// List 1-9 (first names ... team place names) and its record count.
BUILTIN_NAME_LIST* RosterNames_GetBuiltInList(int list, int* count);
void RosterNames_SortList(BUILTIN_NAME_LIST* list, int count);
void RosterNames_SortBuiltInLists();
// Plain order of wide texts by unsigned 16-bit characters.
int RosterNames_CompareTexts(const kzwchar* a, const kzwchar* b);
