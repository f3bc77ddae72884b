#include "basketball/ai/bhv_stack.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

// Controller bits a change of behaviour drops: what the old behaviour held.
constexpr uint32_t kStackChangeClearedFlags = 0x2 | 0x4;
constexpr uint32_t kStackChangeDefendFlag = 0x2000;

bool StackTopHasFlag(const BHV_ACTOR_DATA* stack, uint32_t flag) {
    return stack->depth > 0 && (stack->stack[stack->depth - 1]->flags & flag) != 0;
}

void StackMarkSatisfaction(const AI_QBL_ACTOR* actor, bool on) {
    uint32_t* word = CoachSatisfaction_GetActorWord(actor);
    if (!word) return;
    if (on) {
        *word |= 1u;
    } else {
        *word &= ~1u;
    }
}

// What a push or a pop owes the actor: the motion request marked taken, the
// locomotion request forgotten and the held controller bits dropped.
void StackResetActorAfterChange(AI_QBL_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags |= MVS_QBL_ACTION_TAKEN;
    Mvs_Motion_ClearLocomotionRequest(actor, 1);
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    uint32_t cleared = kStackChangeClearedFlags;
    if (controller->slot == -1 || controller->aiOverride != 0) cleared |= kStackChangeDefendFlag;
    controller->input.inputFlags &= ~cleared;
}

// Takes the top out of its slot without End, keeping it alive in the result.
AI_REF_PTR<BHV_BASE> StackTakeTop(BHV_ACTOR_DATA* stack) {
    --stack->depth;
    AI_REF_PTR<BHV_BASE> top = AI_REF_PTR<BHV_BASE>::Adopt(stack->stack[stack->depth].Detach());
    return top;
}

}  // namespace

BHV_ACTOR_DATA* Bhv_GetStack(const AI_QBL_ACTOR* actor) { return actor ? actor->behaviour_data : nullptr; }

bool Bhv_IsUserDriven(const AI_QBL_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    return controller && controller->slot != -1 && controller->aiOverride == 0;
}

void Bhv_IdleAIController(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller || Bhv_IsUserDriven(actor)) return;
    controller->input.inputFlags &= ~CON_COMMAND_IDLE_CLEARED;
    controller->input.stickSpeed = 0.0f;
}

int32_t Bhv_PushOntoStack(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack || !behaviour) return 0;
    if (StackTopHasFlag(stack, BHV_FLAG_TRANSIENT)) Bhv_PopBehavioursTo(actor, stack->depth - 1);
    if (stack->depth >= BHV_STACK_SIZE) return 0;  // the caller's reference goes with `behaviour`
    stack->stack[stack->depth] = behaviour;
    ++stack->depth;
    if (behaviour->flags & BHV_FLAG_ACTOR_MARK) StackMarkSatisfaction(actor, true);
    StackResetActorAfterChange(actor);
    return 1;
}

int32_t Bhv_PushBehaviourOrdered(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack || !behaviour) return 0;
    if (!(stack->stack_flags & BHV_STACK_TOP_LOCKED) || stack->depth == 0)
        return Bhv_PushOntoStack(actor, static_cast<AI_REF_PTR<BHV_BASE>&&>(behaviour));
    if (behaviour->flags & BHV_FLAG_TRANSIENT) return 0;
    if (stack->depth >= BHV_STACK_SIZE) return 0;
    // The new behaviour waits directly beneath the locked top.
    AI_REF_PTR<BHV_BASE> locked_top = StackTakeTop(stack);
    const int32_t taken = Bhv_PushOntoStack(actor, static_cast<AI_REF_PTR<BHV_BASE>&&>(behaviour));
    Bhv_PushOntoStack(actor, locked_top);
    return taken;
}

int32_t Bhv_PushBehaviour(BHV_ACTOR_DATA* stack, AI_REF_PTR<BHV_BASE> behaviour) {
    if (!stack) return 0;
    return Bhv_PushBehaviourOrdered(stack->owner, static_cast<AI_REF_PTR<BHV_BASE>&&>(behaviour));
}

int32_t Bhv_PushActorBehaviour(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_PushBehaviour(Bhv_GetStack(actor), static_cast<AI_REF_PTR<BHV_BASE>&&>(behaviour));
}

int32_t Bhv_ReplaceOrPushBehaviour(BHV_ACTOR_DATA* stack, AI_REF_PTR<BHV_BASE> behaviour, BHV_PREDICATE predicate) {
    if (!stack) return 0;
    for (int32_t slot = stack->depth - 1; slot >= 0; --slot) {
        if (!predicate(stack->stack[slot])) continue;
        stack->stack[slot] = behaviour;  // the replaced one is released without End
        return 1;
    }
    return Bhv_PushBehaviour(stack, static_cast<AI_REF_PTR<BHV_BASE>&&>(behaviour));
}

