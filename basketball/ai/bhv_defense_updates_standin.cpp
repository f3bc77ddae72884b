// The rebound box-out's update and end until the rebounding behaviours are
// built: each records its call and the behaviour keeps running.
#include "basketball/ai/bhv_boxout.h"
#include "common/ai/ai_calltrace.h"

namespace {

int32_t DefenseUpdateStandIn(const char* name) {
    AiTrace_Record(name);
    return 0;
}

}  // namespace

int32_t BHV_REBOUNDBOXOUT::Update(AI_QBL_ACTOR* actor) {
    return (void)actor, DefenseUpdateStandIn("BHV_REBOUNDBOXOUT::Update");
}
void BHV_REBOUNDBOXOUT::End(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("BHV_REBOUNDBOXOUT::End"); }
