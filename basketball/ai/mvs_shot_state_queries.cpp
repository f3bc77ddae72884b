#include "basketball/ai/mvs_shot_state_queries.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/shot_services.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kQueriesInfinity = std::numeric_limits<float>::infinity();
constexpr float kQueriesStickDeadZone = 0.3f;
constexpr float kQueriesDefenderInFrontRadius = 121.92f;
constexpr int32_t kQueriesDefenderInFrontAngle = 10923;
constexpr float kQueriesSideRadiusSquared = 209031.84f;  // 457.2 cm
constexpr int32_t kQueriesSideAngle = 16384;
constexpr float kQueriesOutrunSpeed = 243.84f;
constexpr float kQueriesFinishLinger = 0.5f;
constexpr int32_t kQueriesRuleNoLatency = 7;

AI_TEAM* QueriesDefense() {
    AI_TEAM* offense = AI_GetOffenseTeam();
    if (!offense) return nullptr;
    return offense->opponent ? offense->opponent : AI_GetTeam(offense == AI_GetTeam(0) ? 1 : 0);
}

uint32_t QueriesHeading(const KZVECTOR4& from, const KZVECTOR4& to) { return AI_HeadingOf(to.x - from.x, to.z - from.z); }

int32_t QueriesStateType(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state ? state->GetStateType() : -1;
}

}  // namespace

MVS_SHOT_RECORD* Mvs_GetCurrentShotData(MVS_ACTOR_DATA* data) {
    MVS_STATE* state = data ? data->current_state.Get() : nullptr;
    if (!state || !state->IsKindOf(MVS_SCORING_STATE::ClassId)) return nullptr;
    return &static_cast<MVS_SCORING_STATE*>(state)->shot;
}

bool Mvs_IsShootingStateType(int32_t type) {
    return type == 10 || type == 21 || type == 22 || type == 36 || type == 37 || type == 45 || type == 81;
}

int32_t Mvs_IsInShotStateFlag(AI_ACTOR* actor) { return Mvs_IsShootingStateType(QueriesStateType(actor)) ? 1 : 0; }

bool AI_IsShooting(AI_ACTOR* actor) { return Mvs_GetShotRecord(actor) != nullptr; }

bool AI_IsShootingShotKind0(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record && record->shot_class == MVS_SHOT_CLASS_JUMP;
}

bool AI_IsShootingShotKind1(const AI_QBL_ACTOR* shooter) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(const_cast<AI_QBL_ACTOR*>(shooter));
    return record && record->shot_class == MVS_SHOT_CLASS_LAYUP;
}

bool AI_IsShootingShotKind2(const AI_QBL_ACTOR* shooter) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(const_cast<AI_QBL_ACTOR*>(shooter));
    return record && record->shot_class == MVS_SHOT_CLASS_DUNK;
}

bool AI_IsShootingMoveKind16To26(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record && record->move_kind >= 16 && record->move_kind <= 26;
}

int32_t AI_GetShootingMoveKind(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record ? record->move_kind : 0;
}

bool AI_IsShootingPackageFlagged(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record && (record->package_values[2] & 0xe0) != 0;
}

bool Mvs_CanLeaveShotMove(AI_ACTOR* actor) {
    const MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || !Mvs_IsInShotStateFlag(actor) || !(data->flags & MVS_FLAG_REQUEST_LOCK)) return true;
    const ANIMATION_LAYER& layer = actor->animator->primary;
    return layer.time > Anm_GetTokenTimeOr(layer.animation, 5, kQueriesInfinity);
}

int32_t Mvs_MapSideCode(int32_t code) { return code == 0 ? 1 : code == 2 ? 2 : 0; }

int32_t Mvs_GetShotKindFromFlags(uint32_t flags, int32_t value) {
    static const struct {
        uint32_t mask;
        int32_t kind;
    } kOrder[] = {{0x8000, 5},  {0x20000, 4}, {0x40000, 2}, {0x10000, 3}, {0x1800, 16}, {0x8, 8},
                  {0x30, 10},   {0xc0, 11},   {0x100, 9},   {0x200, 12},  {0x400, 13},  {0x7c000, 1}};
    for (const auto& entry : kOrder)
        if (flags & entry.mask) return entry.kind;
    if (flags & 0x3fff) return (value & 0xff) < 32 ? 7 : 6;
    return 0;
}

