#include "basketball/ai/bhv_looseball.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kLooseLivePlay = 10;
constexpr int32_t kLoosePickupState = 33;
constexpr float kLooseBasketSlack = 91.44f;
constexpr float kLooseFarAlongCourt = 609.6f;
constexpr float kLooseDiveLookAhead = 0.75f;
constexpr float kLooseTipLookAhead = 0.5f;
constexpr float kLooseTipWingDepth = 457.2f;
constexpr uint32_t kLooseSprint = 0x1;
constexpr uint32_t kLooseDiveStopFlags = 0x11B;
constexpr int32_t kLooseFaceRequest = 13;

float LooseRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

bool LooseSomeoneHoldsBall() { return AI_GetGameBallHandler() != nullptr; }

float LooseDirection(AI_QBL_ACTOR* actor) { return static_cast<float>(AI_GetActorAttackDirection(actor)); }

KZVECTOR4 LooseBallPointAhead(float seconds) {
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr) return KZVECTOR4{0, 0, 0, 1};
    KZVECTOR4 point = ball->body.position;
    AI_PredictBallPosition(&point, ball, seconds);
    return KZVECTOR4{point.x, 0.0f, point.z, 1.0f};
}

bool LooseIsPickingUp(AI_QBL_ACTOR* player) { return Mvs_GetActorStateType(player) == kLoosePickupState; }

void LooseMove(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed) {
    BHV_MOVE_REQUEST request;
    Bhv_MoveTowardPoint(&request, actor, point, speed, 0.0f, BHV_MOVE_STEERED, 0.0f);
}

}  // namespace

// ---- watching a loose ball

BHV_OBSERVELOOSEBALL::BHV_OBSERVELOOSEBALL(AI_QBL_ACTOR* actor) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    box_half_width = 457.2f + LooseRandom() * 152.4f;
    box_half_depth = 304.8f + LooseRandom() * 152.4f;
    const AI_BALL* ball = actor && actor->game_ball ? actor->game_ball : AI_GetGameBall();
    const float distance = ball && actor ? Actor_GetDistanceTo(actor, ball->body.position) : 0.0f;
    const float extra = std::clamp((distance - 304.8f) / 1066.8f * 0.2f + 0.1f, 0.1f, 0.3f);
    reaction_time = Bhv_GetGameTime() + 0.1f + LooseRandom() * 0.3f + extra;
}

void Bhv_PushObserveLooseBall(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || Bhv_IsPickingUpBall(actor)) return;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsObserveLooseBall)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_OBSERVELOOSEBALL>(actor));
}

int32_t BHV_OBSERVELOOSEBALL::Update(AI_QBL_ACTOR* actor) {
    if (LooseSomeoneHoldsBall()) return BHV_RESULT_FINISHED;
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr || actor->team == nullptr) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (Court_IsPointInBounds(actor->position, 0.0f)) {
        if (now <= reaction_time) return 0;
    } else {
        reaction_time = now;
    }
    const float direction = LooseDirection(actor);
    AI_PLAYER* rearmost = nullptr;
    AI_PLAYER* deepest = nullptr;
    bool mate_picking_up = false;
    for (AI_PLAYER* mate = actor->team->player_lists[0]; mate; mate = mate->next_teammate) {
        const float depth = direction * mate->position.z;
        if (!rearmost || depth < direction * rearmost->position.z) rearmost = mate;
        if (!deepest || depth > direction * deepest->position.z) deepest = mate;
        if (mate != actor && LooseIsPickingUp(mate)) mate_picking_up = true;
    }
    const KZVECTOR4& b = ball->body.position;
    KZVECTOR4 target{std::clamp(actor->position.x, b.x - box_half_width, b.x + box_half_width), 0.0f,
                     std::clamp(actor->position.z, b.z - box_half_depth, b.z + box_half_depth), 1.0f};
    const float basket_z = CourtGeometry_Get()->BasketZ;
    if (actor == rearmost) {
        bool opponent_picking_up = false;
        for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other))
            if (other->AsPlayer() && other->team && other->team != actor->team && LooseIsPickingUp(other))
                opponent_picking_up = true;
        if (opponent_picking_up) {
            target.z = -(basket_z - kLooseBasketSlack) * direction;
        } else {
            if (direction * target.z > direction * actor->position.z) target.z = actor->position.z;
            const bool nearer_centre = std::fabs(actor->position.x) < std::fabs(b.x);
            const bool same_side = (actor->position.x >= 0.0f) == (b.x >= 0.0f);
            if (nearer_centre && same_side) target.x = actor->position.x;
        }
    } else if (actor == deepest && mate_picking_up) {
        target.z = (basket_z - kLooseBasketSlack) * direction;
    }
    const float speed = std::fabs(target.z - actor->position.z) > kLooseFarAlongCourt ? 0.725f : 0.5f;
    LooseMove(actor, target, speed);
    if (actor->controller) actor->controller->input.inputFlags &= ~kLooseSprint;
    return 0;
}

// ---- diving for the ball

int32_t BHV_DIVEFORBALL::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller && !Bhv_IsUserDriven(actor)) {
        actor->controller->input.inputFlags &= ~kLooseDiveStopFlags;
        actor->controller->input.stickSpeed = 0.0f;
    }
    AI_ACTOR* holder = AI_GetGameBallHandler();
    if (holder && holder->AsQblActor() && holder->AsQblActor()->AsPlayer()) return BHV_RESULT_FINISHED;
    if (GameType_GetGameState() != kLooseLivePlay) return BHV_RESULT_FINISHED;
    Bhv_CommandMoveTowardPoint(actor, LooseBallPointAhead(kLooseDiveLookAhead), 1.0f, 0, 0.0f, BHV_MOVE_STEERED);
    return 0;
}

// ---- the offence after a tip

int32_t BHV_OFFENSEOBSERVETIPPEDBALL::Update(AI_QBL_ACTOR* actor) {
    if (LooseSomeoneHoldsBall()) return BHV_RESULT_FINISHED;
    AI_PLAYER* player = actor->AsPlayer();
    const int32_t slot = player ? player->position_slot : 0;
    if (slot > 5) return 0;
    if (slot == 0 || slot == 5) {
        if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
        return 0;
    }
    const KZVECTOR4 ahead = LooseBallPointAhead(kLooseTipLookAhead);
    if (slot == 4) {
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor))
            Mvs_SetActionRequest(motion, kLooseFaceRequest, static_cast<int32_t>(Actor_GetHeadingTo(actor, ahead)));
        return 0;
    }
    if (slot == 1) {
        LooseMove(actor, ahead, 0.5f);
    } else {
        LooseMove(actor, KZVECTOR4{actor->position.x, 0.0f, LooseDirection(actor) * kLooseTipWingDepth, 1.0f}, 0.5f);
    }
    return 0;
}
