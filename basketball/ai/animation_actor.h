// The animated actor as the AI sees it until the animation system exists: a
// position, a 16-bit direction kept in 32 bits and an animator that holds the
// animation-event subscriber list and the pending root turn.
#pragma once

#include <cstdint>

#include "common/ai/event_list.h"
#include "kzlibrary/math/kzmath_types.h"

class ANIMATION_EVENT_SUBSCRIBER;

struct ANIMATION_EVENT {
    int32_t kind;
    uint32_t animation;
};

struct ANIMATOR {
    EVENT_MANAGER_FOR<ANIMATION_EVENT_SUBSCRIBER> events;
    // A 16-bit turn kept sign-extended in 32 bits.
    int32_t pending_root_turn = 0;
    int32_t controls_reset_count = 0;
};

class ANIMATION_ACTOR : public KZBASECLASS {
    KZ_CLASS("ANIMATION_ACTOR", KZBASECLASS)

    ANIMATION_ACTOR();
    ~ANIMATION_ACTOR() override;
    ANIMATION_ACTOR(const ANIMATION_ACTOR&) = delete;
    ANIMATION_ACTOR& operator=(const ANIMATION_ACTOR&) = delete;

    KZVECTOR4 position{0, 0, 0, 1};
    uint32_t direction = 0;
    ANIMATOR* animator = nullptr;
};

// Moves the actor by a floor displacement and turns it by a 16-bit delta.
void AnimActor_MoveBy(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn);
void AnimActor_ResetControls(ANIMATION_ACTOR* actor);
// The floor points of the actor's heels and toes (left heel, left toe, right
// heel, right toe) in world space.
void AnimActor_GetFootPoints(const ANIMATION_ACTOR* actor, KZVECTOR4 points[4]);
