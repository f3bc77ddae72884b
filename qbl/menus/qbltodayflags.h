// The daily hub's flags that other screens read: whether its landing screen
// is the front end's current home, and its return from a game.
#pragma once

bool QBLToday_IsLandingActive();
void QBLToday_SetReturningFromGame(int value);
int QBLToday_GetReturningFromGame();