void Bhv_PopBehavioursTo(AI_QBL_ACTOR* actor, int32_t depth) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack) return;
    while (stack->depth > depth && stack->depth > 0) {
        // Held here so that End and the resets see a live behaviour even when
        // the stack holds its only count.
        AI_REF_PTR<BHV_BASE> top = stack->stack[stack->depth - 1];
        top->End(actor);
        StackResetActorAfterChange(actor);
        if (top->flags & BHV_FLAG_ACTOR_MARK) StackMarkSatisfaction(actor, false);
        // End may itself have popped: take the slot that is the top now.
        if (stack->depth == 0) break;
        --stack->depth;
        stack->stack[stack->depth].Release();
        if (StackTopHasFlag(stack, BHV_FLAG_ACTOR_MARK)) StackMarkSatisfaction(actor, true);
    }
}

void Bhv_PopTopBehaviour(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack || stack->depth == 0) return;
    // Keeps a behaviour that pops itself from its own Update alive until the
    // pop returns.
    AI_REF_PTR<BHV_BASE> keep_alive = stack->stack[stack->depth - 1];
    Bhv_PopBehavioursTo(actor, stack->depth - 1);
}

void Bhv_PopTopBehaviourIfUnlocked(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack || (stack->stack_flags & BHV_STACK_TOP_LOCKED)) return;
    Bhv_PopTopBehaviour(actor);
}

void Bhv_PopBehaviour(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack || stack->depth == 0) return;
    if (!(stack->stack_flags & BHV_STACK_TOP_LOCKED)) {
        Bhv_PopBehavioursTo(actor, 0);
        return;
    }
    AI_REF_PTR<BHV_BASE> locked_top = StackTakeTop(stack);
    Bhv_PopBehavioursTo(actor, 0);
    Bhv_PushOntoStack(actor, locked_top);
    // An End on the way may have unlocked it.
    stack->stack_flags |= BHV_STACK_TOP_LOCKED;
}

void Bhv_ClearTopLock(AI_QBL_ACTOR* actor) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack) return;
    stack->stack_flags &= ~(BHV_STACK_TOP_LOCKED | BHV_STACK_AUTO_PICKUP);
    stack->saved_command.inputFlags = 0;
    stack->saved_command.request = 0;
}

void Bhv_SetStackFlags(BHV_ACTOR_DATA* stack, uint32_t bits) {
    if (stack) stack->stack_flags |= bits;
}

void Bhv_ClearStackFlags(BHV_ACTOR_DATA* stack, uint32_t bits) {
    if (stack) stack->stack_flags &= ~bits;
}

void Bhv_SetStackFlagOne(BHV_ACTOR_DATA* stack, int32_t on) {
    if (on) {
        Bhv_SetStackFlags(stack, BHV_STACK_AUTO_PICKUP);
    } else {
        Bhv_ClearStackFlags(stack, BHV_STACK_AUTO_PICKUP);
    }
}

AI_REF_PTR<BHV_BASE> Bhv_FindBehaviour(const BHV_ACTOR_DATA* stack, BHV_PREDICATE predicate) {
    if (!stack) return {};
    for (int32_t slot = stack->depth - 1; slot >= 0; --slot)
        if (predicate(stack->stack[slot])) return stack->stack[slot];
    return {};
}

AI_REF_PTR<BHV_BASE> Bhv_GetTopBehaviour(const BHV_ACTOR_DATA* stack) {
    if (!stack || stack->depth == 0) return {};
    return stack->stack[stack->depth - 1];
}

AI_REF_PTR<BHV_BASE>* Bhv_GetTopSlot(BHV_ACTOR_DATA* stack) {
    if (!stack || stack->depth == 0) return nullptr;
    return &stack->stack[stack->depth - 1];
}

bool Bhv_IsTopBehaviour(const BHV_ACTOR_DATA* stack, BHV_PREDICATE predicate) {
    if (!stack || stack->depth == 0) return false;
    return predicate(stack->stack[stack->depth - 1]);
}

AI_REF_PTR<BHV_BASE> Bhv_FindActorBehaviour(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return Bhv_FindBehaviour(Bhv_GetStack(actor), predicate);
}

bool Bhv_IsActorTopBehaviour(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return Bhv_IsTopBehaviour(Bhv_GetStack(actor), predicate);
}

int32_t Bhv_PushReplacingTop(AI_QBL_ACTOR* actor, AI_REF_PTR<BHV_BASE> behaviour, BHV_PREDICATE same_class) {
    if (!actor || !behaviour) return 0;
    const BHV_ACTOR_DATA* stack = actor->behaviour_data;
    if (stack && !(stack->stack_flags & BHV_STACK_TOP_LOCKED) && Bhv_IsTopBehaviour(stack, same_class))
        Bhv_PopTopBehaviour(actor);
    return Bhv_PushActorBehaviour(actor, behaviour);
}
