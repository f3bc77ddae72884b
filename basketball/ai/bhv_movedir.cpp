#include "basketball/ai/bhv_movedir.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr BOUNDARY_PROFILE kMoveDirFreeRunner{15.24f, 76.2f, 60.96f, 152.4f, -1.0f};
constexpr BOUNDARY_PROFILE kMoveDirBodyUp{121.92f, 304.8f, 182.88f, 365.76f, -1.0f};
constexpr BOUNDARY_PROFILE kMoveDirSidelineWithBall{60.96f, 152.4f, 60.96f, 152.4f, -1.0f};
constexpr BOUNDARY_PROFILE kMoveDirFarBaseline{60.96f, 182.88f, 121.92f, 304.8f, -1.0f};
constexpr BOUNDARY_PROFILE kMoveDirHalfcourt{-91.44f, 152.4f, 106.68f, 198.12f, -1.0f};
constexpr BOUNDARY_PROFILE kMoveDirHalfcourtBack{0.0f, 91.44f, 106.68f, 198.12f, -0.707f};
constexpr BOUNDARY_PROFILE kMoveDirKeepOffLines{60.96f, 182.88f, 60.96f, 182.88f, -1.0f};
constexpr float kMoveDirNear = 15.24f;
constexpr int32_t kMoveDirNoHeading = -32768;

float MoveDirClamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

int32_t MoveDirHeading(float x, float z) { return static_cast<int32_t>(AI_HeadingOf(x, z) & 0xffffu); }

float MoveDirDot(const DIRECTION_FAN& fan, int32_t i, float x, float z) {
    return fan.candidates[i][0] * x + fan.candidates[i][1] * z;
}

bool MoveDirIsBodyUp(AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type == 2 || type == 3 || type == 4;
}

// Whether the other actor counts as an obstacle for this request.
bool MoveDirCounts(AI_QBL_ACTOR* other, uint32_t flags, uint32_t mask) {
    bool as_player = other->AsPlayer() != nullptr && other->kind == AI_KIND_COURT_PLAYER;
    if (other->kind == AI_KIND_OFFICIAL) as_player = Court_IsActorInBounds(other, 0.0f);
    if (!as_player) return (flags & MOVEDIR_OTHERS) != 0;
    if (!(flags & MOVEDIR_PLAYERS)) return false;
    AI_PLAYER* player = other->AsPlayer();
    const int32_t position = player ? static_cast<int32_t>((player->state_flags >> 19) & 15u) : 0;
    return player ? (mask & (1u << position)) != 0 : true;
}

bool MoveDirIsBenchKind(int32_t kind) {
    return kind == AI_KIND_COURT_PLAYER || kind == AI_KIND_BENCH_PLAYER || kind == AI_KIND_COACH ||
           kind == AI_KIND_ASSISTANT_COACH;
}

}  // namespace

float MoveDir_Falloff(float x) {
    const float c = 1.0f - MoveDirClamp(x, 0.0f, 1.0f);
    return -(c * c);
}

void MoveDir_InitFan(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const KZVECTOR4& target,
                     const MOVE_DIRECTION_REQUEST& request) {
    *fan = DIRECTION_FAN{};
    fan->origin = request.origin;
    fan->target = target;
    fan->option_flags = request.option_flags;
    fan->position_mask = request.position_mask;
    const float dx = target.x - request.origin.x;
    const float dz = target.z - request.origin.z;
    fan->distance = std::sqrt(dx * dx + dz * dz);
    fan->direction = KZVECTOR4{dx / fan->distance, 0, dz / fan->distance, 0};
    const int32_t h = MoveDirHeading(dx, dz);
    fan->heading = h;
    fan->first = request.fan_mode > 0 ? MOVEDIR_STRAIGHT : 0;
    fan->last = request.fan_mode < 0 ? MOVEDIR_STRAIGHT : MOVEDIR_FAN_SIZE - 1;
    for (int32_t i = 0; i < MOVEDIR_FAN_SIZE; ++i) {
        const float angle = static_cast<float>(h - MOVEDIR_QUARTER + MOVEDIR_STEP * i) * (6.2831853f / 65536.0f);
        fan->candidates[i][0] = std::sin(angle);
        fan->candidates[i][1] = std::cos(angle);
    }
    int32_t side = 0;
    const BHV_ACTOR_DATA* stack = actor ? actor->behaviour_data : nullptr;
    const int32_t kept = stack ? stack->memory[BHV_MEMORY_PLANNED_HEADING] : kMoveDirNoHeading;
    if (request.fan_mode == 0 && kept != kMoveDirNoHeading) {
        const int32_t gap = static_cast<int16_t>(static_cast<uint16_t>(kept - h));
        side = std::abs(gap) <= 546 ? 0 : (gap < 0 ? -1 : 1);
    }
    for (int32_t i = fan->first; i <= fan->last; ++i) {
        if ((side > 0 && i < MOVEDIR_STRAIGHT) || (side < 0 && i > MOVEDIR_STRAIGHT)) fan->scores[i] = -0.025f;
    }
    fan->alignment_weight = 1.0f;
    if (request.ball_flag) fan->alignment_weight = actor && AI_GetActorBall(actor) ? 0.5f : 0.9f;
}

