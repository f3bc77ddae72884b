#include "basketball/ai/ball_reach.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kBallReachDegreesToUnits = 65536.0f / 360.0f;
constexpr float kBallReachNearRimLift = 304.8f;

int32_t BallReachRoundAngle(float degrees) {
    return static_cast<int32_t>(std::lround(degrees * kBallReachDegreesToUnits));
}

float BallReachFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

KZVECTOR4 BallReachAttackedBasket() {
    KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    basket.y = BALL_REACH_RIM_HEIGHT;
    return basket;
}

// The turn range of a side, skewed toward the target when asked: the side
// the target lies on may turn further.
void BallReachTurnRange(const ContactSearchLimits& limits, int32_t delta, int32_t* lower, int32_t* upper) {
    const int32_t u = limits.turn_limit;
    float low = static_cast<float>(-u), high = static_cast<float>(u);
    if (limits.turn_skew_option) {
        static const RANGE_MAP kSkew = {20.0f, 0.0f, 60.0f, 0.5f};
        const float a = std::fabs(static_cast<float>(delta - u));
        const float b = std::fabs(static_cast<float>(delta + u));
        const float s = RangeMap_Evaluate(kSkew, std::fabs(a - b) / kBallReachDegreesToUnits);
        if (a < b) {
            low *= 1.0f - s;
            high *= 1.0f + s;
        } else {
            low *= 1.0f + s;
            high *= 1.0f - s;
        }
    }
    *lower = static_cast<int32_t>(low);
    *upper = static_cast<int32_t>(high);
}

// Both floor points of the move inside the court, and in the attacked half
// unless the half option waives it.
bool BallReachFloorPointsAllowed(const ContactSearchLimits& limits, AI_ACTOR* actor, const ContactAnimEntry& row,
                                 uint32_t move_heading, float start_time, int32_t mirror) {
    const float angle = static_cast<float>(move_heading & 0xffffu) * (6.28318531f / 65536.0f);
    KZVECTOR4 take_off, landing;
    Pass_ComputeCatchPoints(&take_off, &landing, actor, row, std::sin(angle), std::cos(angle), start_time, mirror);
    if (!Court_IsPointInBounds(take_off, BALL_REACH_COURT_MARGIN) ||
        !Court_IsPointInBounds(landing, BALL_REACH_COURT_MARGIN))
        return false;
    if (limits.half_option) return true;
    const float direction = static_cast<float>(AI_GetOffenseDirection() >= 0 ? 1 : -1);
    return take_off.z * direction >= BALL_REACH_HALF_DEPTH && landing.z * direction >= BALL_REACH_HALF_DEPTH;
}

// The hand height at contact for this player's size; rows that reach
// above the highest hand near the basket are refused.
bool BallReachHandHeightAllowed(const ContactAnimEntry& row, AI_ACTOR* actor, const KZVECTOR4& target) {
    if (!row.can_adjust_height) return true;
    if (BallReachFloorDistanceSquared(target, BallReachAttackedBasket()) >= BALL_REACH_HEIGHT_ADJUST_ZONE_SQUARED)
        return true;
    const float size = actor->stride_scale;
    float height = 0.0f;
    for (const ContactHandModel& model : row.hand_models)
        height = std::max(height, model.base.y + model.offset.y * (size - 1.0f));
    return height <= BALL_REACH_HIGHEST_HAND;
}

}  // namespace

void ContactSearchResult_Clear(ContactSearchResult* result) {
    *result = ContactSearchResult{};
    result->best_cost = FLT_MAX;
}

int32_t BallReach_GetFrameCount() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->step_count : 0;
}

void BallReach_GetAngleWindow(const ContactAnimEntry& row, int32_t* low, int32_t* high) {
    *low = BallReachRoundAngle(row.min_angle);
    *high = BallReachRoundAngle(row.max_angle);
}

