// The frames and ends of the two-player deny and post-up states: who is
// handed on when a pair breaks, and what each side remembers of it.
#include <cstdint>
#include <initializer_list>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_anim_graph_state.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"

namespace {

constexpr int32_t kPairLiveGameState = 10;
// A denial counts as recent for this long after it ends.
constexpr double kDenyRecentTime = 1.0;

double PairFrame_Now() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

void PairFrame_HandOn(AI_ACTOR* actor) {
    if (!actor) return;
    MVS_STATE* empty = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (empty) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(empty), 0);
}

void PairFrame_StartRequestedMove(AI_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    Mvs_ChangeState(Mvs_CreateStateById(actor, controller->input.request), 0);
}

int32_t PairFrame_RequestedMove(const AI_ACTOR* actor) {
    return actor->controller ? actor->controller->input.request : 0;
}

bool PairFrame_ControllerFlag(const AI_ACTOR* actor, uint32_t flag) {
    return actor->controller && (actor->controller->flags & flag) != 0;
}

bool PairFrame_IsAnyOf(int32_t move, std::initializer_list<int32_t> moves) {
    for (int32_t m : moves)
        if (m == move) return true;
    return false;
}

// The partner's current state when it is of the class and still linked to
// the actor; null otherwise.
template <typename STATE>
STATE* PairFrame_LinkedPartnerState(AI_ACTOR* partner, AI_ACTOR* actor) {
    MVS_STATE* state = partner ? Mvs_GetCurrentState(partner) : nullptr;
    if (!state || !state->IsKindOf(STATE::ClassId)) return nullptr;
    auto* linked = static_cast<STATE*>(state);
    return linked->partner == actor ? linked : nullptr;
}

void PairFrame_StampPostupEnd(AI_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->postup_end_time = PairFrame_Now();
}

}  // namespace

uint32_t Mvs_DecideDenyRequest(float stick_magnitude, bool button_held) {
    if (stick_magnitude < 0.4f) return 0x1u;
    if (stick_magnitude < 0.9f) return 0x8u;
    return button_held ? 0x10u : 0x2u;
}

void MVS_DENY_OFFENSE_STATE::Update() {
    if (!owner) return;
    if (!GameType_IsActive() || GameType_GetGameState() != kPairLiveGameState || PairFrame_ControllerFlag(owner, 0x100u)) {
        PairFrame_HandOn(owner);
        return;
    }
    if (PairFrame_IsAnyOf(PairFrame_RequestedMove(owner), {112, 125, 127, 129})) {
        PairFrame_StartRequestedMove(owner);
        return;
    }
    const CON_CONTROLLER* controller = owner->controller;
    const AI_CLOCK* clock = AI_GetGameClock();
    const float dt = clock ? clock->last_step : 0.0f;
    MVS_ANIM_GRAPH_INPUT input{};
    input.request = Mvs_DecideDenyRequest(controller ? controller->input.stickSpeed : 0.0f,
                                          controller && (controller->input.inputFlags & 1u));
    AdvanceSwitchTime(dt, &input);
    ANIM_GRAPH_SITUATION situation;
    situation.requested = input.request;
    situation.block = static_cast<uint32_t>(input.hold);
    int32_t id = -1;
    if (StepGraph(dt, &situation, &id) == ANIM_GRAPH_STEP_ENDS) AnimOver(nullptr, -1);
}

void MVS_DENY_OFFENSE_STATE::End() {
    if (auto* defense = PairFrame_LinkedPartnerState<MVS_DENY_DEFENSE_STATE>(partner, owner)) {
        defense->partner = nullptr;
        AnimActor_ResetControls(partner);
    }
    partner = nullptr;
    if (owner) {
        AnimActor_ResetControls(owner);
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->deny_end_time = PairFrame_Now() + kDenyRecentTime;
    }
    MVS_ANIM_GRAPH_BASE_STATE::End();
}

void MVS_DENY_DEFENSE_STATE::Update() {
    if (!owner) return;
    if (!partner) {
        PairFrame_HandOn(owner);
        return;
    }
    if (PairFrame_IsAnyOf(PairFrame_RequestedMove(owner), {123, 124, 125, 127, 129, 199, 200}) ||
        PairFrame_ControllerFlag(owner, 0x800u)) {
        AI_ACTOR* offense = partner;
        PairFrame_StartRequestedMove(owner);
        PairFrame_HandOn(offense);
    }
}

void MVS_DENY_DEFENSE_STATE::End() {
    if (auto* offense = PairFrame_LinkedPartnerState<MVS_DENY_OFFENSE_STATE>(partner, owner)) {
        offense->partner = nullptr;
        AnimActor_ResetControls(partner);
    }
    partner = nullptr;
    if (owner) AnimActor_ResetControls(owner);
    MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::End();
}

void MVS_POSTUP2_OFFENSE_STATE::End() {
    if (auto* defense = PairFrame_LinkedPartnerState<MVS_POSTUP2_DEFENSE_STATE>(partner, owner)) {
        defense->partner = nullptr;
        defense->offenseDone = 1;
    }
    partner = nullptr;
    if (owner) {
        AnimActor_ResetControls(owner);
        PairFrame_StampPostupEnd(owner);
    }
    MVS_ANIM_GRAPH_BASE_STATE::End();
}

void MVS_POSTUP2_DEFENSE_STATE::Update() {
    if (!owner) return;
    if (offenseDone) {
        PairFrame_HandOn(owner);
        return;
    }
    if (PairFrame_IsAnyOf(PairFrame_RequestedMove(owner), {125, 127, 199}) || PairFrame_ControllerFlag(owner, 0x800u))
        PairFrame_StartRequestedMove(owner);
}

void MVS_POSTUP2_DEFENSE_STATE::End() {
    if (auto* offense = PairFrame_LinkedPartnerState<MVS_POSTUP2_OFFENSE_STATE>(partner, owner)) offense->partner = nullptr;
    partner = nullptr;
    if (owner) {
        const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
        // A defender still walking stops where the pair let him go.
        if (data && data->motion_level < 3) {
            if (owner->controller) owner->controller->input.stickSpeed = 0.0f;
            if (owner->motion_data) owner->motion_data->desired_speed = 0.0f;
        }
        AnimActor_ResetControls(owner);
        PairFrame_StampPostupEnd(owner);
    }
    MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::End();
}