float Mvs_GetShotMissOffset(int64_t package_flags, uint32_t move_flags, float quality) {
    if (package_flags & 0x7c000) return 0.0f;
    // Quality 1.0 lands on target; 0.9 and below 45.72 cm short.
    const float t = std::fmin(std::fmax((1.0f - quality) / 0.1f, 0.0f), 1.0f);
    const float offset = -45.72f * t;
    return (move_flags & 0x20) ? -offset : offset;
}

void Mvs_InitRateRamp(float* ramp, float a, float b, float c) {
    if (!ramp) return;
    ramp[0] = a;
    ramp[1] = b;
    ramp[2] = 0.0f;
    ramp[3] = a != b ? c : 0.0f;
}

float Mvs_RandomReleaseDelay() { return 0.04f + 0.11f * Shot_RandomUnit(); }

int32_t Mvs_CountDefendersBeyond(AI_ACTOR* actor, float radius) {
    AI_TEAM* defense = QueriesDefense();
    if (!actor || !defense) return 0;
    int32_t count = 0;
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        if (Shot_FloorDistanceSquared(p->position, actor->position) > radius * radius) ++count;
    return count;
}

float Mvs_GetTimeToAnimTime(AI_ACTOR* actor, float animation_time) {
    if (!actor || !actor->animator) return 0.0f;
    const ANIMATION_LAYER& layer = actor->animator->primary;
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record) return Mvs_TimeToAnimTime(layer.time, layer.rate, animation_time, kQueriesInfinity, nullptr);
    const MVS_RATE_RAMP_VIEW ramp{record->rate_ramp[0], record->rate_ramp[1], record->rate_ramp[2],
                                  record->rate_ramp[3]};
    return Mvs_TimeToAnimTime(layer.time, layer.rate, animation_time, Anm_GetReleaseTime(layer.animation), &ramp);
}

float Mvs_GetTimeToRelease(AI_ACTOR* actor) {
    if (!Mvs_IsInShotStateFlag(actor)) return 0.0f;
    return Mvs_GetTimeToAnimTime(actor, Anm_GetReleaseTime(actor->animator->primary.animation));
}

float Mvs_GetTimeToLanding(AI_ACTOR* actor) {
    if (!Mvs_IsInShotStateFlag(actor)) return 0.0f;
    return Mvs_GetTimeToAnimTime(actor, Anm_GetLandTimeOrLength(actor->animator->primary.animation));
}

AI_ACTOR* Mvs_FindOpponentNearLine(AI_ACTOR* actor, const KZVECTOR4& point, float radius, int32_t max_angle) {
    AI_TEAM* opponents = Shot_GetOpposingTeam(actor);
    if (!opponents) return nullptr;
    const uint32_t to_basket = QueriesHeading(point, AI_GetTeamBasketPosition(actor->AsQblActor()));
    AI_ACTOR* best = nullptr;
    float bound = radius * radius;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const float distance = Shot_FloorDistanceSquared(p->position, point);
        if (distance >= bound) continue;
        // From the player back to the point is a half turn from the line to
        // the basket when he stands on it beyond the point.
        const int32_t e = AI_AngleDifference(to_basket, QueriesHeading(p->position, point));
        const int32_t off_line = 32768 - std::abs(e);
        if (off_line > max_angle) continue;
        best = p;
        bound = distance;
    }
    return best;
}

AI_ACTOR* Mvs_FindOpponentNearLineFromActor(AI_ACTOR* actor, float radius, int32_t max_angle) {
    return actor ? Mvs_FindOpponentNearLine(actor, actor->position, radius, max_angle) : nullptr;
}

bool Mvs_HasOpponentNearLine(AI_ACTOR* actor, const KZVECTOR4& point, float radius, int32_t max_angle) {
    return Mvs_FindOpponentNearLine(actor, point, radius, max_angle) != nullptr;
}

bool Mvs_HasOpponentNearLineFromActor(AI_ACTOR* actor, float radius, int32_t max_angle) {
    return Mvs_FindOpponentNearLineFromActor(actor, radius, max_angle) != nullptr;
}

bool Mvs_IsDefenderInFront(AI_ACTOR* actor) {
    return Mvs_HasOpponentNearLineFromActor(actor, kQueriesDefenderInFrontRadius, kQueriesDefenderInFrontAngle);
}

int32_t Mvs_GetAngleOffBasketDirection(const KZVECTOR4& point, const KZVECTOR4& target) {
    return AI_AngleDifference(QueriesHeading(point, target), QueriesHeading(point, AI_GetOffenseBasketPosition()));
}

