#include "basketball/ai/defense_target.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kLeadStickThreshold = 0.4f;
constexpr int kMovingLevel = 3;
constexpr uint32_t kDribbleBitLive = 0x4;  // motion-data bit 2
constexpr uint32_t kDribbleBitHeld = 0x2;  // motion-data bit 1

}  // namespace

uint32_t Defense_HeadingOf(float x, float z) {
    return static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(x, z))) & 0xFFFFu;
}

KZVECTOR4 Defense_HeadingToUnit(uint32_t heading) {
    float cosine = 0.0f;
    float sine = KZMath_SinCosQuarterTurns(static_cast<float>(heading & 0xFFFFu) / 16384.0f, &cosine);
    return {sine, 0.0f, cosine, 0.0f};
}

int Defense_HeadingDifference(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

KZVECTOR4 AI_DEFENSE_TARGET::PredictPosition(float t) const {
    KZVECTOR4 p = GetPosition(), lead = GetLeadVector();
    return {p.x + t * lead.x, p.y + t * lead.y, p.z + t * lead.z, p.w};
}

int AI_DEFENSE_TARGET::GetMotionLevel() const {
    KZVECTOR4 v = GetVelocity();
    float speed_squared = v.x * v.x + v.y * v.y + v.z * v.z;
    return speed_squared >= DEFENSE_FAST_SPEED_SQUARED ? DEFENSE_MOTION_LEVEL_FAST : DEFENSE_MOTION_LEVEL_SLOW;
}

void AI_DEFENSE_TARGET::UpdatePaintFlag() {
    // Once in the paint a target keeps the bit until it is clearly out.
    float margin = (flags & DEFENSE_TARGET_IN_PAINT) ? DEFENSE_PAINT_MARGIN_HELD : 0.0f;
    if (Court_IsPointInOffensePaint(GetPosition(), margin)) {
        flags |= DEFENSE_TARGET_IN_PAINT;
    } else {
        flags &= ~DEFENSE_TARGET_IN_PAINT;
    }
}

void AI_DEFENSE_TARGET::UpdateFlags() { UpdatePaintFlag(); }

KZVECTOR4 AI_DEFENSE_ACTOR_TARGET::GetVelocity() const {
    return actor_ ? actor_->velocity : KZVECTOR4{0, 0, 0, 0};
}

KZVECTOR4 AI_DEFENSE_ACTOR_TARGET::GetPosition() const {
    return actor_ ? actor_->position : KZVECTOR4{0, 0, 0, 1};
}

int AI_DEFENSE_ACTOR_TARGET::GetMotionLevel() const {
    return actor_ && actor_->motion_data ? actor_->motion_data->speed_class : 0;
}

KZVECTOR4 AI_DEFENSE_ACTOR_TARGET::GetLeadVector() const {
    int level = GetMotionLevel();
    int settled_level = (flags & DEFENSE_TARGET_BALL_STATE_MISMATCH) ? DEFENSE_MOTION_LEVEL_FAST : kMovingLevel;
    const CON_CONTROLLER* controller = actor_ ? actor_->controller : nullptr;
    if (predictedLevel_ == level || level >= settled_level || !controller ||
        controller->input.stickSpeed <= kLeadStickThreshold) {
        return GetVelocity();
    }
    KZVECTOR4 unit = Defense_HeadingToUnit(controller->input.stickDirection);
    return {unit.x * DEFENSE_FAST_SPEED, 0.0f, unit.z * DEFENSE_FAST_SPEED, 0.0f};
}

uint64_t AI_DEFENSE_ACTOR_TARGET::GetBallState() const {
    if (!AI_ActorHasBall(actor_)) return 0;
    uint32_t state = actor_->motion_data ? actor_->motion_data->state_flags : 0;
    return (state & kDribbleBitLive) ? DEFENSE_TARGET_BALL_LIVE : DEFENSE_TARGET_BALL_HELD;
}

void AI_DEFENSE_ACTOR_TARGET::UpdateFlags() {
    UpdatePaintFlag();
    predictedLevel_ = PredictMotionLevel();
    const MVS_ACTOR_DATA* motion = actor_ ? actor_->motion_data : nullptr;
    const CON_CONTROLLER* controller = actor_ ? actor_->controller : nullptr;
    uint32_t motion_flags = motion ? motion->flags : 0;
    uint32_t state = motion ? motion->state_flags : 0;
    uint64_t ball = GetBallState();
    flags &= ~(DEFENSE_TARGET_FAST | DEFENSE_TARGET_MOTION27 | DEFENSE_TARGET_BALL_LIVE | DEFENSE_TARGET_BALL_HELD |
               DEFENSE_TARGET_BALL_STATE_MISMATCH);
    flags |= ball;
    if (motion_flags & MVS_FLAG_AI_DEFENSE) flags |= DEFENSE_TARGET_MOTION27;
    if ((motion && motion->fast_movement > 0.0f) || (controller && (controller->actionBits & CON_ACTION_FAST))) {
        flags |= DEFENSE_TARGET_FAST;
    }
    bool mismatch = (ball == DEFENSE_TARGET_BALL_LIVE && !(state & kDribbleBitLive)) ||
                    (ball == DEFENSE_TARGET_BALL_HELD && !(state & kDribbleBitHeld));
    if (mismatch) flags |= DEFENSE_TARGET_BALL_STATE_MISMATCH;
}

KZVECTOR4 AI_DEFENSE_PROP_TARGET::GetVelocity() const { return prop_ ? prop_->body.linear_velocity : KZVECTOR4{0, 0, 0, 0}; }
KZVECTOR4 AI_DEFENSE_PROP_TARGET::GetPosition() const { return prop_ ? prop_->body.position : KZVECTOR4{0, 0, 0, 1}; }