bool BallReach_EvaluateSide(ContactSearchResult* result, ContactAnimEntry* row, const ContactSearchLimits& limits,
                            AI_ACTOR* actor, const BallReachSide& side) {
    const ContactSolution& solution = *side.solution;
    const uint64_t flags = row->flags;
    const int32_t relative = side.mirror ? -side.relative_heading : side.relative_heading;
    int32_t low, high;
    BallReach_GetAngleWindow(*row, &low, &high);
    if (relative < low || relative > high) return false;
    const bool rising = solution.ball_velocity.y > 0.0f;
    if (rising || side.mode) {
        if (flags & CONTACT_ROW_RISING_ONLY) return false;
    } else if (flags & CONTACT_ROW_FALLING_ONLY) {
        return false;
    }
    const int32_t contact_heading =
        ContactAnim_GetContactHeading(*row, side.mirror, actor->stride_scale, solution.start_time);
    const int32_t delta = AI_AngleDifference(side.heading_to_target, side.actor_heading);
    int32_t lower, upper;
    BallReachTurnRange(limits, delta, &lower, &upper);
    const uint32_t move_heading =
        (side.actor_heading + static_cast<uint32_t>(std::clamp(delta - contact_heading, lower, upper))) & 0xffffu;
    const float angle = static_cast<float>(move_heading) * (6.28318531f / 65536.0f);
    KZVECTOR4 root;
    ContactAnim_PredictContactRoot(&root, actor, *row, std::sin(angle), std::cos(angle), side.mirror,
                                   solution.start_time);
    const KZVECTOR4& target = solution.point;
    const KZVECTOR4 offset = {target.x - root.x, target.y - root.y, target.z - root.z, 0.0f};

    int32_t near_rim = 0;
    if (!(flags & CONTACT_ROW_NEAR_RIM)) {
        if (Court_IsBasketInterferencePoint(target, BALL_REACH_INTERFERENCE_MARGIN)) return false;
        if (target.y > BALL_REACH_NEAR_RIM_HEIGHT &&
            BallReachFloorDistanceSquared(target, BallReachAttackedBasket()) < BALL_REACH_NEAR_RIM_DISTANCE_SQUARED)
            near_rim = 1;
        if (!limits.bounds_option &&
            !BallReachFloorPointsAllowed(limits, actor, *row, move_heading, solution.start_time, side.mirror))
            return false;
    }
    if (!BallReachHandHeightAllowed(*row, actor, target)) return false;

    ContactCandidate candidate;
    candidate.point = target;
    candidate.offset = offset;
    candidate.ball_velocity = solution.ball_velocity;
    candidate.time_to_contact = solution.time_to_contact;
    candidate.rate = solution.time_to_contact > 0.0f
                         ? (row->contact_time - solution.start_time) / solution.time_to_contact
                         : FLT_MAX;
    candidate.near_rim = near_rim;
    candidate.side_turn = side.mirror ? -row->side_turn : row->side_turn;
    candidate.mode = side.mode;
    candidate.solution_flag = solution.flag;
    const bool accepted = ContactAnim_ScoreRow(actor, result, *row, limits, candidate);
    if (!accepted && !(result->row == nullptr && side.keep_candidate)) return false;
    result->contact_point = target;
    result->contact_offset = offset;
    result->row = row;
    result->rate = candidate.rate;
    result->time_to_contact = solution.time_to_contact;
    result->start_time = solution.start_time;
    result->move_heading = move_heading;
    result->heading = static_cast<uint32_t>(contact_heading) & 0xffffu;
    result->mirror = side.mirror;
    result->mode = side.mode;
    return accepted;
}

float BallReach_TryReboundRow(ContactSearchResult* result, ContactAnimEntry* row, const BallReachBall& ball,
                              AI_ACTOR* actor, uint32_t heading, const ContactSearchLimits& limits,
                              int32_t relative_heading, int32_t option) {
    ContactSolution solution;
    ContactAnim_SolveReboundContact(&solution, *row, ball.position, ball.velocity, actor, limits);
    const KZVECTOR4 own_point = solution.point;
    if (row->flags & CONTACT_ROW_NEAR_RIM) {
        // A contact over the ring is moved out to the edge of the rim's
        // exclusion, toward where the ball will come off.
        const KZVECTOR4 basket = BallReachAttackedBasket();
        const float distance_squared = BallReachFloorDistanceSquared(solution.point, basket);
        if (solution.point.y > kBallReachNearRimLift &&
            distance_squared < BALL_REACH_RIM_EXCLUSION * BALL_REACH_RIM_EXCLUSION) {
            const KZVECTOR4 away = Ball_GetPredictedReboundPoint(ball);
            float dx = away.x - basket.x, dz = away.z - basket.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.0f) {
                dx /= length;
                dz /= length;
            } else {
                dz = 1.0f;
            }
            solution.point.x = basket.x + dx * BALL_REACH_RIM_EXCLUSION;
            solution.point.z = basket.z + dz * BALL_REACH_RIM_EXCLUSION;
        }
    }
    BallReachSide side;
    side.solution = &solution;
    side.heading_to_target = Col_GetHeadingTo(actor->position, solution.point);
    side.actor_heading = heading;
    side.relative_heading = relative_heading;
    side.mode = option;
    for (int32_t mirror = 0; mirror < (row->mirror ? 2 : 1); ++mirror) {
        side.mirror = mirror;
        if (BallReach_EvaluateSide(result, row, limits, actor, side)) result->contact_point = own_point;
    }
    return solution.score;
}

