#include "basketball/ai/crowd_intensity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

CROWD_INTENSITY_STATE g_crowd{};
float g_base_setting = 0.5f;

constexpr float kShotClockLength = 24.0f;
constexpr int32_t kCloseTable[7][6] = {
    {1, 2, 3, 4, 4, 5}, {2, 2, 3, 2, 4, 5}, {0, 2, 3, 2, 4, 6}, {0, 0, 2, 4, 4, 8},
    {3, 2, 3, 4, 4, 0}, {13, 9, 5, 4, 4, 0}, {0, 0, 0, 0, 0, 0},
};
constexpr float kNearFactors[7] = {1.2f, 1.0f, 0.9f, 0.75f, 0.5f, 0.4f, 0.3f};
constexpr float kFarFactors[7] = {1.2f, 0.8f, 0.65f, 0.5f, 0.25f, 0.2f, 0.1f};
constexpr int32_t kReactions[22][4] = {
    {32, 32, 32, 64},   {32, 32, 32, 256},   {32, 32, 64, 256},  {32, 32, 64, 256},  {64, 128, 128, 256},
    {32, 32, 32, 256},  {32, 32, 32, 2},     {32, 64, 128, 256}, {32, 32, 32, 32},   {32, 32, 32, 32},
    {64, 64, 128, 128}, {16, 16, 16, 16},    {16, 16, 16, 16},   {16, 16, 16, 16},   {32, 32, 32, 256},
    {32, 32, 32, 2},    {64, 64, 128, 256},  {32, 32, 32, 256},  {64, 64, 128, 256}, {32, 32, 32, 2},
    {32, 32, 32, 2},    {64, 64, 128, 256},
};
constexpr MATH_POINT kSwellCurve[3] = {{0.0f, 1.0f}, {4.0f, 1.0f}, {4.5f, 0.0f}};
constexpr MATH_POINT kContestSwellCurve[3] = {{0.0f, 0.5f}, {0.5f, 0.15f}, {2.5f, 0.05f}};
constexpr float kOverrideRamp = 2.0f;
// The ramp's gain over the start level (1.0: the start level holds).
constexpr float kOverrideRampFactor = 1.0f;
constexpr float kNoiseBias = 0.59f;
constexpr float kSituationHold = 0.5f;
constexpr float kReactionHold = 0.6f;

// Moves value toward target by at most 5 % of itself.
float Approach(float value, float target) {
    const float limit = std::fabs(value) * 0.05f;
    return value + std::clamp(target - value, -limit, limit);
}

float PeriodCurve() {
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 4) return 0.0f;
    struct CURVE {
        float start, end;
    };
    constexpr CURVE kCurves[4] = {{0.6f, 0.4f}, {0.4f, 0.65f}, {0.5f, 0.45f}, {0.5f, 0.85f}};
    CURVE curve = kCurves[std::clamp(GameClock_GetPeriod(), 1, 4) - 1];
    if (mode == 1 || mode == 3) curve = {0.2f, 0.2f};
    const float length = GameClock_GetPeriodLength();
    const float left_fraction = length > 0.0f ? std::clamp(GameClock_GetPeriodTimeLeft() / length, 0.0f, 1.0f) : 0.0f;
    return std::max(curve.start + (1.0f - left_fraction) * (curve.end - curve.start), 0.0f);
}

bool HomeTrails() { return GameStats_GetScoreMargin(0) < 0; }

void ComputeLevels() {
    const float base = g_crowd.halve_base ? g_base_setting * 0.5f : g_base_setting;
    const int32_t closeness = GameStats_GetCloseGameLevel();
    const int32_t period = GameClock_GetPeriod();
    const float left = GameClock_GetPeriodTimeLeft();
    if (closeness == 0 && (period > 4 || (period == 4 && left < 180.0f))) {
        g_crowd.level = g_crowd.away_level = g_crowd.home_level = base;
        return;
    }
    const float level = (0.5f * base + 0.5f) * PeriodCurve();
    int32_t index = closeness;
    if (!HomeTrails() && period >= 4 && left < 30.0f) index = index > 4 ? 1 : 0;
    float home = HomeTrails() ? kFarFactors[index] : kNearFactors[index];
    float away = HomeTrails() ? kNearFactors[index] : kFarFactors[index];
    if (period < 4) {
        home = std::min(home, 1.0f);
        away = std::min(away, 1.0f);
    }
    g_crowd.peak_level = level * home;
    g_crowd.external_factor = Approach(g_crowd.external_factor, 1.0f);
    g_crowd.level = g_crowd.home_level = level * home * g_crowd.external_factor;
    g_crowd.away_level = level * away / g_crowd.external_factor;
}

