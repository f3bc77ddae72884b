// Injuries and availability: the injury fields of the player record, the
// availability state 0-4 (0 fit, 1-3 playing with less, 4 out), recovery,
// the injury's effect on ratings in play, and the team queries over them.
// Only injury slot 0 exists: other slots read as no injury and ignore writes.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterrecords.h"

constexpr int AVAILABILITY_OUT = 4;

int Player_GetInjuryType(const PLAYERDATA* player, int slot);
void Player_SetInjuryType(PLAYERDATA* player, int slot, int type);
int Player_GetInjuryDuration(const PLAYERDATA* player, int slot);
// The injury code's writer of the days left (0-1023).
void Player_SetInjuryDuration(PLAYERDATA* player, int slot, int days);
GAMEDATE Player_GetInjuryDate(const PLAYERDATA* player, int slot);
void Player_SetInjuryDate(PLAYERDATA* player, int slot, GAMEDATE date);
int Player_GetInjuryState(const PLAYERDATA* player, int slot);
void Player_SetInjuryState(PLAYERDATA* player, int slot, int state);
int Player_GetInjurySideBit(const PLAYERDATA* player, int slot);
void Player_SetInjurySideBit(PLAYERDATA* player, int slot, int value);
int Player_GetLastInjuryType(const PLAYERDATA* player, int slot);
void Player_SetLastInjuryType(PLAYERDATA* player, int slot, int type);
int Player_GetInjuryAccessory(const PLAYERDATA* player, int slot);
void Player_SetInjuryAccessory(PLAYERDATA* player, int slot, int index);
int Player_GetInjuryAccessoryStyle(const PLAYERDATA* player, int slot);
void Player_SetInjuryAccessoryStyle(PLAYERDATA* player, int slot, int style);
int Player_GetInjuryAccessoryColourA(const PLAYERDATA* player, int slot);
void Player_SetInjuryAccessoryColourA(PLAYERDATA* player, int slot, int colour);
int Player_GetInjuryAccessoryColourB(const PLAYERDATA* player, int slot);
void Player_SetInjuryAccessoryColourB(PLAYERDATA* player, int slot, int colour);
GAMEDATE Player_GetInjuryWordA(const PLAYERDATA* player, int slot);
void Player_SetInjuryWordA(PLAYERDATA* player, int slot, GAMEDATE date);
int Player_GetInjuryWordB(const PLAYERDATA* player, int slot);

// 1 or 2 (2 for slots other than 0).
int Player_GetInjurySide(const PLAYERDATA* player, int slot);
int Player_IsSeasonEndingInjury(const PLAYERDATA* player);
void Player_SetSeasonEndingInjury(PLAYERDATA* player, int value);
bool Player_IsInjured(const PLAYERDATA* player);
int Player_GetInjuredBodyPart(const PLAYERDATA* player, int slot);

int Player_GetAvailability(const PLAYERDATA* player, int slot);
bool Player_IsAvailableInSlot(const PLAYERDATA* player, int slot);
bool Player_IsAvailable(const PLAYERDATA* player);
bool Player_IsAvailableToPlay(const PLAYERDATA* player);
bool Player_IsPlayingThroughInjury(const PLAYERDATA* player);
// Whether the player can dress for a game: not out.
bool Player_IsAvailableForGame(const PLAYERDATA* player);

float Injury_ComputeRecovery(int type, int days, GAMEDATE injury_date, GAMEDATE current_date);
float Player_ComputeRecovery(const PLAYERDATA* player, int slot);
void Player_UpdateRecoveryPercent(PLAYERDATA* player, int slot);
float Player_GetRecoveryFraction(const PLAYERDATA* player, int slot);
GAMEDATE Player_GetInjuryReturnDate(const PLAYERDATA* player, int slot);
// The multiplier 0-1 that the in-game ratings apply.
float Player_GetInjuryFactor(const PLAYERDATA* player, int attribute);
// The threshold that availability state stands for in the injury's table.
float Injury_GetStateThreshold(int type, int state);

struct INJURY_REPORT {
    uint32_t Type;
    uint32_t Days;
    uint8_t RecoveryPercent;
    uint32_t SideBit;
    GAMEDATE Date;
    uint8_t State;
};
void Player_FillInjuryReport(const PLAYERDATA* player, INJURY_REPORT* report);
float InjuryReport_GetRecoveryFraction(const INJURY_REPORT* report);

int Team_CountInjuredPlayers(const TEAMDATA* team);
int Team_CountAvailablePlayers(const TEAMDATA* team);
PLAYERDATA* Team_GetNthAvailablePlayer(const TEAMDATA* team, int n);
bool Team_AreStartersAvailable(const TEAMDATA* team);
