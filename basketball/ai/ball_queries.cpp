#include "basketball/ai/ball_queries.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/shot_solver.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

constexpr float kQueryHalfGravity = 487.68f;
constexpr float kQueryGravity = 975.36f;
constexpr float kQueryBallRadius = PHY_BALL_RADIUS;
constexpr float kQueryFarAhead = 99.0f;
constexpr float kQueryInStepTolerance = 0.01f * 100.0f;

// Interference heights and radii, cm.
constexpr float kCylinderFloor = 303.53f;
constexpr float kCylinderRadiusSquared = 844.22095f;
constexpr float kRingTop = 304.8f;
constexpr float kRingHalfWidth = 7.62f;
constexpr float kWideFloor = 299.72f;
constexpr float kWideRadiusSquared = 1692.1278f;
constexpr float kBehindBoardFloor = 284.48f;
constexpr float kHandFloor = 283.21f;
constexpr float kHandReachSquared = 466.1281f;
constexpr float kHangingHeight = 315.45547f;
constexpr float kHangingSpeed = 195.072f;
constexpr uint32_t kGameModeSpecial = 6;

// The roots of -g/2 t^2 + v t + c = 0; the count answered (0, 1 or 2), the
// larger root first.
int32_t QueryFallRoots(float v, float c, float roots[2]) {
    const float a = -kQueryHalfGravity;
    const float discriminant = v * v - 4.0f * a * c;
    if (discriminant < 0.0f) return 0;
    if (discriminant == 0.0f) {
        roots[0] = -v / (2.0f * a);
        return 1;
    }
    const float root = std::sqrt(discriminant);
    roots[0] = (-v - root) / (2.0f * a);
    roots[1] = (-v + root) / (2.0f * a);
    return 2;
}

// The body as it leaves the floor after its first ballistic landing.
PHYSICS_BODY QueryBouncedCopy(const PHYSICS_BODY& body, float floor_time) {
    PHYSICS_BODY copy(body);
    Ball_AdvanceWithGravity(&copy, body, floor_time, false);
    const PHYSICS_BODY landed(copy);
    copy.Bounce(landed, 0.0f, 0.0f, 0.0f, Vec(0, 1, 0), Ball_GetPredictorFloorMaterial(), false);
    return copy;
}

void QueryBallistic(KZVECTOR4* position, KZVECTOR4* velocity, const KZVECTOR4& p, const KZVECTOR4& v, float t) {
    *position = Vec(p.x + v.x * t, p.y + v.y * t - kQueryHalfGravity * t * t, p.z + v.z * t, p.w);
    *velocity = Vec(v.x, v.y - kQueryGravity * t, v.z, v.w);
}

bool QueryIsWatched(const AI_BALL* ball) {
    const BALL_FUTURE* future = BallFuture_Get();
    return ball != nullptr && future->active && future->watched_ball == ball;
}

}  // namespace

bool Ball_FindFloorTime(const PHYSICS_BODY& body, float* time) {
    float roots[2];
    const int32_t count =
        QueryFallRoots(body.linear_velocity.y, body.position.y - kQueryBallRadius, roots);
    if (count == 0 || !(roots[0] > 0.0f)) return false;
    *time = roots[0];
    return true;
}

float Ball_PredictTimeToHeight(const PHYSICS_BODY& body, float height, float wanted_time, int32_t* bounced) {
    const float h = std::max(height, kQueryBallRadius);
    float roots[2];
    const float v = body.linear_velocity.y;
    const int32_t count = QueryFallRoots(v, body.position.y - h, roots);
    const float direct = count > 0 ? roots[0] : v / kQueryGravity;
    *bounced = 0;
    float floor_time = 0.0f;
    if (!Ball_FindFloorTime(body, &floor_time)) return direct;
    const PHYSICS_BODY after = QueryBouncedCopy(body, floor_time);
    const float v2 = after.linear_velocity.y;
    const int32_t count2 = QueryFallRoots(v2, after.position.y - h, roots);
    const float wanted_after = wanted_time - floor_time;
    float from_bounce = v2 / kQueryGravity;
    if (count2 == 1) {
        from_bounce = roots[0];
    } else if (count2 == 2) {
        // The larger root is first, so a tie keeps it.
        from_bounce =
            std::fabs(wanted_after - roots[1]) < std::fabs(wanted_after - roots[0]) ? roots[1] : roots[0];
    }
    const float with_bounce = floor_time + from_bounce;
    if (std::fabs(wanted_time - with_bounce) <= std::fabs(wanted_time - direct)) {
        *bounced = 1;
        return with_bounce;
    }
    return direct;
}

