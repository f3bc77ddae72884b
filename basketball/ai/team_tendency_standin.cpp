// Stand-ins until the game flow keeps the teams' profiles and the
// recording block: a team's profile is whatever a test sets (none); nobody
// is excluded from recording; the block's events are recorded in the AI
// call trace.
#include "basketball/ai/team_tendency_services.h"

#include "basketball/ai/ai_team.h"
#include "common/ai/ai_calltrace.h"

namespace {
TEAM_TENDENCY_PROFILE* g_tendency_standin_profiles[2] = {};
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
void TendencyRec_CountEvent(AI_QBL_ACTOR* /*actor*/, int32_t event) {
    AiTrace_Record("TendencyRec_CountEvent", static_cast<float>(event));
}
