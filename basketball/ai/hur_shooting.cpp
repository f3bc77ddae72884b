#include "basketball/ai/hur_shooting.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/hur_shooting_services.h"
#include "basketball/arena/arena_hooks.h"

namespace {

// ---- Distance zones ------------------------------------------------------

struct HUR_ZONE_ENTRY {
    int32_t zone;
    float distance;
};

// Where each zone starts and where its blend into the next one ends: the
// entries that share a zone hold its rating flat between them.
constexpr HUR_ZONE_ENTRY kHurZoneEntries[] = {
    {0, 121.92f}, {1, 213.36f}, {1, 274.32f}, {2, 571.5f},   {3, 731.52f},
    {3, 807.72f}, {4, 899.16f}, {5, 1219.2f}, {6, 2545.08f},
};
constexpr int32_t kHurLastStopEntry = 7;

struct HUR_ZONE_POSITION {
    int32_t zone;
    float t;
};

// The zone at a distance and how far (0..1) the distance has blended into
// the next entry's zone; `distance_of` gives the distance tested against an
// entry.
template <typename DISTANCE_OF>
HUR_ZONE_POSITION HurShooting_LookupZone(DISTANCE_OF distance_of) {
    int32_t index = 0;
    while (index < kHurLastStopEntry && !(kHurZoneEntries[index + 1].distance > distance_of(index + 1))) ++index;
    const HUR_ZONE_ENTRY& stop = kHurZoneEntries[index];
    const HUR_ZONE_ENTRY& next = kHurZoneEntries[index + 1];
    if (stop.zone == next.zone) return {stop.zone, 0.0f};
    const float t = (distance_of(index) - stop.distance) / (next.distance - stop.distance);
    return {stop.zone, std::clamp(t, 0.0f, 1.0f)};
}

// ---- Authored make percentages ----------------------------------------------

// One row per difficulty key; per zone the make fraction of a shooter rated
// 0.5, 0.7 and 0.9. The rows fall with difficulty more at the rim than from
// deep, where the shot is hard for everyone anyway.
struct HUR_PERCENT_ROW {
    float difficulty;
    float zones[HUR_SHOT_ZONE_COUNT][3];
};

constexpr HUR_PERCENT_ROW kHurPercentRows[] = {
    {0.0f,
     {{0.62f, 0.72f, 0.80f},
      {0.45f, 0.55f, 0.62f},
      {0.40f, 0.48f, 0.55f},
      {0.32f, 0.40f, 0.46f},
      {0.22f, 0.28f, 0.33f},
      {0.08f, 0.12f, 0.15f},
      {0.02f, 0.03f, 0.04f}}},
    {0.5f,
     {{0.55f, 0.65f, 0.74f},
      {0.40f, 0.50f, 0.57f},
      {0.35f, 0.43f, 0.50f},
      {0.28f, 0.36f, 0.42f},
      {0.18f, 0.24f, 0.29f},
      {0.06f, 0.09f, 0.12f},
      {0.01f, 0.02f, 0.03f}}},
    {1.0f,
     {{0.50f, 0.60f, 0.68f},
      {0.36f, 0.46f, 0.53f},
      {0.32f, 0.40f, 0.46f},
      {0.25f, 0.33f, 0.39f},
      {0.15f, 0.21f, 0.26f},
      {0.04f, 0.07f, 0.10f},
      {0.01f, 0.01f, 0.02f}}},
};
constexpr int32_t kHurPercentRowCount = static_cast<int32_t>(std::size(kHurPercentRows));

float HurShooting_RowValue(const HUR_PERCENT_ROW& row, int32_t zone, float rating) {
    const float* values = row.zones[zone];
    const MATH_POINT points[3] = {{0.5f, values[0]}, {0.7f, values[1]}, {0.9f, values[2]}};
    return Math_LookupPiecewiseLinear(rating, points, 3);
}

// ---- Contest tables ----------------------------------------------------------

struct HUR_CONTEST_MODE {
    float near_unassigned[2];
    float far_unassigned[2];
    float near_assigned[2];
    float far_assigned[2];
    float line_start[2];
    float line_end[2];
    float height_allowance[4];  // separation x0, x1 -> allowance y0, y1
    MATH_POINT facing[4];
    MATH_POINT near_height_assigned[3];
    MATH_POINT near_height_unassigned[3];
    MATH_POINT far_height_assigned[3];
    MATH_POINT far_height_unassigned[3];
};

constexpr HUR_CONTEST_MODE kHurJumpShotContest = {
    {30.48f, 121.92f},
    {91.44f, 182.88f},
    {30.48f, 152.4f},
    {91.44f, 213.36f},
    {60.96f, 30.48f},
    {198.12f, 152.4f},
    {0.0f, 30.48f, 0.0f, 0.0f},
    {{4551, 1.05f}, {10012, 0.9f}, {18204, 0.6f}, {30037, 0.0f}},
    {{-45.72f, 0.25f}, {0.0f, 1.0f}, {45.72f, 1.15f}},
    {{-45.72f, 0.25f}, {0.0f, 1.0f}, {45.72f, 1.15f}},
    {{-45.72f, 0.95f}, {0.0f, 1.0f}, {45.72f, 1.05f}},
    {{-45.72f, 0.95f}, {0.0f, 1.0f}, {45.72f, 1.05f}},
};

constexpr HUR_CONTEST_MODE kHurContestModes[3] = {
    kHurJumpShotContest,
    {
        {30.48f, 106.68f},
        {91.44f, 198.12f},
        {30.48f, 121.92f},
        {91.44f, 182.88f},
        {60.96f, 30.48f},
        {198.12f, 152.4f},
        {0.0f, 30.48f, 0.0f, 0.0f},
        {{4551, 1.05f}, {10012, 0.9f}, {18204, 0.6f}, {30037, 0.0f}},
        {{-45.72f, 0.25f}, {0.0f, 1.0f}, {45.72f, 1.15f}},
        {{-45.72f, 0.25f}, {0.0f, 1.0f}, {45.72f, 1.15f}},
        {{-45.72f, 0.95f}, {0.0f, 1.0f}, {45.72f, 1.05f}},
        {{-45.72f, 0.95f}, {0.0f, 1.0f}, {45.72f, 1.05f}},
    },
    {
        {30.48f, 76.2f},
        {91.44f, 121.92f},
        {30.48f, 106.68f},
        {91.44f, 152.4f},
        {30.48f, 22.86f},
        {60.96f, 60.96f},
        {45.72f, 76.2f, 0.0f, 30.48f},
        {{2731, 1.1f}, {16384, 0.95f}, {23666, 0.5f}, {30037, 0.2f}},
        {{-91.44f, 0.25f}, {-45.72f, 1.0f}, {0.0f, 1.15f}},
        {{-91.44f, 0.25f}, {-30.48f, 1.0f}, {0.0f, 1.15f}},
        {{-106.68f, 0.5f}, {-54.864f, 1.0f}, {0.0f, 1.2f}},
        {{-106.68f, 0.3f}, {-15.24f, 1.0f}, {0.0f, 1.1f}},
    },
};

// The point under the rim a contest is judged against; its height is the
// rim's less the ring's lip.
constexpr float kHurContestBasketHeight = 304.165f;

// a + (b - a) u with u clamped to 0..1.
float HurShooting_Blend(const float row[2], float u) { return row[0] + (row[1] - row[0]) * std::clamp(u, 0.0f, 1.0f); }

float HurShooting_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float HurShooting_FacingFactor(const HUR_CONTEST_MODE& mode, AI_PLAYER* defender, const KZVECTOR4& from,
                               const KZVECTOR4& to, float separation) {
    const uint32_t toward = AI_HeadingOf(to.x - from.x, to.z - from.z);
    const float error = static_cast<float>(std::abs(AI_AngleDifference(Mvs_GetActorDirection(defender), toward)));
    const float k = Math_LookupPiecewiseLinear(error, mode.facing, 4);
    const float factor = 1.0f + (k - 1.0f) * separation / 121.92f;
    return std::clamp(factor, std::min(k, 1.0f), std::max(k, 1.0f));
}

float HurShooting_LineFactor(int32_t mode_index, const HUR_CONTEST_MODE& mode, const KZVECTOR4& defender_point,
                             const KZVECTOR4& shooter_point, float shooter_distance, float separation) {
    const float u = (shooter_distance - 121.92f) / 243.84f;
    const float line_start = HurShooting_Blend(mode.line_start, u);
    const float line_end = HurShooting_Blend(mode.line_end, u);
    if (mode_index != 2) {
        const float defender_distance = AI_GetDistanceToOffenseBasket(defender_point);
        const float excess = defender_distance + separation - shooter_distance - line_start;
        return std::clamp(1.0f - excess / (line_end - line_start), 0.0f, 1.0f);
    }
    // At the rim only a defender standing on the shooter's way to the basket
    // contests: in front of him and between him and the rim.
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const KZVECTOR4 axis{basket.x - shooter_point.x, kHurContestBasketHeight - shooter_point.y,
                         basket.z - shooter_point.z, 0.0f};
    const KZVECTOR4 offset{defender_point.x - shooter_point.x, defender_point.y - shooter_point.y,
                           defender_point.z - shooter_point.z, 0.0f};
    if (offset.x * axis.x + offset.z * axis.z < 0.0f) return 0.0f;
    const float axis_length_squared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    if (axis_length_squared <= 0.0f) return 0.0f;
    const float along = (offset.x * axis.x + offset.y * axis.y + offset.z * axis.z) / axis_length_squared;
    if (!(along > 0.0f && along < 1.0f)) return 0.0f;
    const KZVECTOR4 projected{shooter_point.x + axis.x * along, 0.0f, shooter_point.z + axis.z * along, 1.0f};
    const float c = 1.0f - (HurShooting_FloorDistance(defender_point, projected) - line_start) / (line_end - line_start);
    return c > 0.0f ? std::min(c, 1.0f) : 0.0f;
}

float HurShooting_HeightFactor(const HUR_CONTEST_MODE& mode, bool assigned, const KZVECTOR4& defender_point,
                               const KZVECTOR4& shooter_point, float shooter_distance, float separation) {
    const MATH_POINT allowance[2] = {{mode.height_allowance[0], mode.height_allowance[2]},
                                     {mode.height_allowance[1], mode.height_allowance[3]}};
    const float y = defender_point.y - shooter_point.y - Math_LookupPiecewiseLinear(separation, allowance, 2);
    const float near = Math_LookupPiecewiseLinear(y, assigned ? mode.near_height_assigned : mode.near_height_unassigned, 3);
    const float far = Math_LookupPiecewiseLinear(y, assigned ? mode.far_height_assigned : mode.far_height_unassigned, 3);
    const float factor = near + (far - near) * (shooter_distance - 121.92f) / 335.28f;
    return std::clamp(factor, std::min(near, far), std::max(near, far));
}

// Close in, the defender's interior defence counts; out on the perimeter
// his perimeter defence.
float HurShooting_RatingFactor(AI_PLAYER* defender, float shooter_distance) {
    const float interior = AI_GetPlayerAttribute(defender, 28);
    const float perimeter = AI_GetPlayerAttribute(defender, 25);
    const float r = std::clamp(interior + (perimeter - interior) * (shooter_distance - 243.84f) / 243.84f,
                               std::min(interior, perimeter), std::max(interior, perimeter));
    if (r >= 0.75f) return std::clamp(1.0f + (r - 0.75f) * 0.6666668f, 1.0f, 1.1f);
    return std::clamp(0.9f + (r - 0.4f) * 0.2857143f, 0.9f, 1.0f);
}

// ---- Contest weights ------------------------------------------------------

constexpr int32_t kHurReleaseNearSlider = 66;
constexpr int32_t kHurSumNearSlider = 68;
constexpr int32_t kHurReleaseFarSlider = 70;
constexpr int32_t kHurSumFarSlider = 72;
constexpr float kHurWeightNearDistance = 228.6f;

// Slider 0.5 is neutral: the map 0, 0.5, 1 -> 0, 1, 2.
float HurShooting_SliderScale(int32_t slider, AI_PLAYER* shooter) {
    const int32_t side = (TeamAi_GetPlayerFlags(shooter) & 1u) ? 0 : 1;
    return 2.0f * TuneData_GetSlider(slider + side);
}

float HurShooting_WeightByDistance(AI_PLAYER* shooter, float near_value, float far_value) {
    const float distance = AI_GetDistanceToAttackedBasket(shooter);
    const float value = near_value + (far_value - near_value) * (distance - kHurWeightNearDistance) / kHurWeightNearDistance;
    return std::clamp(value, std::min(near_value, far_value), std::max(near_value, far_value));
}

}  // namespace

