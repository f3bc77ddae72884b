#include "basketball/ai/ai_foot_planting.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_limb_measures.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"

namespace {

constexpr float kFootLiftThreshold = 4.445f;
constexpr float kFullPlantHeight = 2.2225f;
constexpr float kPlantHeightFade = 4.445f;
constexpr float kOffsetTolerance = 30.48f;
constexpr float kOffsetFade = 60.96f;
constexpr float kWeightRateDown = 7.5f;
constexpr float kWeightRateUp = 3.0f;
constexpr float kCorrectionCap = 121.92f;
constexpr float kShotCorrectionCap = 365.76f;
constexpr int32_t kFastCorrectionShotKind = 27;
constexpr float kStepCap = 15.24f;
constexpr float kStrideMargin = 0.5f;
constexpr uint32_t kPlantBitsActive = 1u << 6;
constexpr uint32_t kPlantFootB = 1u << 22;
constexpr uint32_t kPlantFootA = 1u << 23;

// A named node's world position; the actor's own position without a pose.
KZVECTOR4 FootNodePosition(const AI_ACTOR* actor, int32_t named_slot) {
    const int32_t bone = actor->skeleton ? AnimSkeleton_GetNamedBone(actor->skeleton, named_slot) : -1;
    if (bone < 0 || !actor->world_matrices) return actor->position;
    const float* row = actor->world_matrices[bone].m[3];
    return Vec(row[0], row[1], row[2], 1.0f);
}

float FootHeight(const AI_ACTOR* actor, int32_t named_slot) {
    return Limb_LowestFootPoint(actor, named_slot, actor->stride_scale) - actor->position.y;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float HorizontalLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

AI_FOOT_PLANTING::AI_FOOT_PLANTING(AI_ACTOR* planting_owner) : owner(planting_owner) {}

bool AI_FOOT_PLANTING::IsSuspended() const {
    MVS_STATE* state = Mvs_GetCurrentState(owner);
    if (!state) return false;
    switch (state->GetStateType()) {
        case 16: case 13: case 48: case 33: case 30: return true;
        default: return false;
    }
}

float FootPlanting_TargetWeight(float height, float offset_length) {
    return Clamp01(1.0f - (height - kFullPlantHeight) / kPlantHeightFade) *
           Clamp01(1.0f - (offset_length - kOffsetTolerance) / kOffsetFade);
}

KZVECTOR4 FootPlanting_CapCorrection(const KZVECTOR4& correction, int32_t shot_kind) {
    const float cap = shot_kind == kFastCorrectionShotKind ? kShotCorrectionCap : kCorrectionCap;
    const float length = HorizontalLength(correction);
    return length > cap ? correction * (cap / length) : correction;
}

int32_t AI_FOOT_PLANTING::Update(float dt) {
    if (owner->animator && !(owner->animator->flags & ANIMATOR_POSE_VALID))
        owner->animator->UpdatePose(KZStringCrcConst("ai_foot_planting.cpp"), __LINE__);
    const float hB = FootHeight(owner, MVS_FOOT_NODE_B);
    const float hA = FootHeight(owner, MVS_FOOT_NODE_A);
    MVS_ACTOR_DATA* data = owner->motion_data;
    uint32_t plant_bits = data ? data->motion_flags : 0u;
    if (data && (plant_bits & kPlantBitsActive) &&
        (((plant_bits & kPlantFootB) && hB > kFootLiftThreshold) || ((plant_bits & kPlantFootA) && hA > kFootLiftThreshold))) {
        data->motion_flags &= ~(kPlantFootB | kPlantFootA);
        plant_bits = data->motion_flags;
    }
    const KZVECTOR4 oB = Anm_TurnXZ(offsetB, owner->direction);
    const KZVECTOR4 oA = Anm_TurnXZ(offsetA, owner->direction);
    const float safe_dt = dt > 0.0f ? dt : 1.0f;
    const KZVECTOR4 vB = (pointB - previousB) * (1.0f / safe_dt);
    const KZVECTOR4 vA = (pointA - previousA) * (1.0f / safe_dt);
    float tB = FootPlanting_TargetWeight(hB, HorizontalLength(oB));
    float tA = FootPlanting_TargetWeight(hA, HorizontalLength(oA));
    if (plant_bits & kPlantFootB) {
        tB = 1.0f, tA = 0.0f;
    } else if (plant_bits & kPlantFootA) {
        tB = 0.0f, tA = 1.0f;
    }
    weightB = std::clamp(tB, weightB - kWeightRateDown * dt, weightB + kWeightRateUp * dt);
    weightA = std::clamp(tA, weightA - kWeightRateDown * dt, weightA + kWeightRateUp * dt);
    KZVECTOR4 correction = -((vA - oA) * weightA) - (vB - oB) * weightB;
    correction.y = 0.0f, correction.w = 0.0f;
    const MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(owner);
    correction = FootPlanting_CapCorrection(correction, qbl ? qbl->current_shot_kind : 0);
    AnimActor_MoveBy(owner, correction * dt, 0);
    return 1;
}

KZVECTOR4 AI_FOOT_PLANTING::LimitStep(KZVECTOR4* out_step, float* fraction, const KZVECTOR4& target,
                                      int32_t fixed_node, int32_t moving_node) const {
    const KZVECTOR4 F = FootNodePosition(owner, fixed_node);
    const KZVECTOR4 M = FootNodePosition(owner, moving_node);
    float g = *fraction;
    const auto toward = [&M, &target](float share) {
        KZVECTOR4 u = M + (target - M) * share;
        u.y = M.y, u.w = 1.0f;
        return u;
    };
    KZVECTOR4 u = toward(g);
    const float leg = Limb_LegLength(owner, fixed_node, owner->stride_scale) - kStrideMargin;
    const float reach = Length3(u - F);
    if (reach > leg) {
        const float d = Length3(M - F);
        const float span = reach - d;
        float limited = span != 0.0f ? (leg - d) * g / span : 0.0f;
        limited = g >= 0.0f ? std::clamp(limited, 0.0f, g) : std::clamp(limited, g, 0.0f);
        g = limited;
        u = toward(g);
    }
    const float step = HorizontalLength(u - M);
    if (step > kStepCap) {
        g *= kStepCap / step;
        u = toward(g);
    }
    *fraction = g;
    *out_step = u - M;
    return *out_step;
}

void AI_CreateFootPlanting(AI_ACTOR* actor) {
    if (!actor || actor->foot_planting) return;
    actor->foot_planting = AI_New<AI_FOOT_PLANTING>(actor);
}

void AI_DestroyFootPlanting(AI_ACTOR* actor) {
    delete actor->foot_planting;
    actor->foot_planting = nullptr;
}

void AiFootPlanting_Reset(AI_FOOT_PLANTING* planting) {
    if (!planting) return;
    planting->mode = 1;
    for (KZVECTOR4& rotation : planting->extra) rotation = {0, 0, 0, 1};
}

namespace {

constexpr int32_t kPlantingLiveGameState = 10;

// The feet's tracked points: the floor point under each foot node.
void PlantingTrackFeet(AI_FOOT_PLANTING* planting, KZVECTOR4* b, KZVECTOR4* a) {
    *b = FootNodePosition(planting->owner, MVS_FOOT_NODE_B);
    *a = FootNodePosition(planting->owner, MVS_FOOT_NODE_A);
}

bool PlantingRunsFor(const AI_FOOT_PLANTING* planting) {
    AI_ACTOR* owner = planting->owner;
    const AI_QBL_ACTOR* qbl = owner->AsQblActor();
    if (!planting->enabled || !qbl || qbl->kind != AI_KIND_COURT_PLAYER) return false;
    if (!GameType_IsActive() || GameType_GetGameState() != kPlantingLiveGameState) return false;
    return !planting->IsSuspended();
}

}  // namespace

void AI_UpdateFootPlanting(AI_ACTOR* actor, float dt) {
    AI_FOOT_PLANTING* planting = actor ? actor->foot_planting : nullptr;
    if (!planting || dt <= 0.0f) return;
    PlantingTrackFeet(planting, &planting->pointB, &planting->pointA);
    if (PlantingRunsFor(planting)) {
        planting->mode = 2;
        planting->Update(dt);
    } else {
        planting->mode = 1;
        planting->weightB = planting->weightA = 0.0f;
    }
    PlantingTrackFeet(planting, &planting->previousB, &planting->previousA);
    planting->previousPosition = actor->position;
}
