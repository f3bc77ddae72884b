#include "qbl/gamemodes/careermode.h"

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/gamedate.h"

void CareerMode_SetStartDate() { GameMode_SetToday(Date_Make(2014, 5, 1, 11, 59)  /* months count from 0 */); }

// No career runs yet.
PLAYERDATA* CareerMode_GetPlayerData() { return nullptr; }
