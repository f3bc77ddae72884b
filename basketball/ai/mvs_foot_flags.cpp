#include "basketball/ai/mvs_foot_flags.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_object.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr double kFootTimedLapsed = 3.402823466e+38;

MVS_QBL_ACTOR_DATA* FootFlagsQbl(MVS_ACTOR_DATA* data) { return data ? KZ_Cast<MVS_QBL_ACTOR_DATA>(data) : nullptr; }

void FootFlagsSet(uint64_t* flags, uint64_t bit, bool on) {
    if (on)
        *flags |= bit;
    else
        *flags &= ~bit;
}

// Toe and heel of each foot in its joint's frame, centimetres.
const KZVECTOR4 kFootLocalPoints[4] = {{3, -8, 24, 1}, {-1, -8, -7, 1}, {-3, -8, 24, 1}, {1, -8, -7, 1}};

// One foot's air, out and backcourt bits; a foot in the air keeps the last
// out and backcourt bits it had on the floor.
void FootFlagsApplyFoot(uint64_t* flags, const KZVECTOR4* points, uint64_t air_bit, uint64_t out_bit,
                        uint64_t back_bit, int32_t attack_direction, float half_width, float half_length) {
    const bool in_air = points[0].y > MVS_FOOT_AIR_HEIGHT && points[1].y > MVS_FOOT_AIR_HEIGHT;
    FootFlagsSet(flags, air_bit, in_air);
    if (in_air) return;
    if (attack_direction != 0) {
        bool back = false;
        for (int32_t i = 0; i < 2; ++i)
            if (points[i].y <= MVS_FOOT_AIR_HEIGHT && points[i].z * static_cast<float>(attack_direction) < 0.0f)
                back = true;
        FootFlagsSet(flags, back_bit, back);
    }
    bool out = false;
    for (int32_t i = 0; i < 2 && !out; ++i) {
        if (points[i].y > MVS_FOOT_AIR_HEIGHT) continue;
        const float across = std::fmin(points[i].x + half_width, half_width - points[i].x);
        const float along = std::fmin(points[i].z + half_length, half_length - points[i].z);
        out = across < 0.0f || along < 0.0f;
    }
    FootFlagsSet(flags, out_bit, out);
}

}  // namespace

void Mvs_ApplyFootLowHeights(MVS_QBL_ACTOR_DATA* data, float height_a, float height_b) {
    if (!data || (data->qbl_flags & MVS_FOOT_LOW_FROZEN)) return;
    const auto update = [data](uint64_t bit, float height) {
        const float threshold = (data->qbl_flags & bit) ? MVS_FOOT_LOW_CLEAR_HEIGHT : MVS_FOOT_LOW_SET_HEIGHT;
        FootFlagsSet(&data->qbl_flags, bit, height <= threshold);
    };
    update(MVS_FOOT_A_LOW, height_a);
    update(MVS_FOOT_B_LOW, height_b);
}

void Mvs_UpdateFootLowFlags(AI_ACTOR* actor, MVS_ACTOR_DATA* data) {
    if (!actor) return;
    const KZVECTOR4 origin{0, 0, 0, 1};
    const float height_a = AnimActor_GetNodeWorldPoint(actor, ANIM_NODE_LEFT_FOOT, origin).y;
    const float height_b = AnimActor_GetNodeWorldPoint(actor, ANIM_NODE_RIGHT_FOOT, origin).y;
    Mvs_ApplyFootLowHeights(FootFlagsQbl(data), height_a, height_b);
}

void Mvs_ApplyFootContactPoints(MVS_QBL_ACTOR_DATA* data, const KZVECTOR4 points[4], int32_t attack_direction,
                                float half_width, float half_length) {
    if (!data) return;
    FootFlagsApplyFoot(&data->qbl_flags, points, MVS_FOOT_A_AIR, MVS_FOOT_A_OUT, MVS_FOOT_A_BACKCOURT,
                       attack_direction, half_width, half_length);
    FootFlagsApplyFoot(&data->qbl_flags, points + 2, MVS_FOOT_B_AIR, MVS_FOOT_B_OUT, MVS_FOOT_B_BACKCOURT,
                       attack_direction, half_width, half_length);
}

