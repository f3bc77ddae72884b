// The measures the layup and dunk search and the finishing moves share:
// rating and size classes, which defenders count and whether they will
// contest, whether the lane is clear, the start time of a row, and the
// small sums of a finish (its contact value, its release at the rim, its
// take-off flight).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_PLAYER;
struct ANM_ANIMATION;

constexpr int32_t FINISH_MAX_DEFENDERS = 5;

// A collected defender of a finishing situation.
struct FINISH_DEFENDER {
    AI_ACTOR* defender;
    uint32_t body_heading;
    int32_t heading_from_shooter;  // relative to the shooter's basket heading
    int32_t court_heading;         // relative to the court axis
    int32_t contests;
    int32_t user_controlled;
    float pair_measure;
};

// What the finishing search knows of the shooter's situation (the fields
// the measures here read and write).
struct FINISH_SITUATION {
    AI_ACTOR* shooter = nullptr;
    int32_t request_id = 0;
    int32_t request_argument = 0;
    int32_t contact_kind = 0;
    int32_t approach_class = 0;
    int32_t moving_into = 0;
    int32_t row_class[2] = {0, 0};
    int32_t search_mode = 0;
    int32_t standing = 0;
    float distance_feet = 0.0f;  // to the team basket, per unit of scale
    float scale = 1.0f;
    uint32_t basket_heading = 0;
    uint32_t dunk_class_bits = 0;
    uint32_t layup_class_bits = 0;
    float time_limit = -3.402823466e+38f;
    FINISH_DEFENDER defenders[FINISH_MAX_DEFENDERS] = {};
    int32_t defender_count = 0;
};

// 14 from a rating of 85, 6 from 65, 2 from 26, else 1.
uint32_t Mvs_GetDunkRatingClass(int32_t rating);
// 2 for a player at least 205.64 cm tall weighing at least 221, 1 from
// 195.48 cm, else 0.
int32_t Mvs_SizeClassFor(float height, float weight);
int32_t Mvs_GetSizeClass(AI_ACTOR* player);
bool Mvs_IsBigPlayer(AI_ACTOR* player);
bool Mvs_IsWithinEightFeet(AI_ACTOR* actor);

// A defender free to act: on the floor, in no collision, pass or steal
// move, not diving and without the ball.
bool Mvs_IsFreeDefender(AI_ACTOR* actor);
bool Mvs_WillContestShot(AI_ACTOR* defender);
// Collects up to five free opponents within 548.64 cm into the situation.
void Mvs_CollectShotDefenders(AI_ACTOR* shooter, FINISH_SITUATION* situation);
// A cone from the actor toward his basket, radius start_radius at the
// actor widening by `widening` per cm: clear when no opponent (nor a busy
// teammate) stands in it.
bool Mvs_IsLaneClear(AI_ACTOR* actor, float start_radius, float length, float widening);
// A chaser behind: an opponent in the cone 243.84 cm straight back from
// the actor, facing and moving toward the basket.
bool Mvs_IsChaserBehind(AI_ACTOR* actor);

// A row's start time for the distance, between the far and near times.
float FinishSearch_GetStartTime(const FINISH_SITUATION* situation, float distance, float near_distance,
                                float far_distance, float near_time, float far_time, float last_time);

// The contact value of a layup from a contact measure and its flags.
float Layup_ComputeContactValue(AI_ACTOR* actor, float value, uint32_t flags);

// How a dunk's release goes: the ball 91.44 cm or more from the basket
// takes a layup arc with chance 0.1; otherwise the roll makes it only when
// strictly below the chance.
struct DUNK_RELEASE_DECISION {
    bool layup_arc;
    bool made;
    float chance;
};
DUNK_RELEASE_DECISION Dunk_DecideRelease(float ball_distance_to_basket, float make_chance, float roll);

// v = sqrt(2 g (top - start)); the flight time to fall from the top to the
// end height, or -v / g when it never gets there. Gravity is negative.
float Jump_SolveLaunch(float* out_vertical_speed, float top_height, float start_height, float end_height,
                       float gravity);
// The take-off of a rim dunk: the vertical speed that reaches the target
// height, and the flight time to reach it (or the time to the apex,
// v / 975.36, when it is not reached).
float Finish_SolveTakeOffFlight(float* out_vertical_speed, float start_height, float target_height, float rise);
// The rim-edge point nearest to the point, in the basket's frame.
KZVECTOR4 Rim_GetEdgePoint(const KZVECTOR4& point, int32_t positive_basket);

// 0 or infinity: whether a taller opponent, or one the rating does not
// get past, blocks the path to the basket.
float Finish_IsPathBlocked(AI_ACTOR* actor);

// Shot-record words.
bool Shot_HasFlag10(AI_ACTOR* actor);
int32_t Shot_GetKindCode(uint32_t flags);