void MoveDir_AddActorTerms(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const MOVE_DIRECTION_REQUEST& request) {
    const uint32_t flags = request.option_flags;
    const float radius = (flags & MOVEDIR_SHORT_RADIUS) ? 457.2f : 609.6f;
    const float look_ahead = request.ball_flag ? 0.05f : 0.15f;
    const bool holds_ball = actor && AI_GetActorBall(actor);
    float spacing[MOVEDIR_FAN_SIZE] = {};
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == actor || !MoveDirCounts(other, flags, request.position_mask)) continue;
        const float ax = other->position.x + other->velocity.x * look_ahead - fan->origin.x;
        const float az = other->position.z + other->velocity.z * look_ahead - fan->origin.z;
        const float length = std::sqrt(ax * ax + az * az);
        if (length > std::fmin(radius, fan->distance) || length <= 0.0f) continue;
        const float u = MoveDirClamp((length - 76.2f) / (radius - 76.2f), 0.0f, 1.0f);
        const float closeness = -((u - 1.0f) * (u - 1.0f));
        float w = 0.0f;
        if ((flags & MOVEDIR_SPACING) && actor && other->team == actor->team && MoveDirIsBenchKind(other->kind) &&
            MoveDirIsBenchKind(actor->kind)) {
            const float near = MoveDirClamp((length - 121.92f) / (609.6f - 121.92f), 0.0f, 1.0f) - 1.0f;
            w = near * MoveDirClamp((fan->distance - 365.76f) * 0.0027340332f, 0.0f, 1.0f);
        }
        for (int32_t i = fan->first; i <= fan->last; ++i) {
            const float c = MoveDirDot(*fan, i, ax / length, az / length);
            spacing[i] += c * w;
            const float ahead = c > 0.0f ? c : 0.0f;
            fan->obstacle[i] += ahead * ahead * closeness;
        }
    }
    float d = 1.0f;
    if (flags & MOVEDIR_SHORT_RADIUS)
        d = 0.25f;
    else if (holds_ball || (flags & MOVEDIR_LIGHT_OBSTACLES))
        d = 0.75f;
    const float spacing_factor = holds_ball ? 0.0f : 1.0f;
    for (int32_t i = fan->first; i <= fan->last; ++i)
        fan->scores[i] += std::fmax(fan->obstacle[i], -2.0f) * d + std::fmax(spacing[i], -1.0f) * spacing_factor;
}

void MoveDir_AddBoundaryTerm(DIRECTION_FAN* fan, float nx, float nz, float offset, const BOUNDARY_PROFILE& profile,
                             float weight) {
    const float t = offset - (nx * fan->target.x + nz * fan->target.z);
    if (t < 0.0f) return;
    const float margin = MoveDirClamp(91.44f - 6.0f * (t - 45.72f), 0.0f, 91.44f);
    const float e = offset - (nx * fan->origin.x + nz * fan->origin.z) + margin;
    const float g = MoveDir_Falloff((e - profile.outer_start) / (profile.outer_end - profile.outer_start));
    const float l = MoveDir_Falloff((e - profile.inner_start) / (profile.inner_end - profile.inner_start));
    for (int32_t i = fan->first; i <= fan->last; ++i) {
        const float k = std::fmax(MoveDirDot(*fan, i, nx, nz), profile.minimum_alignment);
        fan->scores[i] += (k >= 0.0f ? g : l) * k * weight;
    }
}

