// Stand-ins until the behaviours' phase hold, the set plays' phase entry, the transition window, the
// situation's team flag, the ball-handler designation and the coaching's
// time-out rules are built: the operations record their calls; no hold, no
// flag, nobody designated, and the time-out reason is settable (none).
#include "basketball/ai/teamai_phases_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
int32_t g_phases_standin_reason = 0;
}  // namespace

bool Bhv_ArePhaseChangesHeld() { return false; }
void SetPlay_EnterPhase(AI_TEAM* /*team*/) { AiTrace_Record("SetPlay_EnterPhase"); }
void SetPlay_ClearCurrent() { AiTrace_Record("SetPlay_ClearCurrent"); }
void Transition_OpenWindow() { AiTrace_Record("Transition_OpenWindow"); }
bool Situation_GetTeamFlag(const AI_TEAM* /*team*/) { return false; }
int32_t Coach_GetTimeoutReason(const AI_TEAM* /*team*/) { return g_phases_standin_reason; }
void Coach_SetTimeoutReasonForTests(int32_t reason) { g_phases_standin_reason = reason; }
bool Player_IsDesignatedBallHandler(const AI_PLAYER* /*player*/) { return false; }
