// Stand-ins until the base defence, the situations, the zone plan update,
// the transition pick-up and the coaching's defence choices are built: the
// operations record their calls; the base defence is the default state,
// there is no preferred one and the defence value is 0; the position
// providers put a defender on his man's spot (or his own).
#include "basketball/ai/teamai_state_services.h"

#include "basketball/ai/ai_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {
void TeamAiStateStandinPosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent) {
    if (opponent) *target = opponent->position;
    else if (defender) *target = defender->position;
}
}  // namespace

void TeamAi_EnterBaseDefence(AI_TEAM* /*team*/) { AiTrace_Record("TeamAi_EnterBaseDefence"); }
int32_t TeamAi_UpdateBaseDefence(AI_TEAM* /*team*/) { return 0; }
void TeamAi_ExitPress(AI_TEAM* /*team*/, int32_t new_state, int32_t /*caller*/, int32_t /*quiet*/) {
    AiTrace_Record("TeamAi_ExitPress", static_cast<float>(new_state));
}
void TeamAi_GetManPosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                           const TEAMAI_STATE_DESCRIPTOR* /*descriptor*/) {
    TeamAiStateStandinPosition(target, defender, opponent);
}
void TeamAi_GetRestartPosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                               const TEAMAI_STATE_DESCRIPTOR* /*descriptor*/) {
    TeamAiStateStandinPosition(target, defender, opponent);
}
void Situation_EnterDefenceState(AI_TEAM* /*team*/) { AiTrace_Record("Situation_EnterDefenceState"); }
int32_t Situation_UpdateDefenceState(AI_TEAM* /*team*/) { return 0; }
void Situation_GetDefencePosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                                  const TEAMAI_STATE_DESCRIPTOR* /*descriptor*/) {
    TeamAiStateStandinPosition(target, defender, opponent);
}
void ZoneDefense_ClearShared() { AiTrace_Record("ZoneDefense_ClearShared"); }
int32_t Coach_GetDefaultDefenceState(const AI_TEAM* /*team*/) { return TEAMAI_STATE_BASE; }
int32_t Coach_GetPreferredDefenceState(const AI_TEAM* /*team*/) { return 0; }
int32_t Coach_GetDefenceValue(const AI_TEAM* /*team*/) { return 0; }
bool Situation_HasFreeDefence() { return false; }
bool Situation_HasFixedDefence() { return false; }