void MoveDir_AddCourtBoundaries(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const MOVE_DIRECTION_REQUEST& request) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float direction = AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f;
    const float out = (request.option_flags & MOVEDIR_STAY_INSIDE) ? 213.36f : 0.0f;
    const float weight = (request.option_flags & MOVEDIR_SPACING) ? 6.0f : 3.0f;
    const bool with_ball = AI_GetActorBall(actor) != nullptr;
    const bool offense = AI_IsActorOnOffense(actor);
    const bool body_up = MoveDirIsBodyUp(actor);
    auto pick = [&](const BOUNDARY_PROFILE& with) -> const BOUNDARY_PROFILE& {
        if (!with_ball) return kMoveDirFreeRunner;
        return body_up ? kMoveDirBodyUp : with;
    };
    MoveDir_AddBoundaryTerm(fan, 1, 0, court->HalfWidth, pick(kMoveDirSidelineWithBall), weight);
    MoveDir_AddBoundaryTerm(fan, -1, 0, court->HalfWidth, pick(kMoveDirSidelineWithBall), weight);
    MoveDir_AddBoundaryTerm(fan, 0, direction, court->HalfLength + out, pick(kMoveDirFarBaseline), weight);
    if (offense) {
        const BOUNDARY_PROFILE& halfcourt =
            fan->obstacle[MOVEDIR_STRAIGHT] < -0.5f ? kMoveDirHalfcourtBack : kMoveDirHalfcourt;
        MoveDir_AddBoundaryTerm(fan, 0, -direction, out, pick(halfcourt), weight);
    } else {
        MoveDir_AddBoundaryTerm(fan, 0, -direction, court->HalfLength + out, pick(kMoveDirFarBaseline), weight);
    }
}

void MoveDir_AddRatingTendency(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player) return;
    const float b = AI_GetPlayerAttribute(player, 87) * 100.0f;
    const float left = b > 50.0f ? MoveDirClamp(-(b - 50.0f) / 49.0f, -1.0f, 0.0f) : 0.0f;
    const float right = b > 50.0f ? 0.0f : MoveDirClamp(0.02f * b - 1.0f, -1.0f, 0.0f);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float vx = basket.x - actor->position.x;
    const float vz = basket.z - actor->position.z;
    for (int32_t i = fan->first; i <= fan->last; ++i) {
        const bool right_side = -vz * fan->candidates[i][0] + vx * fan->candidates[i][1] > 0.0f;
        fan->scores[i] += 0.3f * (right_side ? right : left);
    }
}

void MoveDir_AddSidePenalty(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor) {
    const bool upper = (fan->direction.x > 0.0f) == (actor->position.z > 0.0f);
    for (int32_t i = fan->first; i <= fan->last; ++i)
        if ((upper && i > MOVEDIR_STRAIGHT) || (!upper && i < MOVEDIR_STRAIGHT)) fan->scores[i] -= 0.3f;
}

