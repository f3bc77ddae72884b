// The game events' names for the officials' behaviours. Each keeps its call
// trace entry (peers in lockstep and the event tests compare the calls in
// order) and then does the work through the officials' own operations.
#include "basketball/ai/evt_game_services.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_stack.h"
#include "common/ai/ai_calltrace.h"

namespace {

float EvtOfficialsId(const AI_QBL_ACTOR* actor) { return actor ? static_cast<float>(actor->actor_id) : -1.0f; }

// The stack slot of the topmost free-throw behaviour, -1 without one.
int32_t EvtOfficialsFreeThrowSlot(const AI_QBL_ACTOR* official) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(official);
    if (!stack) return -1;
    for (int32_t slot = stack->depth - 1; slot >= 0; --slot)
        if (Bhv_IsOfficiateFt(stack->stack[slot])) return slot;
    return -1;
}

}  // namespace

void Official_PushMakeCall(AI_OFFICIAL* official, int32_t signal) {
    AiTrace_Record("Official_PushMakeCall", EvtOfficialsId(official), static_cast<float>(signal));
    Ref_PushMakeCall(official, signal);
}

void Official_PushMakeCallPair(AI_OFFICIAL* official, int32_t first_signal, int32_t second_signal) {
    AiTrace_Record("Official_PushMakeCallPair", EvtOfficialsId(official),
                   static_cast<float>(first_signal * 100 + second_signal));
    Ref_PushMakeCallWithFollowUp(official, first_signal, second_signal);
}

void Official_EndTopBehaviour(AI_OFFICIAL* official) {
    AiTrace_Record("Official_EndTopBehaviour", EvtOfficialsId(official));
    // A new duty replaces the official's current one and whatever it had
    // pushed (a walk to a spot); a locked top, a call being signalled,
    // finishes on its own first.
    if (official) Bhv_PopBehaviour(official);
}

void Official_PushObserveGame(AI_OFFICIAL* official, int32_t mode) {
    AiTrace_Record("BHV_REFEREEOBSERVEGAME", EvtOfficialsId(official), static_cast<float>(mode));
    // Mode 1 places the official on his base spot at once (the officials who
    // do not toss a jump ball); mode 0 lets him walk there.
    if (official) Bhv_PushRefereeObserveGame(official, mode);
}

void Official_PushReviewPlay(AI_OFFICIAL* official) {
    AiTrace_Record("BHV_REFEREEREVIEWPLAY", EvtOfficialsId(official));
    if (official) Bhv_PushRefereeReviewPlay(official);
}

void Official_PushTossJumpBall(AI_OFFICIAL* official) {
    AiTrace_Record("BHV_TOSSJUMPBALL", EvtOfficialsId(official));
    Ref_PushTossJumpBall(official);
}

void Official_PushOfficiateInbound(AI_OFFICIAL* official) {
    AiTrace_Record("BHV_OFFICIATEINBOUND", EvtOfficialsId(official));
    Ref_PushOfficiateInbound(official);
}

void Official_PushOfficiateFreeThrows(AI_OFFICIAL* official) {
    AiTrace_Record("BHV_OFFICIATE_FT", EvtOfficialsId(official));
    // One free-throw behaviour per official: a second set-up keeps the walk
    // already under way.
    if (!official || Ref_HasOfficiateFt(official)) return;
    if (BHV_OFFICIATE_FT* officiate = AI_New<BHV_OFFICIATE_FT>()) Bhv_PushActorBehaviour(official, officiate);
}

void Official_EndOfficiateFreeThrows(AI_OFFICIAL* official) {
    AiTrace_Record("Official_EndOfficiateFreeThrows", EvtOfficialsId(official));
    // What stands above the free-throw behaviour was pushed for those free
    // throws, so it ends with them; End gives back the stack flag.
    const int32_t slot = EvtOfficialsFreeThrowSlot(official);
    if (slot >= 0) Bhv_PopBehavioursTo(official, slot);
}

bool Official_IsOfficiatingInbound(const AI_OFFICIAL* official) {
    return official && static_cast<bool>(Bhv_FindActorBehaviour(official, Bhv_IsOfficiateInbound));
}

bool Official_IsOfficiatingFreeThrows(const AI_OFFICIAL* official) {
    return EvtOfficialsFreeThrowSlot(official) >= 0;
}
