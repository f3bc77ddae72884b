#include "basketball/ai/bhv_shot_value.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/offense_services.h"
#include "basketball/ai/post_option_services.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/shot_helpers.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/stat/statquery.h"

namespace {

constexpr float kShotValueShortStart = 365.76f;
constexpr float kShotValueMidStart = 579.12f;
constexpr float kShotValueCloseBand = 152.4f;
constexpr float kShotValueArcBand = 38.1f;
constexpr float kShotValueFarOut = 792.48f;
constexpr float kShotValueRangeEnd = 830.58f;
constexpr float kShotValueBehindBoard = 1325.88f;
constexpr int32_t kShotValuePointsStatistic = 8;

float ShotValueDegrees(float degrees) { return degrees * 65536.0f / 360.0f; }

struct SHOT_ZONE_ROW {
    float open_margin;
    float contest_margin;
    float point_guard_scale;
};

constexpr SHOT_ZONE_ROW kShotZoneRows[BHV_SHOT_ZONE_COUNT] = {
    {182.88f, -182.88f, 0.4f}, {182.88f, -182.88f, 0.4f}, {152.4f, -152.4f, 0.6f},
    {121.92f, -121.92f, 1.0f}, {91.44f, -91.44f, 1.0f},   {91.44f, -91.44f, 1.0f},
};

// The separation a shooter needs, per zone: three curves over his zone
// rating, for a calm possession (urgency 0), a middling one (0.5) and a
// desperate one (1). A better shooter needs less room, and the later the
// clock the less room anyone waits for. Long shots need the most: a
// close-out covers the distance while the ball is still rising.
struct SHOT_SEPARATION_CURVE {
    float poor;     // needed at rating 0.25 and below
    float average;  // at rating 0.6
    float great;    // at rating 0.9 and above
};
constexpr SHOT_SEPARATION_CURVE kShotSeparation[BHV_SHOT_ZONE_COUNT][3] = {
    // three-point shots
    {{365.76f, 213.36f, 121.92f}, {304.8f, 167.64f, 91.44f}, {213.36f, 121.92f, 60.96f}},
    // long twos
    {{335.28f, 198.12f, 121.92f}, {274.32f, 152.4f, 91.44f}, {198.12f, 106.68f, 60.96f}},
    // mid-range
    {{304.8f, 182.88f, 106.68f}, {243.84f, 137.16f, 76.2f}, {182.88f, 91.44f, 45.72f}},
    // short
    {{243.84f, 152.4f, 91.44f}, {198.12f, 121.92f, 60.96f}, {152.4f, 76.2f, 30.48f}},
    // close, receiving a pass: a catch near the rim still needs a gather
    {{182.88f, 121.92f, 76.2f}, {152.4f, 91.44f, 45.72f}, {121.92f, 60.96f, 30.48f}},
    // close, own shot
    {{152.4f, 106.68f, 60.96f}, {121.92f, 76.2f, 45.72f}, {91.44f, 45.72f, 15.24f}},
};

float ShotSeparationCurveAt(const SHOT_SEPARATION_CURVE& curve, float rating) {
    const MATH_POINT points[] = {{0.25f, curve.poor}, {0.6f, curve.average}, {0.9f, curve.great}};
    return Math_LookupPiecewiseLinear(rating, points, 3);
}

// The team's urgency over the possession time left: patient with most of
// the clock left, rising through the last third and full at the buzzer.
constexpr MATH_POINT kShotUrgencyCurve[] = {{0.0f, 1.0f}, {3.0f, 0.85f}, {6.0f, 0.5f}, {12.0f, 0.2f}, {24.0f, 0.0f}};

float ShotValueLerpClamped(float low, float high, float t) {
    const float value = low + (high - low) * t;
    return std::clamp(value, std::min(low, high), std::max(low, high));
}

float ShotValueFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float ShotValueThreeDistance() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court && court->ThreePointDistance > 0.0f ? court->ThreePointDistance : 723.9f;
}

// Near zone, far zone and the band between them for a distance.
struct SHOT_ZONE_BAND {
    int32_t near_zone;
    int32_t far_zone;
    float start;
    float end;
};

