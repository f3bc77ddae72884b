// What the roster and the game-mode record ask of the career mode.
#pragma once

struct PLAYERDATA;
struct TEAMDATA;

// Stores 1 June 2014, 11:59 as the game-mode block's date.
void CareerMode_SetStartDate();
// The career's own created player, null without a running career.
PLAYERDATA* CareerMode_GetPlayerData();
// The career player's team, null without a running career.
TEAMDATA* CareerMode_GetTeamData();
// Until the career runs its own start: the player and team a career start
// (or a test) names; null for none.
void CareerMode_SetPlayerData(PLAYERDATA* player, TEAMDATA* team);
