// The record of one planned pass: the candidate evaluations of its lane,
// where and when the ball should meet the receiver, the lead of a pass to a
// spot, the option bits the catch opens and the graded outcome. The pass
// set-up fills it (zeroed first); the lead heuristics, the lane analysis and
// the option and outcome rules read and write their fields.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

constexpr int32_t PASS_RECORD_CANDIDATES = 6;

// One lane evaluation: the plain one (no pressing defender) or one around a
// defender close to the passer.
struct PASS_CANDIDATE_ENTRY {
    AI_ACTOR* defender;
    int32_t kind;  // 0 direct, 1 bounce, 2 and 3 high, 4 lob
    int32_t side;  // 0 none, 1 or 2
    int32_t alternative_kind;
    float risk;         // interception risk of the lane
    float second_risk;  // the product risk sum
    float score;        // interception score, 1 untouched
    float nearest_approach;
    int32_t alley;
    int32_t lob_target;
};

// Flag word A (`passFlags`) bits named by the pass code.
constexpr uint32_t PASS_A_BASKET_LEAD = 0x1;
constexpr uint32_t PASS_A_STRICT_LANE = 0x2;
constexpr uint32_t PASS_A_RISK_ALLOWED = 0x4;
constexpr uint32_t PASS_A_INBOUND = 0x10;
constexpr uint32_t PASS_A_NO_DIRECTIONAL_LEAD = 0x400;
constexpr uint32_t PASS_A_LONG = 0x800;
constexpr uint32_t PASS_A_START_BOUNCE = 0x100000;
constexpr uint32_t PASS_A_OUTLET = 0x200000;
constexpr uint32_t PASS_A_START_HIGH = 0x200000;
constexpr uint32_t PASS_A_NO_LOB = 0x800000;
// Flag word B bits.
constexpr uint32_t PASS_B_STRICT_LANE = 0x4;
constexpr uint32_t PASS_B_SKIP_LEAD = 0x4;
constexpr uint32_t PASS_B_TURNING_AGAINST_RUN = 0x1000;

struct PASS_RECORD {
    PASS_CANDIDATE_ENTRY candidates[PASS_RECORD_CANDIDATES];
    int32_t candidate_count;
    int32_t chosen;
    int32_t situation_code;  // 0..4
    int32_t lead_word;       // 1 for a pass to a spot
    int32_t leading_disabled;
    AI_ACTOR* excluded_player;
    KZVECTOR4 origin;     // release point
    KZVECTOR4 target[3];  // the catch point and its two copies
    KZVECTOR4 receiver_point;
    uint32_t pass_heading;
    uint32_t receiver_heading;
    uint32_t target_heading;
    KZVECTOR4 catchPoint;      // early catch point of the lead window
    KZVECTOR4 lateCatchPoint;  // late catch point
    KZVECTOR4 leadVelocity;
    float leadSpeed;
    float releaseDelay;
    uint32_t passFlags;  // flag word A
    uint32_t flagsB;
    uint32_t setUpFlags;
    int32_t catchPointAdjusted;
    int32_t basketLead;
    int32_t destinationSet;
    int32_t directedLead;
    float turn_weight;
    // Outcome of the roll: 0 on target .. 3 badly off, with its amount and,
    // for outcome 3, the error distance.
    int32_t outcome;
    int32_t outcome_amount;
    float error_distance;
    int32_t difficulty_code;
    // Catch-spot grid cell, hand release point and its correction.
    int32_t catch_row;
    int32_t catch_column;
    KZVECTOR4 hand_release;
    float release_correction[2];
    float correction_sums[2];
    uint32_t lead_angle;
    uint32_t upcourt_heading;
    int32_t turn;

    const PASS_CANDIDATE_ENTRY& Chosen() const {
        return candidates[chosen >= 0 && chosen < PASS_RECORD_CANDIDATES ? chosen : 0];
    }
};

// A record with every field 0 (the set-up's starting state).
PASS_RECORD PassRecord_Zero();