void MoveDir_Choose(MOVE_DIRECTION_CHOICE* out, AI_QBL_ACTOR* actor, const KZVECTOR4& target,
                    const MOVE_DIRECTION_REQUEST& request, DIRECTION_FAN* fan_out) {
    out->speed = request.default_speed;
    const float dx = target.x - request.origin.x;
    const float dz = target.z - request.origin.z;
    if (dx * dx + dz * dz <= kMoveDirNear * kMoveDirNear) {
        *out = MOVE_DIRECTION_CHOICE{MoveDirHeading(dx, dz), request.default_speed, 1.0f, 0, MOVEDIR_STRAIGHT};
        return;
    }
    DIRECTION_FAN local{};
    DIRECTION_FAN* fan = fan_out ? fan_out : &local;
    MoveDir_InitFan(fan, actor, target, request);
    MoveDir_AddActorTerms(fan, actor, request);
    if (actor && actor->kind == AI_KIND_COURT_PLAYER && request.ball_flag)
        MoveDir_AddCourtBoundaries(fan, actor, request);
    if ((request.option_flags & MOVEDIR_KEEP_OFF_LINES) && std::fabs(request.origin.z) <= 1432.56f) {
        MoveDir_AddBoundaryTerm(fan, 1, 0, 914.4f, kMoveDirKeepOffLines, 3.0f);
        MoveDir_AddBoundaryTerm(fan, -1, 0, 914.4f, kMoveDirKeepOffLines, 3.0f);
    }
    for (int32_t i = fan->first; i <= fan->last; ++i)
        fan->scores[i] += MoveDirDot(*fan, i, fan->direction.x, fan->direction.z) * fan->alignment_weight;
    if (request.rating_tendency) MoveDir_AddRatingTendency(fan, actor);
    if ((request.option_flags & MOVEDIR_STAY_INSIDE) && actor) MoveDir_AddSidePenalty(fan, actor);
    int32_t best = fan->first;
    for (int32_t i = fan->first + 1; i <= fan->last; ++i)
        if (fan->scores[i] > fan->scores[best]) best = i;
    out->index = best;
    out->heading = (fan->heading - MOVEDIR_QUARTER + MOVEDIR_STEP * best) & 0xffff;
    out->obstacle_value = fan->obstacle[best];
    out->side = best < MOVEDIR_STRAIGHT ? -1 : (best == MOVEDIR_STRAIGHT ? 0 : 1);
}

void MoveDir_ChooseForActor(AI_QBL_ACTOR* actor, const KZVECTOR4& target, uint32_t option_flags, uint32_t position_mask,
                            int32_t* heading, float* speed, int32_t fan_mode) {
    const int32_t state = GameType_GetGameState();
    const bool inbounder = state == 8 && AI_GetInbounder() == actor;
    const MOVE_DIRECTION_REQUEST request{
        actor->position, option_flags, position_mask, fan_mode, *speed, 0, state == 10 || inbounder ? 1 : 0};
    MOVE_DIRECTION_CHOICE choice{};
    MoveDir_Choose(&choice, actor, target, request);
    *heading = choice.heading;
    *speed = choice.speed;
    if (BHV_ACTOR_DATA* stack = actor->behaviour_data) {
        Bhv_SetStackFlags(stack, BHV_STACK_ROUTE_PLANNED);
        stack->memory[BHV_MEMORY_PLANNED_HEADING] = choice.heading;
    }
}

float ShotCurve_ByDistance(float distance, float y1, float y2, float y3, float y4, float y5) {
    const MATH_POINT points[6] = {{152.4f, y1},  {365.76f, y2},
                                  {579.12f, y3}, {CourtGeometry_Get()->ThreePointDistance + 38.1f, y4},
                                  {792.48f, y5}, {830.58f, y5}};
    return Math_LookupPiecewiseLinear(distance, points, 6);
}

float ShotCurve_Scaled(const SHOT_CURVE_RECORD& record) {
    const MATH_POINT points[4] = {{3.0f, 0.0f},
                                  {MoveDirClamp(1.5f * record.a + 6.5f, 6.5f, 8.0f), 0.5f},
                                  {MoveDirClamp(7.0f * record.a + 8.0f, 8.0f, 15.0f), 0.5f},
                                  {MoveDirClamp(6.0f * record.a + 13.0f, 13.0f, 19.0f), 1.0f}};
    return std::fmin(Math_LookupPiecewiseLinear(record.x, points, 4), record.cap);
}

void WeightedChoice_Clear(WEIGHTED_CHOICE_LIST* list) {
    list->count = 0;
    list->total = 0.0f;
}

void WeightedChoice_Add(WEIGHTED_CHOICE_LIST* list, int32_t value, float weight) {
    if (list->count >= WEIGHTED_CHOICE_CAPACITY) return;
    list->values[list->count] = value;
    list->weights[list->count] = weight;
    ++list->count;
    list->total += weight;
}

int32_t WeightedChoice_PickAt(const WEIGHTED_CHOICE_LIST* list, float r) {
    if (list->count <= 0) return 0;
    float draw = r * list->total;
    int32_t i = 0;
    while (i < list->count - 1 && draw >= list->weights[i]) draw -= list->weights[i++];
    return list->values[i];
}

int32_t WeightedChoice_Pick(const WEIGHTED_CHOICE_LIST* list) {
    return WeightedChoice_PickAt(list, KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())));
}
