// Team records: kind, division and conference, roster and staff slots,
// custom names, user control; the league order of the roster's teams.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr int TEAM_KIND_LEAGUE = 0;
constexpr int TEAM_KIND_SPECIAL_A = 2;
constexpr int TEAM_KIND_CUSTOM = 3;
constexpr int TEAM_KIND_SPECIAL_B = 16;
constexpr int LEAGUE_TEAM_COUNT = 30;
constexpr uint16_t TEAM_NO_MODE_INDEX = 0x7FFF;
constexpr uint8_t TEAM_NO_PLAYOFF_SEED = 16;

int Team_GetKind(const TEAMDATA* team);
void Team_SetKind(TEAMDATA* team, int kind);
bool Team_IsSpecialKind(const TEAMDATA* team);
int Team_GetDivision(const TEAMDATA* team);
void Team_SetDivision(TEAMDATA* team, int division);
// 1 for divisions 0-2, 0 for 3-5, 2 for any other division and a null team.
int Team_GetConference(const TEAMDATA* team);
int Team_GetConferenceOfDivision(int division);
// The players who can dress for a game: min(roster count, 13).
int Team_GetActiveRosterCount(const TEAMDATA* team);
uint16_t Team_GetTeamId(const TEAMDATA* team);
STADIUMDATA* Team_GetArena(const TEAMDATA* team);
// Staff slot 0-8; null for a higher slot, a null team or a non-zero flag.
COACHDATA* Team_GetCoach(const TEAMDATA* team, int slot, int flag);
// Custom teams only: names and cities keep 15 characters, the abbreviation 3.
void Team_SetCustomNames(TEAMDATA* team, const kzwchar* name, const kzwchar* abbreviation, const kzwchar* city,
                         const kzwchar* second_city, const kzwchar* second_name);
// Bit 31 of the control word, kept only for a team with a mode index.
bool Team_IsUserControlled(const TEAMDATA* team);
void Team_SetUserControlled(TEAMDATA* team, int on);
int Team_GetPlayoffSeed(const TEAMDATA* team);
void Team_SetPlayoffSeed(TEAMDATA* team, int seed);

// League order: roster teams 0-29, then the custom teams that hold players.
int Roster_GetLeagueTeamCount();
TEAMDATA* Roster_GetLeagueTeam(int league_index);
