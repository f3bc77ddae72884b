// The updates of the ball-handler and receiver behaviours whose logic lives
// with the post-up and sitting families,
// until those are built: each keeps its player idle (an AI-driven
// controller stopped) and keeps running; the sitting behaviour ends at its
// end time.
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"

namespace {

int32_t BallHandlerStandinIdle(AI_QBL_ACTOR* actor) {
    Bhv_IdleAIController(actor);
    return 0;
}

}  // namespace

int32_t BHV_POSTUPENGAGE::Update(AI_QBL_ACTOR* actor) { return BallHandlerStandinIdle(actor); }

int32_t BHV_SITTING::Update(AI_QBL_ACTOR* actor) {
    BallHandlerStandinIdle(actor);
    return Bhv_GetGameTime() > end_time ? BHV_RESULT_FINISHED : 0;
}
