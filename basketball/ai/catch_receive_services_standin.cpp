// The least of the motion-layer and game-flow services the catching and
// receiving behaviours call: the catch start and the locomotion requests are
// recorded, the back-court state is what a test sets.
#include "basketball/ai/catch_receive_services.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {
bool g_catch_receive_back_court_state = false;
}

bool Mvs_TryStartCatch(AI_QBL_ACTOR* receiver, AI_BALL* ball, const BHV_CATCH& catch_behaviour) {
    (void)receiver, (void)ball, (void)catch_behaviour;
    AiTrace_Record("Mvs_TryStartCatch");
    return false;
}

void Mvs_CancelArrivalRequest(AI_QBL_ACTOR* actor) {
    AiTrace_Record("Mvs_CancelArrivalRequest", actor ? static_cast<float>(actor->actor_id) : -1.0f);
}

void Mvs_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t arrival_mode, float arrival_time,
                            float distance_limit) {
    (void)actor, (void)arrival_time, (void)distance_limit, (void)point;
    AiTrace_Record("Mvs_RequestMoveToPoint", point.x, static_cast<float>(arrival_mode));
}

void Mvs_SetLocomotionHint(AI_QBL_ACTOR* actor, int32_t hint, bool on) {
    (void)actor;
    AiTrace_Record("Mvs_SetLocomotionHint", static_cast<float>(hint), on ? 1.0f : 0.0f);
}

bool AI_IsInsideCourtLines(const AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(actor->position.x) < court->HalfWidth && std::fabs(actor->position.z) < court->HalfLength;
}

bool AI_BackCourtState() { return g_catch_receive_back_court_state; }
void AI_SetBackCourtStateForTest(bool armed) { g_catch_receive_back_court_state = armed; }
