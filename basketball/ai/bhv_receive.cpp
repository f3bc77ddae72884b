#include "basketball/ai/bhv_receive.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/offense_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kReceiveStateInbound = 8;
constexpr float kReceiveFarSpot = 304.8f;
constexpr float kReceiveFallbackStep = 182.88f;
constexpr float kReceiveFallbackMargin = 60.96f;
constexpr float kReceiveGridStep = 182.88f;
constexpr float kReceiveInboundStep = 175.26f;
constexpr float kReceiveAheadStartX = 640.08f;
constexpr float kReceiveLineMargin = 53.34f;
constexpr float kReceiveHoldReach = 426.72f;
constexpr float kReceiveFrontCourtDepth = 106.68f;
constexpr float kReceiveLaneWidth = 91.44f;
constexpr float kReceiveFreeDistance = 182.88f;
constexpr float kReceivePenaltySpan = 731.52f;
constexpr float kReceivePenalty = 0.15f;
constexpr float kComeGetBallStep = 152.4f;
constexpr float kComeGetBallRadius = 91.44f;
constexpr int32_t kReceiveLeavePostRequest = 71;
constexpr uint64_t kReceiveHoldMark = 1ull << 7;
constexpr uint32_t kReceiveNodeBit29 = 0x20000000;
constexpr int32_t kBallSupportChoice = 4;

float ReceiveFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

float ReceiveDirection() {
    const int direction = AI_GetOffenseDirection();
    return direction < 0 ? -1.0f : 1.0f;
}

int32_t ReceiveModeNow() {
    if (GameType_GetGameState() == kReceiveStateInbound) return RECEIVE_MODE_INBOUND;
    return AI_BackCourtState() ? RECEIVE_MODE_AHEAD : RECEIVE_MODE_HALF_COURT;
}

// The restart spot's depth toward the attacked end.
float ReceiveRestartDepth() { return ReceiveDirection() * GameFlow_GetState()->restart_spot.z; }

bool ReceiveHolderHoldsMark(AI_QBL_ACTOR* holder) {
    const MVS_QBL_ACTOR_DATA* motion = holder ? Mvs_GetQblData(holder) : nullptr;
    return motion && (motion->qbl_flags & kReceiveHoldMark) != 0;
}

// A player in the post with nothing asked of him leaves it first.
void ReceiveLeavePostIfIdle(AI_QBL_ACTOR* receiver) {
    CON_CONTROLLER* controller = receiver->controller;
    if (!controller || controller->input.request != 0) return;
    if (!Mvs_IsInPostUpState(receiver)) return;
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(receiver);
    if (motion && (motion->qbl_flags & kReceiveNodeBit29)) return;
    controller->input.request = kReceiveLeavePostRequest;
}

void ReceiveSetActionRequest(AI_QBL_ACTOR* actor, int32_t kind) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, 0);
}

AI_QBL_ACTOR* ReceiveHolder() { return AI_GetGameBallHoldingPlayer(); }

}  // namespace

bool Bhv_IsReceiveBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_RECEIVEBALL::ClassId); }

int32_t Bhv_PushReceiveBall(AI_QBL_ACTOR* actor, const KZVECTOR4& anchor) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_RECEIVEBALL>(anchor));
}

bool Bhv_GetReceiveSpotCandidate(KZVECTOR4* out, int32_t mode, int32_t index, AI_QBL_ACTOR* ball_handler) {
    const float d = ReceiveDirection();
    const KZVECTOR4 h = ball_handler->position;
    if (mode == RECEIVE_MODE_HALF_COURT) {
        if (index < 0 || index >= 81) return false;
        *out = KZVECTOR4{h.x + static_cast<float>(index % 9 - 4) * kReceiveGridStep, 0.0f,
                         h.z + static_cast<float>(index / 9 - 4) * kReceiveGridStep, 1.0f};
        return true;
    }
    if (mode == RECEIVE_MODE_AHEAD) {
        if (index < 0 || index >= 24) return false;
        *out = KZVECTOR4{kReceiveAheadStartX - static_cast<float>(index % 8) * kReceiveGridStep, 0.0f,
                         h.z + d * static_cast<float>(index / 8 + 1) * kReceiveGridStep, 1.0f};
        return true;
    }
    if (index < 0 || index >= 49) return false;
    const float half_half = CourtGeometry_Get()->HalfLength * 0.5f;
    const float centre = ReceiveRestartDepth() > 0.0f ? half_half : std::max(-half_half, d * h.z);
    *out = KZVECTOR4{static_cast<float>(index % 7 - 3) * kReceiveInboundStep, 0.0f,
                     d * centre + static_cast<float>(index / 7 - 3) * kReceiveInboundStep, 1.0f};
    return true;
}

bool Bhv_IsReceiveSpotValid(const KZVECTOR4& spot, int32_t mode, AI_QBL_ACTOR* ball_handler) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(spot.x) > court->HalfWidth - kReceiveLineMargin) return false;
    if (std::fabs(spot.z) > court->HalfLength - kReceiveLineMargin) return false;
    const bool needs_front_court =
        mode == RECEIVE_MODE_HALF_COURT || (mode == RECEIVE_MODE_INBOUND && ReceiveRestartDepth() >= 0.0f);
    if (needs_front_court && ReceiveDirection() * spot.z < kReceiveLineMargin) return false;
    AI_QBL_ACTOR* holder = ReceiveHolder();
    if (mode != RECEIVE_MODE_INBOUND && holder && ReceiveHolderHoldsMark(holder) &&
        ReceiveFloorDistance(holder->position, spot) > kReceiveHoldReach)
        return false;
    (void)ball_handler;
    return true;
}