SHOT_ZONE_BAND ShotValueBandAt(float distance, bool own_shot) {
    const float arc = ShotValueThreeDistance();
    if (distance < kShotValueShortStart)
        return {own_shot ? BHV_SHOT_ZONE_CLOSE_OWN : BHV_SHOT_ZONE_CLOSE_RECEIVER, BHV_SHOT_ZONE_SHORT,
                kShotValueCloseBand, kShotValueShortStart};
    if (distance < kShotValueMidStart)
        return {BHV_SHOT_ZONE_SHORT, BHV_SHOT_ZONE_MID_RANGE, kShotValueShortStart, kShotValueMidStart};
    if (distance < arc) return {BHV_SHOT_ZONE_MID_RANGE, BHV_SHOT_ZONE_LONG_TWO, kShotValueMidStart, arc};
    return {BHV_SHOT_ZONE_THREE, BHV_SHOT_ZONE_THREE, arc, arc + kShotValueArcBand};
}

float ShotValueBandFraction(const SHOT_ZONE_BAND& band, float distance) {
    return band.end > band.start ? (distance - band.start) / (band.end - band.start) : 0.0f;
}

BHV_CONTEST_SHAPE ShotValueShape(AI_QBL_ACTOR* shooter, bool own_shot, bool far_shape) {
    BHV_CONTEST_SHAPE shape;
    shape.centre = shooter->position;
    shape.heading = Bhv_GetHeadingToOwnBasket(shooter);
    shape.reach = far_shape ? 121.92f : 76.2f;
    shape.half_angle = static_cast<int32_t>(ShotValueDegrees(!own_shot && !far_shape ? 40.0f : 30.0f));
    shape.side_angle = static_cast<int32_t>(ShotValueDegrees(own_shot && !far_shape ? 90.0f : 150.0f));
    shape.far_angle = static_cast<int32_t>(ShotValueDegrees(far_shape ? 170.0f : 180.0f));
    shape.falloff = far_shape ? 30.48f : 60.96f;
    return shape;
}

bool ShotValueDefenderCounts(AI_PLAYER* defender) {
    if (!defender) return false;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (!court) return true;
    return std::fabs(defender->position.x) <= court->HalfWidth && std::fabs(defender->position.z) <= court->HalfLength;
}

float ShotValueAttribute(AI_PLAYER* player, int32_t attribute) {
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

float ShotValueDepth(AI_QBL_ACTOR* actor) {
    return static_cast<float>(AI_GetActorAttackDirection(actor)) * actor->position.z;
}

// Beyond the range of any shot: the value falls off toward -3.
float ShotValueFarOut(float distance, float value) {
    const MATH_POINT points[] = {{kShotValueFarOut, value},
                                 {kShotValueRangeEnd, std::min(value, 0.0f)},
                                 {1432.56f, -2.0f},
                                 {2865.12f, -3.0f}};
    return Math_LookupPiecewiseLinear(distance, points, 4);
}

bool ShotValueForbidden(const BHV_SHOT_CONTEXT& context, float distance) {
    const bool three = distance >= ShotValueThreeDistance();
    if (context.no_three && three) return true;
    return context.kind_flag && !three && distance > kShotValueMidStart;
}

int32_t ShotValueSlot(AI_PLAYER* player) { return player ? player->position_slot : 0; }

}  // namespace

// ---- context and content tables

void Bhv_GetShotContext(BHV_SHOT_CONTEXT* context, AI_PLAYER* player) { Offense_GetTimingContext(context, player); }

// A team's pace tendency (0.5 neutral) shifts its urgency by up to a
// quarter either way: a running team hurries earlier in the clock.
float Bhv_GetContextUrgency(const BHV_SHOT_CONTEXT& context) {
    const float curve = Math_LookupPiecewiseLinear(context.time_left, kShotUrgencyCurve,
                                                   static_cast<int32_t>(std::size(kShotUrgencyCurve)));
    const float pace_shift = (context.pace_tendency - 0.5f) * 0.5f;
    return std::min(context.weight, std::clamp(curve + pace_shift, 0.0f, 1.0f));
}

