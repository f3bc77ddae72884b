#include "basketball/ai/bhv_actor_data.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_report.h"

BHV_ACTOR_DATA::~BHV_ACTOR_DATA() {
    for (int32_t slot = BHV_STACK_SIZE - 1; slot >= 0; --slot) stack[slot].Release();
}

bool Bhv_CreateActorData(AI_QBL_ACTOR* actor) {
    if (!actor) return false;
    Bhv_DestroyActorData(actor);
    actor->behaviour_data = AI_New<BHV_ACTOR_DATA>();
    if (BHV_ACTOR_DATA* record = actor->behaviour_data) {
        record->owner = actor;
        // Court and bench players start with automatic pick-up allowed; court
        // players are marked as players too.
        if (actor->kind == AI_KIND_COURT_PLAYER) {
            record->stack_flags = BHV_STACK_AUTO_PICKUP | BHV_STACK_PLAYER;
        } else if (actor->kind == AI_KIND_BENCH_PLAYER) {
            record->stack_flags = BHV_STACK_AUTO_PICKUP;
        }
        if (actor->controller) record->saved_command = actor->controller->input;
        return true;
    }
    AI_Report(u"An actor's behaviour record could not be made: the AI heap has no room");
    return false;
}

void Bhv_DestroyActorData(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    delete actor->behaviour_data;
    actor->behaviour_data = nullptr;
}