// The game ball's nearness to the attacked basket, 0.1 (far) .. 1 (close).
void ApplyProximity() {
    if (g_crowd.crowd_state == CROWD_STATE_NO_PROXIMITY) return;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float range = court->HalfLength - 723.9f - 60.96f;
    float target = 1.0f;
    if (AI_BALL* ball = AI_GetGameBall(); ball && range > 0.0f) {
        KZVECTOR4 position = ball->body.position;
        if (GameType_IsActive() && GameType_GetGameState() == 1) position = {0, 0, 0, 1};
        const float basket_z = static_cast<float>(AI_GetOffenseDirection()) * court->BasketZ;
        const float distance = std::hypot(position.x, position.z - basket_z) - 723.9f;
        target = std::clamp((range - distance) / range, 0.1f, 1.0f);
    }
    g_crowd.proximity = Approach(g_crowd.proximity, target);
    const float factor = 0.5f * g_crowd.proximity + 0.5f;
    g_crowd.home_level *= factor;
    g_crowd.away_level *= factor;
}

int32_t ChooseSituation() {
    const int32_t state = g_crowd.crowd_state;
    if (state == CROWD_STATE_HOME_OFFENSE || state == CROWD_STATE_AWAY_OFFENSE) return state;
    if (state == CROWD_STATE_SPECIAL_EVENT) return 1;
    return 0;
}

void UpdateReaction(float dt) {
    g_crowd.clock += dt;
    const int32_t situation = ChooseSituation();
    if (situation != g_crowd.situation && g_crowd.clock - g_crowd.situation_time >= kSituationHold) {
        g_crowd.situation = situation;
        g_crowd.situation_time = g_crowd.clock;
    }
    float f = g_crowd.level;
    const int32_t period = GameClock_GetPeriod();
    const float t = GameClock_GetPeriodTimeLeft();
    if (period >= 4) {
        const float g = HomeTrails() ? 0.3f : 1.0f;
        const float h = HomeTrails() ? (t - 100.0f) * -0.01f + 0.3f : (t - 30.0f) * -0.01f + 1.0f;
        f += std::max(std::min(g, h), 0.0f);
    } else if (GameStats_GetCloseGameLevel() > 2) {
        f -= 0.6f;
    }
    f += 0.05f * static_cast<float>(g_crowd.reaction_trend);
    const int32_t level = f > 0.85f ? 3 : f > 0.5f ? 2 : f > 0.15f ? 1 : 0;
    if (level != g_crowd.reaction_level) g_crowd.reaction_trend = level > g_crowd.reaction_level ? 1 : -1;
    g_crowd.reaction_level = level;
    const int32_t word = kReactions[g_crowd.situation][level];
    if (word != g_crowd.reaction && g_crowd.clock - g_crowd.reaction_time >= kReactionHold) {
        g_crowd.reaction = word;
        g_crowd.reaction_time = g_crowd.clock;
    }
}

void UpdateStateAndOutputs(float dt) {
    const int32_t game_state = GameType_GetGameState();
    if (game_state == g_crowd.previous_game_state) {
        // The home crowd swells, it does not jump.
        g_crowd.home_level = std::min(g_crowd.home_level, g_crowd.previous_home_level * 1.1f);
    }
    const float before_override = g_crowd.home_level;
    if (g_crowd.override_on) g_crowd.level = g_crowd.home_level = g_crowd.away_level = g_crowd.override_level;
    for (int32_t i = 0; i < 5; ++i) g_crowd.outputs[i] = g_crowd.home_level;
    g_crowd.outputs[5] = g_crowd.away_level;
    g_crowd.outputs[6] = g_crowd.outputs[7] = before_override;
    g_crowd.previous_game_state = game_state;
    g_crowd.previous_home_level = g_crowd.home_level;
    UpdateReaction(dt);
}

}  // namespace