void Mvs_UpdateFootContactFlags(AI_ACTOR* actor, MVS_ACTOR_DATA* data) {
    if (!actor) return;
    // The floor points grow with the actor's body (its scale times height).
    const float scale = actor->stride_scale;
    KZVECTOR4 points[4];
    for (int32_t i = 0; i < 4; ++i) {
        const KZVECTOR4& local = kFootLocalPoints[i];
        const KZVECTOR4 scaled{local.x * scale, local.y * scale, local.z * scale, 1};
        points[i] = AnimActor_GetNodeWorldPoint(actor, i < 2 ? ANIM_NODE_LEFT_FOOT : ANIM_NODE_RIGHT_FOOT, scaled);
    }
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const int32_t direction = qbl && qbl->team ? AI_GetActorAttackDirection(qbl) : 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    Mvs_ApplyFootContactPoints(FootFlagsQbl(data), points, direction, court->HalfWidth, court->HalfLength);
}

double Mvs_GetGameClockTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

void AI_SetTimedFlag(MVS_ACTOR_DATA* data) {
    MVS_QBL_ACTOR_DATA* qbl = FootFlagsQbl(data);
    if (!qbl) return;
    qbl->qbl_flags |= MVS_QBL_AIR_TIMED_FLAG;
    qbl->air_timed_stamp = Mvs_GetGameClockTime();
}

void Mvs_SetActorTimedFlag(AI_ACTOR* actor) { AI_SetTimedFlag(actor ? actor->motion_data : nullptr); }

int32_t AI_IsTimedFlagActive(MVS_ACTOR_DATA* data) {
    MVS_QBL_ACTOR_DATA* qbl = FootFlagsQbl(data);
    if (!qbl || !(qbl->qbl_flags & MVS_QBL_AIR_TIMED_FLAG)) return 0;
    if (Mvs_GetGameClockTime() - qbl->air_timed_stamp > MVS_AIR_TIMED_SECONDS) {
        qbl->qbl_flags &= ~MVS_QBL_AIR_TIMED_FLAG;
        qbl->air_timed_stamp = kFootTimedLapsed;
        return 0;
    }
    return 1;
}

int32_t AI_IsTimedFlagActive(AI_ACTOR* actor) { return actor ? AI_IsTimedFlagActive(actor->motion_data) : 0; }

bool AI_IsTimedFlagActive(const AI_QBL_ACTOR* actor) {
    // Reading the flag may lapse it: the clearing is part of the read.
    return AI_IsTimedFlagActive(const_cast<AI_QBL_ACTOR*>(actor)->motion_data) != 0;
}

void Mvs_ClearActorTimedFlag(AI_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor)) qbl->qbl_flags &= ~MVS_QBL_AIR_TIMED_FLAG;
}

namespace {
uint32_t ReachWindowBit(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    const int32_t index = qbl ? qbl->actor_id : 0;
    return 1u << (static_cast<uint32_t>(index) & 31u);
}
}  // namespace

void Reach_MarkTry(MVS_ACTOR_DATA* handler_data, AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* qbl = FootFlagsQbl(handler_data);
    if (!qbl) return;
    const double now = Mvs_GetGameClockTime();
    if (now - qbl->reach_window_time > MVS_REACH_WINDOW_SECONDS) qbl->reach_window_mask = 0;
    const uint32_t bit = ReachWindowBit(actor);
    if (qbl->reach_window_mask & bit) return;
    qbl->reach_window_mask |= bit;
    qbl->reach_window_time = now;
}

int32_t Reach_CanTry(MVS_ACTOR_DATA* handler_data, AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* qbl = FootFlagsQbl(handler_data);
    if (!qbl) return 1;
    return !(qbl->reach_window_mask & ReachWindowBit(actor)) ||
           Mvs_GetGameClockTime() - qbl->reach_window_time > MVS_REACH_WINDOW_SECONDS;
}

void Mvs_SetMotionModeType(MVS_ACTOR_DATA* data, int32_t type) {
    if (MVS_QBL_ACTOR_DATA* qbl = FootFlagsQbl(data)) qbl->motion_mode_type = type;
}

int32_t Mvs_GetKindMotionModeType(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl) return 0;
    if (qbl->kind == 8) return 2;
    if (qbl->kind == 14) return 1;
    return 0;
}

void Mvs_DestroyAllMotionData() {
    AI_FlushDeferredList();
    for (int32_t list = 0; list < 4; ++list)
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor))
            if (actor->motion_data) Mvs_DestroyActorData(actor);
}

int32_t Mvs_IsMidairCollisionState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(MVS_MIDAIR_COLLISION_STATE::ClassId) != nullptr;
}