int32_t Hur_GetShotPercentForRating(int32_t zone, float rating, float difficulty) {
    if (zone < 0 || zone >= HUR_SHOT_ZONE_COUNT) return 0;
    int32_t row = 0;
    while (row + 1 < kHurPercentRowCount - 1 && difficulty > kHurPercentRows[row + 1].difficulty) ++row;
    const HUR_PERCENT_ROW& low = kHurPercentRows[row];
    const HUR_PERCENT_ROW& high = kHurPercentRows[row + 1];
    const float u = std::clamp((difficulty - low.difficulty) / (high.difficulty - low.difficulty), 0.0f, 1.0f);
    const float low_value = HurShooting_RowValue(low, zone, rating);
    const float value = low_value + (HurShooting_RowValue(high, zone, rating) - low_value) * u;
    return static_cast<int32_t>(std::lround(value * 100.0f));
}

int32_t Hur_GetZoneAttribute(int32_t zone, bool variant) {
    if (zone < 0 || zone >= HUR_SHOT_ZONE_COUNT) return -1;
    if (zone <= 1) return variant ? 5 : 6;
    if (zone == 2) return variant ? 7 : 8;
    return variant ? 9 : 10;
}

float Hur_GetShotRatingForBand(AI_PLAYER* player, int32_t band, int32_t family, int32_t kind, int32_t variant) {
    int32_t attribute = -1;
    switch (family) {
        case 0:
        case 3: attribute = Hur_GetZoneAttribute(band, variant != 0); break;
        case 1: attribute = variant ? 30 : 29; break;
        case 2: attribute = variant ? 1 : 0; break;
        case 4: attribute = kind == 6 ? 3 : 2; break;
        default: break;
    }
    return attribute < 0 ? 0.0f : AI_GetPlayerAttribute(player, attribute);
}