CROWD_INTENSITY_STATE* CrowdIntensity_GetState() { return &g_crowd; }
void CrowdIntensity_SetBaseSetting(float base) { g_base_setting = base; }

void CrowdIntensity_Init() {
    std::memset(static_cast<void*>(&g_crowd), 0, sizeof(g_crowd));
    g_crowd.base_setting = g_base_setting;
    g_crowd.level = 1.0f;
    g_crowd.proximity = 1.0f;
    g_crowd.external_factor = 1.0f;
    g_crowd.reaction = 32;
    g_crowd.since_event = 1000.0f;
    g_crowd.noise_bias = kNoiseBias;
    // The first frame may set its level freely.
    g_crowd.previous_game_state = -1;
}

void CrowdIntensity_Update(float dt) {
    if (Game_IsDunkContest()) g_crowd.special_event_time += dt;
    Intensity_UpdateOverride(dt);
    ComputeLevels();
    if (!g_crowd.override_on) {
        ApplyProximity();
        Intensity_UpdateBoosts(dt);
    }
    UpdateStateAndOutputs(dt);
    g_crowd.since_event += dt;
}

float CrowdIntensity_GetHotPlayerFactor(const CROWD_HOT_PLAYER_FACTS& facts) {
    constexpr float kMinimumPoints = 10.0f;
    constexpr float kLeaguePointsPerGame = 16.0f;
    const bool late_enough = facts.period >= 3 || (facts.period == 2 && facts.played_fraction >= 0.75f);
    if (!late_enough || !(facts.game_points > kMinimumPoints)) return 1.0f;
    float expected = kLeaguePointsPerGame;
    if (facts.mode_kind == 1 || facts.mode_kind == 2) {
        // Points per full game at the season's rate; no minutes, no rate.
        if (!(facts.season_seconds > 0.0f) || !(facts.period_length > 0.0f)) return 1.0f;
        expected = facts.season_points / (facts.season_seconds / (4.0f * facts.period_length));
    }
    const float games_played = (static_cast<float>(facts.period - 1) + facts.played_fraction) * 0.25f;
    if (!(expected > 0.0f) || !(games_played > 0.0f)) return 1.0f;
    const float g = facts.game_points / (games_played * expected);
    return g > 1.25f ? std::min((g - 1.0f) * 0.5f + 1.0f, 1.5f) : 1.0f;
}

void CrowdIntensity_SetSpecialEvent() { g_crowd.crowd_state = CROWD_STATE_SPECIAL_EVENT; }
const float* CrowdIntensity_GetOutputs() { return g_crowd.outputs; }

int32_t GameStats_GetCloseGameLevel() {
    int32_t margin = std::abs(GameStats_GetScoreMargin(0));
    if (margin == 0) return 0;
    if (margin > 24) return 6;
    int32_t column = 5;
    if (GameClock_GetPeriod() >= 4) {
        column = static_cast<int32_t>(std::clamp(GameClock_GetPeriodTimeLeft() / kShotClockLength, 0.0f, 5.0f));
    }
    for (int32_t level = 0; level <= 6; ++level) {
        if (margin <= kCloseTable[level][column]) return level;
        margin -= kCloseTable[level][column];
    }
    return 6;
}

float Intensity_GetSlot(int32_t index) {
    return index >= 0 && index < INTENSITY_OUTPUT_COUNT ? g_crowd.outputs[index] : 0.0f;
}

float Intensity_GetOverall() { return g_crowd.level; }

float Intensity_GetCompressedSlot(int32_t index) {
    const float x = Intensity_GetSlot(index);
    if (x <= 0.5f) return x;
    return 1.0f - 1.0f / (4.0f * ((x - 0.5f) * 4.0f + 0.5f));
}

void Intensity_AddBoost(int16_t t1, int16_t y1, int16_t t2, int16_t y2, int16_t t3, int16_t y3, int16_t t4,
                        int32_t mode) {
    for (INTENSITY_BOOST& boost : g_crowd.boosts) {
        if (boost.active) continue;
        boost.point_count = INTENSITY_BOOST_POINTS;
        const float x[5] = {0.0f, t1 / 10.0f, t2 / 10.0f, t3 / 10.0f, t4 / 10.0f};
        const float y[5] = {0.0f, y1 / 100.0f, y2 / 100.0f, y3 / 100.0f, 0.0f};
        std::copy(x, x + 5, boost.x);
        std::copy(y, y + 5, boost.y);
        boost.active = 1;
        boost.elapsed = 0.0f;
        boost.mode = mode & 0xff;
        return;
    }
}

