// The actor as the game services see it: where it stands, where it faces,
// how it moves, and the links to its controller and motion data. The full
// actor (animation, props, event subscription) builds on these fields.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct CON_CONTROLLER;
struct MVS_ACTOR_DATA;
class AI_PROP;

class AI_ACTOR {
public:
    virtual ~AI_ACTOR() = default;

    KZVECTOR4 position = {0, 0, 0, 1};
    // 16-bit court heading (65536 a turn) in a 32-bit word.
    uint32_t direction = 0;
    KZVECTOR4 velocity = {0, 0, 0, 0};
    CON_CONTROLLER* controller = nullptr;
    MVS_ACTOR_DATA* motion_data = nullptr;
    AI_PROP* first_prop = nullptr;
};

// An object an actor can carry (the ball, held items); free when it has no
// owner.
class AI_PROP {
public:
    virtual ~AI_PROP() = default;

    AI_ACTOR* owner = nullptr;
    bool isBall = false;
    KZVECTOR4 position = {0, 0, 0, 1};
    KZVECTOR4 velocity = {0, 0, 0, 0};
};

// 1 when a ball prop is attached to the actor, else 0.
int32_t AI_ActorHasBall(AI_ACTOR* actor);
// Attaches the prop to the actor (null frees it).
void AI_AttachProp(AI_PROP* prop, AI_ACTOR* actor);
