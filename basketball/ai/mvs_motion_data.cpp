#include "basketball/ai/mvs_motion_data.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"

namespace {

constexpr float kReachChangeSquared = 232.2576f;  // 15.24 cm
constexpr float kReachChangeDistance = 15.24f;
constexpr float kReachFadeRate = 10.0f;          // a full fade in 0.1 s
constexpr float kReachRestartWeight = 0.01f;
constexpr int32_t kReachOff = 0, kReachFadingOut = 1, kReachFadingIn = 2, kReachFull = 3;

MVS_ACTOR_DATA* MotionData_Of(AI_ACTOR* actor) { return actor ? actor->motion_data : nullptr; }

double MotionData_Now() {
    AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

float MotionData_SquaredDistance4(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw;
}

// Whether the wanted target differs enough from what the slot shows to
// fade the old one out first.
bool MotionData_ReachTargetChanged(MVS_REACH_TARGET* slot, const KZVECTOR4& wanted) {
    if (slot->state == kReachOff) return false;
    if (wanted.w == slot->current.w) return MotionData_SquaredDistance4(wanted, slot->current) > kReachChangeSquared;
    if (slot->current.w == 0.0f) return true;
    slot->current = slot->stored;
    return std::sqrt(MotionData_SquaredDistance4(wanted, slot->current)) > kReachChangeDistance;
}

void MotionData_WriteReachOutput(MVS_ACTOR_DATA* data, int32_t index) {
    const MVS_REACH_TARGET& slot = data->reach_targets[index];
    data->reach_outputs[index] = {slot.weight, slot.current, slot.owner};
}

}  // namespace

void Mvs_UpdateStillTimers(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data) return;
    const float dt = AI_GetWorldClockLastStep();
    if (data->desired_speed <= 0.0f) {
        data->moving_time = 0.0f;
        data->still_time += dt;
        data->ball_still_time = AI_GetActorBall(actor) ? data->ball_still_time + dt : 0.0f;
    } else {
        data->still_time = 0.0f;
        data->ball_still_time = 0.0f;
        data->moving_time += dt;
    }
}

void Mvs_UpdateOffCourtSteerTime(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data) return;
    if (data->desired_speed > 0.0f) {
        const float radians = static_cast<float>(data->desired_direction & 0xffffu) * (6.2831853f / 65536.0f);
        const float reach = data->desired_speed * 121.92f;
        const float x = actor->position.x + std::sin(radians) * reach;
        const float z = actor->position.z + std::cos(radians) * reach;
        const COURT_GEOMETRY& court = *CourtGeometry_Get();
        if (std::fabs(x) > court.HalfWidth || std::fabs(z) > court.HalfLength) {
            data->off_court_steer_time += AI_GetWorldClockLastStep();
            return;
        }
    }
    data->off_court_steer_time = 0.0f;
}

int32_t Mvs_IsOffCourt(AI_ACTOR* actor, float margin) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    if (std::fabs(actor->position.x) > court.HalfWidth + margin) return 1;
    return static_cast<float>(AI_GetOffenseDirection()) * actor->position.z < -(court.HalfLength + margin) ? 1 : 0;
}

int64_t Mvs_GetCurrentFrameNumber() {
    AI_CLOCK* clock = AI_GetGameClock();
    while (clock && clock->parent) clock = clock->parent;
    return clock ? clock->step_count : 0;
}

