// The per-frame updates of the defensive behaviours that belong with the
// defence behaviour updates (and the box-out and double-team ends): each
// records its call and keeps its behaviour running.
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_help.h"
#include "common/ai/ai_calltrace.h"

namespace {

int32_t DefenseUpdateStandIn(const char* name) {
    AiTrace_Record(name);
    return 0;
}

}  // namespace

int32_t BHV_HELPHEDGE::Update(AI_QBL_ACTOR* actor) {
    return (void)actor, DefenseUpdateStandIn("BHV_HELPHEDGE::Update");
}
int32_t BHV_REBOUNDBOXOUT::Update(AI_QBL_ACTOR* actor) {
    return (void)actor, DefenseUpdateStandIn("BHV_REBOUNDBOXOUT::Update");
}
void BHV_REBOUNDBOXOUT::End(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("BHV_REBOUNDBOXOUT::End"); }
