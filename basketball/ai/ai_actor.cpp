#include "basketball/ai/ai_actor.h"

int AI_ActorHasBall(const AI_ACTOR* actor) {
    return actor && actor->heldProp && actor->heldProp->isBall ? 1 : 0;
}

void AI_AttachProp(AI_PROP* prop, AI_ACTOR* actor) {
    if (!prop) return;
    if (prop->owner && prop->owner->heldProp == prop) prop->owner->heldProp = nullptr;
    prop->owner = actor;
    if (actor) actor->heldProp = prop;
}
