#include "basketball/ai/mvs_ball_handler_stick.h"

#include <algorithm>
#include <cstdlib>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr float kStickHoldTime = 0.125f;
constexpr float kStickCapFloor = 0.75f;
constexpr int32_t kConeHalfWidth = 9102;
constexpr float kConeFullDistance = 152.4f;
constexpr float kConeEndDistance = 304.8f;


constexpr int32_t kStickLiveState = 10;
constexpr uint32_t kStickAttackModeFlag = 0x800;
constexpr int32_t kStickLineWidth = 10923;

bool StickIsOpponent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other) {
    return other != actor && other->kind == AI_KIND_COURT_PLAYER && other->IsActive() && actor->team &&
           other->team != actor->team;
}

bool StickIsUser(const AI_QBL_ACTOR* actor) {
    return actor->controller && actor->controller->slot != -1 && actor->controller->aiOverride == 0;
}

// The nearest opponent within 60 degrees of the line to the basket.
AI_QBL_ACTOR* StickNearestFacedDefender(AI_QBL_ACTOR* actor, uint32_t basket_heading) {
    AI_QBL_ACTOR* nearest = nullptr;
    float nearest_distance = 0.0f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (!StickIsOpponent(actor, other)) continue;
        if (std::abs(AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), basket_heading)) > kStickLineWidth) continue;
        const float distance = Actor_GetDistanceTo(actor, other->position);
        if (!nearest || distance < nearest_distance) nearest = other, nearest_distance = distance;
    }
    return nearest;
}

// The smallest cap the opponents facing the actor put on the stick.
float StickOpponentCap(AI_QBL_ACTOR* actor, uint32_t direction) {
    float cap = 1.0f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (!StickIsOpponent(actor, other)) continue;
        const uint32_t toward_actor = Actor_GetHeadingTo(other, actor->position);
        if (std::abs(AI_AngleDifference(static_cast<uint32_t>(other->direction), toward_actor)) > 16384) continue;
        const int32_t off = AI_AngleDifference(direction, Actor_GetHeadingTo(actor, other->position));
        cap = std::min(cap, Mvs_GetDefenderStickCap(off, Actor_GetDistanceTo(actor, other->position)));
    }
    return cap;
}

}  // namespace

float Mvs_GetSlowDownLimit(bool user_controlled, int32_t motion_level) {
    if (!user_controlled) return 0.625f;
    if (motion_level < 2) return 0.75f;
    return motion_level <= 3 ? 0.8f : 0.7f;
}

float Mvs_GetDefenderStickCap(int32_t angle_off_stick, float distance) {
    const int32_t off = std::abs(AI_AngleDifference(static_cast<uint32_t>(angle_off_stick), 0));
    const float by_angle = std::clamp((static_cast<float>(off) - 3641.0f) / 2731.0f, 0.0f, 1.0f);
    const float by_distance = std::clamp((distance - 91.44f) / 76.2f, 0.0f, 1.0f);
    return std::max(by_angle, by_distance);
}

float Mvs_ApplyStickCap(MVS_STICK_SHAPER* shaper, float cap, float slow_down_limit, float magnitude) {
    cap = std::max(cap, kStickCapFloor);
    if (shaper->releaseTimer >= kStickHoldTime) {
        const bool rising = shaper->stickLevel < 5 && cap >= slow_down_limit;
        const bool falling = shaper->stickLevel >= 5 && cap < slow_down_limit;
        if (rising || falling) shaper->releaseTimer = 0.0f;
    }
    if (shaper->releaseTimer < kStickHoldTime) {
        cap = shaper->stickLevel < 5 ? std::min(cap, slow_down_limit - 0.001f) : std::max(cap, slow_down_limit);
    }
    shaper->stickLevel = cap >= 1.0f ? 6 : cap >= slow_down_limit ? 5 : 3;
    return std::min(magnitude, cap);
}

uint32_t Mvs_PushStickOutOfDefenderCone(uint32_t stick_direction, uint32_t defender_heading, float defender_distance) {
    if (defender_distance >= kConeEndDistance) return stick_direction;
    const float share = std::clamp((kConeEndDistance - defender_distance) / (kConeEndDistance - kConeFullDistance), 0.0f, 1.0f);
    const int32_t half_width = static_cast<int32_t>(static_cast<float>(kConeHalfWidth) * share);
    const int32_t off = AI_AngleDifference(stick_direction, defender_heading);
    if (std::abs(off) >= half_width) return stick_direction;
    // Exactly on the line goes to the left edge (the positive side).
    const int32_t edge = off < 0 ? -half_width : half_width;
    return (defender_heading + static_cast<uint32_t>(edge)) & 0xffffu;
}

