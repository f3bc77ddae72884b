// Stand-ins until the game flow keeps the teams' profiles and the game
// statistics keep shot zones, stamps and the season: a team's profile is
// whatever a test sets (none); nobody is excluded from recording; the shot
// zone is what a test sets (0); stamps are 0; no season win; no season years; the notes to
// the statistics are recorded in the AI call trace.
#include "basketball/ai/team_tendency_services.h"

#include "basketball/ai/ai_team.h"
#include "common/ai/ai_calltrace.h"

namespace {
TEAM_TENDENCY_PROFILE* g_tendency_standin_profiles[2] = {};
int32_t g_tendency_standin_zone = 0;
int32_t TendencyStandinSide(const AI_TEAM* team) {
    return team && team == AI_GetTeam(0) ? 0 : (team && team == AI_GetTeam(1) ? 1 : -1);
}
}  // namespace

TEAM_TENDENCY_PROFILE* Team_GetTendencyProfile(const AI_TEAM* team) {
    const int32_t side = TendencyStandinSide(team);
    return side < 0 ? nullptr : g_tendency_standin_profiles[side];
}
void Team_SetTendencyProfileForTests(const AI_TEAM* team, TEAM_TENDENCY_PROFILE* profile) {
    const int32_t side = TendencyStandinSide(team);
    if (side >= 0) g_tendency_standin_profiles[side] = profile;
}
bool AI_IsExcludedFromRecording(const AI_QBL_ACTOR* /*actor*/) { return false; }
int32_t TendencyRec_GetCurrentShotZone() { return g_tendency_standin_zone; }
void TendencyRec_SetCurrentShotZoneForTests(int32_t zone) { g_tendency_standin_zone = zone; }
void TendencyRec_NoteActionKind(AI_QBL_ACTOR* /*player*/, int32_t mapped_action) {
    AiTrace_Record("TendencyRec_NoteActionKind", static_cast<float>(mapped_action));
}
uint32_t TendencyRec_GetDateStamp() { return 0; }
uint64_t TendencyRec_GetTimeStamp() { return 0; }
bool TendencyRec_IsSeasonWinCounted() { return false; }
bool TendencyRec_GetTeamSeasonYears(const AI_TEAM* /*team*/, int32_t* /*first*/, int32_t* /*second*/) { return false; }
void TendencyRec_CountPosition(AI_TEAM* /*team*/, int32_t position) {
    AiTrace_Record("TendencyRec_CountPosition", static_cast<float>(position));
}