void Ball_PredictStateAfter(KZVECTOR4* position, KZVECTOR4* velocity, const PHYSICS_BODY& body, float time) {
    QueryBallistic(position, velocity, body.position, body.linear_velocity, time);
    float floor_time = 0.0f;
    if (position->y > kQueryBallRadius || !Ball_FindFloorTime(body, &floor_time)) return;
    const PHYSICS_BODY after = QueryBouncedCopy(body, floor_time);
    QueryBallistic(position, velocity, after.position, after.linear_velocity, std::max(time - floor_time, 0.0f));
}

int32_t AI_LookupPredictedBallState(KZVECTOR4* position, KZVECTOR4* velocity, const AI_BALL* ball, float time) {
    BALL_FUTURE_SAMPLE sample;
    float seconds_short = 0.0f;
    if (BallFuture_Lookup(&sample, &seconds_short, ball, time)) {
        *position = sample.body.position;
        *velocity = sample.body.linear_velocity;
        return 1;
    }
    *position = ball->body.position;
    *velocity = ball->body.linear_velocity;
    return 0;
}

int32_t Ball_GetRemainingRimContacts(const AI_BALL* ball) {
    BALL_FUTURE_SAMPLE sample;
    sample.rim_count = ball->rim_contact_count;
    float seconds_short = 0.0f;
    BallFuture_Lookup(&sample, &seconds_short, ball, kQueryFarAhead);
    return sample.rim_count - ball->rim_contact_count;
}

bool Ball_IsPredictionInStep(const AI_BALL* ball) {
    if (!QueryIsWatched(ball)) return true;
    if (ball->state == AIBALL_STATE_HELD || ball->state == AIBALL_STATE_IN_NET) return false;
    BALL_FUTURE_SAMPLE sample;
    float seconds_short = 0.0f;
    if (!BallFuture_Lookup(&sample, &seconds_short, ball, 0.0f)) return false;
    return Length3(sample.body.position - ball->body.position) <= kQueryInStepTolerance;
}

bool Ball_WouldMiss(const AI_BALL* ball, const KZVECTOR4& linear_velocity, const KZVECTOR4& angular_velocity) {
    PHYSICS_BODY copy(ball->body);
    PhysicsBody_SetState(&copy, PHYSICS_BODY_STATE{copy.position, copy.orientation, linear_velocity,
                                                    angular_velocity});
    SHOT_LAUNCH result{};
    Phy_SimulateShotOutcome(&result, copy, AI_GetOffenseDirection());
    return result.make == 0;
}

BALL_INTERFERENCE_ZONES Ball_GetInterferenceZones(const KZVECTOR4& position) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float basket_z = static_cast<float>(AI_GetOffenseDirection()) * court->BasketZ;
    const float dz = position.z - basket_z;
    const float g = position.x * position.x + dz * dz;
    const float along = basket_z < 0.0f ? -position.z : position.z;
    BALL_INTERFERENCE_ZONES zones{};
    zones.cylinder = position.y > kCylinderFloor && g < kCylinderRadiusSquared;
    zones.over_ring = position.y > kRingTop && std::fabs(position.x) <= kRingHalfWidth &&
                      along >= court->InterferenceMinZ && along <= court->InterferenceMaxZ;
    zones.wide = position.y > kWideFloor &&
                 ((position.y > kCylinderFloor && g < kWideRadiusSquared) || zones.over_ring);
    return zones;
}

