// Stand-ins of the officials', jump-ball and free-throw neighbours: each
// records its call in the AI call trace and answers "nothing happens"
// unless a test sets an answer.
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/sideline_staging.h"
#include "common/ai/ai_calltrace.h"

namespace {
struct OfficiatingStandInAnswers {
    bool skip_tip_delay = false;
    bool has_review_spot = false;
    KZVECTOR4 review_spot{0, 0, 0, 1};
    bool shooter_ready = true;
    bool positioned_playing = false;
    float positioned_time = 0.0f;
};
OfficiatingStandInAnswers g_officiating_answers;

float OfficiatingActorId(const AI_QBL_ACTOR* actor) { return actor ? static_cast<float>(actor->actor_id) : -1.0f; }
}  // namespace

void Mvs_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4&, int32_t arrival_action, int32_t, float) {
    AiTrace_Record("Mvs_RequestMoveToPoint", OfficiatingActorId(actor), static_cast<float>(arrival_action));
}
bool Mvs_HoldAtSpot(AI_QBL_ACTOR* actor, const KZVECTOR4&, int32_t) {
    AiTrace_Record("Mvs_HoldAtSpot", OfficiatingActorId(actor));
    return false;
}
void Mvs_EnsureFreeThrowState(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_EnsureFreeThrowState", OfficiatingActorId(actor));
}
void Mvs_StartFreeThrowRoutine(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_StartFreeThrowRoutine", OfficiatingActorId(actor));
}
void Mvs_StartFreeThrowWaitForPass(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_StartFreeThrowWaitForPass", OfficiatingActorId(actor));
}
bool Mvs_TryStepIntoPlace(AI_QBL_ACTOR* actor, const KZVECTOR4&, int32_t) {
    AiTrace_Record("Mvs_TryStepIntoPlace", OfficiatingActorId(actor));
    return false;
}
void Mvs_StartFreeThrowAmbientStand(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_StartFreeThrowAmbientStand", OfficiatingActorId(actor));
}
void World_StartFreeThrowTimeScale() { AiTrace_Record("World_StartFreeThrowTimeScale"); }
void Mvs_StartShotSelection(AI_QBL_ACTOR* actor, float seconds) {
    AiTrace_Record("Mvs_StartShotSelection", OfficiatingActorId(actor), seconds);
}
void Mvs_StartJumpBallStance(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_StartJumpBallStance", OfficiatingActorId(actor));
}
bool Mvs_TryJumpBallWatchStance(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_TryJumpBallWatchStance", OfficiatingActorId(actor));
    return true;
}
void AI_WarpIntoTossPose(AI_QBL_ACTOR* official, const KZVECTOR4& spot, int32_t heading) {
    AiTrace_Record("AI_WarpIntoTossPose", OfficiatingActorId(official), static_cast<float>(heading));
    AI_WarpActorTo(official, spot.x, spot.z);
    Mvs_SetActorDirection(official, static_cast<uint32_t>(heading) & 0xffffu);
}
uint32_t Actor_GetHeadingToTarget(AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return Mvs_GetActorDirection(actor);
    return AI_HeadingOf(ball->body.position.x - actor->position.x, ball->body.position.z - actor->position.z);
}

void Mvs_PlayPositionedAnimation(AI_QBL_ACTOR* actor, const ANM_ANIMATION*, const KZVECTOR4&, int32_t, float,
                                 float first_time, float) {
    AiTrace_Record("Mvs_PlayPositionedAnimation", OfficiatingActorId(actor), first_time);
}
bool Mvs_IsPlayingPositionedAnimation(AI_QBL_ACTOR*, float* current_time) {
    if (current_time) *current_time = g_officiating_answers.positioned_time;
    return g_officiating_answers.positioned_playing;
}
void Mvs_SetPositionedAnimationForTests(bool playing, float current_time) {
    g_officiating_answers.positioned_playing = playing;
    g_officiating_answers.positioned_time = current_time;
}
void HeadTracking_SetMode(AI_QBL_ACTOR* actor, int32_t mode) {
    AiTrace_Record("HeadTracking_SetMode", OfficiatingActorId(actor), static_cast<float>(mode));
}
void Presentation_LateGameReviewHook() { AiTrace_Record("Presentation_LateGameReviewHook"); }
bool Presentation_SkipTipDelay() { return g_officiating_answers.skip_tip_delay; }
void Presentation_SetSkipTipDelay(bool skip) { g_officiating_answers.skip_tip_delay = skip; }
void Overlay_OnInboundHandOver() { AiTrace_Record("Overlay_OnInboundHandOver"); }
void AI_StartTipOff() { AiTrace_Record("AI_StartTipOff"); }
bool Arena_GetReviewSpot(KZVECTOR4* spot) {
    if (!g_officiating_answers.has_review_spot) return false;
    if (spot) *spot = g_officiating_answers.review_spot;
    return true;
}
void Arena_SetReviewSpotForTests(const KZVECTOR4* spot) {
    g_officiating_answers.has_review_spot = spot != nullptr;
    if (spot) g_officiating_answers.review_spot = *spot;
}

bool Team_IsInboundSetUpReady(AI_TEAM*) { return true; }
bool AI_IsFreeThrowShooterReady(AI_QBL_ACTOR*) { return g_officiating_answers.shooter_ready; }
void AI_SetFreeThrowShooterReadyForTests(bool ready) { g_officiating_answers.shooter_ready = ready; }
void FreeThrow_ClearPauseValues() { AiTrace_Record("FreeThrow_ClearPauseValues"); }
bool GameFlow_IsReviewFlagSet() { return false; }
void Bench_ResetBenchPlayers() { AiTrace_Record("Bench_ResetBenchPlayers"); }
bool GameFlow_IsFreeThrowPending() { return FreeThrowTrip_GetRemaining() > 0; }
void FreeThrow_RegisterBoxOutPair(AI_QBL_ACTOR* inner, AI_QBL_ACTOR* partner) {
    AiTrace_Record("FreeThrow_RegisterBoxOutPair", OfficiatingActorId(inner), OfficiatingActorId(partner));
}
