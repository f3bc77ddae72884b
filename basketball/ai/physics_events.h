// Physics events: a world tells its subscribers that a body's state was
// changed by the simulation (with the state before) and that a step ended in
// a collision (with a counted reference to the event). Delivery follows the
// exactly-once rules of the shared event lists.
#pragma once

#include "basketball/ai/physics_body.h"
#include "common/ai/event_list.h"

struct PHYSICS_MATERIAL;

// A contact between two bodies: the first is the moving body of the pair.
struct PHYSICS_CONTACT_DATA : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("PHYSICS_CONTACT_DATA", AI_REFERENCE_COUNTED_OBJECT)

    PHYSICS_BODY* first_body = nullptr;
    PHYSICS_BODY* second_body = nullptr;
    const void* hit_part = nullptr;
    KZVECTOR4 point{};
    KZVECTOR4 normal{};  // from the second body towards the first
    float depth = 0.0f;
};

class PHYSICS_EVENT : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("PHYSICS_EVENT", AI_REFERENCE_COUNTED_OBJECT)
};

class PHYSICS_COLLISION_EVENT : public PHYSICS_EVENT {
    KZ_CLASS("PHYSICS_COLLISION_EVENT", PHYSICS_EVENT)

    PHYSICS_BODY_STATE before{};
    PHYSICS_BODY_STATE after{};
    double time = 0.0;
    KZVECTOR4 point{};
    const PHYSICS_MATERIAL* first_material = nullptr;
    const PHYSICS_MATERIAL* second_material = nullptr;
    KZVECTOR4 normal{};
    AI_REF_PTR<PHYSICS_CONTACT_DATA> contact;
};

class PHYSICS_EVENT_SUBSCRIBER {
public:
    virtual ~PHYSICS_EVENT_SUBSCRIBER() = default;
    // The receiver owns the reference it is given.
    virtual void PhysicsEvent(AI_REF_PTR<PHYSICS_EVENT> event) = 0;
    // The body already holds its new state; previous is valid during the call.
    virtual void PhysicsBodyUpdated(PHYSICS_BODY* body, const PHYSICS_BODY_STATE* previous) = 0;
};

using EVENT_MANAGER_FOR_PHYSICS_EVENT_SUBSCRIBER = EVENT_MANAGER_FOR<PHYSICS_EVENT_SUBSCRIBER>;
