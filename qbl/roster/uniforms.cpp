#include "qbl/roster/uniforms.h"

#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/rosterdb.h"

namespace {

// Visits the uniforms in table order; stops when visit answers true and
// returns that uniform.
template <class VISIT>
UNIFORMDATA* FindUniform(VISIT visit) {
    for (uint32_t i = 0; i < Roster_GetUniformCount(); ++i) {
        UNIFORMDATA* uniform = Roster_GetUniformByIndex(i);
        if (visit(uniform)) return uniform;
    }
    return nullptr;
}

bool Owns(uint32_t team_id, const UNIFORMDATA* uniform) { return uniform->OwnerTeamId == team_id; }

bool OwnsOnSide(uint32_t team_id, int side, const UNIFORMDATA* uniform) {
    return Owns(team_id, uniform) && Uniform_GetSide(uniform) == side;
}

// The n-th (from 0) uniform that passes test, or null.
template <class TEST>
UNIFORMDATA* NthUniform(int n, TEST test) {
    if (n < 0) return nullptr;
    return FindUniform([&](const UNIFORMDATA* uniform) { return test(uniform) && n-- == 0; });
}

template <class TEST>
int CountUniforms(TEST test) {
    int count = 0;
    FindUniform([&](const UNIFORMDATA* uniform) {
        count += test(uniform) ? 1 : 0;
        return false;
    });
    return count;
}

}  // namespace

int Uniform_GetSide(const UNIFORMDATA* uniform) { return static_cast<int>(uniform->KindWord & 1); }
int Uniform_GetKind(const UNIFORMDATA* uniform) { return Bits_GetSigned(uniform->KindWord, 1, 8); }
void Uniform_SetSideAndKind(UNIFORMDATA* uniform, int side, int kind) {
    Bits_Set(&uniform->KindWord, 0, 1, static_cast<uint32_t>(side));
    Bits_Set(&uniform->KindWord, 1, 8, static_cast<uint32_t>(kind));
}

int Team_GetUniformCount(const TEAMDATA* team) {
    if (!team) return 0;
    return CountUniforms([&](const UNIFORMDATA* u) { return Owns(team->TeamId, u); });
}

UNIFORMDATA* Team_GetNthUniform(const TEAMDATA* team, int n) {
    if (!team) return nullptr;
    return NthUniform(n, [&](const UNIFORMDATA* u) { return Owns(team->TeamId, u); });
}

int Team_GetUniformIndex(const TEAMDATA* team, const UNIFORMDATA* uniform) {
    if (!team || !uniform) return -1;
    int position = 0;
    UNIFORMDATA* found = FindUniform([&](const UNIFORMDATA* u) {
        if (u == uniform) return Owns(team->TeamId, u);
        position += Owns(team->TeamId, u) ? 1 : 0;
        return false;
    });
    return found ? position : -1;
}

int Roster_CountTeamUniforms(int side, uint32_t team_id) {
    return CountUniforms([&](const UNIFORMDATA* u) { return OwnsOnSide(team_id, side, u); });
}
int Team_CountHomeUniforms(const TEAMDATA* team) { return team ? Roster_CountTeamUniforms(UNIFORM_SIDE_HOME, team->TeamId) : 0; }
int Team_CountAwayUniforms(const TEAMDATA* team) { return team ? Roster_CountTeamUniforms(UNIFORM_SIDE_AWAY, team->TeamId) : 0; }

UNIFORMDATA* Roster_GetTeamUniformBySide(int side, uint32_t team_id, int n) {
    if (n < 0 || n >= Roster_CountTeamUniforms(side, team_id)) n = 0;
    return NthUniform(n, [&](const UNIFORMDATA* u) { return OwnsOnSide(team_id, side, u); });
}
UNIFORMDATA* Team_GetHomeUniform(const TEAMDATA* team, int n) {
    return team ? Roster_GetTeamUniformBySide(UNIFORM_SIDE_HOME, team->TeamId, n) : nullptr;
}
UNIFORMDATA* Team_GetAwayUniform(const TEAMDATA* team, int n) {
    return team ? Roster_GetTeamUniformBySide(UNIFORM_SIDE_AWAY, team->TeamId, n) : nullptr;
}