float Bhv_GetNeededSeparation(int32_t zone, float rating, float urgency) {
    const int32_t row = std::clamp(zone, 0, BHV_SHOT_ZONE_COUNT - 1);
    const float calm = ShotSeparationCurveAt(kShotSeparation[row][0], rating);
    const float middling = ShotSeparationCurveAt(kShotSeparation[row][1], rating);
    const float desperate = ShotSeparationCurveAt(kShotSeparation[row][2], rating);
    const float u = std::clamp(urgency, 0.0f, 1.0f);
    return u < 0.5f ? calm + (middling - calm) * (u * 2.0f) : middling + (desperate - middling) * ((u - 0.5f) * 2.0f);
}

// ---- contest

float Bhv_GetShapeDistance(AI_QBL_ACTOR* defender, const BHV_CONTEST_SHAPE& shape) {
    const float distance = ShotValueFloorDistance(defender->position, shape.centre);
    const uint32_t bearing = Defense_HeadingOf(defender->position.x - shape.centre.x,
                                               defender->position.z - shape.centre.z);
    const int32_t delta = Defense_HeadingDifference(bearing, shape.heading);
    const int32_t off = std::abs(delta);
    if (off < shape.half_angle) return std::max(distance - shape.reach, 0.0f);
    const int32_t arm_heading = delta >= 0 ? static_cast<int32_t>(shape.heading) + shape.half_angle
                                           : static_cast<int32_t>(shape.heading) - shape.half_angle;
    const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(arm_heading) & 0xFFFFu);
    const KZVECTOR4 arm{shape.centre.x + unit.x * shape.reach, 0, shape.centre.z + unit.z * shape.reach, 1};
    const float span = static_cast<float>(shape.far_angle - shape.side_angle);
    const float penalty =
        span > 0.0f ? std::clamp(static_cast<float>(off - shape.side_angle) * shape.falloff / span, 0.0f, shape.falloff)
                    : 0.0f;
    return Math_FloorDistanceToSegment(defender->position, shape.centre, arm) + penalty;
}

float Bhv_GetContestDistance(AI_QBL_ACTOR* shooter, float pass_distance, int32_t own_shot) {
    AI_TEAM* defenders = Shot_GetOpposingTeam(shooter);
    const BHV_CONTEST_SHAPE near_shape = ShotValueShape(shooter, own_shot != 0, false);
    const BHV_CONTEST_SHAPE far_shape = ShotValueShape(shooter, own_shot != 0, true);
    const float blend = (Bhv_GetDistanceToOwnBasket(shooter) - kShotValueShortStart) / 213.36f;
    float nearest = 3.4028235e38f;
    for (AI_PLAYER* defender = defenders ? defenders->player_lists[0] : nullptr; defender;
         defender = defender->next_teammate) {
        if (!ShotValueDefenderCounts(defender)) continue;
        const float e1 = Bhv_GetShapeDistance(defender, near_shape);
        const float e2 = Bhv_GetShapeDistance(defender, far_shape);
        nearest = std::min(nearest, ShotValueLerpClamped(e1, e2, blend));
    }
    if (!own_shot) {
        const float k = std::clamp(0.1f + (pass_distance - 1066.8f) * 0.0006561684f, 0.1f, 0.2f);
        nearest -= k * pass_distance + 30.48f;
    }
    return nearest;
}

// ---- ratings

float Bhv_GetZoneShotRating(AI_PLAYER* shooter, int32_t zone, int32_t position_slot, float urgency, int32_t set) {
    float rating = 0.0f;
    if (zone <= BHV_SHOT_ZONE_LONG_TWO)
        rating = std::max(ShotValueAttribute(shooter, 76), ShotValueAttribute(shooter, 79));
    else if (zone == BHV_SHOT_ZONE_MID_RANGE)
        rating = ShotValueAttribute(shooter, set ? 78 : 75);
    else
        rating = ShotValueAttribute(shooter, set ? 77 : 74);
    if (position_slot == 1) {
        // A point guard late in the clock is worth more running the offence
        // than taking the long shot himself.
        const float c = kShotZoneRows[std::clamp(zone, 0, BHV_SHOT_ZONE_COUNT - 1)].point_guard_scale;
        rating *= std::clamp((c - 1.0f) * (urgency - 0.5f) * 2.0f + 1.0f, c, 1.0f);
    }
    return rating;
}