bool AI_IsSpotShortOfFrontCourt(AI_QBL_ACTOR* ball_handler, const KZVECTOR4& spot) {
    (void)ball_handler;
    // Once the ball is in the front court the handler may not go back.
    const bool may_use_back_court = AI_BackCourtState();
    return !may_use_back_court && ReceiveDirection() * spot.z < kReceiveFrontCourtDepth;
}

float Bhv_ScoreReceiveSpot(const KZVECTOR4& spot, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* receiver) {
    const float openness = AI_GetLaneOpenness(ball_handler, ball_handler->position, spot, kReceiveLaneWidth);
    const float distance = ReceiveFloorDistance(spot, receiver->position);
    const float penalty = std::clamp(-(distance - kReceiveFreeDistance) / kReceivePenaltySpan, -1.0f, 0.0f);
    return openness + kReceivePenalty * penalty;
}

int32_t Bhv_FindReceiveSpot(BHV_RECEIVE_RECORD* record, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* receiver,
                            int32_t mode) {
    record->spot = KZVECTOR4{0, 0, 0, 0};
    bool found = false;
    float best = 0.0f;
    KZVECTOR4 candidate;
    for (int32_t index = 0; Bhv_GetReceiveSpotCandidate(&candidate, mode, index, ball_handler); ++index) {
        // The handler's own spot is no place to receive.
        if (mode == RECEIVE_MODE_HALF_COURT && index == 40) continue;
        if (!Bhv_IsReceiveSpotValid(candidate, mode, ball_handler)) continue;
        if (AI_IsSpotShortOfFrontCourt(ball_handler, candidate)) continue;
        const float score = Bhv_ScoreReceiveSpot(candidate, ball_handler, receiver);
        if (found && score <= best) continue;
        found = true;
        best = score;
        record->spot = candidate;
    }
    return found ? 1 : 0;
}

void Bhv_MoveToReceivePass(AI_QBL_ACTOR* receiver, AI_QBL_ACTOR* ball_handler, BHV_RECEIVE_RECORD* record) {
    const int32_t mode = ReceiveModeNow();
    if (mode != record->mode) {
        record->mode = mode;
        record->recompute = 1;
    }
    if (record->recompute) {
        if (Bhv_FindReceiveSpot(record, ball_handler, receiver, mode)) {
            record->recompute = 0;
            record->far = ReceiveFloorDistance(record->spot, receiver->position) > kReceiveFarSpot ? 1 : 0;
        } else {
            // Nowhere open: step toward the handler's side of the receiver
            // and look again next frame.
            const KZVECTOR4 h = ball_handler->position;
            const float dx = receiver->position.x - h.x, dz = receiver->position.z - h.z;
            const float length = std::hypot(dx, dz);
            KZVECTOR4 spot = h;
            if (length > 0.0f) {
                spot.x += dx / length * kReceiveFallbackStep;
                spot.z += dz / length * kReceiveFallbackStep;
            }
            Court_ClampPointToBounds(&spot, -kReceiveFallbackMargin);
            record->spot = spot;
        }
    }
    ReceiveSetActionRequest(receiver, 1);
    const int32_t result =
        Bhv_CommandMoveTowardPoint(receiver, record->spot, 1.0f, record->far, 0.0f, BHV_MOVE_STEERED);
    const float d = ReceiveDirection();
    if ((result & BHV_RESULT_FINISHED) || d * record->spot.z < d * ball_handler->position.z) {
        record->recompute = 1;
        record->far = 0;
    }
}

int32_t BHV_RECEIVEBALL::Update(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* holder = ReceiveHolder();
    if (!holder || holder == actor || !Bhv_IsTopFindPassOutlet(holder)) return BHV_RESULT_FINISHED;
    ReceiveLeavePostIfIdle(actor);
    Bhv_MoveToReceivePass(actor, holder, &receive);
    return 0;
}

int32_t BHV_BALLSUPPORT::Update(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* holder = ReceiveHolder();
    if (AI_GetActorBall(actor) || !holder) return BHV_RESULT_FINISHED;
    if (Bhv_ScoreOffBallChoices(actor, 0) != kBallSupportChoice) return BHV_RESULT_FINISHED;
    ReceiveLeavePostIfIdle(actor);
    if (arrival_time <= 0.0f) {
        const int32_t result = Bhv_CommandMoveTowardPoint(actor, support_spot, 1.0f, 0, 0.0f, BHV_MOVE_STEERED);
        ReceiveSetActionRequest(actor, 3);
        if (result & BHV_RESULT_FINISHED) arrival_time = Bhv_GetGameTime();
    } else {
        Bhv_MoveToReceivePass(actor, holder, &receive);
    }
    return 0;
}

int32_t BHV_COMEGETBALL::Update(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* holder = ReceiveHolder();
    if (!holder || holder == actor) return BHV_RESULT_FINISHED;
    const float d = ReceiveDirection();
    KZVECTOR4 target = actor->position;
    if (d * actor->position.z < 0.0f) target.z += d * kComeGetBallStep;
    Bhv_CommandMoveTowardPoint(actor, target, 1.0f, 0, kComeGetBallRadius, BHV_MOVE_STEERED);
    return 0;
}