float Hur_GetShootingSkillForDistance(float distance, AI_PLAYER* player, bool raw, float difficulty) {
    const bool variant = Mvs_GetShotVariant(player) != 0;
    const HUR_ZONE_POSITION at = HurShooting_LookupZone([distance](int32_t) { return distance; });
    auto skill_of = [&](int32_t zone) {
        const int32_t attribute = Hur_GetZoneAttribute(zone, variant);
        if (attribute < 0) return 0.0f;
        const float rating = AI_GetPlayerAttribute(player, attribute);
        return raw ? rating : static_cast<float>(Hur_GetShotPercentForRating(zone, rating, difficulty)) / 100.0f;
    };
    float g = skill_of(at.zone);
    float h = skill_of(at.zone + 1);
    // Past the arc the skill falls away: half by the deep zone, nothing for
    // a heave.
    if (at.zone == 3) h *= 0.5f;
    if (at.zone == 4) {
        h = 0.0f;
        g *= 0.5f;
    }
    if (at.zone >= 5) g = h = 0.0f;
    return g + (h - g) * at.t;
}

float Hur_GetShootingSkillAtPosition(AI_PLAYER* player, const void* unused, float* weight, uint64_t* extra) {
    (void)unused;
    if (weight) *weight = 0.5f;
    if (extra) *extra = 0;
    return Hur_GetShootingSkillForDistance(AI_GetDistanceToTeamBasket(player), player, false, 0.5f);
}