float Bhv_StreakFactorFor(float minutes, float team_points, float player_points, float shooting_rating) {
    if (minutes < 1.0f) return 1.0f;
    const MATH_POINT rating_map[] = {{0.0f, 0.0f}, {0.5f, 5.0f}, {0.99f, 10.0f}};
    const float expected_rate = Math_LookupPiecewiseLinear(shooting_rating, rating_map, 3);
    const float x = ((team_points - minutes * 21.0f / 48.0f) + 5.0f * (player_points - minutes / 48.0f * expected_rate)) / 6.0f;
    if (x > 2.0f) return std::clamp(1.1f + (x - 2.0f) * 0.8f / 3.0f, 1.1f, 1.9f);
    if (x < -2.0f) return std::clamp(0.9f - (std::fabs(x) - 2.0f) * 0.8f / 3.0f, 0.1f, 0.9f);
    return 1.0f;
}

float Bhv_GetStreakFactor(AI_PLAYER* shooter, int32_t set) {
    if (!shooter) return 1.0f;
    const int32_t period = std::max(GameClock_GetPeriod(), 1);
    const float length = GameClock_GetPeriodLength();
    const float elapsed = std::max(length - GameClock_GetPeriodTimeLeft(), 0.0f);
    const float minutes = (elapsed + static_cast<float>(period - 1) * length) / 60.0f;
    const TEAMDATA* team = shooter->team ? shooter->team->roster_team : nullptr;
    const float team_points = team ? Stat_GetTeamStat(team, kShotValuePointsStatistic, 0, 0) : 0.0f;
    const float player_points =
        shooter->roster_record ? Stat_GetPlayerStat(shooter->roster_record, kShotValuePointsStatistic, 0, 0) : 0.0f;
    return Bhv_StreakFactorFor(minutes, team_points, player_points, ShotValueAttribute(shooter, set ? 79 : 76));
}

// ---- shot value

float Bhv_GetShotValue(AI_PLAYER* shooter, AI_PLAYER* passer, const BHV_SHOT_CONTEXT& context) {
    if (!shooter) return -1.0f;
    const bool own_shot = shooter == passer || passer == nullptr;
    const int32_t set = own_shot && Mvs_IsSetForShot(shooter) ? 1 : 0;
    const float urgency = Bhv_GetContextUrgency(context);
    const float distance = Bhv_GetDistanceToOwnBasket(shooter);
    const SHOT_ZONE_BAND band = ShotValueBandAt(distance, own_shot);
    const float t = std::clamp(ShotValueBandFraction(band, distance), 0.0f, 1.0f);
    const int32_t slot = ShotValueSlot(shooter);
    const float near_rating = Bhv_GetZoneShotRating(shooter, band.near_zone, slot, urgency, set);
    const float far_rating = Bhv_GetZoneShotRating(shooter, band.far_zone, slot, urgency, set);

    float value = -1.0f;
    const bool hopeless = far_rating < 0.01f &&
                          ((distance > kShotValueMidStart && band.far_zone <= BHV_SHOT_ZONE_LONG_TWO) ||
                           (distance > 304.8f && band.far_zone == BHV_SHOT_ZONE_MID_RANGE));
    if (!hopeless) {
        float near_needed = Bhv_GetNeededSeparation(band.near_zone, near_rating, urgency);
        float far_needed = Bhv_GetNeededSeparation(band.far_zone, far_rating, urgency);
        if (band.near_zone == BHV_SHOT_ZONE_THREE) near_needed *= Bhv_GetStreakFactor(shooter, set);
        if (band.far_zone == BHV_SHOT_ZONE_THREE) far_needed *= Bhv_GetStreakFactor(shooter, set);
        const float needed = ShotValueLerpClamped(near_needed, far_needed, t);
        const float open_margin = ShotValueLerpClamped(kShotZoneRows[band.near_zone].open_margin,
                                                       kShotZoneRows[band.far_zone].open_margin, t);
        const float contest_margin = ShotValueLerpClamped(kShotZoneRows[band.near_zone].contest_margin,
                                                          kShotZoneRows[band.far_zone].contest_margin, t);
        const float lower = std::max(needed + contest_margin, 0.0f);
        float separation = 0.0f;
        if (own_shot) {
            const float release = std::clamp(ShotValueAttribute(shooter, 80) * 76.2f * 1.010101f - 30.48f, -30.48f, 45.72f);
            separation = Bhv_GetContestDistance(shooter, 0.0f, 1) + release;
        } else {
            separation = Bhv_GetContestDistance(shooter, ShotValueFloorDistance(shooter->position, passer->position), 0);
        }
        if (separation > needed)
            value = std::clamp((separation - needed) / open_margin, 0.0f, 1.0f);
        else
            value = needed > lower ? std::clamp((separation - lower) / (needed - lower) - 1.0f, -1.0f, 0.0f) : -1.0f;
    }
    if (ShotValueForbidden(context, distance)) value = -1.0f;
    if (distance > kShotValueFarOut) value = ShotValueFarOut(distance, value);
    const float depth = ShotValueDepth(shooter);
    if (distance < 304.8f && depth > kShotValueBehindBoard) {
        const float pull = std::clamp((depth - kShotValueBehindBoard) * 0.03280842f, 0.0f, 1.0f);
        value = std::min(value, value + (-1.0f - value) * pull);
    }
    return value;
}

