// How likely a released shot is to go in: where it is taken (a distance
// band), the shooter's rating for the kind of shot (a category), how hard it
// is contested (a grade) and the shot's modifiers, mapped through tuning
// curves blended between neighbouring bands and contest layers, then scaled
// by the difficulty. Nothing is kept between calls.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

struct SHOT_CONTEST_RESULT {
    AI_PLAYER* top_contester = nullptr;
    AI_PLAYER* nearest_defender = nullptr;
    float nearest_distance = 0.0f;
    float top_value = 0.0f;
    // The weighted sum, capped at 1.
    float contest_sum = 0.0f;
};

// The release block of a shot record.
struct SHOT_PARAMETERS {
    int32_t forced_category = 0;
    int32_t release_grade = 0;
    float bonus = 0.0f;
    float contest_terms[5] = {};
};

constexpr int32_t SHOT_CATEGORY_COUNT = 17;
constexpr int32_t SHOT_BAND_COUNT = 7;
constexpr int32_t SHOT_FAMILY_CLOSE = 2;
constexpr int32_t SHOT_FAMILY_JUMP = 3;
constexpr int32_t SHOT_FAMILY_POST = 4;

// The weighted contest sum (uncapped) over the opponents of the shooter;
// mode 0 body points, 1 and 2 hand and ball points.
float Shot_ComputeContest(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t mode);
float Shot_GetContestLevel(AI_PLAYER* shooter);
float Shot_GetHandContestLevel(AI_PLAYER* shooter);
// Values sorted highest first and weighted 1, 1, 0.9, 0.75, 0.6, then 0.
float Shot_SumContestValues(const float* values, int32_t count);

// The band (0..6) and the blend toward the next band for a ball distance
// (first edge) and the shooter's distance (later edges).
void Shot_GetDistanceBand(float ball_distance, float shooter_distance, int32_t* band, float* blend);
int32_t Shot_GetCategoryGroup(int32_t category);
// Tuning curve of a contest layer (0..3), group (0..3) and band (0..6).
float Shot_EvaluateCurve(int32_t layer, int32_t group, int32_t band, float x);
// Layer segment s (0 or 1) and the fraction toward the next layer.
void Shot_GetLayerSegment(float grade, int32_t* segment, float* fraction);
// The difficulty factor for a shooter's team.
float Shot_GetDifficultyFactor(const AI_TEAM* team);

float Shot_ComputeMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, const SHOT_PARAMETERS& shot,
                                  int32_t category, float release_value, int32_t variant, int32_t family,
                                  int32_t penalty);
float Shot_GetJumpShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t jump_type,
                                      const SHOT_PARAMETERS& shot, float release_value, int32_t penalty);
float Shot_GetCloseShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t scoring_type,
                                       const SHOT_PARAMETERS& shot, float release_value);
// A close shot's probability pulled toward the layup table's value L: up
// toward 1 above 0.5, down toward 0 below.
float Shot_BlendWithLayupValue(float probability, float layup_value);
// The layup table's value for a family at a distance from the basket, from
// table set 0 or 1 (0.5 leaves a probability as it is).
float Shot_GetLayupTableValue(int32_t family, float distance, int32_t table_set);
float Shot_GetPostShotMakeProbability(SHOT_CONTEST_RESULT* result, AI_PLAYER* shooter, int32_t post_type,
                                      const SHOT_PARAMETERS& shot, float release_value, int32_t penalty);
float Shot_GetAltMakeProbability(AI_PLAYER* shooter, const SHOT_PARAMETERS& shot, float release_value, int32_t flag);
