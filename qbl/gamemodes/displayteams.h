// What menus page through: the display teams of the current mode, the
// user-controlled teams, and the uniforms of the set-up's two sides.
#pragma once

struct TEAMDATA;

// Kind 0: the league teams; otherwise the mode's teams, at most 30 outside
// the playoffs; in the playoffs the mode's teams that take part.
int GameMode_GetDisplayTeamCount();
// The display team after (before) the current one, wrapping; from none, the
// first (last). It becomes current.
TEAMDATA* GameMode_AdvanceDisplayTeam();
TEAMDATA* GameMode_RetreatDisplayTeam();
// The display team at a display position (null outside the count).
TEAMDATA* GameMode_GetDisplayTeamAt(int index);

// Steps the mode's current user team through the user-controlled teams,
// wrapping, and selects the new one.
void GameMode_NextUserTeam();
void GameMode_PrevUserTeam();

// How many of the team's uniforms pass the filter.
int Team_CountSelectableUniforms(const TEAMDATA* team, int filter);
// Steps the side's uniform through its team's uniforms (wrapping) to the
// next (previous) one that passes the filter; true when it changed.
bool GameMode_NextUniform(bool home, int filter);
bool GameMode_PrevUniform(bool home, int filter);
bool GameMode_NextHomeUniform(int filter);
bool GameMode_NextAwayUniform(int filter);
bool GameMode_PrevHomeUniform(int filter);
bool GameMode_PrevAwayUniform(int filter);
