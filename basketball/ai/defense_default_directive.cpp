#include "basketball/ai/defense_default_directive.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/defense_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

constexpr float DEFAULT_GUARD_NEAR = 182.88f;
constexpr float DEFAULT_DEEP_LIMIT = 822.96f;
constexpr float DEFAULT_ESCAPE_MARGIN = -91.44f;
constexpr uint64_t DEFAULT_MOTION_FLAG_27 = 1ull << 27;

float DefaultFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool DefaultIsUserDriven(const CON_CONTROLLER& c) { return c.slot >= 0 && c.command == 0; }

bool DefaultOffenseHasBall() {
    AI_ACTOR* holder = AI_GetGameBallHandler();
    AI_QBL_ACTOR* qbl = holder ? holder->AsQblActor() : nullptr;
    return qbl && qbl->team && qbl->team == AI_GetOffenseTeam();
}

// The stick magnitude by the guard target's result bits.
float DefaultShapeMagnitude(float magnitude, uint32_t result, bool near_target, bool ringed) {
    if ((result & (GUARD_RESULT_AT_BALL | GUARD_RESULT_BIT2 | GUARD_RESULT_BIT7)) == GUARD_RESULT_BIT7)
        magnitude = std::min(magnitude, 0.85f);
    if ((result & GUARD_RESULT_FACE) && near_target) magnitude = ringed ? 1.0f : 0.9f;
    if (result & GUARD_RESULT_PRESS) {
        if (magnitude >= 0.625f)
            magnitude = 1.0f;
        else if (magnitude >= 0.3f)
            magnitude = 0.625f;
    }
    if (result & GUARD_RESULT_HOLD_BACK) magnitude = std::min(magnitude, 0.7625f);
    return magnitude;
}

}  // namespace

int AI_DEFAULT_DIRECTIVE::Update(AI_DEFENSE_INFO* context) {
    AI_ACTOR* defender = context ? context->GetDefender() : nullptr;
    if (!defender || !defender->controller) return 0;
    CON_CONTROLLER& c = *defender->controller;
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(defender);
    if (data) Mvs_SetActionRequest(data, 0, 0);
    if (data) data->qbl_flags &= ~MVS_QBL_ACTION_TAKEN;
    c.flags &= ~DEFAULT_DIRECTIVE_MOVE_FLAG;

    // A user's defender caught out of bounds while nobody attacks gets back in.
    bool escape_case = false;
    if (GameType_GetGameState() != GAME_STATE_LIVE && Defense_GetGuardTimer(defender) > 0.0f && c.slot >= 0 &&
        !DefaultOffenseHasBall()) {
        if (!Court_IsPointInBounds(defender->position, DEFAULT_ESCAPE_MARGIN)) {
            c.flags |= DEFAULT_DIRECTIVE_MOVE_FLAG;
            c.input.stickSpeed = 1.0f;
            c.input.stickDirection = escape_heading & 0xffffu;
            return 1;
        }
        escape_case = true;
    }

    c.flags &= ~DEFAULT_DIRECTIVE_FACE_FLAG;
    DEFENSE_GUARD_TARGET target{};
    Defense_ComputeGuardTarget(defender, &target);
    target_actor = target.actor;
    const float d = DefaultFloorDistance(defender->position, target.position);
    const int32_t to_target = static_cast<int32_t>(AI_HeadingOf(target.position.x - defender->position.x,
                                                                target.position.z - defender->position.z));
    turn_side = ((static_cast<int32_t>(reference_heading) - to_target) & 0x8000) ? -1 : 1;
    const bool user_driven = DefaultIsUserDriven(c);
    const uint32_t result = target.result;

    if (target.actor) {
        const float guard_distance = DefaultFloorDistance(defender->position, target.actor->position);
        if (!user_driven) {
            if (result & GUARD_RESULT_CLOSE_OUT) {
                if (data) data->qbl_flags |= DEFAULT_MOTION_FLAG_27;
                c.flags |= DEFAULT_DIRECTIVE_CLOSE_OUT_FLAG;
            } else {
                if (data) data->qbl_flags &= ~DEFAULT_MOTION_FLAG_27;
                c.flags &= ~DEFAULT_DIRECTIVE_CLOSE_OUT_FLAG;
            }
        }
        MVS_QBL_ACTOR_DATA* target_data = Mvs_GetQblData(target.actor);
        const bool target_free = target_data && (target_data->qbl_flags & (1ull << 7));
        if (!AI_GetActorBall(target.actor) || target_free || guard_distance > 243.84f)
            contact = 0;
        else if (Defense_GetGuardTimer(defender) > 0.5f)
            contact = 1;
        deep = DefaultFloorDistance(target.position, AI_GetOffenseBasketPosition()) < DEFAULT_DEEP_LIMIT ? 1 : 0;
        const bool near_target = guard_distance < DEFAULT_GUARD_NEAR;
        if ((result & GUARD_RESULT_FACE) && near_target) {
            c.flags |= DEFAULT_DIRECTIVE_FACE_FLAG;
            c.input.stickDirection = stick_heading & 0xffffu;
        }
        c.input.stickSpeed = DefaultShapeMagnitude(c.input.stickSpeed, result, near_target,
                                                   Defense_IsInPartnerRing(defender, target.actor));
    } else if (data) {
        data->qbl_flags &= ~DEFAULT_MOTION_FLAG_27;
    }

    if (user_driven) {
        step_word = 0;
    } else if (target.actor && data) {
        // Only a restart (game state 8) sends an AI defender on a long
        // recovery move from this update.
        const bool wants_recovery = (result & (GUARD_RESULT_AT_BALL | GUARD_RESULT_PRESS)) &&
                                    GameType_GetGameState() == GAME_STATE_NEW_POSSESSION && d > 243.84f;
        Mvs_SetActionRequest(data, wants_recovery ? 3 : 0, 0);
        data->qbl_flags &= ~MVS_QBL_ACTION_TAKEN;
    }

    if (result & GUARD_RESULT_PRESSURE)
        c.flags |= DEFAULT_DIRECTIVE_PRESSURE_FLAG;
    else
        c.flags &= ~DEFAULT_DIRECTIVE_PRESSURE_FLAG;

    const float move_timer = data ? data->move_timer : 0.0f;
    if (escape_case || d < 457.2f || move_timer < 2.0f) c.input.stickSpeed = std::min(c.input.stickSpeed, 0.401f);
    return 1;
}

void ShotReleasedInfo_Init(ShotReleasedInfo* info, AI_ACTOR* shooter) {
    *info = ShotReleasedInfo{shooter, {0.0f, 0.0f}, 0.0f, 0};
    if (!shooter) return;
    info->distance_to_basket = AI_GetDistanceToBasket(shooter);
    const CON_CONTROLLER* c = shooter->controller;
    info->user_shot = c && c->slot != -1 && c->command == 0 ? 1 : 0;
}
