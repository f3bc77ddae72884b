// Shooting numbers from a player's ratings: his skill at a distance from the
// basket (blended across distance zones), the rating of a shot family, the
// weights a shot's contest carries and the contest one defender exerts. The
// shot make probability and the coaching evaluators read them every frame,
// so each is table lookups and a few lines of arithmetic.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;

// Distance zones: 0 at the rim, 1 short, 2 mid-range, 3 three-point, 4 deep,
// 5 and 6 heaves.
constexpr int32_t HUR_SHOT_ZONE_COUNT = 7;

// The authored make percentage (whole number) of a zone for a 0..1 rating at
// a 0..1 difficulty (rows interpolated, ratings 0.5, 0.7 and 0.9 the points).
int32_t Hur_GetShotPercentForRating(int32_t zone, float rating, float difficulty);

// The rating attribute behind a zone: the first of each pair with the
// variant set; -1 beyond zone 6.
int32_t Hur_GetZoneAttribute(int32_t zone, bool variant);

// The rating of a shot family and distance band (see the attribute map in
// the source); 0 for unknown families and bands.
float Hur_GetShotRatingForBand(AI_PLAYER* player, int32_t band, int32_t family, int32_t kind, int32_t variant);

// The shooter's skill (0..1) from the distance: raw ratings or, unless raw,
// the authored make percentages at the difficulty.
float Hur_GetShootingSkillForDistance(float distance, AI_PLAYER* player, bool raw, float difficulty);
// Callers that time passes and shots by the same curve know it by this name.
inline float Hur_GetPassTimingForDistance(float distance, AI_PLAYER* player, bool raw, float difficulty) {
    return Hur_GetShootingSkillForDistance(distance, player, raw, difficulty);
}
// Evaluator form: the skill where the player stands (difficulty 0.5); writes
// 0.5 to the weight and 0 to the extra.
float Hur_GetShootingSkillAtPosition(AI_PLAYER* player, const void* unused, float* weight, uint64_t* extra);

// The raw skill for a shot from where the player stands with the ball: the
// rim zone is judged by the ball's distance to the attacked basket, the
// rest by the player's to his team's; no falling off past the arc.
float Hur_GetShootingSkillAtBall(AI_PLAYER* player, int32_t variant);

// How much a shot's release value and its contest sum weigh, by the
// shooter's distance to the attacked basket and his side's sliders.
float Hur_GetContestReleaseWeight(AI_PLAYER* shooter);
float Hur_GetContestSumWeight(AI_PLAYER* shooter);

// The contest (0 none, about 1 a full contest) a defender at his point puts
// on a shooter at his point, the shooter `shooter_distance` from the basket;
// mode 0 and 1 jump shots, 2 shots at the rim.
float Hur_GetDefenderContestValue(AI_PLAYER* defender, const KZVECTOR4& defender_point, const KZVECTOR4& shooter_point,
                                  float shooter_distance, int32_t mode);

struct SHOT_PARAMETERS;
// The contest grade of a shot (0 open, 1 contested, 1.5 and more smothered)
// from its parameters, release value and contest sum.
float Hur_GetContestGrade(const SHOT_PARAMETERS& shot, float release_value, float contest_sum, bool post_family,
                          int32_t category);
