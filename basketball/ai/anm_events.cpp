#include "basketball/ai/anm_events.h"

void ANIMATION_EVENT_OBJECT::Deliver(ANIMATION_EVENT_SUBSCRIBER* subscriber) {
    switch (event.kind) {
    case ANIMATION_EVENT_STARTED:
        subscriber->AnimationStarted(&event);
        break;
    case ANIMATION_EVENT_OVER:
        subscriber->AnimationOver(&event);
        break;
    case ANIMATION_EVENT_LOOPED:
        subscriber->AnimationLooped(&event);
        break;
    case ANIMATION_EVENT_TOKEN_HIT:
        subscriber->AnimTokenHit(&event);
        break;
    default:
        subscriber->DualAnimTokenHit(&event);
        break;
    }
}

void AnmEvents_Raise(EVENT_MANAGER_FOR_ANIMATION_EVENT_SUBSCRIBER* manager, const ANIMATION_EVENT& event) {
    ANIMATION_EVENT_OBJECT object(event);
    manager->Raise(&object);
}

uint32_t Anm_GetTokenFlags(int32_t type) {
    const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(type);
    return reaction ? reaction->flags : 0u;
}