float Hur_GetShootingSkillAtBall(AI_PLAYER* player, int32_t variant) {
    const float player_distance = AI_GetDistanceToTeamBasket(player);
    AI_BALL* ball = AI_GetActorBall(player);
    if (!ball) ball = AI_GetGameBall();
    const float ball_distance = ball ? AI_GetDistanceToOffenseBasket(ball->body.position) : player_distance;
    const HUR_ZONE_POSITION at = HurShooting_LookupZone([&](int32_t entry) {
        return kHurZoneEntries[entry].zone == 0 ? ball_distance : player_distance;
    });
    auto rating_of = [&](int32_t zone) {
        const int32_t attribute = Hur_GetZoneAttribute(zone, variant != 0);
        return attribute < 0 ? 0.0f : AI_GetPlayerAttribute(player, attribute);
    };
    const float g = rating_of(at.zone);
    return g + (rating_of(at.zone + 1) - g) * at.t;
}

float Hur_GetContestReleaseWeight(AI_PLAYER* shooter) {
    return HurShooting_WeightByDistance(shooter, 0.3f * HurShooting_SliderScale(kHurReleaseNearSlider, shooter),
                                        0.6f * HurShooting_SliderScale(kHurReleaseFarSlider, shooter));
}

float Hur_GetContestSumWeight(AI_PLAYER* shooter) {
    return HurShooting_WeightByDistance(shooter, 0.7f * HurShooting_SliderScale(kHurSumNearSlider, shooter),
                                        0.4f * HurShooting_SliderScale(kHurSumFarSlider, shooter));
}

float Hur_GetDefenderContestValue(AI_PLAYER* defender, const KZVECTOR4& defender_point, const KZVECTOR4& shooter_point,
                                  float shooter_distance, int32_t mode) {
    if (!defender || mode < 0 || mode > 2) return 0.0f;
    const HUR_CONTEST_MODE& rows = kHurContestModes[mode];
    const bool assigned = TeamAi_GetPlayAssignment(defender) != -1;
    const float* near_row = assigned ? rows.near_assigned : rows.near_unassigned;
    const float* far_row = assigned ? rows.far_assigned : rows.far_unassigned;
    const float separation = HurShooting_FloorDistance(defender_point, shooter_point);
    if (separation > far_row[1]) return 0.0f;

    const float near = HurShooting_Blend(near_row, shooter_distance / 723.9f);
    const float far = HurShooting_Blend(far_row, shooter_distance / 723.9f);
    const float separation_factor =
        std::clamp(1.0f - (separation - near) / (std::min(far, far_row[1]) - near), 0.0f, 1.0f);
    const float line = HurShooting_LineFactor(mode, rows, defender_point, shooter_point, shooter_distance, separation);
    const float facing = HurShooting_FacingFactor(rows, defender, defender_point, shooter_point, separation);
    const float height =
        HurShooting_HeightFactor(rows, assigned, defender_point, shooter_point, shooter_distance, separation);
    return separation_factor * line * facing * height * HurShooting_RatingFactor(defender, shooter_distance);
}
