// The exhibition game the front end starts straight from a tile or a
// landing: team ids 25 at home and 10 away, one controller on the home side.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

constexpr int32_t EXHIBITION_HOME_TEAM_ID = 25;
constexpr int32_t EXHIBITION_AWAY_TEAM_ID = 10;

// Sets the two teams, the home team's arena and both team ids; false (and
// nothing set) when either team is missing from the roster.
bool Exhibition_SetUpTeams();
bool Exhibition_SetUpTeamsById(int32_t home_team_id, int32_t away_team_id);
// Sets the teams up and starts the game: every user slot without a side but
// the controller's at home, the loading screen of the context, set-up mode 1
// and a normal game type, then the game menu. False when a team is missing.
bool Exhibition_Start(MENUKIT_MENU_STACK* stack, int32_t controller, int32_t loading_context);
// Everything the start does before it pushes the game menu.
bool Exhibition_Prepare(int32_t controller, int32_t loading_context);
// The match itself for any two team ids: teams, the home arena and the ids,
// the controller alone on the home side, set-up mode 1 and a normal game
// type as the current one. False (and nothing set) when a team is missing.
bool Exhibition_PrepareMatch(int32_t home_team_id, int32_t away_team_id, int32_t controller);
