// What a team reaches through the roster tables: its uniforms (found by the
// owner's team id and side), arena, college, staff by role and playbook slots.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/coaching/playdata.h"
#include "qbl/roster/rosterrecords.h"

constexpr int UNIFORM_SIDE_HOME = 0;
constexpr int UNIFORM_SIDE_AWAY = 1;

int Uniform_GetSide(const UNIFORMDATA* uniform);
// The signed 8-bit kind (0 the team's standard uniform).
int Uniform_GetKind(const UNIFORMDATA* uniform);
void Uniform_SetSideAndKind(UNIFORMDATA* uniform, int side, int kind);

int Team_GetUniformCount(const TEAMDATA* team);
UNIFORMDATA* Team_GetNthUniform(const TEAMDATA* team, int n);
int Team_GetUniformIndex(const TEAMDATA* team, const UNIFORMDATA* uniform);
int Roster_CountTeamUniforms(int side, uint32_t team_id);
int Team_CountHomeUniforms(const TEAMDATA* team);
int Team_CountAwayUniforms(const TEAMDATA* team);
// The n-th uniform of that owner and side; the first one when n is not below their count.
UNIFORMDATA* Roster_GetTeamUniformBySide(int side, uint32_t team_id, int n);
UNIFORMDATA* Team_GetHomeUniform(const TEAMDATA* team, int n);
UNIFORMDATA* Team_GetAwayUniform(const TEAMDATA* team, int n);
// The first uniform of the team and side whose kind is 0.
UNIFORMDATA* Team_GetUniform(int side, const TEAMDATA* team);
UNIFORMDATA* Team_GetUniformByCode(const TEAMDATA* team, int code, int n);
UNIFORMDATA* Roster_FindUniformOfKind(int side, int kind, int n);
UNIFORMDATA* Roster_FindUniformOfKindNamed(int side, int kind, const kzwchar* name, int n);

STADIUMDATA* Roster_FindArenaByType(int type);
int College_GetId(const COLLEGEDATA* college);
COLLEGEDATA* Roster_FindCollegeById(int id);
int Team_CountCoachesOfRole(const TEAMDATA* team, int role);

// Playbook slots hold play ids; a slot matches a play when its packed play
// reference names that play's record.
void Playbook_SetSlot(PLAYBOOKDATA* playbook, int slot, uint32_t id);
int Playbook_CountPlays(const PLAYBOOKDATA* playbook);
bool Playbook_IsFull(const PLAYBOOKDATA* playbook);
bool Playbook_ContainsPlay(const PLAYBOOKDATA* playbook, const PLAY_RECORD* play);
int Playbook_InsertPlayAtFront(PLAYBOOKDATA* playbook, const PLAY_RECORD* play);
int Playbook_RemovePlay(PLAYBOOKDATA* playbook, const PLAY_RECORD* play);
int Playbook_ReplacePlay(PLAYBOOKDATA* playbook, const PLAY_RECORD* play, const PLAY_RECORD* new_play);
