// The sport-independent actor and the props it can carry. An actor listens
// to its own animator's events and links its controller, its motion data and
// the list of its attached props; a prop owns a rigid body and is attached to
// at most one actor at a time.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_pose_corrections.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/physics_body.h"

struct CON_CONTROLLER;
class MVS_ACTOR_DATA;
class AI_PROP;
class AI_QBL_ACTOR;
class AI_BALL;
class AI_FOOT_PLANTING;

class AI_ACTOR : public ANIMATION_ACTOR, public ANIMATION_EVENT_SUBSCRIBER {
    KZ_CLASS("AI_ACTOR", ANIMATION_ACTOR)

    AI_ACTOR();
    ~AI_ACTOR() override;

    virtual AI_QBL_ACTOR* AsQblActor() { return nullptr; }
    // Resets the animation controls and hands the end of an animation to the
    // current motion state.
    void AnimationOver(const ANIMATION_EVENT* event) override;
    AI_BALL* GetBall();

    // Court velocity, cm/s; the defence leads its targets by it.
    KZVECTOR4 velocity{0, 0, 0, 0};
    CON_CONTROLLER* controller = nullptr;
    MVS_ACTOR_DATA* motion_data = nullptr;
    AI_PROP* first_prop = nullptr;
    // The stride values the pose pass keeps: the last spread of the legs,
    // its last change, whether the pose changed, and the actor's scale times
    // its height factor. A new locomotion cycle starts in their phase.
    float stride_spread = 0.0f;
    float stride_spread_change = 0.0f;
    int32_t stride_pose_changed = 0;
    float stride_scale = 1.0f;
    // Movement damping: 1 leaves the actor's movement alone, 0 holds it.
    float movement_damping = 1.0f;
    AI_POSE_CORRECTIONS pose_corrections;
    // Owned; made on demand for players and officials.
    AI_FOOT_PLANTING* foot_planting = nullptr;
};

class AI_PROP : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_PROP", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    // A prop's rigid body: knows the prop that embeds it.
    class PHYSICS : public PHYSICS_BODY {
    public:
        static constexpr KZCLASSID ClassId = KZStringCrcConst("AI_PROP::PHYSICS");
        KZCLASSID* GetClassId(KZCLASSID* out) const override;
        KZBASECLASS* IsKindOf(KZCLASSID id) override;
        PHYSICS& operator=(const PHYSICS_BODY& source) {
            PHYSICS_BODY::operator=(source);
            return *this;
        }
        AI_PROP* prop = nullptr;
    };

    AI_PROP();
    ~AI_PROP() override;
    AI_PROP(const AI_PROP&) = delete;
    // Copies the body; joins the source's owner when it has one.
    AI_PROP& operator=(const AI_PROP& source);

    // A free prop goes to the head of the actor's list; attaching an
    // attached prop is reported and refused.
    void AttachPropToActor(AI_ACTOR* actor);
    void DetachPropFromActor();

    AI_ACTOR* owner = nullptr;
    AI_PROP* previous_prop = nullptr;
    AI_PROP* next_prop = nullptr;
    PHYSICS body;
};

// The prop whose body this is, or null for other bodies.
AI_PROP* AiProp_FromBody(PHYSICS_BODY* body);

// The first ball attached to the actor, or null.
AI_BALL* AI_GetActorBall(AI_ACTOR* actor);
int32_t AI_ActorHasBall(AI_ACTOR* actor);
// The owner of the game ball; null when it is free or (reported) missing.
AI_ACTOR* AI_GetGameBallHandler();

// The heading the motion system sees: the override while motion flag bit 1
// is set, the actor's direction otherwise.
uint32_t Mvs_GetActorDirection(AI_ACTOR* actor);
void Mvs_SetActorDirection(AI_ACTOR* actor, uint32_t angle);
void Mvs_TurnActorBy(AI_ACTOR* actor, int32_t delta);
