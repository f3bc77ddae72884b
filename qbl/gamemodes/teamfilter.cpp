#include "qbl/gamemodes/teamfilter.h"

#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr uint32_t kTeamFilterNever = 0;

// The mask bit each team kind passes by (0: never).
constexpr uint32_t kTeamFilterKindBits[] = {
    0x1,        0x2,        0x10,       0x4,        kTeamFilterNever, 0x40,       0x80,       0x100,
    0x200,      0x1000,     0x2000,     0x4000,     0x1000000,        0x10000,    0x4000000,  0x8000000,
    0x10000000, 0x20000000, 0x40000000, 0x40000000, kTeamFilterNever, 0x8000,     0x8,        0x800,
    0x20000,
};
constexpr int kTeamFilterKinds = sizeof kTeamFilterKindBits / sizeof kTeamFilterKindBits[0];
constexpr int kTeamFilterFlaggedKind = 3;
constexpr int kTeamFilterSpecialKind = 23;
constexpr uint32_t kTeamFilterSpecialBit = 0x2000000;

int TeamFilterKind(const TEAMDATA* team) { return static_cast<int>(team->KindWord >> 26); }

// An arena's kind is the signed five bits 6-10 of its type word.
int ArenaFilterKind(const STADIUMDATA* arena) {
    const int32_t bits = (arena->ArenaType >> 6) & 0x1F;
    return bits >= 16 ? bits - 32 : bits;
}

uint32_t ArenaFilterKindBit(int kind) {
    if (kind >= 0 && kind <= 10) return 1u << kind;
    if (kind == 11) return 0x1000;
    if (kind == 12) return 0x800;
    if (kind == 13) return 0x2000;
    return 0;
}

// Steps from a team in one direction until one passes, at most one full
// turn of the roster's list.
template <class STEP>
TEAMDATA* TeamFilterWalk(const TEAMDATA* from, uint32_t mask, STEP step) {
    TEAMDATA* team = const_cast<TEAMDATA*>(from);
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) {
        team = step(team);
        if (!team) return nullptr;
        if (Team_PassesFilter(team, mask)) return team;
    }
    return nullptr;
}

// Steps of a filtered walk from the first element back to it.
template <class RECORD, class NEXT>
int FilterCountTurn(const RECORD* first, NEXT next) {
    if (!first) return 0;
    int count = 0;
    const RECORD* record = first;
    do {
        record = next(record);
        ++count;
    } while (record && record != first);
    return count;
}

}  // namespace

bool Team_PassesFilter(const TEAMDATA* team, uint32_t mask) {
    if (!team) return false;
    const int kind = TeamFilterKind(team);
    if (kind >= kTeamFilterKinds) return false;
    if (kind == kTeamFilterFlaggedKind && team->Byte369 == 0) return false;
    if (kind == kTeamFilterSpecialKind && (team->TeamId == 516 || team->TeamId == 517))
        return (mask & kTeamFilterSpecialBit) != 0;
    return (mask & kTeamFilterKindBits[kind]) != 0;
}

TEAMDATA* Team_GetFirstFiltered(uint32_t mask) {
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i)
        if (TEAMDATA* team = Roster_GetTeamByIndex(i); Team_PassesFilter(team, mask)) return team;
    return nullptr;
}

TEAMDATA* Team_GetNextFiltered(const TEAMDATA* team, uint32_t mask) {
    if (mask == 0 || !team) return const_cast<TEAMDATA*>(team);
    return TeamFilterWalk(team, mask, [](const TEAMDATA* t) { return Roster_GetNextTeam(t); });
}

TEAMDATA* Team_GetPreviousFiltered(const TEAMDATA* team, uint32_t mask) {
    if (mask == 0 || !team) return const_cast<TEAMDATA*>(team);
    return TeamFilterWalk(team, mask, [](const TEAMDATA* t) { return Roster_GetPreviousTeam(t); });
}

int Team_CountFiltered(uint32_t mask) {
    return FilterCountTurn(Team_GetFirstFiltered(mask),
                           [mask](const TEAMDATA* team) { return Team_GetNextFiltered(team, mask); });
}

TEAMDATA* Team_GetNthFilteredTeam(uint32_t mask, int n) {
    TEAMDATA* first = Team_GetFirstFiltered(mask);
    TEAMDATA* team = first;
    for (int i = 0; team && i < n; ++i) {
        team = Team_GetNextFiltered(team, mask);
        if (team == first) break;
    }
    return team;
}

uint32_t Team_GetFilteredIndex(uint32_t mask, const TEAMDATA* team) {
    const int count = Team_CountFiltered(mask);
    for (int i = 0; i < count; ++i)
        if (Team_GetNthFilteredTeam(mask, i) == team) return static_cast<uint32_t>(i);
    return TEAM_FILTER_NOT_FOUND;
}

bool Arena_PassesFilter(const STADIUMDATA* arena, uint32_t mask) {
    return arena && (mask & ArenaFilterKindBit(ArenaFilterKind(arena))) != 0;
}

STADIUMDATA* Arena_GetFirstFiltered(uint32_t mask) {
    for (uint32_t i = 0; i < Roster_GetArenaCount(); ++i)
        if (STADIUMDATA* arena = Roster_GetArenaByIndex(i); Arena_PassesFilter(arena, mask)) return arena;
    return nullptr;
}

STADIUMDATA* Arena_GetNextFiltered(const STADIUMDATA* from, uint32_t mask) {
    STADIUMDATA* arena = const_cast<STADIUMDATA*>(from);
    for (uint32_t i = 0; arena && i < Roster_GetArenaCount(); ++i) {
        arena = Roster_GetNextArena(arena);
        if (Arena_PassesFilter(arena, mask)) return arena;
    }
    return nullptr;
}

int Arena_CountFiltered(uint32_t mask) {
    return FilterCountTurn(Arena_GetFirstFiltered(mask),
                           [mask](const STADIUMDATA* arena) { return Arena_GetNextFiltered(arena, mask); });
}

STADIUMDATA* Arena_GetNthFiltered(uint32_t mask, int n) {
    STADIUMDATA* arena = Arena_GetFirstFiltered(mask);
    for (int i = 0; arena && i < n; ++i) arena = Arena_GetNextFiltered(arena, mask);
    return arena;
}