// ---- urgency

namespace {

constexpr float kShotUrgencyForce = 100.0f;

float ShotUrgencyTendencyTerm(float tendency, const MATH_POINT (&points)[3]) {
    return Math_LookupPiecewiseLinear(tendency, points, 3);
}

bool ShotUrgencyTeamLeads(const AI_TEAM* team) {
    return team && GameStats_GetScoreMargin(GameStats_GetTeamSide(team)) > 0;
}

bool ShotUrgencyTeamTrails(const AI_TEAM* team) {
    return team && GameStats_GetScoreMargin(GameStats_GetTeamSide(team)) < 0;
}

// A three is on: the rule allows it and he stands beyond the arc, within
// 822.96 cm of the basket.
bool ShotUrgencyThreeOn(AI_PLAYER* player) {
    const float distance = Bhv_GetDistanceToOwnBasket(player);
    return GameType_GetRuleValue(21) != 0 && distance >= ShotValueThreeDistance() && distance <= 822.96f;
}

}  // namespace

float Bhv_GetShotUrgencyBonus(AI_PLAYER* player) {
    if (!player) return 0.0f;
    const AI_TEAM* team = player->team;
    const int32_t kind = Offense_GetCallKind(team);
    if (kind == 2) return -kShotUrgencyForce;
    const float period_left = GameClock_GetPeriodTimeLeft();
    const float shot_length = GameClock_GetShotClockLength();
    float shot_left = std::min(shot_length, period_left);
    if (GameClock_IsShotClockOn()) {
        shot_left = std::min(period_left, GameClock_GetShotClockOrLength());
    } else if (shot_left == shot_length) {
        shot_left = 10.0f;
    }
    const int32_t period = GameClock_GetPeriod();
    if (period_left <= shot_left) {
        if (period_left < 2.0f && ((period >= 4 && !ShotUrgencyTeamLeads(team)) || ShotValueDepth(player) > -609.6f))
            return kShotUrgencyForce;
    } else if (shot_left < 2.0f) {
        return kShotUrgencyForce;
    }
    const float tendency = AI_GetShotTendencyAtDistance(player, Bhv_GetDistanceToOwnBasket(player), Mvs_IsSetForShot(player));
    static constexpr MATH_POINT kEagerness[3] = {{0.2f, 0.0f}, {0.5f, 0.7f}, {0.7f, 1.0f}};
    static constexpr MATH_POINT kThreeEagerness[3] = {{0.15f, 0.0f}, {0.3f, 0.7f}, {0.5f, 1.0f}};
    const float eager = ShotUrgencyTendencyTerm(tendency, kEagerness);
    const float three_eager = ShotUrgencyTendencyTerm(tendency, kThreeEagerness);
    const bool featured = Offense_IsDesignatedPlayer(player);
    switch (kind) {
        case 0: {
            const bool two_for_one = period_left >= 28.0f && period_left <= 35.0f && !(period >= 4 && ShotUrgencyTeamLeads(team));
            return two_for_one ? 0.15f * eager : 0.0f;
        }
        case 1:
            return std::clamp(-0.12f * (shot_left - 10.0f), -0.6f, 0.0f);
        case 3:
        case 4:
            if (kind == 3 && !ShotUrgencyTeamTrails(team)) return 0.0f;
            if (featured) return 0.15f * eager;
            return period >= 4 || tendency >= 0.75f ? 0.0f : -0.1f;
        case 5:
            return ShotUrgencyThreeOn(player) ? 0.8f * three_eager : 0.0f;
        case 6:
            return ShotUrgencyThreeOn(player) ? 1.1f * three_eager : 0.0f;
        case 7: {
            const bool must_score = team && GameStats_GetScoreMargin(GameStats_GetTeamSide(team)) < -3 &&
                                    period_left < 7.0f && Bhv_GetDistanceToOwnBasket(player) <= 853.44f;
            return must_score ? 10.0f : 0.3f * eager;
        }
        default:
            return 0.15f * eager;
    }
}

