#include "basketball/ai/mvs_intentional_foul.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

constexpr float FOUL_KNOCK_FAST = 304.8f;
constexpr float FOUL_KNOCK_SLOW = 152.4f;
constexpr float FOUL_LIGHTER_LIMIT = -20.0f;
constexpr float FOUL_ANGLE_TO_RADIANS = 6.2831853f / 65536.0f;

}  // namespace

KZVECTOR4 IntentionalFoul_KnockVelocity(const KZVECTOR4& holder, uint32_t holder_facing, const KZVECTOR4& fouler,
                                        float weight_difference) {
    const float angle = static_cast<float>(holder_facing & 0xffffu) * FOUL_ANGLE_TO_RADIANS;
    const float fx = std::sin(angle), fz = std::cos(angle);
    float dx = fouler.x - holder.x, dz = fouler.z - holder.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    float ux = fx, uz = fz;
    if (length > 0.0f) {
        dx /= length;
        dz /= length;
        if (dx * fx + dz * fz > 0.0f) {
            // The fouler is in front: across the line to him, on the side
            // the holder faces.
            ux = -dz;
            uz = dx;
            if (ux * fx + uz * fz < 0.0f) {
                ux = -ux;
                uz = -uz;
            }
        }
    }
    const float speed = weight_difference > FOUL_LIGHTER_LIMIT ? FOUL_KNOCK_FAST : FOUL_KNOCK_SLOW;
    return KZVECTOR4{ux * speed, 0.0f, uz * speed, 0.0f};
}

void MVS_INTENTIONAL_FOUL_STATE::HandleBallToken(const ANIMATION_EVENT* event) {
    (void)event;
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || !foul.other || AI_GetActorBall(owner) != ball) return;
    const float difference = AI_GetPlayerWeightValue(foul.other) - AI_GetPlayerWeightValue(owner);
    const KZVECTOR4 velocity =
        IntentionalFoul_KnockVelocity(owner->position, Mvs_GetActorDirection(owner), foul.other->position, difference);
    ball->DetachPropFromActor();
    ball->body.linear_velocity = velocity;
    ball->previous_holder = owner;
    ball->SetStateWithMotion(AIBALL_STATE_DEAD);
}

void MVS_INTENTIONAL_FOUL_STATE::End() {
    AI_BALL* ball = AI_GetGameBall();
    if (GameType_GetGameState() != GAME_STATE_LIVE && ball && AI_GetActorBall(owner) == ball) {
        ball->previous_holder = owner;
        ball->ChangeStateType(AIBALL_STATE_DEAD);
    }
    Mvs_ResetActorControls(owner);
    MVS_BLOCK_COLLISION_BASE_STATE::End();
}
