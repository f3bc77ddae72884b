// Stand-in of the animated actor until the animation system exists.
#include "basketball/ai/animation_actor.h"

#include <new>

ANIMATION_ACTOR::ANIMATION_ACTOR() : animator(new (std::nothrow) ANIMATOR) {}

ANIMATION_ACTOR::~ANIMATION_ACTOR() { delete animator; }

void AnimActor_MoveBy(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn) {
    actor->position.x += displacement.x;
    actor->position.z += displacement.z;
    actor->direction = (actor->direction + static_cast<uint32_t>(turn)) & 0xffffu;
}

void AnimActor_ResetControls(ANIMATION_ACTOR* actor) {
    if (actor->animator) ++actor->animator->controls_reset_count;
}
