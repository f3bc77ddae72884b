// The row operations of the contact search until the motion-state module
// that owns them exists: a row's contact is its authored ball point, the
// solutions meet the ball where the caller says it will be, and the cost is
// how far the row's reach, height and rate miss the contact.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/floor_geometry.h"
#include "common/ai/anm_rootmotion.h"

namespace {

// A ball falling at contact is a harder catch than the same ball rising.
constexpr float kContactRowDescendingCost = 914.4f;
constexpr float kContactRowRateWeight = 100.0f;

// The root's travel from the start time to the contact, in the animation's
// frame at its start (mirrored across x for the mirrored side).
KZVECTOR4 ContactRowRootTravel(const ContactAnimEntry& row, float start_time, int32_t mirror) {
    ANM_ROOT_SAMPLE from, to;
    Anm_GetRootSample(row.animation, start_time, &from);
    Anm_GetRootSample(row.animation, row.contact_time, &to);
    const float x = to.x - from.x;
    return {mirror ? -x : x, 0.0f, to.z - from.z, 0.0f};
}

}  // namespace

int32_t ContactAnim_GetBallRelativeHeading(const AI_ACTOR* actor, const KZVECTOR4& ball_point,
                                           const KZVECTOR4& ball_velocity, int32_t approach_option) {
    const uint32_t facing = static_cast<uint32_t>(actor->direction) & 0xffffu;
    const float speed_squared = ball_velocity.x * ball_velocity.x + ball_velocity.z * ball_velocity.z;
    if (approach_option || speed_squared < 1.0f)
        return AI_AngleDifference(AI_HeadingOf(ball_point.x - actor->position.x, ball_point.z - actor->position.z),
                                  facing);
    // Where the ball comes from: against its travel.
    return AI_AngleDifference(AI_HeadingOf(-ball_velocity.x, -ball_velocity.z), facing);
}

int32_t ContactAnim_GetContactHeading(const ContactAnimEntry& row, int32_t mirror, float size_ratio,
                                      float start_time) {
    ANM_ROOT_SAMPLE from;
    Anm_GetRootSample(row.animation, start_time, &from);
    float x = (row.ball_model.base.x + row.ball_model.offset.x * (size_ratio - 1.0f)) - from.x;
    const float z = (row.ball_model.base.z + row.ball_model.offset.z * (size_ratio - 1.0f)) - from.z;
    if (mirror) x = -x;
    return AI_AngleDifference(AI_HeadingOf(x, z), static_cast<uint32_t>(mirror ? -from.angle : from.angle) & 0xffffu);
}

void ContactAnim_PredictContactRoot(KZVECTOR4* out, const AI_ACTOR* actor, const ContactAnimEntry& row, float sine,
                                    float cosine, int32_t mirror, float start_time) {
    const KZVECTOR4 travel = ContactRowRootTravel(row, start_time, mirror);
    *out = {actor->position.x + travel.x * cosine + travel.z * sine, 0.0f,
            actor->position.z - travel.x * sine + travel.z * cosine, 1.0f};
}

void ContactAnim_SolveCatchContact(ContactSolution* out, const ContactAnimEntry& row, const KZVECTOR4& target,
                                   const KZVECTOR4& ball_velocity, float time_to_target, const AI_ACTOR* actor) {
    (void)actor;
    *out = ContactSolution{};
    out->point = target;
    out->ball_velocity = ball_velocity;
    out->start_time = row.start_time;
    out->time_to_contact = std::max(time_to_target, 0.0f);
    // The hands cannot play the row more than twice as fast.
    out->flag = out->time_to_contact * 2.0f < row.contact_time - row.start_time ? 1 : 0;
}

void ContactAnim_SolveReboundContact(ContactSolution* out, const ContactAnimEntry& row, const KZVECTOR4& ball_point,
                                     const KZVECTOR4& ball_velocity, const AI_ACTOR* actor,
                                     const ContactSearchLimits& limits) {
    (void)limits;
    *out = ContactSolution{};
    out->start_time = row.start_time;
    // The ball when it falls through the row's contact height (or its
    // position now when it never does).
    constexpr float kGravity = -980.665f;
    const float a = 0.5f * kGravity, b = ball_velocity.y, c = ball_point.y - row.contact_height;
    const float disc = b * b - 4.0f * a * c;
    float t = 0.0f;
    if (disc >= 0.0f) t = std::max(0.0f, (-b - std::sqrt(disc)) / (2.0f * a));
    out->time_to_contact = t;
    out->point = {ball_point.x + ball_velocity.x * t, ball_point.y + ball_velocity.y * t + a * t * t,
                  ball_point.z + ball_velocity.z * t, 1.0f};
    out->ball_velocity = {ball_velocity.x, ball_velocity.y + kGravity * t, ball_velocity.z, 0.0f};
    const float dx = out->point.x - actor->position.x, dz = out->point.z - actor->position.z;
    out->score = std::sqrt(dx * dx + dz * dz);
    out->flag = t * 2.0f < row.contact_time - row.start_time ? 1 : 0;
}

bool ContactAnim_ScoreRow(const AI_ACTOR* actor, ContactSearchResult* result, const ContactAnimEntry& row,
                          const ContactSearchLimits& limits, const ContactCandidate& candidate) {
    (void)actor;
    if (candidate.rate <= 0.0f || candidate.rate > limits.rate_factor) return false;
    const float reach_miss = std::sqrt(candidate.offset.x * candidate.offset.x +
                                       candidate.offset.z * candidate.offset.z) -
                             row.reach;
    const float height_miss = candidate.point.y - row.contact_height;
    float cost = std::fabs(reach_miss) + std::fabs(height_miss) +
                 kContactRowRateWeight * std::fabs(candidate.rate - 1.0f);
    if (candidate.ball_velocity.y < 0.0f) cost += kContactRowDescendingCost;
    const bool reaches = std::fabs(reach_miss) <= limits.reach_tolerance && std::fabs(height_miss) <= limits.reach_tolerance;
    if (!reaches || cost >= result->best_cost) return false;
    result->best_cost = cost;
    result->reachable = 1;
    return true;
}

void Pass_ComputeCatchPoints(KZVECTOR4* start, KZVECTOR4* end, const AI_ACTOR* actor, const ContactAnimEntry& row,
                             float sine, float cosine, float start_time, int32_t mirror) {
    ANM_ROOT_SAMPLE from, to;
    Anm_GetRootSample(row.animation, start_time, &from);
    Anm_GetRootSample(row.animation, row.animation->duration, &to);
    float x = to.x - from.x;
    if (mirror) x = -x;
    const float z = to.z - from.z;
    *start = {actor->position.x, 0.0f, actor->position.z, 1.0f};
    *end = {actor->position.x + x * cosine + z * sine, 0.0f, actor->position.z - x * sine + z * cosine, 1.0f};
}
