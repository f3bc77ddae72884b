#include "basketball/ai/bhv_locomotion.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kLocomotionNearDistance = 91.44f;
constexpr float kLocomotionMiddleDistance = 182.88f;
constexpr float kLocomotionOutsideSidelineMargin = 152.4f;
constexpr uint32_t kLocomotionMoveClearedFlags = 0x4 | 0x10 | 0x100 | 0x2000;
constexpr uint32_t kLocomotionAiClearedFlag = 0x800;
constexpr int32_t kLocomotionStatePickCollision = 42;
constexpr int32_t kLocomotionStateDeny = 6;
constexpr int32_t kLocomotionRequestPostUp = 71;

float LocomotionSpeedCap(AI_QBL_ACTOR* actor, float distance) {
    if (distance < kLocomotionNearDistance) return Mvs_AdjustSpeedCapToBand(actor, 0.4f);
    if (distance < kLocomotionMiddleDistance) return Mvs_AdjustSpeedCapToBand(actor, 0.625f);
    return 1.0f;
}

bool LocomotionIsStandingStill(const AI_QBL_ACTOR* actor) {
    return actor->motion_data && actor->motion_data->still_time > 0.0f;
}

bool LocomotionIsInPostUp(const AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type == 34 || type == 35;
}

}  // namespace

float Bhv_FloorDistanceTo(const AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    return std::sqrt(dx * dx + dz * dz);
}

uint32_t Bhv_GetRouteFlags(AI_QBL_ACTOR* actor, int32_t move_kind) {
    static constexpr uint32_t kKindFlags[8] = {0, 0, 0x1000, 0, 0x2000, 0x4000, 0x8000, 0x10000};
    // No base steering settings are kept per actor yet.
    uint32_t flags = 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(actor->position.x) > court->HalfWidth + kLocomotionOutsideSidelineMargin) flags &= ~0x3Cu;
    flags |= 0x400 | 0x800;
    const int32_t game_state = GameType_GetGameState();
    if (actor->kind == AI_KIND_COURT_PLAYER && game_state == 10) flags &= ~0x800u;
    if (actor->kind == AI_KIND_OFFICIAL && game_state == 14) flags |= 0x100;
    if (move_kind >= 0 && move_kind < 8) flags |= kKindFlags[move_kind];
    return flags;
}

void Bhv_SteerTowardPoint(BHV_MOVE_REQUEST* request, AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed,
                          int32_t move_kind, uint32_t avoid_mask) {
    request->heading = static_cast<int32_t>(Actor_GetHeadingTo(actor, point) & 0xFFFFu);
    request->speed = speed;
    request->deny = 0;
    if (actor->kind == AI_KIND_COURT_PLAYER && Mvs_GetActorStateType(actor) == kLocomotionStateDeny) request->deny = 1;
    const BHV_ROUTE_QUERY query{Bhv_GetRouteFlags(actor, move_kind), avoid_mask, request->route_argument};
    uint32_t heading = 0;
    float steered_speed = speed;
    Route_Steer(actor, point, query, speed, &heading, &steered_speed);
    request->heading = static_cast<int32_t>(heading & 0xFFFFu);
    request->speed = steered_speed;
}

void Bhv_WriteMoveCommand(AI_QBL_ACTOR* actor, const BHV_MOVE_REQUEST& request) {
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    uint32_t cleared = kLocomotionMoveClearedFlags;
    if (controller->slot == -1) cleared |= kLocomotionAiClearedFlag;
    controller->input.inputFlags &= ~cleared;
    controller->input.stickDirection = static_cast<uint32_t>(request.heading) & 0xFFFFu;
    controller->input.stickSpeed = request.speed;
}

void Bhv_WriteSprintFlag(AI_QBL_ACTOR* actor, bool sprint) {
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    if (sprint) {
        controller->input.inputFlags |= CON_COMMAND_SPRINT;
    } else {
        controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    }
}

int32_t Bhv_MoveTowardPoint(BHV_MOVE_REQUEST* request, AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed,
                            float arrival_radius, int32_t move_kind, float outer_radius) {
    const float radius = arrival_radius > 0.0f ? arrival_radius : BHV_DEFAULT_ARRIVAL_RADIUS;
    const float outer = outer_radius > 0.0f ? outer_radius : radius + BHV_DEFAULT_OUTER_MARGIN;
    const float distance = Bhv_FloorDistanceTo(actor, point);
    const float capped = std::fmin(speed, LocomotionSpeedCap(actor, distance));
    const bool settled_in_live_play =
        distance < outer && GameType_GetGameState() == 10 && LocomotionIsStandingStill(actor);
    if (distance < radius || settled_in_live_play) {
        if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
        return BHV_MOVE_ARRIVED;
    }
    if (move_kind != BHV_MOVE_STRAIGHT && Mvs_GetActorStateType(actor) != kLocomotionStatePickCollision) {
        Bhv_SteerTowardPoint(request, actor, point, capped, move_kind, BHV_AVOID_EVERYONE);
    } else {
        request->heading = static_cast<int32_t>(Actor_GetHeadingTo(actor, point) & 0xFFFFu);
        request->speed = capped;
    }
    Bhv_WriteMoveCommand(actor, *request);
    return 0;
}

int32_t Bhv_MoveTowardPointSimple(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed, float arrival_radius,
                                  int32_t move_kind, float outer_radius) {
    BHV_MOVE_REQUEST request;
    return Bhv_MoveTowardPoint(&request, actor, point, speed, arrival_radius, move_kind, outer_radius);
}

int32_t Bhv_CommandMoveTowardPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed, int32_t sprint_wanted,
                                   float arrival_radius, int32_t move_kind) {
    BHV_MOVE_REQUEST request;
    request.sprint_wanted = sprint_wanted;
    const int32_t result = Bhv_MoveTowardPoint(&request, actor, point, speed, arrival_radius, move_kind, 0.0f);
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return result;
    Bhv_WriteMoveCommand(actor, request);
    Bhv_WriteSprintFlag(actor, request.deny || request.sprint_wanted);
    if (controller->input.request == 0 && LocomotionIsInPostUp(actor))
        controller->input.request = kLocomotionRequestPostUp;
    return result;
}
