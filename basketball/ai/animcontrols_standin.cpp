// The AI world's root-motion services until the locomotion's motion controls
// exist: root motion passes unchanged, nothing steers, animations start at 0.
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

float AnimActor_SyncTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation) {
    (void)actor;
    (void)animation;
    return 0.0f;
}

float Anm_GetAutoStartTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation) {
    return AnimActor_SyncTime(actor, animation);
}
