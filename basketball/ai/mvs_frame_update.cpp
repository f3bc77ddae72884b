#include "basketball/ai/mvs_frame_update.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/pass_anim_table.h"
#include "basketball/ai/role_select.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_collision.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kFrameSpeedTagToken = 1;
constexpr int32_t kFrameTag115Token = 115;
constexpr float kFrameSpeedWindow = 1.0f / 30.0f;
constexpr float kFrameFastRootSpeed = 304.8f;
constexpr float kFrameMovingRootSpeed = 121.92f;
constexpr float kFrameStillSpeed = 60.96f;
constexpr float kFrameStickMoving = 0.4f;

int32_t FrameTagClass(const ANM_TOKEN* token) {
    const uint32_t* payload = Anm_GetTokenPayload(token);
    // The tag class table maps its first seven entries to themselves; the
    // other tags carry no speed.
    return payload && payload[0] <= 6 ? static_cast<int32_t>(payload[0]) : 0;
}

double FrameNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

float FrameStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

const ANM_ANIMATION* FramePrimaryAnimation(AI_ACTOR* actor) {
    return actor->animator ? actor->animator->primary.animation : nullptr;
}

int32_t FrameStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

bool FrameIsStopped(int32_t speed_class, bool busy, float speed, float stick) {
    switch (speed_class) {
        case 1:
            return !(busy && speed >= kFrameMovingRootSpeed);
        case 5:
        case 6:
            return false;
        case 2:
            return speed < kFrameStillSpeed;
        default:
            return stick > kFrameStickMoving ? false : speed < kFrameStillSpeed;
    }
}

// A stopped ball handler leads the contact except in the states that hold
// the ball still on purpose.
bool FrameStoppedHandlerYields(int32_t state_type) {
    return state_type == 12 || state_type == 20 || (state_type >= 29 && state_type <= 31);
}

void FrameRefreshSpeedClass(AI_ACTOR* actor, MVS_QBL_ACTOR_DATA* data) {
    const ANM_ANIMATION* animation = FramePrimaryAnimation(actor);
    if (animation == data->speed_class_animation) return;
    data->speed_class_animation = animation;
    if (!animation) return;
    const int32_t speed_class = Mvs_GetAnimSpeedClass(actor, animation);
    if (speed_class != data->anim_speed_class) {
        data->anim_speed_class = speed_class;
        data->speed_class_time = FrameNow();
    }
    if (Anm_FindToken(animation, kFrameTag115Token))
        data->qbl_flags |= MVS_QBL_ANIM_TAGGED_115;
    else
        data->qbl_flags &= ~MVS_QBL_ANIM_TAGGED_115;
}

void FrameUpdateStickTimers(AI_ACTOR* actor, MVS_QBL_ACTOR_DATA* data, float dt) {
    const float stick = actor->controller ? actor->controller->input.stickSpeed : 0.0f;
    if (stick <= 0.0f) {
        data->stick_idle_time += dt;
        data->stick_active_time = 0.0f;
        data->idle_with_ball_time = AI_ActorHasBall(actor) ? data->idle_with_ball_time + dt : 0.0f;
    } else {
        data->stick_idle_time = 0.0f;
        data->idle_with_ball_time = 0.0f;
        data->stick_active_time += dt;
    }
}

AI_QBL_ACTOR* FrameFirstActor() {
    // A world without a game ball (a drill, a cut scene) simply has no handler.
    AI_BALL* ball = AI_GetGameBall();
    AI_ACTOR* handler = ball ? ball->owner : nullptr;
    AI_QBL_ACTOR* qbl = handler ? handler->AsQblActor() : nullptr;
    if (qbl && qbl->kind == AI_KIND_COURT_PLAYER) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
            if (actor == qbl) return qbl;
    }
    return AI_GetFirstActorInList(0);
}

void FrameSetContactPriority(AI_ACTOR* actor, uint16_t priority) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (qbl && qbl->collision) qbl->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT] = priority;
}

}  // namespace

int32_t Anm_GetSpeedClass(const ANM_ANIMATION* animation, float time) {
    if (!animation) return 0;
    if (const ANM_TOKEN* tag = Anm_FindLastTokenBeforeTime(animation, kFrameSpeedTagToken, time)) {
        const int32_t tagged = FrameTagClass(tag);
        if (tagged != 0) return tagged;
    }
    ANM_ROOT_MOTION motion{};
    Anm_GetRootMotionDeltaLooped(&motion, animation, time - kFrameSpeedWindow, time + kFrameSpeedWindow);
    const KZVECTOR4& d = motion.displacement;
    const float speed = std::sqrt(d.x * d.x + d.z * d.z) / (2.0f * kFrameSpeedWindow);
    if (speed > kFrameFastRootSpeed) return 5;
    if (speed >= kFrameMovingRootSpeed) return 4;
    return 1;
}