// ---- option scorers

namespace {

constexpr int32_t kShotOptionLivePlay = 10;
constexpr float kShotOptionImpossible = -1.0f;

bool ShotOptionInsideArc(AI_PLAYER* player) { return Bhv_GetDistanceToOwnBasket(player) < ShotValueThreeDistance(); }

// What every scorer of a shot or a shot pass refuses: dead play and the
// coach's calls that keep the ball out of this player's hands.
bool ShotOptionCallForbids(AI_PLAYER* player) {
    if (GameType_GetGameState() != kShotOptionLivePlay) return true;
    const int32_t kind = Offense_GetCallKind(player->team);
    if (kind == 2) return true;
    if (kind == 3 && GameClock_GetPossessionTimeLeft() >= 10.0f) return true;
    return (kind == 5 || kind == 6) && ShotOptionInsideArc(player);
}

float ShotOptionFacingOff(AI_PLAYER* player) {
    return static_cast<float>(std::abs(Defense_HeadingDifference(Mvs_GetActorDirection(player), Bhv_GetHeadingToOwnBasket(player))));
}

// The cap of a shot at close range from how tightly he is guarded there.
float ShotOptionCloseCap(AI_PLAYER* player, const BHV_OFFENSE_DECISION& decision, float distance) {
    if (distance >= 213.36f) return 1.0f;
    static constexpr MATH_POINT kFinishing[] = {{0.0f, 0.25f}, {0.5f, 0.9f}, {0.8f, 1.75f}, {0.99f, 3.0f}};
    float t = Math_LookupPiecewiseLinear(ShotValueAttribute(player, 74), kFinishing, 4);
    if (TeamAi_GetPlayState(player->team) == 1) t += 0.25f;
    const MATH_POINT pressure[] = {{0.0f, 1.0f}, {t, 0.0f}, {std::max(t, 2.0f), -1.0f}};
    const float u = Math_LookupPiecewiseLinear(decision.defensive_pressure, pressure, 3);
    return ShotValueLerpClamped(u, 1.0f, (distance - 182.88f) / 30.48f);
}

}  // namespace

float Bhv_ScoreShootOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision, const BHV_OFFENSE_QUERY& query,
                           AI_PLAYER* actor) {
    (void)target;
    if (!actor || ShotOptionCallForbids(actor)) return kShotOptionImpossible;
    if (!Court_IsActorInBounds(actor, 0.0f)) return kShotOptionImpossible;
    const float distance = Bhv_GetDistanceToOwnBasket(actor);
    if (distance > 548.64f && ShotOptionFacingOff(actor) > ShotValueDegrees(120.0f) && !Mvs_IsInPostUpState(actor))
        return kShotOptionImpossible;
    const float range = Mvs_GetRimAttackRange(actor);
    const bool in_range = distance <= range;
    if (GameType_GetPlayersPerSide() == 1 && !in_range && decision.opponents_in_lane == 0) return kShotOptionImpossible;
    const float cap = ShotOptionCloseCap(actor, decision, distance);
    float value = kShotOptionImpossible;
    if (decision.opponents_in_lane > 1 || in_range || !(query.flags & 0x1u)) {
        BHV_SHOT_CONTEXT context;
        Bhv_GetShotContext(&context, actor);
        value = Bhv_GetShotValue(actor, actor, context);
    }
    return std::min(value, cap) + Bhv_GetShotUrgencyBonus(actor);
}

