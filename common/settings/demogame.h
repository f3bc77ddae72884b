// The demo game: a computer-against-computer game started from the menus
// with the default settings, the user's settings kept aside until it ends.
#pragma once

// The first call starts the demo (true), the next ends it (false).
bool DemoGame_Toggle();
bool DemoGame_IsActive();
int DemoGame_GetStartCount();
// The demo's teams: a quarter of the time one of the season's games of the
// current date, otherwise a pair the set-up picks.
void GameSetup_PickDemoTeams();