void Mvs_SetReachTarget(AI_ACTOR* actor, int32_t index, const KZVECTOR4& target, float weight, int32_t owner,
                        int32_t immediate) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data || index < 0 || index >= MVS_REACH_TARGET_COUNT) return;
    MVS_REACH_TARGET* slot = &data->reach_targets[index];
    slot->frame = Mvs_GetCurrentFrameNumber();
    if (immediate) {
        slot->current = target;
        slot->stored = target;
        slot->owner = owner;
        slot->weight = std::clamp(weight, 0.0f, 1.0f);
        slot->state = weight >= 1.0f ? kReachFull : weight > 0.0f ? kReachFadingIn : kReachOff;
        MotionData_WriteReachOutput(data, index);
        return;
    }
    const float rate = kReachFadeRate * AI_GetWorldClockLastStep();
    const bool changed = MotionData_ReachTargetChanged(slot, target);
    int32_t output_owner = owner;
    float step = weight - slot->weight;
    switch (slot->state) {
        case kReachOff:
            if (weight > 0.0f) {
                slot->state = kReachFadingIn;
                step = std::min(step, rate);
            } else {
                slot->weight = 0.0f;
                slot->current = target;
                output_owner = 1;
                step = 0.0f;
            }
            break;
        case kReachFadingOut:
            if (changed) {
                step = -rate;
            } else if (step > 0.0f) {
                slot->state = kReachFadingIn;
                step = 0.0f;
            } else {
                step = std::max(step, -rate);
            }
            break;
        case kReachFadingIn:
            if (changed) {
                slot->state = kReachFadingOut;
                step = -rate;
            } else if (step < 0.0f) {
                slot->state = kReachFadingOut;
                step = 0.0f;
            } else {
                step = std::min(step, rate);
            }
            break;
        default:
            if (changed) {
                slot->state = kReachFadingOut;
                step = -rate;
            } else if (weight >= 1.0f) {
                slot->weight = 1.0f;
                slot->current = target;
                step = 0.0f;
            } else {
                slot->state = kReachFadingOut;
                step = std::max(step, -rate);
            }
            break;
    }
    bool showing_old_target = changed && slot->state != kReachFadingIn;
    const float next = slot->weight + step;
    if (next >= 1.0f) {
        slot->state = kReachFull;
        slot->weight = 1.0f;
    } else if (next <= 0.0f) {
        if (changed) {
            // The old target has faded out: the new one starts from nothing.
            slot->current = target;
            slot->weight = kReachRestartWeight;
            slot->state = kReachFadingIn;
            showing_old_target = false;
        } else {
            slot->state = kReachOff;
            slot->weight = 0.0f;
            output_owner = 1;
        }
    } else {
        slot->weight = next;
    }
    if (!showing_old_target) {
        slot->current = target;
        slot->owner = output_owner;
    }
    slot->stored = slot->current;
    MotionData_WriteReachOutput(data, index);
}

uint32_t Mvs_ClearReachTargets(AI_ACTOR* actor, uint32_t keep_mask, int64_t frame) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data) return 0;
    uint32_t were_on = 0;
    bool cleared = false;
    for (int32_t index = 0; index < MVS_REACH_TARGET_COUNT; ++index) {
        MVS_REACH_TARGET& slot = data->reach_targets[index];
        if (slot.state != kReachOff) were_on |= 1u << index;
        if (keep_mask & (1u << index)) continue;
        slot = MVS_REACH_TARGET{};
        slot.frame = frame;
        cleared = true;
    }
    if (cleared) {
        // The kept slots write their outputs again at their next set.
        for (MVS_REACH_OUTPUT& output : data->reach_outputs) {
            output.weight = 0.0f;
            output.owner = 0;
        }
    }
    return were_on;
}

void Mvs_FadeOutReachTargets(AI_ACTOR* actor, uint32_t mask, int64_t frame) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data) return;
    const bool holds_ball = AI_GetActorBall(actor) != nullptr;
    for (int32_t index = 0; index < MVS_REACH_TARGET_COUNT; ++index) {
        const MVS_REACH_TARGET& slot = data->reach_targets[index];
        if (!(mask & (1u << index)) || slot.state == kReachOff || slot.frame == frame) continue;
        if (data->reach_outputs[index].weight != 0.0f) continue;
        const int32_t immediate = holds_ball && index < 2 ? 1 : 0;
        Mvs_SetReachTarget(actor, index, slot.stored, 0.0f, slot.owner, immediate);
    }
}

float Mvs_GetReachTarget(AI_ACTOR* actor, int32_t index, KZVECTOR4* target, int32_t* owner) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data || index < 0 || index >= MVS_REACH_TARGET_COUNT) return 0.0f;
    const MVS_REACH_OUTPUT& output = data->reach_outputs[index];
    if (target) *target = output.target;
    if (owner) *owner = output.owner;
    return output.weight;
}

void Mvs_InitTimedSlide(MVS_TIMED_SLIDE* slide, float x, float z, float start_elapsed, float duration) {
    *slide = {x, z, 0.0f, start_elapsed, duration};
}

void Mvs_StepTimedSlide(AI_ACTOR* actor, MVS_TIMED_SLIDE* slide, int32_t ease) {
    if (slide->duration <= 0.0f) return;
    float t = std::clamp(slide->elapsed / slide->duration, 0.0f, 1.0f);
    if (ease) t = t * t * (3.0f - 2.0f * t);
    const float gained = t - slide->progress;
    slide->progress = t;
    actor->position.x += slide->x * gained;
    actor->position.z += slide->z * gained;
}