int32_t Mvs_GetBodyClass(float height, float weight) {
    if (height >= 205.64f && weight >= 221.0f) return 2;
    return height >= 195.48f ? 1 : 0;
}

uint32_t Mvs_GetBallHandlerProfileFlags(uint32_t tier_flags, bool is_player, int32_t body_class, float rating12,
                                        bool situation_rule) {
    uint32_t flags = tier_flags;
    if (is_player) {
        flags |= 0x2000u << std::clamp(body_class, 0, 2);
        const float rating = rating12 * 100.0f;
        flags |= rating < 70.0f ? 0x10000u : rating <= 85.0f ? 0x20000u : 0x40000u;
    }
    if (situation_rule) flags |= 0x1000000u;
    return flags;
}

float Mvs_GetBallHandlingRate(float rating12) {
    static constexpr MATH_POINT kCurve[] = {{0.0f, 0.95f}, {0.5f, 1.0f}, {0.99f, 1.05f}};
    return Math_LookupPiecewiseLinear(rating12, kCurve, 3);
}

void Mvs_ShapeBallHandlerStick(AI_QBL_ACTOR* actor, MVS_STICK_SHAPER* shaper, int32_t mode, uint32_t mode_flags,
                               float dt, float* magnitude, uint32_t* direction) {
    shaper->releaseTimer += dt;
    if (!GameType_IsActive() || GameType_GetGameState() != kStickLiveState) return;
    const bool user = StickIsUser(actor);
    const bool attacking = (mode_flags & kStickAttackModeFlag) && mode != 3 &&
                           !(shaper->releaseTimer < kStickHoldTime && shaper->stickLevel < 6);
    if (attacking) {
        if (!user || *magnitude < 0.7f) return;
        const uint32_t basket = Actor_GetHeadingTo(actor, AI_GetTeamBasketPosition(actor));
        if (AI_QBL_ACTOR* defender = StickNearestFacedDefender(actor, basket))
            *direction = Mvs_PushStickOutOfDefenderCone(*direction, Actor_GetHeadingTo(actor, defender->position),
                                                        Actor_GetDistanceTo(actor, defender->position));
        return;
    }
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const float limit = Mvs_GetSlowDownLimit(user, data ? data->motion_level : 1);
    const float cap = StickOpponentCap(actor, *direction);
    *magnitude = Mvs_ApplyStickCap(shaper, cap, limit, *magnitude);
}

float Mvs_GetBallHandlerSlotRate(uint32_t mode_flags, float speed_ratio, float rate_scale, bool is_player,
                                 float rating12) {
    if (mode_flags & 0x1c00u) return std::clamp(speed_ratio, 0.75f * rate_scale, rate_scale);
    if ((mode_flags & 0x4000u) && is_player) return Mvs_GetBallHandlingRate(rating12);
    return 1.0f;
}

float Mvs_StepDribbleRate(float rate, float target, float dt) {
    const float step = 0.25f * dt;
    return std::clamp(target, rate - step, rate + step);
}

int32_t Mvs_ClassifyDefenderPressure(bool path_blocked, bool near_basket) {
    if (path_blocked) return 2;
    return near_basket ? 1 : 0;
}

MVS_BALL_HANDLER_INPUT_FLAGS Mvs_GetBallHandlerInputFlags(uint64_t motion_flags, bool rotation_gesture, int32_t pressure,
                                                         float distance_to_basket) {
    static constexpr uint32_t kPressureFirst[3] = {0x10000u, 0x20000u, 0x40000u};
    static constexpr uint32_t kPressureSecond[3] = {0x80000u, 0x100000u, 0x200000u};
    const int32_t p = std::clamp(pressure, 0, 2);
    MVS_BALL_HANDLER_INPUT_FLAGS flags{(motion_flags & 0x80u) ? 0x400000u : 0x200000u, kPressureSecond[p]};
    if (rotation_gesture) flags.first |= 0x2000u;
    flags.first |= kPressureFirst[p];
    flags.first |= distance_to_basket >= 1219.2f ? 512u : 1024u;
    return flags;
}
