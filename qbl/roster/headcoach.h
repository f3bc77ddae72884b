// The head coach's settings (the game plan's sliders and the playbook), the
// staff's special abilities, the morale-adjusted staff ratings, effective
// morale and its tiers, and the search for unemployed staff.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int HEAD_COACH_SETTING_COUNT = 25;
constexpr int TEAM_DEFAULT_PLAYBOOK = 30;

COACHDATA* Team_GetHeadCoach(const TEAMDATA* team);
int Team_GetPlaybookId(const TEAMDATA* team);
void Team_SetPlaybookId(TEAMDATA* team, int id);
int HeadCoach_GetSetting(const TEAMDATA* team, int setting);
void HeadCoach_RaiseSetting(TEAMDATA* team, int setting);
void HeadCoach_LowerSetting(TEAMDATA* team, int setting);
float HeadCoach_GetSettingFraction(const TEAMDATA* team, int setting);
bool Team_HasStaffAbility(const TEAMDATA* team, int ability);
int Team_GetStaffStarsA(const TEAMDATA* team);
int Team_GetStaffStarsB(const TEAMDATA* team);

bool Coach_AddSpecialAbility(COACHDATA* coach, int ability);
void Coach_ClearSpecialAbilities(COACHDATA* coach);
int Coach_GetAdjustedStaffRating(const COACHDATA* coach, int kind);
int Coach_GetEffectiveMorale(const COACHDATA* coach);
int Coach_GetMoraleTier(const COACHDATA* coach);
uint32_t Coach_GetMoraleTextId(const COACHDATA* coach);
COACHDATA* Roster_FindFreeCoach(int n, int role, const COACHDATA* excluded);
