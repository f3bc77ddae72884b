#include "basketball/ai/steal_pass.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/floor_geometry.h"

namespace {

struct StealPlanSlot {
    ContactSearchResult plan{};
    int32_t key = 0;
    int32_t step = 0;
};
StealPlanSlot g_steal_plan_slots[STEAL_PLAN_SLOTS];

constexpr int32_t kStealThirtyDegrees = 5461;

}  // namespace

void Mvs_StorePlan(int32_t slot, const ContactSearchResult& plan, int32_t key, int32_t step) {
    StealPlanSlot& stored = g_steal_plan_slots[slot & (STEAL_PLAN_SLOTS - 1)];
    stored.plan = plan;
    stored.key = key;
    stored.step = step;
}

int32_t Mvs_FetchPlan(ContactSearchResult* out, int32_t slot, int32_t key, int32_t step) {
    StealPlanSlot& stored = g_steal_plan_slots[slot & (STEAL_PLAN_SLOTS - 1)];
    if (stored.key != key || step - stored.step > STEAL_PLAN_MAX_AGE) return 0;
    *out = stored.plan;
    stored.key = 0;
    stored.step = 0;
    return 1;
}

void Mvs_ClearPlanCache() {
    for (StealPlanSlot& slot : g_steal_plan_slots) slot = StealPlanSlot{};
}

int32_t Mvs_GetIncomingBallAngle(uint32_t reference_heading, const KZVECTOR4& actor_position,
                                 const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, int32_t raw) {
    const int32_t b = AI_AngleDifference(
        AI_HeadingOf(ball_position.x - actor_position.x, ball_position.z - actor_position.z), reference_heading);
    if (raw) return b;
    const uint32_t travel = AI_HeadingOf(ball_velocity.x, ball_velocity.z);
    const int32_t r = AI_AngleDifference((travel - 0x8000u) & 0xffffu, reference_heading);
    if (std::abs(r) <= 0x6000) return r;
    const float speed_squared = ball_velocity.x * ball_velocity.x + ball_velocity.z * ball_velocity.z;
    if (speed_squared <= 0.0f) return r;
    float x = ((actor_position.x - ball_position.x) * ball_velocity.x +
               (actor_position.z - ball_position.z) * ball_velocity.z) /
              speed_squared;
    if (x <= 0.0f) return r;
    x = std::min(x, 0.5f);
    const KZVECTOR4 passing{ball_position.x + ball_velocity.x * x, 0.0f, ball_position.z + ball_velocity.z * x, 1.0f};
    const int32_t to_passing = AI_AngleDifference(
        AI_HeadingOf(passing.x - actor_position.x, passing.z - actor_position.z), reference_heading);
    const bool same_sign = (to_passing >= 0) == (b >= 0);
    const bool opposite_sides = (r <= 0 && b >= 0) || (r > 0 && b < 0);
    return same_sign && opposite_sides ? b : r;
}

int32_t Mvs_ClassifyIncomingBall(uint32_t reference_heading, const KZVECTOR4& actor_position,
                                 const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, int32_t inner,
                                 int32_t outer) {
    const int32_t c = Mvs_GetIncomingBallAngle(reference_heading, actor_position, ball_position, ball_velocity, 0);
    if (std::abs(c) < inner) return 0;
    if (std::abs(c) < outer) return c >= 0 ? 1 : 2;
    return c >= 0 ? 3 : 4;
}

int32_t Mvs_GetReachRowForClass(int32_t ball_class) {
    if (ball_class == 1 || ball_class == 2) return 1;
    if (ball_class == 3 || ball_class == 4) return 2;
    return 0;
}

uint32_t Mvs_GetStealTargetHeading(uint32_t ball_heading, int32_t ball_class) {
    static constexpr uint32_t kOffsets[5] = {0x8000u, 0x4000u, 0xc000u, 0u, 0u};
    return (ball_heading + kOffsets[std::clamp(ball_class, 0, 4)]) & 0xffffu;
}

float Mvs_GetStealDeflectionChance(float steal_rating, float slider, bool user_side, int32_t difficulty) {
    static const MATH_POINT kRating[] = {{0.35f, 0.4f}, {0.5f, 0.6f}, {0.75f, 0.75f}, {0.99f, 1.0f}};
    static constexpr float kUserSide[5] = {2.0f, 1.8f, 1.2f, 0.9f, 0.8f};
    static constexpr float kOtherSide[5] = {0.2f, 0.55f, 0.8f, 1.1f, 1.15f};
    const float k = Math_LookupPiecewiseLinear(steal_rating, kRating, 4);
    const int32_t level = std::clamp(difficulty, 0, 4);
    const float m = user_side ? kUserSide[level] : kOtherSide[level];
    return std::clamp(2.0f * slider - 1.0f + std::min(k * m, 1.0f), 0.0f, 1.0f);
}

bool Mvs_StealRollDeflects(float roll, float chance) { return roll < chance; }

bool Mvs_IsBodyContactInReach(float horizontal_distance) { return horizontal_distance < STEAL_BODY_CONTACT_REACH; }

uint32_t Mvs_GetHandContactMask(uint64_t entry_flags, int32_t mirrored) {
    uint32_t mask = 0;
    if (entry_flags & (mirrored ? 8u : 4u)) mask |= 0x3000u;
    if (entry_flags & (mirrored ? 4u : 8u)) mask |= 0x30000u;
    return mask;
}

float BallClamp_GetArmReach(float standing_height) { return (standing_height * 0.5f - 20.3f) * 0.7f; }

KZVECTOR4 BallClamp_HandTarget(const KZVECTOR4& target, const KZVECTOR4& arm_root, const KZVECTOR4& other_root,
                               float standing_height, int32_t hand_bone) {
    KZVECTOR4 out = target;
    const float reach = BallClamp_GetArmReach(standing_height);
    const float dx = out.x - arm_root.x, dy = out.y - arm_root.y, dz = out.z - arm_root.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > reach && length > 0.0f) {
        const float scale = reach / length;
        out = {arm_root.x + dx * scale, arm_root.y + dy * scale, arm_root.z + dz * scale, target.w};
    }
    if (hand_bone != 17 && hand_bone != 13) return out;
    const uint32_t to_target = AI_HeadingOf(out.x - arm_root.x, out.z - arm_root.z);
    const uint32_t to_other = AI_HeadingOf(other_root.x - arm_root.x, other_root.z - arm_root.z);
    if (std::abs(AI_AngleDifference(to_target, to_other)) >= kStealThirtyDegrees) return out;
    // Reaching across at the other arm: swing out by 30 degrees.
    const uint32_t swung = (to_other + static_cast<uint32_t>(hand_bone == 17 ? kStealThirtyDegrees
                                                                            : -kStealThirtyDegrees)) &
                           0xffffu;
    const float hx = out.x - arm_root.x, hz = out.z - arm_root.z;
    const float horizontal = std::sqrt(hx * hx + hz * hz);
    const KZVECTOR4 direction = Math_RotateXZ(swung, KZVECTOR4{0.0f, 0.0f, 1.0f, 0.0f});
    return {arm_root.x + direction.x * horizontal, out.y, arm_root.z + direction.z * horizontal, out.w};
}
