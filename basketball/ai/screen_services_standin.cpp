// The least of the screens' neighbour services: the off-ball guard position
// is the defender's own spot, the dribble is over only when a test says so,
// no pick collision carries a release mark, the stop move never starts and
// its end is recorded.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/screen_services.h"
#include "common/ai/ai_calltrace.h"

namespace {
const AI_QBL_ACTOR* g_screen_picked_up_handler = nullptr;
}

KZVECTOR4 AI_ComputeOffBallGuardPosition(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    (void)man;
    return defender->position;
}

bool Mvs_HasPickedUpDribble(AI_QBL_ACTOR* handler) { return handler && handler == g_screen_picked_up_handler; }
void Mvs_SetPickedUpDribbleForTest(const AI_QBL_ACTOR* handler) { g_screen_picked_up_handler = handler; }
bool Mvs_IsScreenReleaseMarked(AI_QBL_ACTOR* screener) { return (void)screener, false; }
void Mvs_EndSpecialStopMove(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("Mvs_EndSpecialStopMove"); }
bool Mvs_CanStartFreelanceStop(AI_QBL_ACTOR* actor) { return (void)actor, false; }
