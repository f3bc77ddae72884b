// How good a shot a player would have: the effective distance of the
// nearest defender against the separation this shooter needs from where he
// stands, as a value from -1 (hopeless) through 0 (fair) to 1 (wide open);
// the clock and coaching pressure on top of it; and the ball handler's
// offence scorers built on them (shoot, pass for a shot, self and wing
// post-ups).
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_offense_decision.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_PLAYER;

// Shot zones by distance to the attacked basket.
enum BHV_SHOT_ZONE : int32_t {
    BHV_SHOT_ZONE_THREE = 0,
    BHV_SHOT_ZONE_LONG_TWO = 1,
    BHV_SHOT_ZONE_MID_RANGE = 2,
    BHV_SHOT_ZONE_SHORT = 3,
    BHV_SHOT_ZONE_CLOSE_RECEIVER = 4,
    BHV_SHOT_ZONE_CLOSE_OWN = 5,
};
constexpr int32_t BHV_SHOT_ZONE_COUNT = 6;

// What the clock and the coach's call allow, filled per decision: the
// decision's timing record.
using BHV_SHOT_CONTEXT = OFFENSE_TIMING;

// A contest shape placed on the shooter: centre and heading (toward his
// basket), the reach of the front arc, its half angle and the two side
// angles between which a defender's side penalty grows to its falloff.
struct BHV_CONTEST_SHAPE {
    KZVECTOR4 centre{0, 0, 0, 1};
    uint32_t heading = 0;
    float reach = 0.0f;
    int32_t half_angle = 0;
    int32_t side_angle = 0;
    int32_t far_angle = 0;
    float falloff = 0.0f;
};

// The context from the clocks and the team's offensive call.
void Bhv_GetShotContext(BHV_SHOT_CONTEXT* context, AI_PLAYER* player);
// The team's urgency 0..1 over the possession time left, capped by the
// context's weight.
float Bhv_GetContextUrgency(const BHV_SHOT_CONTEXT& context);
// The separation (cm) a shooter of the zone rating needs at the urgency.
float Bhv_GetNeededSeparation(int32_t zone, float rating, float urgency);

float Bhv_GetShapeDistance(AI_QBL_ACTOR* defender, const BHV_CONTEST_SHAPE& shape);
// The effective distance (cm) of the nearest defender; a receiver's is
// shortened by the close-out while the pass travels.
float Bhv_GetContestDistance(AI_QBL_ACTOR* shooter, float pass_distance, int32_t own_shot);
float Bhv_GetZoneShotRating(AI_PLAYER* shooter, int32_t zone, int32_t position_slot, float urgency, int32_t set);
// Hot or cold hand: 0.1..1.9 from the points the player and his team have
// scored against what the minutes played would give.
float Bhv_GetStreakFactor(AI_PLAYER* shooter, int32_t set);
// -1..1; -1 when the context forbids the shot; -2/-3 far beyond range.
float Bhv_GetShotValue(AI_PLAYER* shooter, AI_PLAYER* passer, const BHV_SHOT_CONTEXT& context);
// Clock and coaching pressure: +100 forces a shot, -100 forbids it.
float Bhv_GetShotUrgencyBonus(AI_PLAYER* player);

// The streak input: x from minutes played and the two point totals.
float Bhv_StreakFactorFor(float minutes, float team_points, float player_points, float shooting_rating);
// The option scorers of choices 1 and 3 are declared with the decision.
