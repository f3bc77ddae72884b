#include "basketball/ai/mvs_play_anim.h"

#include <algorithm>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr float PLAY_ANIM_SLIDE_TRIM = 0.3f;
constexpr float PLAY_ANIM_SLIDE_FLOOR = 0.2f;
constexpr float PLAY_ANIM_SLIDE_MINIMUM = 0.01f;
constexpr int32_t PLAY_ANIM_HOLD_ON_TOKEN = 43;
constexpr int32_t PLAY_ANIM_HOLD_OFF_TOKEN = 44;
constexpr int32_t PLAY_ANIM_COLLISION_STATE_TYPE = 68;

// Starts the clip and marks the actor as playing one animation. A negative
// start would match the current pose; without pose matching the clip
// starts from its beginning.
void PlayAnimBegin(AI_ACTOR* actor, const ANM_ANIMATION* animation, float start_time, float rate) {
    if (animation)
        AnimActor_PlayAnimation(actor, animation, std::max(start_time, 0.0f), MVS_PLAY_ANIM_BLEND, rate, 0, false, 0,
                                nullptr);
    if (actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) {
        data->qbl_flags |= MVS_QBL_ONE_ANIMATION;
        data->motion_mode_type = 0;
    }
}

bool PlayAnimIsPlaying(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_ONE_ANIMATION);
}

// Changes to the state unless the actor's state is locked: the lock is
// cleared first, as a fresh one-animation request overrides a finished move.
int32_t PlayAnimInstall(AI_ACTOR* actor, MVS_STATE* state) {
    if (!state) return 0;
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return Mvs_GetCurrentState(actor) == state ? 1 : 0;
}

}  // namespace

bool Mvs_PlayAnimPushEnds(float strength, uint32_t request_flags) {
    return strength > MVS_PLAY_ANIM_INTERRUPT_STRENGTH && !(request_flags & MVS_PLAY_ANIM_PUSH_IGNORED_FLAG);
}

void MVS_PLAY_ANIM_STATE::Start() { PlayAnimBegin(owner, animation, start_time, rate); }

void MVS_PLAY_ANIM_STATE::Update() {
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    const int32_t kind = actor ? actor->kind : 0;
    const int32_t game_state = GameType_GetGameState();
    // Bench players and assistant coaches drop a one-shot once play is live.
    const bool sideline_in_live_play =
        (kind == AI_KIND_BENCH_PLAYER || kind == AI_KIND_ASSISTANT_COACH) && game_state == GAME_STATE_LIVE;
    if (PlayAnimIsPlaying(owner) && !sideline_in_live_play) {
        const CON_CONTROLLER* controller = owner->controller;
        if (!interruptible || !controller ||
            !Mvs_PlayAnimPushEnds(controller->input.stickSpeed, controller->input.inputFlags))
            return;
    }
    if ((kind == AI_KIND_CHEERLEADER || kind == AI_KIND_MASCOT) && !Mvs_IsPerformerInterruptible(owner)) return;
    if (kind == AI_KIND_COURT_PLAYER && game_state == GAME_STATE_JUMP_BALL) return;
    Mvs_SwitchToEmptyState(owner);
}

void MVS_PLAY_ANIM_STATE::End() {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->qbl_flags &= ~MVS_QBL_ONE_ANIMATION;
    MVS_QBL_STATE::End();
}

void MVS_PLAY_AUGMENTED_ANIM_STATE::Start() { PlayAnimBegin(owner, animation, start_time, rate); }

int32_t Mvs_PlayAnimationState(AI_ACTOR* actor, const ANM_ANIMATION* animation, float rate, int32_t interruptible,
                               float start_time) {
    if (!actor || !animation) return 0;
    MVS_PLAY_ANIM_STATE* state = AI_New<MVS_PLAY_ANIM_STATE>(actor);
    if (!state) return 0;
    state->rate = rate;
    state->start_time = start_time;
    state->animation = animation;
    state->interruptible = interruptible;
    return PlayAnimInstall(actor, state);
}

float Mvs_AugmentedSlideDuration(float requested, float animation_length) {
    float duration = requested;
    if (!(duration > 0.0f)) duration = std::max(animation_length - PLAY_ANIM_SLIDE_TRIM, PLAY_ANIM_SLIDE_FLOOR);
    return std::max(duration, PLAY_ANIM_SLIDE_MINIMUM);
}

int32_t Mvs_PlayAugmentedAnimationState(AI_ACTOR* actor, const ANM_ANIMATION* animation, float rate,
                                        const KZVECTOR4& target, int32_t mode, float slide_duration,
                                        float start_time, int32_t option) {
    if (!actor) return 0;
    MVS_PLAY_AUGMENTED_ANIM_STATE* state = AI_New<MVS_PLAY_AUGMENTED_ANIM_STATE>(actor);
    if (!state) return 0;
    state->rate = rate;
    state->animation = animation;
    state->slide_duration = Mvs_AugmentedSlideDuration(slide_duration, animation ? animation->duration : 0.0f);
    state->start_time = start_time;
    state->start_position = actor->position;
    state->start_direction = actor->direction;
    state->target = target;
    state->mode = mode;
    state->option = option;
    return PlayAnimInstall(actor, state);
}

bool Mvs_IsPlayAnimState(MVS_STATE* state) { return state && state->IsKindOf(MVS_PLAY_ANIM_STATE::ClassId); }
bool Mvs_IsInPlayAnimState(AI_ACTOR* actor) { return actor && Mvs_IsPlayAnimState(Mvs_GetCurrentState(actor)); }
bool Mvs_IsPlayAugmentedAnimState(MVS_STATE* state) {
    return state && state->IsKindOf(MVS_PLAY_AUGMENTED_ANIM_STATE::ClassId);
}
bool Mvs_IsPlayingAugmentedAnim(AI_ACTOR* actor) {
    return actor && Mvs_IsPlayAugmentedAnimState(Mvs_GetCurrentState(actor)) && PlayAnimIsPlaying(actor);
}

int32_t Mvs_IsPerformerInterruptible(AI_ACTOR* actor) {
    const MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || !(data->flags & MVS_FLAG_REQUEST_LOCK)) return 1;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (state && (state->GetStateType() == PLAY_ANIM_COLLISION_STATE_TYPE || state->IsKindOf(MVS_MOTION_STATE::ClassId)))
        return 0;
    const ANM_ANIMATION* animation = actor->animator ? actor->animator->primary.animation : nullptr;
    const ANM_TOKEN* on = animation ? Anm_FindToken(animation, PLAY_ANIM_HOLD_ON_TOKEN) : nullptr;
    const ANM_TOKEN* off = animation ? Anm_FindToken(animation, PLAY_ANIM_HOLD_OFF_TOKEN) : nullptr;
    if (!on || !off) return 1;
    const float time = actor->animator->primary.time;
    return time >= on->time && time <= off->time ? 0 : 1;
}

int32_t Mvs_IsSidelinePerformerInterruptible(AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl || (qbl->kind != AI_KIND_CHEERLEADER && qbl->kind != AI_KIND_MASCOT)) return 1;
    return Mvs_IsPerformerInterruptible(actor);
}
