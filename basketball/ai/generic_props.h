// The arena's ordinary objects on the AI side (a towel, a chair, a trophy,
// a microphone, the cameramen's cameras): one prop per arena slot 0..52
// that presentation moments attach to actors, move and show. The set is
// shared by nested users and lives while one of them holds it.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_actor.h"

constexpr int32_t AI_GENERIC_PROP_COUNT = 53;

class AI_GENERIC_PROP : public AI_PROP {
    KZ_CLASS("AI_GENERIC_PROP", AI_PROP)
    AI_GENERIC_PROP() = default;

    int32_t index = 0;
    int32_t hidden = 1;
    void (*placement)(AI_GENERIC_PROP* prop, PHYSICS_BODY* body) = nullptr;
};

void AI_CreateGenericProps();
void AI_DestroyGenericProps();
int32_t AI_GetGenericPropUseCount();
// Prop n; null without a set and for n outside 0..52 (indices come from
// presentation data).
AI_GENERIC_PROP* AI_GetGenericProp(int32_t n);
AI_GENERIC_PROP* AI_FindGenericPropOnActor(AI_ACTOR* actor);
// Only a prop whose arena slot is loaded changes; otherwise a report.
void AI_SetGenericPropIsHidden(AI_GENERIC_PROP* prop, int32_t hidden);
// Hands every shown prop of a loaded slot to the arena for drawing.
void AI_PushGenericPropsForDraw();