ContactAnimEntry* BallReach_ScanRebound(ContactSearchResult* result, ContactAnimEntry* table, int32_t count,
                                        const BallReachBall& ball, AI_ACTOR* actor, uint32_t actor_heading,
                                        const ContactSearchLimits& limits, float* out_average, uint64_t mask,
                                        uint64_t required, int32_t rating, int32_t reuse_gap, int32_t mode,
                                        int32_t option) {
    const int32_t frame = BallReach_GetFrameCount();
    const int32_t relative =
        ContactAnim_GetBallRelativeHeading(actor, ball.position, ball.velocity, limits.approach_option);
    float sum = 0.0f;
    int32_t tried = 0;
    for (int32_t i = 0; i < count; ++i) {
        ContactAnimEntry* row = &table[i];
        if (!ContactAnim_IsUsable(*row)) continue;
        if (limits.row_exclusion && row->exclusion_mark) continue;
        if ((row->flags & mask) != required) continue;
        if (rating < row->required_rating) continue;
        if (frame - row->last_used_frame < reuse_gap) continue;
        sum += BallReach_TryReboundRow(result, row, ball, actor, actor_heading, limits, relative, option);
        ++tried;
    }
    *out_average = tried ? sum / static_cast<float>(tried) : 0.0f;
    if (result->row && mode == 0) result->row->last_used_frame = frame;
    return result->row;
}

void BallReach_TryCatchRow(ContactSearchResult* result, ContactAnimEntry* row, const KZVECTOR4& ball_velocity,
                           AI_ACTOR* actor, const ContactSearchLimits& limits, int32_t plain_option,
                           int32_t mirror_option, int32_t relative_heading, const KZVECTOR4& target, float time) {
    const bool plain = plain_option && (row->flags & limits.plain_mask) == limits.plain_required;
    const bool mirrored =
        mirror_option && row->mirror && (row->flags & limits.mirror_mask) == limits.mirror_required;
    if (!plain && !mirrored) return;
    ContactSolution solution;
    const KZVECTOR4 offset_target = {target.x + limits.offset.x, target.y + limits.offset.y,
                                     target.z + limits.offset.z, 1.0f};
    ContactAnim_SolveCatchContact(&solution, *row, offset_target, ball_velocity, time, actor);
    if (solution.flag && !limits.accept_option) return;
    BallReachSide side;
    side.solution = &solution;
    side.heading_to_target = Col_GetHeadingTo(actor->position, solution.point);
    side.actor_heading = static_cast<uint32_t>(actor->direction) & 0xffffu;
    side.relative_heading = relative_heading;
    side.mode = result->mode;
    if (plain) BallReach_EvaluateSide(result, row, limits, actor, side);
    if (mirrored) {
        side.mirror = 1;
        BallReach_EvaluateSide(result, row, limits, actor, side);
    }
}

void BallReach_ScanCatch(ContactSearchResult* result, ContactAnimEntry* table, int32_t count, AI_ACTOR* actor,
                         const KZVECTOR4& ball_velocity, const ContactSearchLimits& limits, int32_t reuse_gap,
                         int32_t plain_option, int32_t mirror_option, int32_t keep_unstamped,
                         const KZVECTOR4& target, float time) {
    const int32_t mode = result->mode;
    ContactSearchResult_Clear(result);
    result->mode = mode;
    const int32_t frame = BallReach_GetFrameCount();
    const int32_t relative = ContactAnim_GetBallRelativeHeading(actor, target, ball_velocity, limits.approach_option);
    for (int32_t i = 0; i < count; ++i) {
        ContactAnimEntry* row = &table[i];
        if (!ContactAnim_IsUsable(*row)) continue;
        if (frame - row->last_used_frame <= reuse_gap) continue;
        BallReach_TryCatchRow(result, row, ball_velocity, actor, limits, plain_option, mirror_option, relative,
                              target, time);
    }
    if (!result->row) return;
    result->heading = (static_cast<uint32_t>(actor->direction) + result->heading - result->move_heading) & 0xffffu;
    if (!keep_unstamped) result->row->last_used_frame = frame;
}

bool Court_IsBasketInterferencePoint(const KZVECTOR4& point, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (point.y < BALL_REACH_RIM_HEIGHT + margin) return false;
    const float ring = 22.86f + margin;
    for (float end : {-1.0f, 1.0f}) {
        const float dx = point.x, dz = point.z - end * court->BasketZ;
        if (dx * dx + dz * dz < ring * ring) return true;
    }
    return false;
}

bool Court_IsPointInBounds(const KZVECTOR4& point, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(point.x) <= court->HalfWidth + margin && std::fabs(point.z) <= court->HalfLength + margin;
}

uint32_t Col_GetHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to) {
    return AI_HeadingOf(to.x - from.x, to.z - from.z) & 0xffffu;
}

KZVECTOR4 Ball_GetPredictedReboundPoint(const BallReachBall& ball) {
    return {ball.position.x + ball.velocity.x * 0.5f, 0.0f, ball.position.z + ball.velocity.z * 0.5f, 1.0f};
}
