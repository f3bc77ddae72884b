// What the tendency recorders ask of the game flow and the game
// statistics: a team's profile, the recording exclusions, the shot zone,
// date and time stamps and the season test.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;
struct TEAM_TENDENCY_PROFILE;

TEAM_TENDENCY_PROFILE* Team_GetTendencyProfile(const AI_TEAM* team);
void Team_SetTendencyProfileForTests(const AI_TEAM* team, TEAM_TENDENCY_PROFILE* profile);
bool AI_IsExcludedFromRecording(const AI_QBL_ACTOR* actor);
// The game statistics' current shot zone (0..14) of the shot in flight.
int32_t TendencyRec_GetCurrentShotZone();
void TendencyRec_SetCurrentShotZoneForTests(int32_t zone);
// The game statistics are told the mapped action of a recorded player.
void TendencyRec_NoteActionKind(AI_QBL_ACTOR* player, int32_t mapped_action);
// The game statistics' date stamp of today and the system time stamp.
uint32_t TendencyRec_GetDateStamp();
uint64_t TendencyRec_GetTimeStamp();
// Whether a win also counts as a season win (a season is loaded and its
// second test is false).
bool TendencyRec_IsSeasonWinCounted();
// The two season years the roster gives a special team; false without.
bool TendencyRec_GetTeamSeasonYears(const AI_TEAM* team, int32_t* first, int32_t* second);
// The game statistics' per-position counter of a team, for the recorded
// possession counts.
void TendencyRec_CountPosition(AI_TEAM* team, int32_t position);
