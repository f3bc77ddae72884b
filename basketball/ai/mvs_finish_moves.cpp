#include "basketball/ai/mvs_finish_moves.h"
#include "basketball/ai/mvs_shot_start.h"

#include <cmath>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/finish_search.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_shot_state_queries.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr int32_t kFinishAfterFailedDrive = 41;
constexpr int32_t kFinishAfterFailedMovingShot = 42;
constexpr int32_t kFinishMovingShotRequest = 40;
constexpr float kFinishStandingSearchSquared = 59457.945f;  // 243.84 cm
// Within this long before the release a request turns into a pass out of
// the shot instead of going back to the controller.
constexpr float kFinishPassOutWindow = 0.15f;
constexpr float kFinishSlowSpeed = 91.44f;
constexpr float kFinishBlendTime = 0.17f;
constexpr int32_t kFinishLastPassRequest = 21;
constexpr int32_t kFinishHoldRequest = 7;

bool FinishMovesGameStateQualifies() {
    const int32_t state = GameType_GetGameState();
    // Play without a game type (tests, the bare world) lets shots start.
    if (state == 0) return true;
    return state == 2 || state == 10 || state == 15 || state == 17 || state == 18 || state == 21 || state == 22;
}

void FinishMovesSetRequest(AI_ACTOR* actor, int32_t request, int32_t argument) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.request = request;
        controller->input.requestArgument = argument;
    }
}

float FinishMovesScale(AI_ACTOR* actor) { return actor->stride_scale > 0.0f ? actor->stride_scale : 1.0f; }

// The search, and within 243.84 cm of the basket once more standing.
const FINISH_PACKAGE_ROW* FinishMovesSearch(AI_ACTOR* player, FINISH_SITUATION* situation, FINISH_MOVE* move) {
    const FINISH_PACKAGE_ROW* row = FinishSearch_Find(player, situation, move);
    situation->search_mode = 0;
    situation->standing = 0;
    AI_QBL_ACTOR* qbl = player->AsQblActor();
    if (!row && Actor_GetDistanceSquaredTo(player, AI_GetTeamBasketPosition(qbl)) < kFinishStandingSearchSquared) {
        situation->standing = 1;
        row = FinishSearch_Find(player, situation, move);
        situation->standing = 0;
    }
    return row;
}

bool FinishMovesTryContactDunk(AI_ACTOR* player, FINISH_SITUATION* situation, int32_t request, int32_t row_class) {
    situation->request_id = request;
    situation->row_class[0] = situation->row_class[1] = row_class;
    return Mvs_StartContactDunk(player, situation);
}

}  // namespace

bool Mvs_IsDunkRequest(int32_t request) { return request >= 32 && request <= 34; }

bool Mvs_IsFinishRequest(int32_t request) {
    return (request >= 28 && request <= 31) || (request >= 35 && request <= 40) || request == 45 || request == 54 ||
           request == 55 || Mvs_IsDunkRequest(request);
}

bool Mvs_IsPastShotRelease(AI_ACTOR* actor) {
    const int32_t type = actor && Mvs_GetCurrentState(actor) ? Mvs_GetCurrentState(actor)->GetStateType() : -1;
    if (!Mvs_IsShootingStateType(type) || type == 81 || !actor->animator) return false;
    const ANIMATION_LAYER& layer = actor->animator->primary;
    return layer.animation && layer.time >= Anm_GetReleaseEndTime(layer.animation);
}

bool Mvs_IsPastShotReleaseOf(AI_ACTOR* actor) { return Mvs_IsPastShotRelease(actor); }

void MVS_SHOT_SELECTION_STATE::Start() { Mvs_SelectShot(owner); }

void Mvs_SelectShot(AI_ACTOR* actor) {
    if (!actor) return;
    if (AI_GetActorBall(actor) && FinishMovesGameStateQualifies()) {
        if (Mvs_TryDriveFinish(actor)) {
            Mvs_PrepareShotRelease(actor);
            return;
        }
        const int32_t jump_shot = MVS_StartJumpShot(actor);
        if (jump_shot == 2) return;
        if (jump_shot != 0) {
            Mvs_PrepareShotRelease(actor);
            return;
        }
    }
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(actor)), 0);
}

bool Mvs_StartContactDunk(AI_ACTOR* player, FINISH_SITUATION* situation) {
    if (!((situation->row_class[0] | situation->row_class[1]) & 0x7c000)) return false;
    FINISH_MOVE move;
    const FINISH_PACKAGE_ROW* row = Mvs_FindContactDunkRow(player, situation, &move);
    if (!row) return false;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_DUNK_STATE(player)), 0);
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(player);
    record->shot_class = MVS_SHOT_CLASS_DUNK;
    record->move_kind = row->move_kind;
    for (int32_t i = 0; i < 3; ++i) record->package_values[i] = row->package_values[i];
    if (move.contact) record->flags |= MVS_SHOT_THROUGH_CONTACT;
    record->contact_defender = move.contact_defender;
    if (player->animator && move.animation) player->animator->SetAnimation(move.animation, move.start_time, move.rate);
    return true;
}

