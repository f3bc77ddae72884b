// What the roster asks of the career mode.
#pragma once

struct PLAYERDATA;

// Stores 1 June 2014, 11:59 as the game-mode block's date.
void CareerMode_SetStartDate();
// The career's own created player, null without a running career.
PLAYERDATA* CareerMode_GetPlayerData();
