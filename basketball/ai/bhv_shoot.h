// The computer ball handler's shot: BHV_SHOOT takes it (after a short
// hesitation, perhaps passing out of it or pump-faking first), with the
// choice of shot type and of the motion request for it; and the court
// readings the shot choice and the drives share: shot rating and tendency
// over distance, opponents in the lane toward the basket, and the clear
// path test.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"

class AI_QBL_ACTOR;

// Shot types: 1 plain, 2 fading away, 3 jump shot with footwork, 4 finish
// at the rim, 5 dunk, 6 close scoring move.
enum BHV_SHOT_TYPE : int32_t {
    BHV_SHOT_CHOOSE = 0,
    BHV_SHOT_PLAIN = 1,
    BHV_SHOT_FADE = 2,
    BHV_SHOT_FOOTWORK = 3,
    BHV_SHOT_RIM = 4,
    BHV_SHOT_DUNK = 5,
    BHV_SHOT_CLOSE_MOVE = 6,
};

// Flags of a shot push.
constexpr int32_t BHV_SHOOT_NO_PASS_OUT = 0x1;
constexpr int32_t BHV_SHOOT_NO_RIM = 0x2;
constexpr int32_t BHV_SHOOT_NO_HESITATION = 0x4;
constexpr int32_t BHV_SHOOT_BEAT_ONE = 0x10;

constexpr int32_t BHV_SHOT_REQUEST_PLAIN = 22;
constexpr int32_t BHV_SHOT_REQUEST_FAKE = 24;

class BHV_SHOOT : public BHV_BASE {
    KZ_CLASS("BHV_SHOOT", BHV_BASE)

    BHV_SHOOT(AI_QBL_ACTOR* actor, int32_t flags_of_shot, int32_t type_of_shot);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t shot_flags = 0;
    int32_t shot_type = 0;
    int32_t request = BHV_SHOT_REQUEST_PLAIN;
    float pass_out_margin = 0.0f;
    float start_time = 0.0f;
    int32_t pass_out_allowed = 0;
    int32_t no_hesitation = 0;
    int32_t move_heading = 0;
    int32_t fake_considered = 0;
    int32_t spare_words[2] = {0, 0};
};

int32_t Bhv_ChooseShotType(AI_QBL_ACTOR* player, float contest, int32_t no_rim, int32_t beat_one);
int32_t Bhv_ChooseShotRequest(int32_t shot_type, AI_QBL_ACTOR* player);

// The six-point curve of a rating over the distance to the basket.
float AI_RatingCurveAtDistance(float distance, float close, float mid, float three);
float AI_GetShotRatingAtDistance(AI_QBL_ACTOR* player, float distance, int32_t set);
float AI_GetShotTendencyAtDistance(AI_QBL_ACTOR* player, float distance, int32_t set);

// Opponents inside the lane from the player toward his basket (near half
// width, length, widening per unit of length; a negative length is his
// distance to the basket). Up to `size` of them are stored; the count keeps
// counting past it.
int32_t AI_FindOpponentsInLane(AI_QBL_ACTOR* player, AI_QBL_ACTOR** out, int32_t size, float half_width, float length,
                               float widening);
int32_t AI_FindOpponentsInLanePreset(AI_QBL_ACTOR* player, int32_t row, AI_QBL_ACTOR** out, int32_t size);
// 1 when no defender within the range stands within about 70 degrees of
// the player's line to the basket.
int32_t AI_IsPathToBasketClear(AI_QBL_ACTOR* player, float range);
// A ball handler gives up his own decision: a broken or running play marks
// the action as taken.
void AI_NoteOffenseActionTaken(AI_QBL_ACTOR* player);

// Distance and heading from the player to the basket his team attacks.
float Bhv_GetDistanceToOwnBasket(AI_QBL_ACTOR* player);
uint32_t Bhv_GetHeadingToOwnBasket(AI_QBL_ACTOR* player);

// The stack's time of the last pump fake (0 when none).
float Bhv_GetLastShotFakeTime(const AI_QBL_ACTOR* actor);