void Intensity_UpdateBoosts(float dt) {
    for (INTENSITY_BOOST& boost : g_crowd.boosts) {
        if (!boost.active) continue;
        boost.elapsed += dt;
        if (boost.elapsed >= boost.x[INTENSITY_BOOST_POINTS - 1]) {
            boost = INTENSITY_BOOST{};
            continue;
        }
        MATH_POINT points[INTENSITY_BOOST_POINTS];
        for (int32_t i = 0; i < INTENSITY_BOOST_POINTS; ++i) points[i] = {boost.x[i], boost.y[i]};
        const float y = Math_LookupPiecewiseLinear(boost.elapsed, points, INTENSITY_BOOST_POINTS);
        g_crowd.home_level += y;
        g_crowd.level += y;
    }
}

int32_t Intensity_CountActiveBoosts() {
    return static_cast<int32_t>(std::count_if(std::begin(g_crowd.boosts), std::end(g_crowd.boosts),
                                              [](const INTENSITY_BOOST& boost) { return boost.active != 0; }));
}

void Intensity_StartPresentationMoment() {
    g_crowd.crowd_state = CROWD_STATE_PRESENTATION;
    g_crowd.override_countdown = kOverrideRamp;
}

void Intensity_UpdateOverride(float dt) {
    if (g_crowd.override_countdown >= 0.0f) g_crowd.override_countdown -= dt;
    if (!g_crowd.override_on) return;
    if (GameType_GetGameState() == 14) {
        g_crowd.override_total = 0.0f;
    } else {
        g_crowd.override_total += dt;
        if (g_crowd.override_total > 2.0f) {
            g_crowd.override_on = 0;
            g_crowd.override_total = 0.0f;
            return;
        }
    }
    float start = g_crowd.override_start_level;
    const float ramp = 1.0f - g_crowd.override_countdown / kOverrideRamp;
    const float ramped = std::clamp(ramp * start * (kOverrideRampFactor - 1.0f) + start, 0.0f, 1.0f);
    if (g_crowd.override_second && AI_GetOffenseDirection() < 0) {
        g_crowd.override_second_countdown = std::max(g_crowd.override_second_countdown - dt, 0.0f);
        start = std::max(1.0f - g_crowd.override_second_countdown, 0.0f) * 0.3f + start;
    }
    g_crowd.override_level = std::max(ramped, std::clamp(start, 0.0f, 1.0f));
}

bool Intensity_IsOverrideOn() { return g_crowd.override_on != 0; }

float Intensity_GetPeriodProgress() {
    const float length = GameClock_GetPeriodLength();
    return length > 0.0f ? std::clamp(1.0f - GameClock_GetPeriodTimeLeft() / length, 0.0f, 1.0f) : 1.0f;
}

float Intensity_GetSwellLevel() {
    if (g_crowd.swell_override) return g_crowd.swell_override_value;
    if (Game_IsDunkContest()) {
        const float value = g_crowd.noise_bias * Math_LookupPiecewiseLinear(g_crowd.special_event_time, kContestSwellCurve, 3);
        if (g_crowd.special_event_time >= kContestSwellCurve[2].x) g_crowd.noise_bias = 1.0f;
        return value;
    }
    const float value = g_crowd.noise_bias * Math_LookupPiecewiseLinear(g_crowd.since_event, kSwellCurve, 3);
    if (g_crowd.since_event >= kSwellCurve[2].x) g_crowd.noise_bias = kNoiseBias;
    return value;
}

void Intensity_StartSwell(float lead) {
    if (Game_IsDunkContest()) {
        g_crowd.special_event_time = 0.5f - lead;
        return;
    }
    g_crowd.since_event = 4.0f - lead;
    g_crowd.noise_bias = kNoiseBias + std::clamp(0.4f * g_crowd.outputs[0] - 0.2f, -0.2f, 0.2f);
}
