// Until the controllers' time-outs and states, the team display, the
// notices and the game-type kinds exist: no time-out ever passes, no input
// is blocked, no controller state goes stale, the display flag and the
// two-sided notice are kept here, and the controller frames, resets and
// hooks record their calls.
#include "basketball/ai/con_upkeep_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
bool g_upkeep_both_teams_flag = false;
bool g_upkeep_two_sided_notice = false;
}  // namespace

int32_t GameType_GetKind() { return 0; }
bool Con_HasTimeoutPassed(const CON_CONTROLLER* /*controller*/) { return false; }
void Con_RefreshTimeout(CON_CONTROLLER* /*controller*/) {}
void Con_UpdateController(CON_CONTROLLER* /*controller*/, float possession_seconds) {
    AiTrace_Record("Con_UpdateController", possession_seconds);
}
bool Con_IsInputBlocked(const CON_CONTROLLER* /*controller*/) { return false; }
bool Con_IsStateStale(const CON_CONTROLLER* /*controller*/) { return false; }
void Con_ResetState(CON_CONTROLLER* /*controller*/) { AiTrace_Record("Con_ResetState"); }
void Con_Reinitialise(CON_CONTROLLER* /*controller*/) { AiTrace_Record("Con_Reinitialise"); }
void Player_RunRequestHook(AI_PLAYER* /*player*/, int32_t request) {
    AiTrace_Record("Player_RunRequestHook", static_cast<float>(request));
}
void TeamDisplay_SetBothTeamsFlag(bool on) { g_upkeep_both_teams_flag = on; }
bool TeamDisplay_GetBothTeamsFlag() { return g_upkeep_both_teams_flag; }
bool AiTeam_IsHalfCourtTeam(const AI_TEAM* /*team*/) { return false; }
bool Notice_IsTwoSidedPending() { return g_upkeep_two_sided_notice; }
void Notice_ClearTwoSided() { g_upkeep_two_sided_notice = false; }
void Notice_SetTwoSidedForTests(bool pending) { g_upkeep_two_sided_notice = pending; }
bool Career_IsGameActive() { return false; }
float GameClock_GetPossessionElapsed() { return 0.0f; }
