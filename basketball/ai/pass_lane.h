// The lane of one pass from its release point to its catch point: who
// stands in it, which way around a pressing defender the ball goes, which
// kind of pass (direct, bounce, high, lob) suits it and how likely a
// defender is to get to it. The analysis is scratch data built for one
// evaluation; its results land as candidate entries in the pass record.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PASS_RECORD;

constexpr int32_t PASS_LANE_MAX_ENTRIES = 20;

// Evaluation flag bits.
constexpr uint32_t PASS_EVAL_FORCE_DIRECT = 0x1;
constexpr uint32_t PASS_EVAL_FORCE_HIGH = 0x2;
constexpr uint32_t PASS_EVAL_BOUNCE_WHEN_MEDIUM = 0x4;
constexpr uint32_t PASS_EVAL_FORCE_KIND_3 = 0x8;
constexpr uint32_t PASS_EVAL_NO_SIDE = 0x10;
constexpr uint32_t PASS_EVAL_PRESSING = 0x40;
constexpr uint32_t PASS_EVAL_SKIP_PRESSING = 0x4000;

// One actor in the lane, in lane coordinates (release point at the origin,
// the catch point at (0, L)).
struct PASS_LANE_ENTRY {
    float x;  // threat point; after the defender timing, his best reach point
    float z;
    float reach_time;  // spare time of his best reach (defender timing)
    float x2;          // second point (his predicted position)
    float z2;
    float threat_distance;  // threat point to catch point; after timing his nearest approach
    float second_distance;
    float release_distance;
    KZVECTOR4 closest_lane_point;  // world
    int32_t can_reach;
    int32_t spare;
    int32_t considered;
    int32_t opponent;
    AI_ACTOR* actor;
};

struct PASS_LANE_ANALYSIS {
    KZVECTOR4 release_point;
    KZVECTOR4 catch_point;
    float length;
    uint32_t flags;  // evaluation flags
    int32_t entry_count;
    PASS_LANE_ENTRY entries[PASS_LANE_MAX_ENTRIES];
    int32_t side;
    int32_t kind;
    int32_t alternative_kind;
    AI_ACTOR* passer;
    AI_ACTOR* receiver;
    AI_ACTOR* pressing_defender;
    AI_ACTOR* side_defender;
    uint32_t lane_heading;
    // The ball's flight for the current kind: start, velocity along the
    // lane, flight time and speed along the lane.
    KZVECTOR4 ball_position;
    KZVECTOR4 ball_velocity;
    float flight_time;
    float lane_speed;
    int32_t alley;
    int32_t lob_target;
    int32_t strict_lane;
    int32_t situation_code;

    // World point to lane coordinates (x', z') and back.
    void ToLane(const KZVECTOR4& world, float* x, float* z) const;
    KZVECTOR4 ToWorld(float x, float z) const;
    // The ball's point after a flight time (held at the release point before).
    KZVECTOR4 BallAt(float flight_time) const;
};

// Prepares an empty analysis of the lane from release to catch point.
void LaneAnalysis_Init(PASS_LANE_ANALYSIS* analysis, const KZVECTOR4& release_point, const KZVECTOR4& catch_point);
// The ball flight of the analysis's current kind: a straight flight at the
// fastest ball speed of the lane's length (high kinds 0.8 of it).
void LaneAnalysis_SetUpFlight(PASS_LANE_ANALYSIS* analysis, const PASS_RECORD* record);

void PassLane_EvaluateReceiver(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags);
void PassLane_EvaluateOption(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, AI_ACTOR* pressing,
                             AI_ACTOR* side_defender, uint32_t flags);
AI_ACTOR* PassLane_FindSideDefender(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver);
void PassLane_BuildEntries(PASS_LANE_ANALYSIS* analysis);
bool PassLane_IsDefenderSealed(AI_ACTOR* receiver, AI_ACTOR* defender, const KZVECTOR4& release_point,
                               const KZVECTOR4& catch_point);
void PassLane_ChooseSide(PASS_LANE_ANALYSIS* analysis, int32_t situation, int32_t lead_word, bool allow_side);
bool PassLane_IsCuttingReceiver(const PASS_LANE_ANALYSIS* analysis);
void PassLane_ChooseKind(PASS_LANE_ANALYSIS* analysis, int32_t situation, int32_t lead_word, bool flag_a_bit4,
                         bool cutting, bool high_start, bool clearance);
bool PassLane_IsLobTarget(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record);
// The pass speed of a lane's length (cm/s) the interception score uses.
float PassLane_GetPassSpeedForLength(float length);
float PassLane_ScoreInterception(const KZVECTOR4& release_point, const KZVECTOR4& catch_point, AI_ACTOR* passer,
                                 AI_ACTOR* receiver, float* nearest_approach);