float Bhv_ScorePassForShotOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                 const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor) {
    if (!actor) return kShotOptionImpossible;
    BHV_SHOT_CONTEXT context;
    Bhv_GetShotContext(&context, actor);
    if (context.time_left < 4.0f &&
        !(context.kind_flag && ShotOptionInsideArc(actor) && Bhv_GetDistanceToOwnBasket(actor) <= 548.64f))
        return kShotOptionImpossible;
    static constexpr MATH_POINT kViewCone[] = {{0.25f, 60.0f}, {0.5f, 90.0f}, {0.75f, 120.0f}, {0.99f, 180.0f}};
    const float cone = ShotValueDegrees(Math_LookupPiecewiseLinear(ShotValueAttribute(actor, 13), kViewCone, 4));
    const uint32_t facing = Mvs_GetActorDirection(actor);
    static constexpr MATH_POINT kOpenness[] = {{0.65f, -1.0f}, {0.7f, 0.0f}, {1.0f, 0.0f}};
    static constexpr MATH_POINT kLateral[] = {{0.0f, 0.0f}, {457.2f, 0.0f}, {1219.2f, -0.4f}};
    const float bias = Offense_GetPassBias(actor);
    float best = kShotOptionImpossible;
    for (int32_t i = 0; i < decision.teammate_count; ++i) {
        const BHV_OFFENSE_TEAMMATE& entry = decision.teammates[i];
        AI_PLAYER* mate = entry.teammate;
        if (!mate || ShotOptionCallForbids(mate)) continue;
        const float dx = mate->position.x - actor->position.x, dz = mate->position.z - actor->position.z;
        if (!(query.flags & 0x10u) && std::sqrt(dx * dx + dz * dz) < 91.44f) continue;
        if (static_cast<float>(std::abs(Defense_HeadingDifference(Defense_HeadingOf(dx, dz), facing))) > cone) continue;
        const float lane = entry.pass.quality[std::clamp(entry.pass.chosen, 0, TEAMAI_PASS_SPOTS - 1)];
        float score = Bhv_GetShotValue(mate, actor, context) + Bhv_GetShotUrgencyBonus(mate) +
                      Math_LookupPiecewiseLinear(lane + bias, kOpenness, 3) + query.margin;
        if (score > 0.0f) score += Math_LookupPiecewiseLinear(std::fabs(dx), kLateral, 3);
        if (score > best) {
            best = score;
            if (target) *target = mate;
        }
    }
    return best;
}

// ---- post-up options

namespace {

bool PostOptionDirectiveAllows(AI_PLAYER* player) {
    const int32_t kind = Offense_GetCallKind(player->team);
    const bool featured = Offense_IsDesignatedPlayer(player);
    if (kind == 0 || kind == 1) return true;
    if (kind == 3) return featured && GameClock_GetPossessionTimeLeft() < 10.0f;
    return (kind == 4 || kind == 7) && featured;
}

// Under the three-second rule a player about to be called stays out.
bool PostOptionLaneTimeAllows(AI_PLAYER* player) {
    if (GameType_GetRuleValue(5) == 0) return true;
    const int32_t slot = player->position_slot;
    return GameFlow_IsLaneCountSuspended(slot) || GameFlow_GetLaneTimeLeft(slot) >= 0.75f;
}

// What both post-up options demand of the moment.
bool PostOptionMomentAllows(AI_PLAYER* player) {
    if (GameType_GetGameState() != kShotOptionLivePlay) return false;
    if (!PostOptionDirectiveAllows(player)) return false;
    if (GameClock_GetPossessionTimeLeft() < 3.0f) return false;
    if (!PostOptionLaneTimeAllows(player)) return false;
    return (Mvs_GetMotionStatus(player) & 0x80u) == 0;
}

float PostOptionHalfLength() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->HalfLength : 1432.56f;
}

bool PostOptionIsBodyUp(const AI_QBL_ACTOR* player) {
    const int32_t type = Mvs_GetActorStateType(player);
    return type >= 2 && type <= 4;
}

float PostOptionScoreMap(float post_score, float h) {
    static constexpr MATH_POINT kPostScore[] = {{1.0f, -99.0f}, {5.0f, 0.0f}, {50.0f, 5.0f}, {99.0f, 20.0f}};
    static constexpr MATH_POINT kResult[] = {{0.0f, -1.0f}, {7.5f, 0.0f}, {20.0f, 1.0f}};
    return Math_LookupPiecewiseLinear(Math_LookupPiecewiseLinear(post_score, kPostScore, 4) + h, kResult, 3);
}

}  // namespace