int32_t Mvs_GetAnimSpeedClass(AI_ACTOR* actor, const ANM_ANIMATION* animation) {
    const bool playing = actor && FramePrimaryAnimation(actor) == animation;
    return Anm_GetSpeedClass(animation, playing ? actor->animator->primary.time : 0.0f);
}

void Mvs_UpdateActorTimers(AI_ACTOR* actor, float dt) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return;
    const int32_t state_type = FrameStateType(actor);
    if (state_type == 42) data->pick_state_time = FrameNow();
    FrameRefreshSpeedClass(actor, data);

    uint16_t priority = 0;
    const float speed = std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
    const float stick = actor->controller ? actor->controller->input.stickSpeed : 0.0f;
    const bool busy = (data->flags & MVS_FLAG_REQUEST_LOCK) != 0;
    const bool has_ball = AI_ActorHasBall(actor) != 0;
    if (FrameIsStopped(data->anim_speed_class, busy, speed, stick)) {
        data->moving_time = 0.0f;
        data->stopped_time += dt;
        if (has_ball && !FrameStoppedHandlerYields(state_type)) priority = MVS_CONTACT_PRIORITY_LEAD;
    } else {
        data->stopped_time = 0.0f;
        data->moving_time += dt;
        // A moving ball handler leads the contact; whether he is heading back
        // (where he would yield) is the locomotion's to tell, not built yet.
        if (has_ball) priority = MVS_CONTACT_PRIORITY_LEAD;
    }
    FrameSetContactPriority(actor, priority);

    data->fast_time = data->anim_speed_class >= 4 ? data->fast_time + dt : 0.0f;
    FrameUpdateStickTimers(actor, data, dt);
    if ((data->qbl_flags & MVS_QBL_TIMED_FLAG) && (FrameNow() >= data->timed_flag_end || has_ball))
        data->qbl_flags &= ~MVS_QBL_TIMED_FLAG;
}

void Mvs_UpdateCourtActors() {
    const float dt = FrameStep();
    AI_QBL_ACTOR* first = FrameFirstActor();
    if (!first) return;
    // The ball handler moves first, then the list from him on, wrapping round.
    AI_QBL_ACTOR* actor = first;
    do {
        if (!AI_IsNotTeamCourtPlayer(actor)) {
            Mvs_UpdateActor(actor, dt);
            Mvs_UpdateActorTimers(actor, dt);
            // The rules read the feet: in the air, out of bounds, in the backcourt.
            Mvs_UpdateFootLowFlags(actor, actor->motion_data);
            Mvs_UpdateFootContactFlags(actor, actor->motion_data);
        }
        actor = AI_NextInList(actor);
        if (!actor) actor = AI_GetFirstActorInList(0);
    } while (actor && actor != first);
}

void Mvs_UpdateOffCourtActors() {
    const float dt = FrameStep();
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (!AI_IsNotTeamCourtPlayer(actor)) continue;
        Mvs_UpdateActor(actor, dt);
        AI_FlushDeferredList();
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        if (!data) continue;
        FrameUpdateStickTimers(actor, data, dt);
        // Nobody off the court leads a contact.
        FrameSetContactPriority(actor, 0);
        FrameRefreshSpeedClass(actor, data);
    }
}

void Mvs_UpdateAllActors() {
    Mvs_UpdateCourtActors();
    Mvs_UpdateOffCourtActors();
    AI_FlushDeferredList();
}

void Mvs_LoadModule() {
    Col_LoadCollisionModels();
    ContactAnim_InitGameTables();
    Pass_InitAnimationTable();
}

void Mvs_ResetModule() {
    Col_ReleaseCollisionModels();
    RoleSelect_Reset();
}

const ANM_ANIMATION* Mvs_PickAnimInsideCourt(AI_ACTOR* actor, const ANM_ANIMATION* const* entries, int32_t count) {
    constexpr float kCourtSlack = 152.4f;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const ANM_ANIMATION* chosen = nullptr;
    int32_t fitting = 0;
    for (int32_t i = 0; actor && i < count; ++i) {
        const ANM_ANIMATION* animation = entries[i];
        if (!animation) continue;
        ANM_ROOT_MOTION travel{};
        Anm_GetRootMotionDeltaLooped(&travel, animation, 0.0f, animation->duration);
        const KZVECTOR4 moved = Anm_TurnXZ(travel.displacement, static_cast<int32_t>(actor->direction));
        const float x = actor->position.x + moved.x, z = actor->position.z + moved.z;
        if (std::fabs(x) > court->HalfWidth + kCourtSlack || std::fabs(z) > court->HalfLength + kCourtSlack) continue;
        // Reservoir choice: every fitting entry equally likely in one pass.
        ++fitting;
        if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(fitting) == 0) chosen = animation;
    }
    return chosen;
}
