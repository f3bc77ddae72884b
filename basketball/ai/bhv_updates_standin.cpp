// The per-frame updates of behaviours whose walking, watching and waiting
// belong to the later behaviour updates: each records its call and keeps
// its behaviour on the stack.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_coach.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_sideline.h"
#include "basketball/ai/bhv_worldstart.h"
#include "common/ai/ai_calltrace.h"

namespace {
int32_t BhvUpdateStandIn(const char* name, const AI_QBL_ACTOR* actor) {
    AiTrace_Record(name, actor ? static_cast<float>(actor->actor_id) : -1.0f);
    return 0;
}
}  // namespace

int32_t BHV_BENCHPLAYONESHOT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHPLAYONESHOT", actor); }
int32_t BHV_BENCHOBSERVEGAME::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHOBSERVEGAME", actor); }
int32_t BHV_BENCHMOVETOPOINT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHMOVETOPOINT", actor); }
int32_t BHV_BENCHSTANDANDWAIT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHSTANDANDWAIT", actor); }
int32_t BHV_BENCHSQUATANDWAIT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHSQUATANDWAIT", actor); }
int32_t BHV_BENCHGOTOSEAT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_BENCHGOTOSEAT", actor); }
int32_t BHV_COACHOBSERVEGAME::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_COACHOBSERVEGAME", actor); }
int32_t BHV_COACHMOVETOPOINT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_COACHMOVETOPOINT", actor); }
int32_t BHV_COACHPACE::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_COACHPACE", actor); }
int32_t BHV_CAMERAMANMOVEONCOURT::Update(AI_QBL_ACTOR* actor) {
    return BhvUpdateStandIn("BHV_CAMERAMANMOVEONCOURT", actor);
}
int32_t BHV_CAMERAMANFOLLOWSIDEREP::Update(AI_QBL_ACTOR* actor) {
    return BhvUpdateStandIn("BHV_CAMERAMANFOLLOWSIDEREP", actor);
}
int32_t BHV_CAMERAMANINTERVIEWREADY::Update(AI_QBL_ACTOR* actor) {
    return BhvUpdateStandIn("BHV_CAMERAMANINTERVIEWREADY", actor);
}
int32_t BHV_MASCOTMOVETOPOINT::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_MASCOTMOVETOPOINT", actor); }
int32_t BHV_MASCOTOBSERVEGAME::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_MASCOTOBSERVEGAME", actor); }
int32_t BHV_OFFBALLPLAY::Update(AI_QBL_ACTOR* actor) { return BhvUpdateStandIn("BHV_OFFBALLPLAY", actor); }