bool Mvs_TryDriveFinish(AI_ACTOR* player) {
    AI_QBL_ACTOR* qbl = player ? player->AsQblActor() : nullptr;
    CON_CONTROLLER* controller = player ? player->controller : nullptr;
    if (!qbl || !controller) return false;
    int32_t request = controller->input.request;
    const int32_t argument = controller->input.requestArgument;
    const bool moving = Mvs_IsMovingIntoMove(player);
    const float distance = Actor_GetDistanceTo(player, AI_GetTeamBasketPosition(qbl));
    if (distance > MVS_FINISH_MAX_DISTANCE * FinishMovesScale(player)) {
        if (moving && Mvs_IsFinishRequest(request)) FinishMovesSetRequest(player, kFinishAfterFailedDrive, 0);
        return false;
    }
    int32_t kind = Mvs_GetContactFinishKind(player, moving);
    request = Mvs_MapFinishRequest(player, request, moving, kind);
    if (!Mvs_IsFinishRequest(request)) return false;
    FinishMovesSetRequest(player, request, argument);
    FINISH_SITUATION situation;
    if (!FinishSearch_BuildSituation(&situation, player, request, argument, kind, 0)) return false;
    situation.moving_into = moving ? 1 : 0;

    const bool dunk_request = Mvs_IsDunkRequest(request);
    const bool request33_allowed = request != 33 || kind == 2;
    bool started = false;
    if (kind != 0 && request == 34) started = FinishMovesTryContactDunk(player, &situation, 34, 0x70000);
    if (!started && moving && kind != 0 && dunk_request && request33_allowed)
        started = FinishMovesTryContactDunk(player, &situation, 32, 0x4000);
    FINISH_MOVE move;
    if (!started && situation.approach_class != 2) {
        if (dunk_request) {
            situation.request_id = 28;
            situation.row_class[0] = situation.row_class[1] = 1;
        }
        situation.search_mode = 2;
        if (const FINISH_PACKAGE_ROW* row = FinishMovesSearch(player, &situation, &move)) {
            Mvs_StartLayup(player, row, &move);
            started = true;
        }
    }
    if (!started && kind != 0 && dunk_request && request33_allowed) {
        kind = Mvs_GetContactFinishKind(player, false);
        started = FinishMovesTryContactDunk(player, &situation, 32, 0x4000);
    }
    if (!started && request == 33) started = FinishMovesTryContactDunk(player, &situation, 33, 0x8000);
    if (!started) {
        if (request == 33) {
            situation.request_id = 31;
            situation.row_class[0] = situation.row_class[1] = 8;
        } else if (dunk_request) {
            situation.request_id = 28;
            situation.row_class[0] = situation.row_class[1] = 1;
        }
        situation.search_mode = 1;
        if (const FINISH_PACKAGE_ROW* row = FinishMovesSearch(player, &situation, &move)) {
            Mvs_StartLayup(player, row, &move);
            started = true;
        }
    }
    if (!started) {
        if (request == kFinishMovingShotRequest) FinishMovesSetRequest(player, kFinishAfterFailedMovingShot, 0);
        else if (moving) FinishMovesSetRequest(player, kFinishAfterFailedDrive, 0);
        return false;
    }
    if (MVS_SHOT_RECORD* record = Mvs_GetShotRecord(player)) record->counters[0] = kind;
    return true;
}

void Mvs_StartLayup(AI_ACTOR* actor, const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move) {
    if (!actor || !row || !move) return;
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_LAYUP_STATE(actor)), 0);
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record) return;
    record->shot_class = MVS_SHOT_CLASS_LAYUP;
    record->move_kind = row->move_kind;
    for (int32_t i = 0; i < 3; ++i) record->package_values[i] = row->package_values[i];
    record->release_stamp = Shot_ClockNow() + Mvs_RandomReleaseDelay();
    if (move->contact) record->flags |= MVS_SHOT_THROUGH_CONTACT;
    record->contact_defender = move->contact_defender;
    const ANM_ANIMATION* animation =
        move->animation ? move->animation : (move->mirrored && row->mirrored_animation ? row->mirrored_animation : row->animation);
    if (actor->animator && animation) actor->animator->SetAnimation(animation, move->start_time, move->rate);
}

void Mvs_StartFinishingMove(AI_ACTOR* actor, const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move) {
    const bool was_past_release = Mvs_IsPastShotRelease(actor);
    Mvs_StartLayup(actor, row, move);
    Mvs_PrepareShotRelease(actor);
    if (MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor)) {
        if (was_past_release) record->flags &= ~MVS_SHOT_BUILT_TOO;
        else record->flags |= MVS_SHOT_BUILT_TOO;
    }
}

void MVS_DUNK_LAYUP_BASE_STATE::Update() {
    AI_ACTOR* actor = owner;
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!actor || !actor->animator) return;
    const bool holding = AI_GetActorBall(actor) != nullptr;

    // The user's requests during the move: a hold (7) or a pass waits
    // until the move can act on it.
    if (controller && shot.pending_request == 0) {
        const int32_t waiting = controller->input.request;
        if (waiting == kFinishHoldRequest || (waiting >= 1 && waiting <= kFinishLastPassRequest)) {
            shot.pending_request = waiting;
            shot.pending_argument = controller->input.requestArgument;
        }
    }
    if (shot.pending_request != 0) {
        const bool past_release = Mvs_IsPastShotRelease(actor);
        const float to_release = Mvs_GetTimeToRelease(actor);
        if (!past_release || to_release > kFinishPassOutWindow) {
            const int32_t r = shot.pending_request;
            const float speed = std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
            if (r == 7 || r == 13 || r == 14 || r == 8 || speed < kFinishSlowSpeed) {
                FinishMovesSetRequest(actor, r, shot.pending_argument);
                shot.pending_request = 0;
                if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
                return;
            }
            if (Mvs_TryRequestFollowUp(actor, r, shot.pending_argument)) return;
        } else {
            if (MVS_InitiatePassOutOfShot(actor, shot.pending_request, shot.pending_argument, 0,
                                          shot.contact_defender != nullptr)) {
                shot.pending_request = 0;
                return;
            }
        }
    }
    if (holding && ShouldLoseBallToContest()) {
        HandleBallToken(nullptr);
        return;
    }
    Mvs_TryEndFinish(actor);
}
