#include "basketball/ai/ai_actor.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/ai_report.h"

AI_ACTOR::AI_ACTOR() {
    if (animator) animator->events.AddSubscriber(static_cast<ANIMATION_EVENT_SUBSCRIBER*>(this));
}

AI_ACTOR::~AI_ACTOR() {
    AI_DestroyFootPlanting(this);
    if (animator) animator->events.RemoveSubscriber(static_cast<ANIMATION_EVENT_SUBSCRIBER*>(this));
}

void AI_ACTOR::AnimationOver(const ANIMATION_EVENT* event) {
    AnimActor_ResetControls(this);
    Mvs_HandleAnimationOver(this, event);
}

AI_BALL* AI_ACTOR::GetBall() { return AI_GetActorBall(this); }

KZCLASSID* AI_PROP::PHYSICS::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* AI_PROP::PHYSICS::IsKindOf(KZCLASSID id) {
    if (id == ClassId) return static_cast<PHYSICS_OBJECT*>(this);
    return PHYSICS_BODY::IsKindOf(id);
}

AI_PROP::AI_PROP() { body.prop = this; }

AI_PROP::~AI_PROP() {
    if (owner) DetachPropFromActor();
}

AI_PROP& AI_PROP::operator=(const AI_PROP& source) {
    if (this == &source) return *this;
    if (owner) DetachPropFromActor();
    body = source.body;
    body.prop = this;
    if (source.owner) AttachPropToActor(source.owner);
    return *this;
}

void AI_PROP::AttachPropToActor(AI_ACTOR* actor) {
    if (owner) {
        AI_Report(u"Trying to attach a prop which is already attached!");
        return;
    }
    owner = actor;
    previous_prop = nullptr;
    next_prop = actor->first_prop;
    if (next_prop) next_prop->previous_prop = this;
    actor->first_prop = this;
}

void AI_PROP::DetachPropFromActor() {
    if (previous_prop) previous_prop->next_prop = next_prop;
    if (next_prop) next_prop->previous_prop = previous_prop;
    if (owner && owner->first_prop == this) owner->first_prop = next_prop;
    owner = nullptr;
    previous_prop = nullptr;
    next_prop = nullptr;
}

AI_PROP* AiProp_FromBody(PHYSICS_BODY* body) {
    if (!body || !body->IsKindOf(AI_PROP::PHYSICS::ClassId)) return nullptr;
    return static_cast<AI_PROP::PHYSICS*>(body)->prop;
}

AI_BALL* AI_GetActorBall(AI_ACTOR* actor) {
    for (AI_PROP* prop = actor ? actor->first_prop : nullptr; prop; prop = prop->next_prop) {
        if (AI_BALL* ball = KZ_Cast<AI_BALL>(prop)) return ball;
    }
    return nullptr;
}

int32_t AI_ActorHasBall(AI_ACTOR* actor) { return AI_GetActorBall(actor) ? 1 : 0; }

AI_ACTOR* AI_GetGameBallHandler() {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) {
        AI_Report(u"AI_GetGameBallHandler: there is no game ball");
        return nullptr;
    }
    return ball->owner;
}

uint32_t Mvs_GetActorDirection(AI_ACTOR* actor) {
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (data && (data->flags & MVS_FLAG_HEADING_OVERRIDE)) return data->heading_override & 0xffffu;
    return actor->direction & 0xffffu;
}

void Mvs_SetActorDirection(AI_ACTOR* actor, uint32_t angle) {
    const uint32_t heading = Mvs_GetActorDirection(actor);
    const uint32_t delta = (angle - heading) & 0xffffu;
    if (MVS_ACTOR_DATA* data = actor->motion_data) {
        data->heading_override = (data->heading_override + delta) & 0xffffu;
        data->steering_direction = angle & 0xffffu;
    }
    AnimActor_MoveBy(actor, Vec(0, 0, 0), static_cast<int32_t>(delta));
}

void Mvs_TurnActorBy(AI_ACTOR* actor, int32_t delta) {
    if (actor->animator) actor->animator->pending_root_turn -= delta;
    const uint32_t heading = Mvs_GetActorDirection(actor);
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(heading + delta))));
}
