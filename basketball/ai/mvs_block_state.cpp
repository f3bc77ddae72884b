#include "basketball/ai/mvs_block_state.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr MVS_REQUEST_ID kBlockRequest = 125;
constexpr MVS_REQUEST_ID kBlockReboundRequest = 127;
constexpr int32_t kBlockFallbackTakeOffToken = 15;
constexpr float kBlockRimHeight = 279.4f;
constexpr float kBlockOnSquared = 582.25696f;   // 24.13 cm
constexpr float kBlockOffSquared = 780.6436f;   // 27.94 cm

}  // namespace

int32_t MVS_BLOCK_BASE_STATE::HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) {
    (void)flag, (void)entry;
    if (request == kBlockReboundRequest) return 1;
    if (request != kBlockRequest) return 0;
    const ANIMATION_ANIMATOR* animator = owner ? owner->animator : nullptr;
    const ANM_ANIMATION* animation = animator ? animator->primary.animation : nullptr;
    if (!animation) return 2;
    const ANM_TOKEN* take_off = Anm_FindToken(animation, ANM_TOKEN_RELEASE);
    if (!take_off) take_off = Anm_FindToken(animation, kBlockFallbackTakeOffToken);
    if (!take_off) return 2;
    return animator->primary.time < take_off->time ? 0 : 2;
}

int32_t Block_NextHandAboveRim(int32_t flag, float hand_height, float distance_squared) {
    const bool high = hand_height >= kBlockRimHeight;
    if (flag) return high && distance_squared < kBlockOffSquared ? 1 : 0;
    return high && distance_squared <= kBlockOnSquared ? 1 : 0;
}

void Block_UpdateHandAboveRimFlag(AI_ACTOR* actor, const KZVECTOR4& hand) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    if (!state || !state->IsKindOf(MVS_BLOCK_BASE_STATE::ClassId)) return;
    auto* block = static_cast<MVS_BLOCK_BASE_STATE*>(state);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float dx = hand.x - basket.x;
    const float dz = hand.z - basket.z;
    block->hand_above_rim = Block_NextHandAboveRim(block->hand_above_rim, hand.y, dx * dx + dz * dz);
}