UNIFORMDATA* Team_GetUniform(int side, const TEAMDATA* team) {
    if (!team) return nullptr;
    return FindUniform([&](const UNIFORMDATA* u) { return OwnsOnSide(team->TeamId, side, u) && Uniform_GetKind(u) == 0; });
}

UNIFORMDATA* Team_GetUniformByCode(const TEAMDATA* team, int code, int n) {
    if (!team) return nullptr;
    return NthUniform(n, [&](const UNIFORMDATA* u) { return Owns(team->TeamId, u) && u->Code == code; });
}

UNIFORMDATA* Roster_FindUniformOfKind(int side, int kind, int n) {
    return NthUniform(n, [&](const UNIFORMDATA* u) { return Uniform_GetSide(u) == side && Uniform_GetKind(u) == kind; });
}

UNIFORMDATA* Roster_FindUniformOfKindNamed(int side, int kind, const kzwchar* name, int n) {
    return NthUniform(n, [&](const UNIFORMDATA* u) {
        return Uniform_GetSide(u) == side && Uniform_GetKind(u) == kind && u->Name && name &&
               KZString_WideEqual(u->Name, name);
    });
}

STADIUMDATA* Roster_FindArenaByType(int type) {
    for (uint32_t i = 0; i < Roster_GetArenaCount(); ++i)
        if (Roster_GetArenaByIndex(i)->ArenaType == type) return Roster_GetArenaByIndex(i);
    return nullptr;
}

int College_GetId(const COLLEGEDATA* college) { return static_cast<int>(Bits_Get(college->IdWord, 7, 11)); }

COLLEGEDATA* Roster_FindCollegeById(int id) {
    for (uint32_t i = 0; i < Roster_GetCollegeCount(); ++i)
        if (College_GetId(Roster_GetCollegeByIndex(i)) == id) return Roster_GetCollegeByIndex(i);
    return nullptr;
}

int Team_CountCoachesOfRole(const TEAMDATA* team, int role) {
    if (!team) return 0;
    int count = 0;
    for (COACHDATA* coach : team->Staff) count += coach && Coach_GetRole(coach) == role ? 1 : 0;
    return count;
}

namespace {

int FindSlot(const PLAYBOOKDATA* playbook, const PLAY_RECORD* play) {
    if (!playbook || !play) return -1;
    for (int slot = 0; slot < PLAYBOOK_SLOTS; ++slot)
        if (PlayData_GetPlay(Playbook_GetPlayRef(playbook, slot)) == play) return slot;
    return -1;
}

}  // namespace

void Playbook_SetSlot(PLAYBOOKDATA* playbook, int slot, uint32_t id) {
    if (playbook && slot >= 0 && slot < PLAYBOOK_SLOTS) playbook->Slots[slot] = id;
}

int Playbook_CountPlays(const PLAYBOOKDATA* playbook) {
    if (!playbook) return 0;
    int count = 0;
    for (int slot = PLAYBOOK_SLOTS - 1; slot >= 0; --slot) count += Playbook_GetPlayRef(playbook, slot) != 0 ? 1 : 0;
    return count;
}

bool Playbook_IsFull(const PLAYBOOKDATA* playbook) { return playbook && Playbook_CountPlays(playbook) == PLAYBOOK_SLOTS; }

bool Playbook_ContainsPlay(const PLAYBOOKDATA* playbook, const PLAY_RECORD* play) { return FindSlot(playbook, play) >= 0; }

int Playbook_InsertPlayAtFront(PLAYBOOKDATA* playbook, const PLAY_RECORD* play) {
    if (!playbook || !play || Playbook_IsFull(playbook)) return 0;
    for (int slot = PLAYBOOK_SLOTS - 1; slot > 0; --slot) playbook->Slots[slot] = playbook->Slots[slot - 1];
    playbook->Slots[0] = play->Id;
    return 1;
}

int Playbook_RemovePlay(PLAYBOOKDATA* playbook, const PLAY_RECORD* play) {
    int slot = FindSlot(playbook, play);
    if (slot < 0) return 0;
    playbook->Slots[slot] = 0;
    return 1;
}

int Playbook_ReplacePlay(PLAYBOOKDATA* playbook, const PLAY_RECORD* play, const PLAY_RECORD* new_play) {
    int slot = FindSlot(playbook, play);
    if (slot < 0) return 0;
    playbook->Slots[slot] = new_play ? new_play->Id : 0;
    return 1;
}
