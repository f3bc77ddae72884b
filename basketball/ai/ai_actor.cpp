#include "basketball/ai/ai_actor.h"

int32_t AI_ActorHasBall(AI_ACTOR* actor) {
    return actor && actor->first_prop && actor->first_prop->isBall ? 1 : 0;
}

void AI_AttachProp(AI_PROP* prop, AI_ACTOR* actor) {
    if (!prop) return;
    if (prop->owner && prop->owner->first_prop == prop) prop->owner->first_prop = nullptr;
    prop->owner = actor;
    if (actor) actor->first_prop = prop;
}
