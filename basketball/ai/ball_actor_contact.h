// A free or carried ball against the court players' bodies inside a physics
// step: each actor's ball-contact record (who may touch which ball, the
// callback a motion state installs to take the ball on touch, a restriction
// that makes some parts ignore the ball for a while), the body-part test of
// one actor against the ball's path in the step, and the rules that decide
// which actors are tested and when a pass may be touched.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class PHYSICS_BODY;

// Where the ball met a body during the step: the step time of the touch,
// the touched body parts (bit per part), the first part touched, the ball's
// centre at the touch and the normal from the body toward the ball.
struct AI_BALL_BODY_CONTACT {
    float time = 0.0f;
    uint32_t parts = 0;
    int32_t kind = -1;
    KZVECTOR4 point{0, 0, 0, 1};
    KZVECTOR4 normal{0, 1, 0, 0};
};

// A contact callback: 0 when it took the ball (the touch is handled), 1 when
// the ball is left to the ordinary touch rules, anything else to pass the
// ball on to the next actor.
using AI_BALL_CONTACT_CALLBACK = int32_t (*)(AI_QBL_ACTOR* actor, AI_BALL* ball, PHYSICS_BODY* end_body,
                                             PHYSICS_BODY* start_body, const AI_BALL_BODY_CONTACT& contact);

// Record flag bits.
constexpr uint32_t BALL_CONTACT_FLAG_FREE_BALL = 1u << 3;
constexpr uint32_t BALL_CONTACT_FLAG_CARRIED_BALL = 1u << 4;

// Body parts of the standing body the test uses (the same numbering as the
// collision spheres: hands 13 and 17, feet 6 and 9).
constexpr int32_t BALL_CONTACT_PART_TORSO = 1;
constexpr int32_t BALL_CONTACT_PART_HIPS = 2;
constexpr int32_t BALL_CONTACT_PART_HEAD = 3;
constexpr int32_t BALL_CONTACT_PART_LEFT_LEG = 5;
constexpr int32_t BALL_CONTACT_PART_LEFT_FOOT = 6;
constexpr int32_t BALL_CONTACT_PART_RIGHT_LEG = 8;
constexpr int32_t BALL_CONTACT_PART_RIGHT_FOOT = 9;
constexpr int32_t BALL_CONTACT_PART_LEFT_HAND = 13;
constexpr int32_t BALL_CONTACT_PART_RIGHT_HAND = 17;
constexpr uint32_t BALL_CONTACT_HAND_PARTS = (1u << BALL_CONTACT_PART_LEFT_HAND) | (1u << BALL_CONTACT_PART_RIGHT_HAND);

struct AI_BALL_CONTACT_RECORD {
    // Floor box of the body {min x, min z, max x, max z}, refreshed by each
    // test.
    float bounds[4] = {0, 0, 0, 0};
    uint32_t flags = 0;
    uint32_t callback_parts = 0;
    AI_BALL_CONTACT_CALLBACK callback = nullptr;
    int32_t restriction_count = 0;
    float restriction_end_time = 0.0f;
    uint32_t restricted_ignored_parts = 0;
};

// The actor's record (in his collision record), or null without one.
AI_BALL_CONTACT_RECORD* AI_GetBallContactRecord(AI_QBL_ACTOR* actor);
// Installs the give-on-touch callback for the given parts.
void AI_InstallGiveOnContact(AI_BALL_CONTACT_RECORD* record, uint32_t part_mask);

// Whether the actor is tested against the ball at all: a free ball only for
// records that allow free-ball touches; a carried ball only for others than
// the carrier whose ball mask holds it, straight when it is exposed to them,
// else through a callback and the carried-ball flag.
bool BallContact_IsCandidate(AI_QBL_ACTOR* actor, AI_BALL* ball);
// The body-part test of the ball's path from start to end (radius grown by
// the ball's) against the actor's standing body; false when the ball does
// not enter any part in the step. A ball already inside a part at the start
// is not a new touch.
bool BallContact_TestBody(AI_QBL_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& end, float radius,
                          float step_time, AI_BALL_BODY_CONTACT* contact);
// The floor box of the actor's body.
void BallContact_GetBodyBounds(AI_QBL_ACTOR* actor, float bounds[4]);
// Whether a pass in flight may be touched by this actor with these parts:
// its receiver always; anybody else only with a hand.
bool BallContact_MayTouchPass(AI_QBL_ACTOR* actor, AI_BALL* ball, uint32_t parts);
