// The AI world's root-motion services until the locomotion's motion controls
// exist: root motion passes unchanged and nothing steers.
#include "basketball/ai/animation_actor.h"

int32_t AnimControls_FilterRootMotion(ANIMATION_ACTOR* actor, KZVECTOR4* displacement, float dt) {
    (void)actor;
    (void)displacement;
    (void)dt;
    return 0;
}

void AnimControls_SteerAlignment(ANIMATION_ACTOR* actor, float dt) {
    (void)actor;
    (void)dt;
}