namespace {

// What both variants read of the ball and the actor.
struct InterferenceFacts {
    KZVECTOR4 position;
    KZVECTOR4 velocity;
    bool priority;  // a make is decided or the ball is in the net
    bool rising;
    bool rim_touched;
    bool board_touched;
    bool board_from_behind;
    bool shot_bit_1;
    bool inside;  // the cylinder or over the ring
    bool wide;
    bool special_mode;
    bool other_holder;
};

InterferenceFacts InterferenceRead(const AI_BALL* ball, const AI_ACTOR* actor) {
    InterferenceFacts facts{};
    facts.position = ball->body.position;
    facts.velocity = ball->body.linear_velocity;
    facts.priority = (ball->state == AIBALL_STATE_SHOT && ball->made) || ball->state == AIBALL_STATE_IN_NET ||
                     (QueryIsWatched(ball) && BallFuture_Get()->made);
    facts.rising = (ball->flags & AIBALL_FLAG_RISING) != 0;
    facts.rim_touched = (ball->flags & AIBALL_FLAG_RIM_TOUCHED) != 0;
    facts.board_touched = (ball->flags & AIBALL_FLAG_BACKBOARD_TOUCHED) != 0;
    facts.board_from_behind = (ball->flags & AIBALL_FLAG_BACKBOARD_FROM_BEHIND) != 0;
    facts.shot_bit_1 = (ball->shot_flags & 0x2u) != 0;
    const BALL_INTERFERENCE_ZONES zones = Ball_GetInterferenceZones(facts.position);
    facts.inside = zones.cylinder || zones.over_ring;
    facts.wide = zones.wide;
    facts.special_mode = GameSettings_GetInterferenceRuleWords()->game_mode == kGameModeSpecial;
    facts.other_holder = ball->previous_holder != nullptr && ball->previous_holder != actor;
    return facts;
}

// A hand of the actor high above the ring and close to the basket's axis.
bool InterferenceHandAtBasket(const AI_ACTOR* actor) {
    if (actor == nullptr || actor->skeleton == nullptr || actor->world_matrices == nullptr) return false;
    const float basket_z = static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ;
    for (int32_t named : {17, 13}) {
        const int32_t bone = AnimSkeleton_GetNamedBone(actor->skeleton, named);
        if (bone < 0) continue;
        const float* row = actor->world_matrices[bone].m[3];
        const float dz = row[2] - basket_z;
        if (row[1] > kHandFloor && row[0] * row[0] + dz * dz < kHandReachSquared) return true;
    }
    return false;
}

// The steps both variants share after their own first step: who touched it
// last, the glass from behind, and what surely counts.
enum InterferenceAnswer { INTERFERENCE_NO, INTERFERENCE_YES, INTERFERENCE_GO_ON };

InterferenceAnswer InterferenceCommonSteps(const InterferenceFacts& f, const AI_ACTOR* actor, bool needs_clean_rim) {
    if (f.other_holder && !f.inside) return INTERFERENCE_NO;
    if (f.rising && !f.board_touched && !f.inside) return INTERFERENCE_NO;
    if (f.board_from_behind &&
        (f.position.y < kBehindBoardFloor || !f.rising || f.velocity.x * f.position.x > 0.0f))
        return INTERFERENCE_NO;
    const bool off_glass = f.rising && f.board_touched && !f.special_mode && !(needs_clean_rim && f.rim_touched);
    if (off_glass || f.inside) return INTERFERENCE_YES;
    if (f.wide && InterferenceHandAtBasket(actor)) return INTERFERENCE_YES;
    if (f.special_mode && !f.shot_bit_1 && !f.rising && f.position.y >= kHangingHeight &&
        std::fabs(f.velocity.y) < kHangingSpeed)
        return INTERFERENCE_NO;
    return INTERFERENCE_GO_ON;
}

}  // namespace

bool Ball_IsInterferenceTouch(const AI_BALL* ball, AI_ACTOR* actor) {
    const InterferenceFacts f = InterferenceRead(ball, actor);
    if (f.position.y <= kCylinderFloor && !(f.priority && f.rising) && !f.inside) return false;
    const InterferenceAnswer common = InterferenceCommonSteps(f, actor, false);
    if (common != INTERFERENCE_GO_ON) return common == INTERFERENCE_YES;
    if (f.priority) return true;
    if ((f.rim_touched ? 1 : 0) >= Ball_GetRemainingRimContacts(ball)) return false;
    return !(f.shot_bit_1 && !f.wide);
}

bool Ball_IsInterferenceTouchAlt(const AI_BALL* ball, AI_ACTOR* actor) {
    const InterferenceFacts f = InterferenceRead(ball, actor);
    if (f.position.y <= kRingTop && !(f.priority && f.rising)) return false;
    const InterferenceAnswer common = InterferenceCommonSteps(f, actor, true);
    if (common != INTERFERENCE_GO_ON) return common == INTERFERENCE_YES;
    if (f.priority && !f.shot_bit_1) return true;
    if ((f.rim_touched ? 1 : 0) >= Ball_GetRemainingRimContacts(ball) || !f.rim_touched || (f.shot_bit_1 && !f.wide))
        return false;
    return true;
}

void Ball_CopyFlightRecord(AI_BALL* destination, const AI_BALL& source) {
    destination->body = source.body;
    destination->state = source.state;
    destination->flags = source.flags;
    destination->made = source.made;
    destination->shot_flags = source.shot_flags;
    destination->floor_bounce_count = source.floor_bounce_count;
    destination->backboard_contact_count = source.backboard_contact_count;
    destination->rim_contact_count = source.rim_contact_count;
    destination->actor_contact_count = source.actor_contact_count;
    destination->last_rim_contact_time = source.last_rim_contact_time;
    destination->first_rim_contact_velocity = source.first_rim_contact_velocity;
    destination->backboard_ignore_count = source.backboard_ignore_count;
    destination->may_hit_actors = source.may_hit_actors;
}
