// The inbound's neighbours until game flow and presentation build them:
// settable flags, the restart stamp, the ball lane at the actor's own x, no
// court-side obstacles unless a test sets them, and a throw and a camera cut
// that are recorded in the AI call trace.
#include "basketball/ai/inbound_flow_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct INBOUND_FLOW_FACTS {
    bool slow_restart = false;
    bool quick_inbound = false;
    bool half_court_frontcourt = false;
    bool baseline_run = true;
    bool receivers_ready = true;
    bool presentation_allows = true;
    AI_QBL_ACTOR* official = nullptr;
    bool official_handed = false;
    float last_restart = -1.0e9f;
    bool set_up_done = false;
    bool take_back_event_done = false;
    INBOUND_OBSTACLE_BOX obstacles[32] = {};
    bool obstacle_set[32] = {};
};
INBOUND_FLOW_FACTS g_inbound_flow;

}  // namespace

bool GameFlow_IsSlowRestart() {
    const int32_t state = GameType_GetGameState();
    return g_inbound_flow.slow_restart && (state == 8 || state == 14 || state == 18) &&
           GameFlow_GetState()->inbound_phase == 1;
}
void GameFlow_SetSlowRestartFlag(bool on) { g_inbound_flow.slow_restart = on; }
bool GameFlow_IsRestartPhase3() { return GameFlow_GetState()->inbound_phase == 3; }
bool GameFlow_IsQuickInbound() { return g_inbound_flow.quick_inbound; }
void GameFlow_SetQuickInbound(bool on) { g_inbound_flow.quick_inbound = on; }
bool GameFlow_IsHalfCourtRules() { return GameType_GetRuleFlag(5) != 0 || g_inbound_flow.half_court_frontcourt; }
void GameFlow_SetHalfCourtFrontcourt(bool on) { g_inbound_flow.half_court_frontcourt = on; }
bool GameFlow_IsBaselineRunAllowed() { return g_inbound_flow.baseline_run; }
void GameFlow_SetBaselineRunAllowed(bool on) { g_inbound_flow.baseline_run = on; }
bool AI_AreReceiversReady() { return g_inbound_flow.receivers_ready; }
void AI_SetReceiversReady(bool ready) { g_inbound_flow.receivers_ready = ready; }
bool Presentation_AllowsInboundPass() { return g_inbound_flow.presentation_allows; }
void Presentation_SetAllowsInboundPass(bool allows) { g_inbound_flow.presentation_allows = allows; }
AI_QBL_ACTOR* GameFlow_GetAdministeringOfficial() { return g_inbound_flow.official; }
bool GameFlow_HasOfficialHandedBall() { return g_inbound_flow.official_handed; }
void GameFlow_SetAdministeringOfficial(AI_QBL_ACTOR* official, bool handed) {
    g_inbound_flow.official = official;
    g_inbound_flow.official_handed = handed;
}
float GameFlow_GetLastRestartTime() { return g_inbound_flow.last_restart; }
void GameFlow_StampRestartTime(float time) { g_inbound_flow.last_restart = time; }
bool AI_IsRecentRestart() {
    const float window = GameType_GetGameState() == 10 ? 2.0f : 5.0f;
    return Bhv_GetGameTime() - g_inbound_flow.last_restart < window;
}
void AI_ThrowBallToActor(AI_QBL_ACTOR* thrower, AI_QBL_ACTOR* receiver, int32_t flags) {
    (void)flags;
    AiTrace_Record("AI_ThrowBallToActor", static_cast<float>(thrower ? thrower->actor_id : -1),
                   static_cast<float>(receiver ? receiver->actor_id : -1));
}
void Presentation_CutWithFade() { AiTrace_Record("Presentation_CutWithFade"); }
float AI_GetBallAdvanceLaneX(const AI_QBL_ACTOR* actor) { return actor ? actor->position.x : 0.0f; }
void AI_GetDefenseDestination(AI_QBL_ACTOR* defender, float lookahead, KZVECTOR4* out) {
    (void)lookahead;
    if (defender && out) *out = defender->position;
}
float Bhv_RestartSpeedRamp(AI_QBL_ACTOR* actor, float current, float wanted, float lo, float hi) {
    (void)actor;
    (void)current;
    return wanted < lo ? lo : (wanted > hi ? hi : wanted);
}
void TeamAi_RegisterInboundSpot(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    AiTrace_Record("TeamAi_RegisterInboundSpot", static_cast<float>(actor ? actor->actor_id : -1), spot.z);
}
int32_t Bhv_MoveToReceivePass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* passer, const KZVECTOR4& spot,
                              const KZVECTOR4& team_spot) {
    (void)passer;
    (void)team_spot;
    AiTrace_Record("Bhv_MoveToReceivePass", static_cast<float>(actor ? actor->actor_id : -1));
    return actor ? Bhv_MoveTowardPointSimple(actor, spot, 0.625f, 0.0f, BHV_MOVE_STEERED, 0.0f) : 0;
}
bool TeamAi_IsRestartSetUpDone() { return g_inbound_flow.set_up_done; }
void TeamAi_SetRestartSetUpDone(bool done) { g_inbound_flow.set_up_done = done; }
void TeamAi_TransferUserControl(AI_QBL_ACTOR* from, AI_QBL_ACTOR* to) {
    if (!from || !to || !from->controller || !to->controller) return;
    AiTrace_Record("TeamAi_TransferUserControl", static_cast<float>(from->actor_id), static_cast<float>(to->actor_id));
    to->controller->slot = from->controller->slot;
    from->controller->slot = -1;
}
bool User_IsSlotLocked(int32_t user_slot) {
    (void)user_slot;
    return false;
}
int32_t TeamAi_GetTeamSetting(const AI_QBL_ACTOR* member, int32_t setting) {
    (void)member;
    (void)setting;
    return 0;
}
bool GameFlow_IsInboundHurried() { return false; }
int32_t TeamAi_GetPlayRecordState(const AI_QBL_ACTOR* member) {
    (void)member;
    return 0;
}
void TeamAi_RunInboundSetPlayStep(AI_QBL_ACTOR* inbounder) {
    AiTrace_Record("TeamAi_RunInboundSetPlayStep", static_cast<float>(inbounder ? inbounder->actor_id : -1));
}
int32_t Bhv_PickNearTeammateSlot(AI_QBL_ACTOR* actor) {
    (void)actor;
    return 1;
}
bool AI_GetCourtSideObstacle(int32_t index, INBOUND_OBSTACLE_BOX* out) {
    if (index < 0 || index >= 32 || !g_inbound_flow.obstacle_set[index]) return false;
    *out = g_inbound_flow.obstacles[index];
    return true;
}
void AI_SetCourtSideObstacleForTests(int32_t index, const INBOUND_OBSTACLE_BOX& box) {
    if (index < 0 || index >= 32) return;
    g_inbound_flow.obstacles[index] = box;
    g_inbound_flow.obstacle_set[index] = true;
}
bool Mvs_TryStartLongRun(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    (void)spot;
    AiTrace_Record("Mvs_TryStartLongRun", static_cast<float>(actor ? actor->actor_id : -1));
    return false;
}
bool Mvs_IsInArrivalNode(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}
bool GameFlow_TakeTakeBackEventFlag() {
    if (g_inbound_flow.take_back_event_done) return false;
    g_inbound_flow.take_back_event_done = true;
    return true;
}
void InboundFlowServices_Reset() { g_inbound_flow = INBOUND_FLOW_FACTS{}; }
