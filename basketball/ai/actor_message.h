// The actor message queue: orders for an actor's behaviours (take a charge,
// steal, help, rotate ...) with a payload from the frame's pool of 30.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

struct ACTOR_MESSAGE_PAYLOAD {
    AI_ACTOR* actors[2];
    int32_t flag;
    // A pass interception's lane: the intercept, release and catch points,
    // the release and catch times and the pass word.
    KZVECTOR4 points[3] = {};
    float times[2] = {};
    int32_t word = 0;
};

struct ACTOR_MESSAGE_RECORD {
    AI_ACTOR* actor;
    int32_t kind;
    ACTOR_MESSAGE_PAYLOAD payload;
};

// Posts a message unless one of that kind is pending for the actor or the
// pool is used up; true when posted.
bool ActorMessage_Post(AI_ACTOR* actor, int32_t kind, const ACTOR_MESSAGE_PAYLOAD& payload);
// The messages posted since the last clear, oldest first.
int32_t ActorMessage_GetPostedCount();
const ACTOR_MESSAGE_RECORD* ActorMessage_GetPosted(int32_t index);
void ActorMessage_ClearPosted();
