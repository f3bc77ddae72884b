// The lane players' reactions to a free throw: the line-up state, the
// reaction state and the chance that a reaction is played at all.
#include <algorithm>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/ratings.h"

namespace {

void FtReactionRelease(AI_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_QBL_NULL_STATE* state = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (state) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
}

}  // namespace

void MVS_MULTI_FREE_THROW_STATE::Update() {
    const int32_t state = GameType_GetGameState();
    const bool at_the_line = GameType_IsActive() && (state == GAME_STATE_FREE_THROWS || state == GAME_STATE_DEAD_BALL);
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    if (!at_the_line || (actor && actor->AsPlayer() && actor->kind == 2)) FtReactionRelease(owner);
}

int32_t MVS_FREE_THROW_REACTION_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    AI_ACTOR* actor = owner;
    MVS_FREE_THROW_WAIT_FOR_PASS_STATE* state = AI_New<MVS_FREE_THROW_WAIT_FOR_PASS_STATE>(actor);
    if (!state) return 1;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    if (actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    return 1;
}

bool MvsState_IsFreeThrowReactionState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(MVS_FREE_THROW_REACTION_STATE::ClassId) != nullptr;
}

bool Mvs_IsInFreeThrowReactionState(AI_ACTOR* actor) {
    return MvsState_IsFreeThrowReactionState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(actor)));
}

float FreeThrow_ComputeReactionChance(float rating, int32_t period_index, int32_t special_mode, int32_t margin) {
    const bool early = period_index < 4 || special_mode == 5 || special_mode == 6 || special_mode == 12;
    if (early) return std::clamp(rating * 0.15f / 15.0f + 0.1f, 0.1f, 0.25f);
    if (margin < -14) return 0.0f;
    return std::clamp(rating * 0.6f / 15.0f + 0.2f, 0.2f, 0.8f);
}

float FreeThrow_ReactionChance(float value) {
    AI_QBL_ACTOR* shooter = FreeThrowTrip_Get()->shooter;
    if (!shooter) return 1.0f;
    const PLAYERDATA* player = AI_GetActorPlayerData(shooter);
    const float rating = player ? static_cast<float>(Player_GetAttribute57(player)) : 0.0f;
    const int32_t side = shooter->team == AI_GetTeam(1) ? 1 : 0;
    const float chance = FreeThrow_ComputeReactionChance(rating, GameClock_GetPeriod() - 1, GameType_GetSpecialMode(),
                                                         GameStats_GetScoreMargin(side));
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom()));
    return u < chance ? value : 1.0f;
}
