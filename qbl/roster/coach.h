// Coach and staff records: staff ratings, special abilities, traits, role,
// status and morale.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr int COACH_MAX_STAFF_RATING = 12;
constexpr uint16_t COACH_NO_TEAM = 0x7FF;
constexpr uint32_t COACH_NO_REFERENCE = 0xFFFF;

int Coach_GetStaffRating(const COACHDATA* coach, int kind);
void Coach_SetStaffRating(COACHDATA* coach, int kind, int value);
int Coach_GetSecondRating(const COACHDATA* coach, int kind);
void Coach_SetSecondRating(COACHDATA* coach, int kind, int value);
int Coach_GetSpecialAbility(const COACHDATA* coach, int slot);
void Coach_SetSpecialAbility(COACHDATA* coach, int slot, int id);
int Coach_CountSpecialAbilities(const COACHDATA* coach);
bool Coach_HasSpecialAbility(const COACHDATA* coach, int id);
bool Coach_AbilitiesCompatible(int a, int b);
// False in a franchise that does not allow staff abilities (for a non-zero
// id); otherwise true unless one of the person's abilities is compatible
// with id.
bool Coach_CanTakeAbility(const COACHDATA* coach, int id);
int Coach_GetRole(const COACHDATA* coach);
void Coach_SetRole(COACHDATA* coach, int role);
int Coach_GetRoleTrait(const COACHDATA* coach, int n);
void Coach_SetRoleTrait(COACHDATA* coach, int n, int value);
int Coach_GetTrait(const COACHDATA* coach, int n);
void Coach_SetTrait(COACHDATA* coach, int n, int value);
int Coach_GetSlotValue(const COACHDATA* coach, int n);
void Coach_SetSlotValue(COACHDATA* coach, int n, int value);
int Coach_GetTeamId(const COACHDATA* coach);
void Coach_SetTeamId(COACHDATA* coach, int team_id);
bool Coach_IsAvailable(const COACHDATA* coach);
bool Coach_IsStatus2(const COACHDATA* coach);
bool Coach_IsUnemployedOrAvailable(const COACHDATA* coach);
bool Coach_HasNoTeam(const COACHDATA* coach);
int Coach_GetMorale(const COACHDATA* coach);
// Only in the general-manager variant of the franchise.
void Coach_SetMorale(COACHDATA* coach, int value);
void Coach_ChangeMorale(COACHDATA* coach, int delta);
int Coach_AdjustMoraleDelta(int role, int delta);
// Keep a text that already lies in the roster's string pool, else point the
// name at a pooled copy; when the pool is full the name stays as it was.
void Coach_SetNameText1(COACHDATA* coach, const kzwchar* text);
void Coach_SetNameText2(COACHDATA* coach, const kzwchar* text);
// Every reference id of 0 becomes 0xFFFF.
void Roster_NormaliseCoachReferences();
