#include "qbl/roster/rosterlookups.h"

#include <cstring>

#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/rosterstrings.h"
#include "qbl/roster/uniforms.h"

namespace {

kzwchar** DirtyStrings(uint32_t* count) {
    *count = Roster_GetCount(ROSTER_TABLE_DIRTY_STRINGS);
    return static_cast<kzwchar**>(Roster_GetRecord(ROSTER_TABLE_DIRTY_STRINGS, 0));
}

FREEAGENTDATA* LookupFreeAgents() { return static_cast<FREEAGENTDATA*>(Roster_GetPlayerListByIndex(0)); }

int FreeAgentCount(const FREEAGENTDATA* list) {
    return list->Count < PLAYER_LIST_CAPACITY ? list->Count : PLAYER_LIST_CAPACITY;
}

uint8_t* PoolRecord() { return static_cast<uint8_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0)); }

bool Inside(const void* address, const void* start, const void* end) {
    auto p = reinterpret_cast<uintptr_t>(address);
    return start && p >= reinterpret_cast<uintptr_t>(start) && p < reinterpret_cast<uintptr_t>(end);
}

}  // namespace

void Roster_RegisterDirtyString(kzwchar* text) {
    uint32_t count;
    kzwchar** entries = DirtyStrings(&count);
    for (uint32_t i = 0; entries && i < count; ++i)
        if (!entries[i]) {
            entries[i] = text;
            return;
        }
}

void Roster_ClearDirtyStrings() {
    uint32_t count;
    kzwchar** entries = DirtyStrings(&count);
    for (uint32_t i = 0; entries && i < count && entries[i]; ++i) entries[i] = nullptr;
}

kzwchar* Roster_GetDirtyString(int i) {
    uint32_t count;
    kzwchar** entries = DirtyStrings(&count);
    return entries && i >= 0 && static_cast<uint32_t>(i) < count ? entries[i] : nullptr;
}

bool Roster_IsInStringPoolArea(const void* address) {
    uint8_t* record = PoolRecord();
    if (!record) return false;
    uint8_t* chars = record + sizeof(uint32_t);
    return Inside(address, chars, chars + ROSTER_STRING_POOL_CHARS * sizeof(kzwchar));
}

bool Roster_IsLoadedNameString(const void* address) {
    if (!Roster_GetDatabase()) return false;
    return Inside(address, Roster_GetSecondStringRegion(), Roster_GetStringAreaEnd());
}

kzwchar* Roster_StoreName(kzwchar* current, const kzwchar* text) {
    if (Roster_IsInStringPoolArea(current)) {
        KZString_WideCopyN(current, text, ROSTER_NAME_CHARS);
        return current;
    }
    if (!Roster_IsLoadedNameString(current)) return current;
    if (kzwchar* shared = RosterNames_FindSharedName(text)) return shared;
    kzwchar* copy = Roster_AllocString(text, ROSTER_NAME_CHARS);
    return copy ? copy : current;
}

bool Roster_IsFreeAgent(const PLAYERDATA* player) {
    FREEAGENTDATA* list = LookupFreeAgents();
    if (!list || !player) return false;
    for (int i = 0; i < FreeAgentCount(list); ++i)
        if (list->Players[i] == player) return true;
    return false;
}

bool Roster_SwapFreeAgents(int i, int j) {
    FREEAGENTDATA* list = LookupFreeAgents();
    // Entry 0 is never moved.
    if (!list || i <= 0 || j <= 0 || i >= FreeAgentCount(list) || j >= FreeAgentCount(list)) return false;
    PLAYERDATA* held = list->Players[i];
    list->Players[i] = list->Players[j];
    list->Players[j] = held;
    return true;
}

UNIFORMDATA* Team_GetNextUniform(const TEAMDATA* team, const UNIFORMDATA* uniform) {
    int count = Team_GetUniformCount(team);
    if (count <= 0) return nullptr;
    int position = Team_GetUniformIndex(team, uniform);
    return Team_GetNthUniform(team, (position + 1) % count);
}

UNIFORMDATA* Team_GetPreviousUniform(const TEAMDATA* team, const UNIFORMDATA* uniform) {
    int count = Team_GetUniformCount(team);
    if (count <= 0) return nullptr;
    int position = Team_GetUniformIndex(team, uniform);
    // A uniform that is not the team's counts as position -1: the first.
    if (position < 0) return Team_GetNthUniform(team, 0);
    return Team_GetNthUniform(team, position == 0 ? count - 1 : position - 1);
}

PLAYBOOKDATA* Roster_FindPlaybookById(int id) {
    for (uint32_t i = 0; i < Roster_GetPlaybookCount(); ++i) {
        PLAYBOOKDATA* playbook = Roster_GetPlaybookByIndex(i);
        if (static_cast<int>(Bits_Get(playbook->IdWord, 0, 7)) == id) return playbook;
    }
    return nullptr;
}