void Mvs_StepSlideByClock(AI_ACTOR* actor, MVS_TIMED_SLIDE* slide, int32_t ease) {
    slide->elapsed += AI_GetWorldClockLastStep();
    Mvs_StepTimedSlide(actor, slide, ease);
}

void Mvs_HandOverState(MVS_ACTOR_DATA* data, AI_REF_PTR<MVS_STATE> state) {
    if (!data || !state) return;
    if (data->current_state) data->current_state->UnregisterEventHandlers();
    data->previous_state = data->current_state;
    data->time_in_previous_state = data->time_in_state;
    data->time_in_state = 0.0f;
    data->last_request_id = -1;
    data->current_state = state;
    state->RegisterEventHandlers();
}

void Mvs_SwitchToEmptyState(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = MotionData_Of(actor);
    if (!data) return;
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_STATE* empty = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (empty) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(empty), 1);
}

void Mvs_SetExpiringFlag(MVS_ACTOR_DATA* data, float seconds) {
    data->flags |= MVS_FLAG_EXPIRING;
    data->expiring_flag_until = MotionData_Now() + static_cast<double>(seconds);
}

int32_t Mvs_IsExpiringFlagRunning(const MVS_ACTOR_DATA* data) {
    return (data->flags & MVS_FLAG_EXPIRING) && MotionData_Now() < data->expiring_flag_until ? 1 : 0;
}

int32_t Mvs_IsInMultiAmbientOrType67(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state) return 0;
    const int32_t type = state->GetStateType();
    return type == 62 || type == 67 ? 1 : 0;
}

int32_t Mvs_UnlockInFreeThrowState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state) return 0;
    const KZCLASSID free_throw_states[] = {
        MVS_FREE_THROW_SETTING_UP_STATE::ClassId, MVS_FREE_THROW_SET_STATE::ClassId,
        MVS_FREE_THROW_SHOOT_STATE::ClassId,      MVS_FREE_THROW_WAIT_STATE::ClassId,
        MVS_FREE_THROW_WAIT_FOR_PASS_STATE::ClassId,
    };
    for (KZCLASSID id : free_throw_states) {
        if (state->ClassIdOf() != id) continue;
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        return 1;
    }
    return 0;
}

int32_t Mvs_HasFlag7(uint32_t word) { return (word >> 7) & 1u; }

int32_t Mvs_GetBandThreshold(int32_t band) {
    if (band == 1) return 0;
    return band == 2 ? 60 : 80;
}

int32_t Mvs_AnimRefTimeMatchesLength(uint32_t reference_word, float animation_length) {
    const float stored = static_cast<float>(reference_word >> 16) / 300.0f;
    return std::fabs(stored - animation_length) > 0.05f ? 0 : 1;
}

namespace {

bool MotionData_InPostUp(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    const int32_t type = state ? state->GetStateType() : -1;
    return type == 34 || type == 35 || type == 71;
}

// The catch (47) at or before the time and the next ball-hand token after
// it: true while the time lies in the first quarter between them.
bool MotionData_JustCaught(const ANM_ANIMATION* animation, float time) {
    const ANM_TOKEN* caught = nullptr;
    for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token; token = Anm_GetNextToken(animation, token)) {
        if (token->time > time) break;
        if (token->type == 47) caught = token;
    }
    if (!caught) return false;
    for (const ANM_TOKEN* token = Anm_GetNextToken(animation, caught); token; token = Anm_GetNextToken(animation, token)) {
        if (token->type < 18 || token->type > 20) continue;
        const float span = token->time - caught->time;
        return span > 0.0f && time - caught->time < 0.25f * span;
    }
    return false;
}

}  // namespace

int32_t Mvs_CanInterruptDribble(AI_ACTOR* actor, int32_t allow_in_post_up) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data || (data->qbl_flags & 0x48u) != 0x48u) return 0;
    if (!allow_in_post_up && MotionData_InPostUp(actor)) return 0;
    if (!(data->qbl_flags & 0x200u)) return 1;
    const ANIMATION_ANIMATOR* animator = actor->animator;
    if (!animator || !animator->primary.animation) return 0;
    return MotionData_JustCaught(animator->primary.animation, animator->primary.time) ? 1 : 0;
}

int32_t BallHandler_CanBeInterrupted(AI_ACTOR* actor) { return Mvs_CanInterruptDribble(actor, 0); }

int32_t Mvs_CanInterruptDribbleInPostUp(AI_ACTOR* actor) { return Mvs_CanInterruptDribble(actor, 1); }
