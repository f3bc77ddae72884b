// Player record fields and the small services around them: birth and age,
// positions, jersey and draft fields, the previous teams, the two-level flag
// set and the pair values, lineup membership and constant look-ups.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterrecords.h"

constexpr int PLAYER_POSITION_NONE = 5;
constexpr uint16_t PLAYER_NO_TEAM_ID = 0xFFFF;
// Birth years below this are ages kept in place of a birth date.
constexpr int PLAYER_BIRTH_YEAR_IS_AGE_BELOW = 1900;
// The year ages count from outside the franchise and career modes.
constexpr int PLAYER_AGE_BASE_YEAR = 2014;

uint16_t Player_GetAltId(const PLAYERDATA* player);
void Player_SetAltId(PLAYERDATA* player, uint16_t id);
int Player_GetBirthYear(const PLAYERDATA* player);
int Player_GetBirthMonth(const PLAYERDATA* player);
int Player_GetBirthDay(const PLAYERDATA* player);
// month 1-12, day 1-31; a year below 1900 is an age.
void Player_SetBirth(PLAYERDATA* player, int year, int month, int day);
int Player_GetSlotKind(const PLAYERDATA* player);
bool Player_IsInUse(const PLAYERDATA* player);
void Player_SetInUse(PLAYERDATA* player, bool in_use);
int Player_GetJerseyNumber(const PLAYERDATA* player);
// Values beyond a field are stored as the field's largest value.
void Player_SetJerseyNumber(PLAYERDATA* player, int number);
int Player_GetPosition(const PLAYERDATA* player);
void Player_SetPosition(PLAYERDATA* player, int position);
int Player_GetSecondPosition(const PLAYERDATA* player);
int Player_GetYearsPro(const PLAYERDATA* player);
void Player_SetYearsPro(PLAYERDATA* player, int years);
int Player_GetDraftRound(const PLAYERDATA* player);
void Player_SetDraftRound(PLAYERDATA* player, int round);
int Player_GetDraftPick(const PLAYERDATA* player);
void Player_SetDraftPick(PLAYERDATA* player, int pick);
int Player_GetDraftYear(const PLAYERDATA* player);
// The signed 5-bit player type.
int Player_GetPlayerType(const PLAYERDATA* player);
void Player_SetPlayerType(PLAYERDATA* player, int type);
int Player_GetNickname(const PLAYERDATA* player);
// The 7-bit fatigue value (0-100), bits 15-21 of the record's word 185.
int Player_GetFatigue(const PLAYERDATA* player);
void Player_SetFatigue(PLAYERDATA* player, int fatigue);

// Age in years: a stored age as it is; from the mode's current date in the
// franchise and career modes; otherwise 2014 minus the birth year.
int Player_GetAge(const PLAYERDATA* player);
int Player_GetAgeAt(const PLAYERDATA* player, GAMEDATE date);
// Years as Player_GetAge; days since the last birthday in the franchise and
// career modes, 0 otherwise.
void Player_GetAgeYearsDays(const PLAYERDATA* player, int* years, int* days);
bool Player_IsValidBirthDay(const PLAYERDATA* player, int day);

TEAMDATA* Player_GetTeamOnDate(const PLAYERDATA* player, GAMEDATE date);

// Flag n (0-29) has level 0-2 across the two masks.
int Player_GetFlagLevel(const PLAYERDATA* player, int flag);
void Player_SetFlagLevel(PLAYERDATA* player, int flag, int level);
void Player_ClearFlagLevels(PLAYERDATA* player);
int Player_GetPairValue(const PLAYERDATA* player, int kind);
void Player_SetPairValue(PLAYERDATA* player, int kind, int value);
bool Player_IsLeftHanded(const PLAYERDATA* player);
int Position_GetGroup(int position);
int Player_GetPositionGroup(const PLAYERDATA* player);
bool Team_IsLineupPlayer(const TEAMDATA* team, const PLAYERDATA* player);
bool Team_IsLineupSlotPlayer(const TEAMDATA* team, const PLAYERDATA* player, int slot);
// Whether a span of days from the mode's current date reaches the next
// 15 June; false for 0 days or without a valid current date.
bool Season_SpanReachesSeasonEnd(int days);
int Rating_GetProgressionClass(int attribute);
int CompareInts(int a, int b);
