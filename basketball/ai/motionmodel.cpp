#include "basketball/ai/motionmodel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/physics_math.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kModelAngleToRadians = 6.2831853f / 65536.0f;

int32_t ModelAngleDifference(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

// Nominal ground speed (cm/s) of the code-built nodes at full node speed;
// used for the playback rate and, without animation content, to move the
// actor directly so free movement still works in a world without clips.
constexpr float kModelTopSpeed = 600.0f;

float ModelLoopRate(AI_ACTOR* actor, const MVS_MODEL_NODE* node, const MVS_MODEL_TRANSITION*, const ANM_ANIMATION*) {
    const float speed = actor->motion_data ? actor->motion_data->desired_speed : 0.0f;
    if (node->upper <= 0.0f) return 1.0f;
    return std::clamp(speed / node->upper, 0.5f, 1.5f);
}

float ModelUnitRate(AI_ACTOR*, const MVS_MODEL_NODE*, const MVS_MODEL_TRANSITION*, const ANM_ANIMATION*) {
    return 1.0f;
}

// Turn rates in 16-bit units per second: quick at a walk, slower at a run.
float ModelWalkTurnRate(AI_ACTOR*, const MVS_MODEL_NODE*, const MVS_MODEL_TRANSITION*, int32_t) { return 49152.0f; }
float ModelRunTurnRate(AI_ACTOR*, const MVS_MODEL_NODE*, const MVS_MODEL_TRANSITION*, int32_t) { return 32768.0f; }

constexpr int32_t kFullTurnLow = -32768;
constexpr int32_t kFullTurnHigh = 32767;

// Standing: turns in place by the built turn clips (kind 4), the idle in
// the middle (a turn in place by nothing, so the standing body keeps its
// heading); the quarter turns blend with each other (kind 5).
const MVS_MODEL_TRANSITION kStandTransitions[] = {
    {4, KZStringCrcConst("turn_m180"), nullptr, kFullTurnLow, -28673, -32768, &ModelUnitRate, nullptr, nullptr},
    {4, KZStringCrcConst("turn_m135"), nullptr, -28672, -20481, -24576, &ModelUnitRate, nullptr, nullptr},
    {5, KZStringCrcConst("turn_m90"), nullptr, -20480, -12289, -16384, &ModelUnitRate, nullptr, nullptr},
    {5, KZStringCrcConst("turn_m45"), nullptr, -12288, -4097, -8192, &ModelUnitRate, nullptr, nullptr},
    {4, KZStringCrcConst("idle_ready"), nullptr, -4096, 4096, 0, &ModelUnitRate, nullptr, nullptr},
    {5, KZStringCrcConst("turn_45"), nullptr, 4097, 12288, 8192, &ModelUnitRate, nullptr, nullptr},
    {5, KZStringCrcConst("turn_90"), nullptr, 12289, 20480, 16384, &ModelUnitRate, nullptr, nullptr},
    {4, KZStringCrcConst("turn_135"), nullptr, 20481, 28672, 24576, &ModelUnitRate, nullptr, nullptr},
    {4, KZStringCrcConst("turn_180"), nullptr, 28673, kFullTurnHigh, 32767, &ModelUnitRate, nullptr, nullptr},
};
// Moving: the gait loop turns toward the desired direction (kind 1 ahead,
// kind 2 when the turn is large).
const MVS_MODEL_TRANSITION kWalkTransitions[] = {
    {2, KZStringCrcConst("walk"), nullptr, kFullTurnLow, -16385, 0, &ModelLoopRate, nullptr, &ModelWalkTurnRate},
    {1, KZStringCrcConst("walk"), nullptr, -16384, 16384, 0, &ModelLoopRate, nullptr, &ModelWalkTurnRate},
    {2, KZStringCrcConst("walk"), nullptr, 16385, kFullTurnHigh, 0, &ModelLoopRate, nullptr, &ModelWalkTurnRate},
};
const MVS_MODEL_TRANSITION kJogTransitions[] = {
    {2, KZStringCrcConst("jog"), nullptr, kFullTurnLow, -16385, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
    {1, KZStringCrcConst("jog"), nullptr, -16384, 16384, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
    {2, KZStringCrcConst("jog"), nullptr, 16385, kFullTurnHigh, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
};
const MVS_MODEL_TRANSITION kRunTransitions[] = {
    {2, KZStringCrcConst("run"), nullptr, kFullTurnLow, -16385, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
    {1, KZStringCrcConst("run"), nullptr, -16384, 16384, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
    {2, KZStringCrcConst("run"), nullptr, 16385, kFullTurnHigh, 0, &ModelLoopRate, nullptr, &ModelRunTurnRate},
};
const MVS_MODEL_NODE kPlayerNodes[] = {
    {0, 0.0f, 0.1f, kStandTransitions, static_cast<int32_t>(std::size(kStandTransitions))},
    {1, 0.1f, 0.4f, kWalkTransitions, static_cast<int32_t>(std::size(kWalkTransitions))},
    {1, 0.4f, 0.9f, kJogTransitions, static_cast<int32_t>(std::size(kJogTransitions))},
    {1, 0.9f, 1.0f, kRunTransitions, static_cast<int32_t>(std::size(kRunTransitions))},
};
const MVS_MODEL kPlayerModel{kPlayerNodes, 1, static_cast<int32_t>(std::size(kPlayerNodes))};
// Everyone else walks: sideline actors and officials never run.
const MVS_MODEL_NODE kWalkerNodes[] = {
    {0, 0.0f, 0.1f, kStandTransitions, static_cast<int32_t>(std::size(kStandTransitions))},
    {1, 0.1f, 1.0f, kWalkTransitions, static_cast<int32_t>(std::size(kWalkTransitions))},
};
const MVS_MODEL kWalkerModel{kWalkerNodes, 0, static_cast<int32_t>(std::size(kWalkerNodes))};

const MVS_MODEL* ModelOf(const MVS_ACTOR_DATA* data) { return static_cast<const MVS_MODEL*>(data->motion_model); }
const MVS_MODEL_NODE* NodeOf(const MVS_ACTOR_DATA* data) {
    return static_cast<const MVS_MODEL_NODE*>(data->current_node);
}
const MVS_MODEL_TRANSITION* TransitionOf(const MVS_ACTOR_DATA* data) {
    return static_cast<const MVS_MODEL_TRANSITION*>(data->current_transition);
}

const MVS_MODEL_NODE* ModelFindNode(const MVS_MODEL* model, const MVS_MODEL_NODE* from, float speed) {
    const MVS_MODEL_NODE* first = model->nodes;
    const MVS_MODEL_NODE* last = model->nodes + model->node_count - 1;
    const MVS_MODEL_NODE* node = from ? from : first;
    while (node > first && speed < node->lower) --node;
    while (node < last && speed > node->upper) ++node;
    return node;
}

const MVS_MODEL_TRANSITION* ModelFindTransition(const MVS_MODEL_NODE* node, const MVS_MODEL_TRANSITION* from,
                                                int32_t d) {
    const MVS_MODEL_TRANSITION* first = node->transitions;
    const MVS_MODEL_TRANSITION* last = node->transitions + node->transition_count - 1;
    const MVS_MODEL_TRANSITION* transition = from ? from : first;
    while (transition > first && d < transition->lower) --transition;
    while (transition < last && transition->upper < d) ++transition;
    return transition;
}

int32_t ModelDirectionOffset(AI_ACTOR* actor) {
    return ModelAngleDifference(actor->motion_data->desired_direction, Mvs_GetActorDirection(actor));
}

// Looked up on every use: the package that held the clip last time may have
// been unloaded since (a kept pointer would then dangle).
const ANM_ANIMATION* ModelResolve(const MVS_MODEL_TRANSITION* transition) {
    transition->animation = Anm_ResolveAnimationRef(transition->animation_name);
    return transition->animation;
}

// Without the transition's clip the actor still moves: along the desired
// direction at the nominal speed, facing where it goes.
void ModelMoveWithoutAnimation(AI_ACTOR* actor, float dt) {
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (data->desired_speed <= 0.0f) return;
    const float angle = static_cast<float>(data->desired_direction) * kModelAngleToRadians;
    const float distance = kModelTopSpeed * data->desired_speed * dt;
    const int32_t turn = ModelAngleDifference(data->desired_direction, static_cast<uint32_t>(actor->direction));
    AnimActor_MoveBy(actor, Vec(std::sin(angle) * distance, 0, std::cos(angle) * distance), turn);
}

bool ModelIsPlaying(const ANIMATION_ANIMATOR* animator, const ANM_ANIMATION* animation) {
    return animator->primary.animation == animation || AnimAnimator_GetSecondary(animator) == animation;
}

}  // namespace

const MVS_MODEL* Mvs_GetModelForActorKind(int32_t kind) {
    return kind == AI_KIND_COURT_PLAYER || kind == AI_KIND_BENCH_PLAYER ? &kPlayerModel : &kWalkerModel;
}

void AnimAnimator_SetRate(ANIMATION_ANIMATOR* animator, float rate) {
    animator->primary.rate = std::isfinite(rate) ? rate : 1.0f;
}

const ANM_ANIMATION* AnimAnimator_GetSecondary(const ANIMATION_ANIMATOR* animator) {
    return (animator->flags & ANIMATOR_SECONDARY) ? animator->secondary.animation : nullptr;
}

void Mvs_SetMotionModel(AI_ACTOR* actor, const MVS_MODEL* model) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data || !model || data->motion_model == model) return;
    data->motion_model = model;
    data->model_changed = 1;
    const MVS_MODEL_NODE* node = model->nodes;
    while (node < model->nodes + model->node_count - 1 && node->upper < data->desired_speed) ++node;
    data->current_node = node;
    data->current_transition = ModelFindTransition(node, nullptr, ModelDirectionOffset(actor));
}

void Mvs_SelectNodeAndTransition(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    const MVS_MODEL* model = ModelOf(data);
    const MVS_MODEL_NODE* node = NodeOf(data);
    const float speed_before = data->desired_speed;
    const MVS_MODEL_TRANSITION* transition = TransitionOf(data);
    const bool keeps_moving = node && node->kind == 1 && transition && actor->animator &&
                              transition->animation == actor->animator->primary.animation;
    if (!keeps_moving) Mvs_SetDesiredDirection(data, data->desired_direction);
    const float speed = std::clamp(model->kind == 1 ? data->desired_speed : speed_before, 0.0f, 1.0f);
    data->flags &= ~MVS_FLAG_NODE_SELECTED;
    const MVS_MODEL_NODE* found = ModelFindNode(model, node, speed);
    data->current_transition =
        ModelFindTransition(found, found == node ? transition : nullptr, ModelDirectionOffset(actor));
    data->current_node = found;
}

void Mvs_GetBlendTarget(AI_ACTOR* actor, MVS_ACTOR_DATA* data, const ANM_ANIMATION** animation, float* rate,
                        float* phase) {
    *animation = nullptr, *rate = 1.0f, *phase = 0.0f;
    const MVS_MODEL* model = ModelOf(data);
    const MVS_MODEL_NODE* node = NodeOf(data);
    const MVS_MODEL_TRANSITION* transition = TransitionOf(data);
    if (!model || !node || !transition) return;
    if (transition->kind != 5) {
        if (model->kind != 1 || node == model->nodes) return;
        const MVS_MODEL_NODE* slower = node - 1;
        const MVS_MODEL_TRANSITION* target = slower->transitions;
        *animation = ModelResolve(target);
        *rate = target->rate ? target->rate(actor, slower, target, *animation) : 1.0f;
        const float band = node->upper - node->lower;
        *phase = band > 0.0f ? 1.0f - (data->desired_speed - node->lower) / band : 0.0f;
        return;
    }
    const int32_t d = ModelDirectionOffset(actor);
    const bool below = d < transition->centre;
    const MVS_MODEL_TRANSITION* first = node->transitions;
    const MVS_MODEL_TRANSITION* last = node->transitions + node->transition_count - 1;
    const MVS_MODEL_TRANSITION* near_side = below ? (transition > first ? transition - 1 : nullptr)
                                                  : (transition < last ? transition + 1 : nullptr);
    const MVS_MODEL_TRANSITION* far_side = below ? (transition < last ? transition + 1 : nullptr)
                                                 : (transition > first ? transition - 1 : nullptr);
    if (near_side && near_side->kind == 5) {
        *animation = ModelResolve(near_side);
        const float span = static_cast<float>(near_side->centre - transition->centre);
        *phase = span != 0.0f ? std::clamp(static_cast<float>(d - transition->centre) / span, 0.0f, 1.0f) : 0.0f;
        *rate = near_side->rate ? near_side->rate(actor, node, near_side, *animation) : 1.0f;
    } else if (far_side && far_side->kind == 5) {
        *animation = ModelResolve(far_side);
        *rate = far_side->rate ? far_side->rate(actor, node, far_side, *animation) : 1.0f;
    }
}

void Mvs_ComputeSyncTimes(AI_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* target, float* time,
                          float* target_time) {
    const ANIMATION_ANIMATOR* animator = actor->animator;
    const auto playing_time = [animator](const ANM_ANIMATION* a, float* out) {
        if (a == animator->primary.animation) return *out = animator->primary.time, true;
        if (a == AnimAnimator_GetSecondary(animator)) return *out = animator->secondary.time, true;
        return false;
    };
    const float now = animator->primary.time;
    const ANM_ANIMATION* playing = animator->primary.animation;
    if (!playing_time(animation, time)) *time = AnimActor_SyncTime(actor, playing, animation, now);
    if (!target) return;
    if (!playing_time(target, target_time)) *target_time = AnimActor_SyncTime(actor, playing, target, now);
}

void Mvs_PlayTransitionNow(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data || !data->motion_model || !actor->animator) return;
    Mvs_SelectNodeAndTransition(actor);
    const MVS_MODEL_TRANSITION* transition = TransitionOf(data);
    if (transition->kind == 3) return;
    const ANM_ANIMATION* animation = ModelResolve(transition);
    if (!animation) return;
    const ANM_ANIMATION* blend = nullptr;
    float blend_rate = 1.0f, phase = 0.0f;
    Mvs_GetBlendTarget(actor, data, &blend, &blend_rate, &phase);
    const float rate = transition->rate ? transition->rate(actor, NodeOf(data), transition, animation) : 1.0f;
    float time = 0.0f, blend_time = 0.0f;
    Mvs_ComputeSyncTimes(actor, animation, blend, &time, &blend_time);
    if (blend) {
        AnimActor_BlendToMix(actor, animation, blend, time, blend_time, rate, blend_rate, 0, phase);
    } else {
        AnimActor_BlendToAnimation(actor, animation, time, rate, 0);
    }
}

int32_t Mvs_StepMotionModel(AI_ACTOR* actor, float dt) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data) return 0;
    if (!data->motion_model) Mvs_SetMotionModel(actor, &kPlayerModel);
    const void* model_before = data->motion_model;
    Mvs_SelectNodeAndTransition(actor);
    const MVS_MODEL_NODE* node = NodeOf(data);
    const MVS_MODEL_TRANSITION* transition = TransitionOf(data);
    const ANM_ANIMATION* animation = ModelResolve(transition);
    const int32_t kind = transition->kind;
    const bool turns_in_place = kind == 4 || kind == 5;
    if (turns_in_place && !(data->flags & MVS_FLAG_HEADING_OVERRIDE)) {
        data->heading_override = static_cast<uint32_t>(actor->direction) & 0xffffu;
        data->flags |= MVS_FLAG_HEADING_OVERRIDE;
    } else if (!turns_in_place && (data->flags & MVS_FLAG_HEADING_OVERRIDE)) {
        data->flags &= ~MVS_FLAG_HEADING_OVERRIDE;
        Mvs_TurnActorBy(actor, ModelAngleDifference(data->heading_override, static_cast<uint32_t>(actor->direction)));
    }
    if (kind == 3 || kind == 8) {
        const CON_CONTROLLER* controller = actor->controller;
        if (data->current_state && data->current_state->GetCreateFunction() == transition->create) return 1;
        const bool stick_released = !controller || (controller->input.inputFlags & MVS_INPUT_STOP_NOW) ||
                                    controller->input.stickSpeed <= 0.0f;
        if (transition->create && (ModelOf(data)->kind != 1 || stick_released)) {
            Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(transition->create(actor)), 0);
            data->last_transition_kind = kind;
            return 1;
        }
    } else if (kind == 1 || kind == 2 || kind == 6 || kind == 7) {
        if (transition->turn_rate) Mvs_TurnTowardDesired(actor, transition->turn_rate(actor, node, transition, node->kind));
    }
    if (!animation || !actor->animator) {
        ModelMoveWithoutAnimation(actor, dt);
    } else {
        const float rate = transition->rate ? transition->rate(actor, node, transition, animation) : 1.0f;
        int32_t turn_target = static_cast<int32_t>(data->desired_direction) - transition->centre;
        const ANM_ANIMATION* blend = nullptr;
        float blend_rate = 1.0f, phase = 0.0f;
        Mvs_GetBlendTarget(actor, data, &blend, &blend_rate, &phase);
        if (kind == 5 && phase != 0.0f) turn_target = static_cast<int32_t>(data->heading_override);
        ANIMATION_ANIMATOR* animator = actor->animator;
        const bool start = blend ? (animation != animator->primary.animation || blend != AnimAnimator_GetSecondary(animator))
                                 : (animation != animator->primary.animation || AnimAnimator_GetSecondary(animator));
        const int32_t turn_offset = turns_in_place ? turn_target - actor->direction : 0;
        if (start && blend) {
            const bool fresh = data->model_changed || data->motion_model != model_before || data->time_in_state <= 0.0f ||
                               (Anm_IsLooping(animation) && Anm_IsLooping(blend)) ||
                               (!ModelIsPlaying(animator, animation) && !ModelIsPlaying(animator, blend));
            float time = 0.0f, blend_time = 0.0f;
            if (!fresh) Mvs_ComputeSyncTimes(actor, animation, blend, &time, &blend_time);
            AnimActor_BlendToMix(actor, animation, blend, time, blend_time, rate, blend_rate, turn_offset, phase);
        } else if (start) {
            float time = animation == AnimAnimator_GetSecondary(animator) ? animator->secondary.time : -1.0f;
            AnimActor_BlendToAnimation(actor, animation, time, rate, turn_offset);
        } else if (blend) {
            animator->SetLayerMix(phase, rate, blend_rate);
        } else {
            AnimAnimator_SetRate(animator, rate);
        }
        if (turns_in_place) {
            Mvs_TurnActorBy(actor, ModelAngleDifference(static_cast<uint32_t>(turn_target), static_cast<uint32_t>(actor->direction)));
        }
    }
    data->model_changed = 0;
    data->last_transition_kind = kind;
    return kind;
}
