// The inbound's neighbours until game flow and presentation build them:
// settable flags, the restart stamp, the ball lane at the actor's own x, and
// a throw and a camera cut that are recorded in the AI call trace.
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
int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* actor, int32_t forced, float scale) {
    (void)forced;
    (void)scale;
    AiTrace_Record("Mvs_StartLooseBallPickup", static_cast<float>(actor ? actor->actor_id : -1));
    return 0;
}
void InboundFlowServices_Reset() { g_inbound_flow = INBOUND_FLOW_FACTS{}; }
