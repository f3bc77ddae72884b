// The stoppages' neighbours until the bench, motion, presentation and game
// flow build them: the home point is the actor's stand spot 91.44 cm in
// front of his own position toward the court, the time-out resume flag is
// settable, and the rest is recorded in the AI call trace.
#include "basketball/ai/stoppage_services.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {
bool g_stoppage_timeout_resume = false;
}  // namespace

KZVECTOR4 Bench_GetHomePoint(AI_QBL_ACTOR* actor, int32_t variant) {
    if (!actor) return {0, 0, 0, 1};
    KZVECTOR4 home{actor->position.x, 0.0f, actor->position.z, 1.0f};
    if (variant == 0) home.x -= std::copysign(91.44f, home.x);
    return home;
}
void Bhv_FreezeCourtPlayers(uint32_t reason) { AiTrace_Record("Bhv_FreezeCourtPlayers", static_cast<float>(reason)); }
void Mvs_NoteStoppageLineUp(int32_t walk) { AiTrace_Record("Mvs_NoteStoppageLineUp", static_cast<float>(walk)); }
void Mvs_EndStoppage() { AiTrace_Record("Mvs_EndStoppage"); }
void GameFlow_RefreshOfficialsForRestart() { AiTrace_Record("GameFlow_RefreshOfficialsForRestart"); }
void GameFlow_RunRestartPresentation() { AiTrace_Record("GameFlow_RunRestartPresentation"); }
bool GameFlow_IsTimeoutResumeSet() { return g_stoppage_timeout_resume; }
void GameFlow_SetTimeoutResume(bool on) { g_stoppage_timeout_resume = on; }
int32_t Bhv_StartSituationAmbientStand(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Bhv_StartSituationAmbientStand", static_cast<float>(actor ? actor->actor_id : -1));
    return 2;
}
bool Bhv_TryGroupAmbientHere(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Bhv_TryGroupAmbientHere", static_cast<float>(actor ? actor->actor_id : -1));
    return false;
}
bool AI_IsBusyWithRestart(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}
bool Cheerleader_GetNearestPathPoint(AI_QBL_ACTOR* cheerleader, KZVECTOR4* out) {
    (void)cheerleader;
    (void)out;
    return false;
}
bool Mascot_IsOnPathSide(AI_QBL_ACTOR* mascot) {
    (void)mascot;
    return false;
}
void Mascot_SetState(AI_QBL_ACTOR* mascot, int32_t state) {
    AiTrace_Record("Mascot_SetState", static_cast<float>(mascot ? mascot->actor_id : -1), static_cast<float>(state));
}
void Cheer_StartSpotRoutine(AI_QBL_ACTOR* cheerleader) {
    AiTrace_Record("Cheer_StartSpotRoutine", static_cast<float>(cheerleader ? cheerleader->actor_id : -1));
}
void Cheerleaders_RunCommand(int32_t command) {
    AiTrace_Record("Cheerleaders_RunCommand", static_cast<float>(command));
}
void Mascots_RunCommand(int32_t command) { AiTrace_Record("Mascots_RunCommand", static_cast<float>(command)); }
void MopBoys_RunCommand(int32_t command) { AiTrace_Record("MopBoys_RunCommand", static_cast<float>(command)); }
void Coach_RunCommand(AI_QBL_ACTOR* coach, int32_t command) {
    AiTrace_Record("Coach_RunCommand", static_cast<float>(coach ? coach->actor_id : -1), static_cast<float>(command));
}
void Bhv_PushPauseOrdered(AI_QBL_ACTOR* actor, float seconds) {
    AiTrace_Record("Bhv_PushPauseOrdered", static_cast<float>(actor ? actor->actor_id : -1), seconds);
}
void GameFlow_SetStoppageReferencePoints() { AiTrace_Record("GameFlow_SetStoppageReferencePoints"); }
void GameFlow_ResetCourtReferencePoints() { AiTrace_Record("GameFlow_ResetCourtReferencePoints"); }
void Bhv_ResetAmbientTimes() { AiTrace_Record("Bhv_ResetAmbientTimes"); }
void Bench_RunLayoutHandler(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Bench_RunLayoutHandler", static_cast<float>(actor ? actor->actor_id : -1));
}
void Bench_UpdateReasonStatus(AI_QBL_ACTOR* actor, int32_t reason) {
    AiTrace_Record("Bench_UpdateReasonStatus", static_cast<float>(actor ? actor->actor_id : -1),
                   static_cast<float>(reason));
}
void HeadTracking_SetDefaultMode(AI_QBL_ACTOR* actor) {
    AiTrace_Record("HeadTracking_SetDefaultMode", static_cast<float>(actor ? actor->actor_id : -1));
}
void HeadTracking_SetLookAtActor(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target) {
    AiTrace_Record("HeadTracking_SetLookAtActor", static_cast<float>(actor ? actor->actor_id : -1),
                   static_cast<float>(target ? target->actor_id : -1));
}
void Facial_RefreshForGameState(AI_QBL_ACTOR* actor, int32_t flag) {
    AiTrace_Record("Facial_RefreshForGameState", static_cast<float>(actor ? actor->actor_id : -1),
                   static_cast<float>(flag));
}
void AI_SignalAmbientEvent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* partner) {
    (void)partner;
    AiTrace_Record("AI_SignalAmbientEvent", static_cast<float>(actor ? actor->actor_id : -1));
}
void Actor_SetBaseSteeringFlag(AI_QBL_ACTOR* actor, uint32_t flag, bool on) {
    AiTrace_Record("Actor_SetBaseSteeringFlag", static_cast<float>(flag), on ? 1.0f : 0.0f);
    (void)actor;
}
void StoppageServices_Reset() { g_stoppage_timeout_resume = false; }
