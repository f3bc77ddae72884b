// Contracts (seven yearly salaries, option, length and years left) and
// morale (0-100 with a log of its last 46 changes) with the player's last
// five games.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterrecords.h"

constexpr int CONTRACT_YEARS = 7;
constexpr int CONTRACT_MAX_SALARY = 35000000;
constexpr int MORALE_LOG_ENTRIES = 46;
constexpr int RECENT_GAMES = 5;

int Player_GetContractSalary(const PLAYERDATA* player, int year);
void Player_SetContractSalary(PLAYERDATA* player, int year, int salary);
void Player_FillContractSalaries(PLAYERDATA* player, int raise_kind, int years, int first_salary, int first_year);
void Player_ClearContract(PLAYERDATA* player);
void Player_AdvanceContractYear(PLAYERDATA* player);
int Player_GetContractOption(const PLAYERDATA* player);
void Player_SetContractOption(PLAYERDATA* player, int kind);
int Player_GetContractLength(const PLAYERDATA* player);
void Player_SetContractLength(PLAYERDATA* player, int years);
int Player_GetContractYearsLeft(const PLAYERDATA* player);
void Player_SetContractYearsLeft(PLAYERDATA* player, int years);
int Player_GetSeasonsWithTeam(const PLAYERDATA* player);
void Player_SetSeasonsWithTeam(PLAYERDATA* player, int seasons);
int Contract_GetOptionYears(int option_kind);
uint32_t Contract_GetOptionTextId(int option_kind);
bool Player_HasSeasonsWithTeam(const PLAYERDATA* player, int early);
int Player_GetFranchiseStatus(const PLAYERDATA* player);
void Player_SetFranchiseStatus(PLAYERDATA* player, int status);

float Player_GetMorale(const PLAYERDATA* player);
void Player_SetMorale(PLAYERDATA* player, float morale, int reason, int crossing);
void Player_LogMoraleChange(PLAYERDATA* player, int reason, float old_morale, float new_morale);
int Player_SumMoraleChanges(const PLAYERDATA* player, int reason);
void Player_ClearMoraleLog(PLAYERDATA* player);
void Player_OnMoraleCrossing(PLAYERDATA* player, float morale);

void Player_PushRecentGame(PLAYERDATA* player, float value, GAMEDATE date);
void Player_ClearRecentGames(PLAYERDATA* player);
float Player_GetRecentGameAverage(const PLAYERDATA* player, int stop_at_gap, int* count, int* score_sum);
