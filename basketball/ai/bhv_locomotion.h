// How behaviours move their actor: a wish to go to a floor point at a speed
// becomes the controller command's heading and throttle, steered around the
// other actors unless the move is a straight one, with the answer whether
// the actor counts as arrived. The motion layer reads the command later in
// the frame.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// A move's choice for one frame; the caller owns it.
struct BHV_MOVE_REQUEST {
    int32_t heading = 0;
    float speed = 0.0f;
    int32_t route_argument = 0;
    int32_t sprint_wanted = 0;
    // An attacker held in a deny motion: he sprints and ignores the denier.
    int32_t deny = 0;
};

// Move kinds: 0 a straight line (no steering), 1 and 3 ordinary steering,
// 2 and 4-7 steering with the kind's route flag.
constexpr int32_t BHV_MOVE_STRAIGHT = 0;
constexpr int32_t BHV_MOVE_STEERED = 1;
constexpr int32_t BHV_MOVE_RUNNING = 4;
constexpr int32_t BHV_MOVE_ARRIVED = 3;
constexpr float BHV_DEFAULT_ARRIVAL_RADIUS = 45.72f;
constexpr float BHV_DEFAULT_OUTER_MARGIN = 53.34f;
constexpr uint32_t BHV_AVOID_EVERYONE = 0xFFFFFFFFu;

// 3 (arrived) or 0 (moving). A radius of 0 or less means 45.72 cm; an outer
// radius of 0 or less the arrival radius + 53.34 cm (inside it an actor that
// has come to a stand in live play counts as arrived).
int32_t Bhv_MoveTowardPoint(BHV_MOVE_REQUEST* request, AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed,
                            float arrival_radius, int32_t move_kind, float outer_radius);
int32_t Bhv_MoveTowardPointSimple(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed, float arrival_radius,
                                  int32_t move_kind, float outer_radius);
// Also writes the sprint flag (deny or the caller's wish) and, for a
// post-up with no request, request 71.
int32_t Bhv_CommandMoveTowardPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed, int32_t sprint_wanted,
                                   float arrival_radius, int32_t move_kind);
// Fills the request's heading and speed through the route steering.
void Bhv_SteerTowardPoint(BHV_MOVE_REQUEST* request, AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed,
                          int32_t move_kind, uint32_t avoid_mask);
// The route flags a move of the kind hands to the route steering.
uint32_t Bhv_GetRouteFlags(AI_QBL_ACTOR* actor, int32_t move_kind);
// Writes the request's heading and speed into the command, dropping the
// input bits a move does not keep.
void Bhv_WriteMoveCommand(AI_QBL_ACTOR* actor, const BHV_MOVE_REQUEST& request);
// Sets the command's sprint flag when asked, else clears it.
void Bhv_WriteSprintFlag(AI_QBL_ACTOR* actor, bool sprint);
// The horizontal distance from the actor to the point.
float Bhv_FloorDistanceTo(const AI_QBL_ACTOR* actor, const KZVECTOR4& point);
