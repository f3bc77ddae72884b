#include "basketball/ai/shot_probability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/hur_shooting.h"
#include "basketball/ai/physics_math.h"
#include "qbl/roster/bodymeasures.h"

namespace {

struct SHOT_CURVE {
    float y0, y1, y2;
};

// [layer][group][band]: wide open, contest grades 0, 1 and 1.5.
constexpr SHOT_CURVE kShotCurves[4][4][SHOT_BAND_COUNT] = {
    {{{1, 1, 1}, {.5f, .6f, .7f}, {.35f, .5f, .6f}, {.2f, .43f, .48f}, {.08f, .2f, .3f}, {.07f, .08f, .1f}, {.02f, .03f, .05f}},
     {{.75f, .85f, .95f}, {.5f, .6f, .65f}, {.2f, .45f, .55f}, {.2f, .35f, .4f}, {.08f, .15f, .25f}, {.07f, .08f, .1f}, {.02f, .03f, .05f}},
     {{.45f, .55f, .75f}, {.35f, .55f, .6f}, {.2f, .45f, .55f}, {.18f, .31f, .35f}, {.08f, .1f, .15f}, {.05f, .06f, .08f}, {.02f, .03f, .05f}},
     {{.55f, .75f, .85f}, {.45f, .55f, .7f}, {.2f, .45f, .55f}, {.15f, .3f, .35f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{1, 1, 1}, {.45f, .55f, .65f}, {.3f, .45f, .55f}, {.15f, .38f, .43f}, {.08f, .2f, .3f}, {.07f, .08f, .1f}, {.02f, .03f, .05f}},
     {{.7f, .8f, .9f}, {.45f, .5f, .58f}, {.15f, .4f, .5f}, {.15f, .3f, .35f}, {.08f, .15f, .25f}, {.07f, .08f, .1f}, {.02f, .03f, .05f}},
     {{.4f, .5f, .7f}, {.3f, .5f, .55f}, {.15f, .4f, .5f}, {.13f, .26f, .3f}, {.08f, .1f, .15f}, {.05f, .06f, .08f}, {.02f, .03f, .05f}},
     {{.5f, .7f, .8f}, {.4f, .5f, .65f}, {.15f, .4f, .5f}, {.1f, .25f, .3f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{.35f, .5f, .58f}, {.25f, .4f, .5f}, {.15f, .38f, .45f}, {.1f, .18f, .25f}, {.02f, .1f, .15f}, {.02f, .04f, .06f}, {.02f, .02f, .02f}},
     {{.3f, .45f, .55f}, {.2f, .35f, .42f}, {.15f, .28f, .4f}, {.09f, .15f, .2f}, {.02f, .1f, .15f}, {.02f, .04f, .06f}, {.02f, .02f, .02f}},
     {{.2f, .35f, .45f}, {.1f, .3f, .4f}, {.1f, .15f, .2f}, {.03f, .1f, .15f}, {.02f, .1f, .15f}, {.02f, .04f, .06f}, {.02f, .02f, .02f}},
     {{.35f, .5f, .55f}, {.3f, .45f, .5f}, {.1f, .3f, .35f}, {.01f, .05f, .1f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{.2f, .35f, .4f}, {.1f, .15f, .2f}, {.05f, .1f, .15f}, {.01f, .08f, .11f}, {.01f, .05f, .07f}, {.01f, .01f, .01f}, {.01f, .01f, .01f}},
     {{.2f, .35f, .4f}, {.1f, .15f, .2f}, {.05f, .1f, .18f}, {.01f, .08f, .11f}, {.01f, .05f, .07f}, {.01f, .01f, .01f}, {.01f, .01f, .01f}},
     {{.15f, .25f, .3f}, {.1f, .15f, .2f}, {.05f, .1f, .15f}, {.01f, .08f, .11f}, {.01f, .05f, .07f}, {.01f, .01f, .01f}, {.01f, .01f, .01f}},
     {{.2f, .35f, .4f}, {.15f, .3f, .4f}, {.1f, .15f, .2f}, {.01f, .03f, .05f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};

constexpr SHOT_CURVE kShotAltCurves[3] = {{1, 1, 1}, {.65f, .8f, .95f}, {.55f, .65f, .9f}};

struct SHOT_BAND_EDGE {
    int32_t band;
    float edge;
};
constexpr SHOT_BAND_EDGE kShotBandEdges[] = {{0, 121.92f}, {1, 213.36f}, {1, 274.32f}, {2, 571.5f},   {3, 731.52f},
                                             {3, 807.72f}, {4, 899.16f}, {5, 1219.2f}, {6, 2545.08f}};
constexpr int32_t kShotBandEdgeCount = 9;
constexpr float kShotContestWeights[5] = {1.0f, 1.0f, 0.9f, 0.75f, 0.6f};
constexpr float kShotOpenDistance = 365.76f;

float ShotEvaluate(const SHOT_CURVE& curve, float x) {
    if (x < 0.7f) {
        const float value = curve.y0 + (curve.y1 - curve.y0) * (x - 0.4f) / 0.3f;
        return std::clamp(value, std::min(curve.y0, curve.y1), std::max(curve.y0, curve.y1));
    }
    const float value = curve.y1 + (curve.y2 - curve.y1) * (x - 0.7f) / 0.5f;
    return std::clamp(value, std::min(curve.y1, curve.y2), std::max(curve.y1, curve.y2));
}

// The curve of a band for the two layers of the segment, blended by the
// grade's fraction.
float ShotLayerValue(int32_t low_layer, int32_t segment, float fraction, int32_t group, int32_t band, float rating) {
    if (band >= SHOT_BAND_COUNT) band = SHOT_BAND_COUNT - 1;
    const float a = Shot_EvaluateCurve(low_layer, group, band, rating);
    const float b = Shot_EvaluateCurve(segment + 2, group, band, rating);
    return a + (b - a) * fraction;
}

bool ShotTeamHasUser(const AI_TEAM* team) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        if (Bhv_IsUserDriven(player)) return true;
    return false;
}

}  // namespace

float Shot_SumContestValues(const float* values, int32_t count) {
    float sorted[16] = {};
    const int32_t n = std::clamp(count, 0, 16);
    std::copy(values, values + n, sorted);
    std::stable_sort(sorted, sorted + n, [](float a, float b) { return a > b; });
    float sum = 0.0f;
    for (int32_t rank = 0; rank < n && rank < 5; ++rank) sum += sorted[rank] * kShotContestWeights[rank];
    return sum;
}

float Shot_ComputeContest(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t mode) {
    SHOT_CONTEST_RESULT scratch{};
    SHOT_CONTEST_RESULT& out = result ? *result : scratch;
    out = SHOT_CONTEST_RESULT{};
    out.nearest_distance = std::numeric_limits<float>::infinity();
    const AI_TEAM* others = shooter && shooter->team ? shooter->team->opponent : nullptr;
    if (!others) return 0.0f;
    const KZVECTOR4 shooter_point =
        Vec(shooter->position.x, Player_GetHeight(shooter->roster_record), shooter->position.z, 1.0f);
    const float shooter_distance = AI_GetDistanceToOffenseBasket(shooter_point);
    AI_PLAYER* players[16] = {};
    float values[16] = {};
    int32_t count = 0;
    float nearest_squared = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* player = others->player_lists[0]; player && count < 16; player = player->next_teammate) {
        // Either of the two low status bits takes a player out of play.
        const bool out_of_play = (player->flags & 3u) != 0u;
        float value = 0.0f;
        if (!out_of_play) {
            const float dx = player->position.x - shooter->position.x;
            const float dz = player->position.z - shooter->position.z;
            if (dx * dx + dz * dz < nearest_squared) nearest_squared = dx * dx + dz * dz, out.nearest_defender = player;
            const KZVECTOR4 defender_point =
                Vec(player->position.x, Player_GetHeight(player->roster_record), player->position.z, 1.0f);
            value = Hur_GetDefenderContestValue(player, defender_point, shooter_point, shooter_distance, mode);
        }
        players[count] = player;
        values[count++] = value;
    }
    // Highest first, later players swapping forward only when strictly higher.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (values[j] > values[i]) std::swap(values[i], values[j]), std::swap(players[i], players[j]);
    const float sum = Shot_SumContestValues(values, count);
    out.nearest_distance = std::sqrt(nearest_squared);
    if (sum > 0.0f) {
        out.top_contester = players[0];
        out.top_value = std::min(values[0], 1.0f);
    } else {
        out.top_contester = out.nearest_defender;
    }
    out.contest_sum = std::min(sum, 1.0f);
    return sum;
}

float Shot_GetContestLevel(AI_PLAYER* shooter) { return Shot_ComputeContest(nullptr, shooter, 0); }
float Shot_GetHandContestLevel(AI_PLAYER* shooter) { return Shot_ComputeContest(nullptr, shooter, 1); }

void Shot_GetDistanceBand(float ball_distance, float shooter_distance, int32_t* band, float* blend) {
    int32_t entry = 0;
    for (;;) {
        const float distance = entry == 0 ? ball_distance : shooter_distance;
        if (entry + 1 >= kShotBandEdgeCount - 1 || distance < kShotBandEdges[entry + 1].edge) break;
        ++entry;
    }
    const SHOT_BAND_EDGE& kept = kShotBandEdges[entry];
    const SHOT_BAND_EDGE& next = kShotBandEdges[entry + 1];
    const float distance = entry == 0 ? ball_distance : shooter_distance;
    if (band) *band = kept.band;
    if (blend)
        *blend = next.band == kept.band ? 0.0f : std::clamp((distance - kept.edge) / (next.edge - kept.edge), 0.0f, 1.0f);
}

int32_t Shot_GetCategoryGroup(int32_t category) {
    static const int32_t kGroups[SHOT_CATEGORY_COUNT] = {0, 1, 1, 1, 1, 3, 3, 0, 2, 2, 0, 0, 2, 1, 1, 1, 1};
    return category >= 0 && category < SHOT_CATEGORY_COUNT ? kGroups[category] : 0;
}

float Shot_EvaluateCurve(int32_t layer, int32_t group, int32_t band, float x) {
    return ShotEvaluate(kShotCurves[std::clamp(layer, 0, 3)][std::clamp(group, 0, 3)][std::clamp(band, 0, 6)], x);
}

void Shot_GetLayerSegment(float grade, int32_t* segment, float* fraction) {
    const int32_t s = grade < 1.0f ? 0 : 1;
    const float m = s == 0 ? grade : (grade - 1.0f) / 0.5f;
    if (segment) *segment = s;
    if (fraction) *fraction = std::clamp(m, 0.0f, 1.0f);
}

float Shot_GetDifficultyFactor(const AI_TEAM* team) {
    static const float kComputer[5] = {0.8f, 0.9f, 0.95f, 1.0f, 1.05f};
    static const float kUser[5] = {1.3f, 1.0f, 0.95f, 0.9f, 0.85f};
    return AI_EvaluateDifficultyCurve(ShotTeamHasUser(team) ? kUser : kComputer);
}

float Shot_ComputeMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, const SHOT_PARAMETERS& shot,
                                  int32_t category, float release_value, int32_t variant, int32_t family,
                                  int32_t penalty) {
    if (!shooter) return 0.0f;
    const AI_BALL* ball = AI_GetActorBall(shooter);
    if (!ball) ball = AI_GetGameBall();
    const KZVECTOR4 ball_point = ball ? ball->body.position : shooter->position;
    const float ball_distance = AI_GetDistanceToOffenseBasket(Vec(ball_point.x, 0.0f, ball_point.z, 1.0f));
    const float shooter_distance = AI_GetDistanceToTeamBasket(shooter);
    int32_t band = 0;
    float blend = 0.0f;
    Shot_GetDistanceBand(ball_distance, shooter_distance, &band, &blend);
    SHOT_CONTEST_RESULT scratch{};
    SHOT_CONTEST_RESULT& contest = result ? *result : scratch;
    const float contest_sum = Shot_ComputeContest(&contest, shooter, 2);
    const float grade = Hur_GetContestGrade(shot, release_value, contest_sum, family == SHOT_FAMILY_POST, category);
    const float modifiers = (penalty ? -0.15f : 0.0f) + shot.bonus;
    const float low_rating = Hur_GetShotRatingForBand(shooter, band, family, category, variant) + modifiers;
    const float high_rating = Hur_GetShotRatingForBand(shooter, band + 1, family, category, variant) + modifiers;
    int32_t segment = 0;
    float fraction = 0.0f;
    Shot_GetLayerSegment(grade, &segment, &fraction);
    const int32_t low_layer = segment == 0 && contest.nearest_distance >= kShotOpenDistance ? 0 : segment + 1;
    const int32_t group = Shot_GetCategoryGroup(category);
    const float low = ShotLayerValue(low_layer, segment, fraction, group, band, low_rating);
    const float high = ShotLayerValue(low_layer, segment, fraction, group, band + 1, high_rating);
    const float chance = std::clamp(low + (high - low) * blend, 0.0f, 1.0f);
    float factor = Shot_GetDifficultyFactor(shooter->team);
    if (family == SHOT_FAMILY_CLOSE && chance > 0.9f && factor <= 1.0f) factor = 1.0f;
    return std::clamp(factor * chance, 0.0f, 1.0f);
}

float Shot_GetJumpShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t jump_type,
                                      const SHOT_PARAMETERS& shot, float release_value, int32_t penalty) {
    int32_t category = 0;
    int32_t variant = 1;
    switch (jump_type) {
        case 1: category = 1; break;
        case 2: category = 7; break;
        case 3: category = 9; break;
        case 6: category = 2; break;
        case 7: category = 3; break;
        case 8: category = 4; break;
        case 9: category = 8; break;
        default: category = 0, variant = jump_type != 0 ? 1 : 0; break;
    }
    if (shot.forced_category) category = 15, variant = 0;
    return Shot_ComputeMakeProbability(result, shooter, shot, category, release_value, variant, SHOT_FAMILY_JUMP,
                                       penalty);
}

float Shot_BlendWithLayupValue(float probability, float layup_value) {
    if (layup_value >= 0.5f) return probability + (1.0f - probability) * (layup_value - 0.5f) * 2.0f;
    return 2.0f * layup_value * probability;
}

float Shot_GetCloseShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t scoring_type,
                                       const SHOT_PARAMETERS& shot, float release_value) {
    int32_t category = 11;
    int32_t variant = 1;
    switch (scoring_type) {
        case 6: category = 10, variant = 0; break;
        case 9: category = 12; break;
        case 10: category = 13; break;
        case 11: category = 14; break;
        case 12: case 13: category = 7; break;
        case 16: category = 6, variant = 0; break;
        case 39: case 41: category = 16; break;
        default: break;
    }
    if (shot.forced_category) category = 15, variant = 0;
    const int32_t family = category == 6 ? SHOT_FAMILY_POST : SHOT_FAMILY_CLOSE;
    const float probability =
        Shot_ComputeMakeProbability(result, shooter, shot, category, release_value, variant, family, 0);
    if (!shooter) return probability;
    const float distance = AI_GetDistanceToOffenseBasket(Vec(shooter->position.x, 0.0f, shooter->position.z, 1.0f));
    return Shot_BlendWithLayupValue(probability, Shot_GetLayupTableValue(family, distance, 1));
}

float Shot_GetPostShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t post_type,
                                      const SHOT_PARAMETERS& shot, float release_value, int32_t penalty) {
    int32_t category = 0;
    switch (post_type) {
        case 0: case 1: case 4: category = 5; break;
        case 2: case 3: case 8: case 5: case 6: category = 6; break;
        default: category = 0; break;
    }
    return Shot_ComputeMakeProbability(result, shooter, shot, category, release_value, post_type == 4 ? 1 : 0,
                                       SHOT_FAMILY_POST, penalty);
}

float Shot_GetAltMakeProbability(AI_PLAYER* shooter, const SHOT_PARAMETERS& shot, float release_value, int32_t flag) {
    if (!shooter) return 0.55f;
    const float x = AI_GetActorAttribute(shooter, flag ? 30 : 29) + shot.bonus;
    const float contest_sum = Shot_ComputeContest(nullptr, shooter, 2);
    const float grade = Hur_GetContestGrade(shot, release_value, contest_sum, false, 0);
    int32_t segment = 0;
    float fraction = 0.0f;
    Shot_GetLayerSegment(grade, &segment, &fraction);
    const float a = ShotEvaluate(kShotAltCurves[segment], x);
    const float b = ShotEvaluate(kShotAltCurves[segment + 1], x);
    const float result = a + (b - a) * fraction;
    if (result <= 0.55f) return 0.55f;
    return result >= 1.0f ? 1.0f : result;
}
