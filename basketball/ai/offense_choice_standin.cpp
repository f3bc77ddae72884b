// Stand-ins for the parts of the offensive decision that live with the
// behaviours they lead to and are not built yet: the pushes of the drive,
// post-up and cut behaviours record their calls.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_stack.h"
#include "common/ai/ai_calltrace.h"

namespace {

// The self post-up until the post play with the ball is built: a named
// behaviour that keeps its player idle.
class BHV_SELFPOSTUP : public BHV_BASE {
    KZ_CLASS("BHV_SELFPOSTUP", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override {
        Bhv_IdleAIController(actor);
        return 0;
    }
};

}  // namespace


void Bhv_PushDriveLane(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target) {
    (void)actor, (void)target;
    AiTrace_Record("Bhv_PushDriveLane");
}

void Bhv_PushPostUpWithBall(AI_QBL_ACTOR* actor, int32_t from_pass) {
    (void)actor;
    AiTrace_Record("Bhv_PushPostUpWithBall", static_cast<float>(from_pass));
}

void Bhv_PushCutToBasket(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t option) {
    (void)actor, (void)target;
    AiTrace_Record("Bhv_PushCutToBasket", static_cast<float>(option));
}

void Bhv_PushSelfPostUp(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    AiTrace_Record("Bhv_PushSelfPostUp");
    Bhv_PushActorBehaviour(actor, AI_New<BHV_SELFPOSTUP>());
}