bool Mvs_IsTargetOnNegativeSide(const KZVECTOR4& point, const KZVECTOR4& target) {
    return Mvs_GetAngleOffBasketDirection(point, target) <= 0;
}

void Mvs_CountDefendersBySide(const KZVECTOR4& point, int32_t* positive_count, int32_t* other_count) {
    int32_t positive = 0;
    int32_t other = 0;
    if (AI_TEAM* defense = QueriesDefense()) {
        for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
            if (Shot_FloorDistanceSquared(p->position, point) >= kQueriesSideRadiusSquared) continue;
            const int32_t off = Mvs_GetAngleOffBasketDirection(point, p->position);
            if (std::abs(off) > kQueriesSideAngle) continue;
            (off > 0 ? positive : other) += 1;
        }
    }
    if (positive_count) *positive_count = positive;
    if (other_count) *other_count = other;
}

bool Mvs_IsOutrunning(AI_ACTOR* actor, AI_ACTOR* other) {
    if (!actor || !other) return false;
    const KZVECTOR4& v = actor->velocity;
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    if (speed <= 0.0f) return false;
    const float dx = v.x - other->velocity.x;
    const float dz = v.z - other->velocity.z;
    return (dx * v.x + dz * v.z) / speed > kQueriesOutrunSpeed;
}

int32_t Mvs_GetStickShotDirection(AI_ACTOR* actor, int32_t default_direction, float* out_magnitude) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    float magnitude = record ? record->stick_magnitude : 0.0f;
    uint32_t direction = record ? static_cast<uint32_t>(record->stick_direction) : 0u;
    if (Shot_IsUserDriven(actor)) {
        const int32_t slot = actor->controller->slot;
        const float f = Pad_ReadInput(slot, PAD_SHOT_STICK_INPUT);
        if (f > kQueriesStickDeadZone) {
            direction = Pad_ReadDirection(slot, PAD_SHOT_STICK_INPUT);
            magnitude = f;
        }
    }
    if (out_magnitude) *out_magnitude = magnitude;
    if (!(magnitude > kQueriesStickDeadZone) || !actor) return default_direction;
    return AI_AngleDifference(direction, AI_GetHeadingToBasket(actor));
}

bool Mvs_TryEndFinish(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record || !actor->animator) return false;
    const ANIMATION_LAYER& layer = actor->animator->primary;
    const bool lingered = (record->flags & MVS_SHOT_LANDED_SLOW) &&
                          layer.time > Anm_GetLandTimeOrLength(layer.animation) + kQueriesFinishLinger;
    if (!lingered) {
        const float t5 = Anm_GetTokenTimeOr(layer.animation, 5, kQueriesInfinity);
        const bool jump_shot_done = record->shot_class == MVS_SHOT_CLASS_JUMP && record->sub_kind == 0 && record->phase == 5;
        if (!(layer.time > t5) && !jump_shot_done) return false;
        if (!record->ball || record->ball->state == AIBALL_STATE_SHOT || record->ball->state == AIBALL_STATE_IN_NET)
            return false;
    }
    actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(actor)), 0);
    return true;
}

void Mvs_RollHeldBallFumble(AI_ACTOR* player) {
    // The fumble's chance is (1 - rating) x 0: never. The draw is kept so the
    // random stream advances as the game's other rolls expect.
    const float draw = Shot_RandomUnit();
    const float chance = 0.0f;
    AI_BALL* ball = player ? AI_GetActorBall(player) : nullptr;
    if (ball && draw < chance) ball->flags |= 0x200000u;
}

void Mvs_PrepareShotRelease(AI_ACTOR* actor) {
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record) return;
    if (Shot_IsUserDriven(actor) && (record->stick_mode == 2 || GameType_GetRuleFlag(kQueriesRuleNoLatency)))
        record->no_latency = 1;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (qbl && qbl->AsPlayer()) {
        Mvs_RollHeldBallFumble(actor);
        if (!(record->flags & MVS_SHOT_ATTEMPT_NOTED)) {
            GameFlow_NoteShotAttempt(record, actor);
            record->flags |= MVS_SHOT_ATTEMPT_NOTED;
        }
    }
    actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    record->flags |= MVS_SHOT_RELEASE_STAMP_SET;
    record->release_stamp = Shot_ClockNow() + Mvs_RandomReleaseDelay();
}