float Bhv_ScoreSelfPostOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                              const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor) {
    (void)target, (void)decision, (void)query;
    if (!actor || !PostOptionMomentAllows(actor)) return kShotOptionImpossible;
    if (ShotValueDepth(actor) > PostOptionHalfLength() - 198.12f) return kShotOptionImpossible;
    const float distance = Bhv_GetDistanceToOwnBasket(actor);
    if (distance < 198.12f || distance > 426.72f) return kShotOptionImpossible;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float free_throw_depth = court ? court->FreeThrowLineZ : 853.44f;
    if (std::fabs(actor->position.z) < free_throw_depth + 121.92f) return kShotOptionImpossible;
    if (Mvs_GetSecondsSinceLastPostUp(actor) < 2.0f) return kShotOptionImpossible;
    const bool posting = Mvs_IsInPostUpState(actor);
    KZVECTOR4 goal{};
    AI_QBL_ACTOR* post_defender = posting ? Mvs_GetPostDefender(actor) : nullptr;
    if (post_defender)
        goal = post_defender->position;
    else if (!AI_GetSpotTowardBasket(actor, &goal))
        return kShotOptionImpossible;
    const float h = Mvs_GetPostUpValue(actor, goal, 0);
    if (h > 0.0f && (posting || Mvs_IsInPostEntryState(actor))) return 1.0f;
    if (h > 0.0f && PostOptionIsBodyUp(actor) && Mvs_IsMotionBusy(actor)) return 1.0f;
    if (Mvs_IsMotionBusy(actor) && !posting) return kShotOptionImpossible;
    return PostOptionScoreMap(static_cast<float>(Player_GetPostTendency(actor)), h);
}

float Bhv_ScoreWingPostOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                              const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor) {
    (void)target, (void)decision, (void)query;
    if (!actor || AiTeam_GetSecondsSinceWingPostUp(actor->team) < 24.0f) return kShotOptionImpossible;
    if (ShotValueDepth(actor) > PostOptionHalfLength() - 457.2f || std::fabs(actor->position.x) < 365.76f)
        return kShotOptionImpossible;
    if (!PostOptionMomentAllows(actor)) return kShotOptionImpossible;
    const float distance = Bhv_GetDistanceToOwnBasket(actor);
    const float squared = distance * distance;
    if (squared < 353263.78f || squared > 728359.8f) return kShotOptionImpossible;
    if (Mvs_GetSecondsSinceLastPostUp(actor) < 4.0f || Mvs_IsMotionBusy(actor)) return kShotOptionImpossible;
    AI_ACTOR* matched = AI_GetPlayerMatchedAgainst(actor);
    AI_QBL_ACTOR* man = matched ? matched->AsQblActor() : nullptr;
    if (!man || ShotValueFloorDistance(man->position, actor->position) > 152.4f) return kShotOptionImpossible;
    if (ShotValueFloorDistance(man->position, AI_GetTeamBasketPosition(actor)) > distance - 121.92f)
        return kShotOptionImpossible;
    if (ShotValueAttribute(actor, 12) < 0.6f) return kShotOptionImpossible;
    for (AI_PLAYER* mate = actor->team ? actor->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate)
        if (mate != actor && Mvs_IsInPostEntryState(mate)) return kShotOptionImpossible;
    if (Bhv_IsEngagedWithScreen(actor, nullptr)) return kShotOptionImpossible;
    static constexpr MATH_POINT kWingScore[] = {{0.0f, -20.0f}, {50.0f, 0.0f}, {99.0f, 10.0f}};
    static constexpr MATH_POINT kResult[] = {{0.0f, -1.0f}, {7.5f, 0.0f}, {20.0f, 1.0f}};
    const float post = Math_LookupPiecewiseLinear(static_cast<float>(Player_GetPostTendency(actor)), kWingScore, 3);
    return Math_LookupPiecewiseLinear(post + Mvs_GetPostUpValue(actor, man->position, 1), kResult, 3);
}
