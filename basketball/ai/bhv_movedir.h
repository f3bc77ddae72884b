// How a walking or running actor picks its heading: a fan of 31 candidate
// headings around the direction to the target, each scored for progress,
// nearby actors to avoid, team-mates to keep apart from, court lines not to
// cross, a side preference and last frame's choice. Beside it sit a few
// small value functions the motion and coaching choices share.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t MOVEDIR_FAN_SIZE = 31;
constexpr int32_t MOVEDIR_STRAIGHT = 15;
constexpr int32_t MOVEDIR_STEP = 1092;
constexpr int32_t MOVEDIR_QUARTER = 16380;
// Option flags of a request.
constexpr uint32_t MOVEDIR_PLAYERS = 0x400;
constexpr uint32_t MOVEDIR_OTHERS = 0x800;
constexpr uint32_t MOVEDIR_STAY_INSIDE = 0x1000;
constexpr uint32_t MOVEDIR_SPACING = 0x2000;
constexpr uint32_t MOVEDIR_SHORT_RADIUS = 0x4000;
constexpr uint32_t MOVEDIR_KEEP_OFF_LINES = 0x8000;
constexpr uint32_t MOVEDIR_LIGHT_OBSTACLES = 0x10000;

struct MOVE_DIRECTION_REQUEST {
    KZVECTOR4 origin;
    uint32_t option_flags;
    uint32_t position_mask;
    int32_t fan_mode;
    float default_speed;
    int32_t rating_tendency;
    int32_t ball_flag;
};

struct DIRECTION_FAN {
    KZVECTOR4 origin;
    KZVECTOR4 target;
    KZVECTOR4 direction;
    float candidates[MOVEDIR_FAN_SIZE][2];
    float scores[MOVEDIR_FAN_SIZE];
    float obstacle[MOVEDIR_FAN_SIZE];
    int32_t first;
    int32_t last;
    float distance;
    uint32_t position_mask;
    uint32_t option_flags;
    float alignment_weight;
    int32_t heading;
};

struct BOUNDARY_PROFILE {
    float inner_start;
    float inner_end;
    float outer_start;
    float outer_end;
    float minimum_alignment;
};

struct MOVE_DIRECTION_CHOICE {
    int32_t heading;
    float speed;
    float obstacle_value;
    int32_t side;
    int32_t index;
};

// Falloff -(1 - clamp(x, 0, 1))^2.
float MoveDir_Falloff(float x);
void MoveDir_InitFan(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const KZVECTOR4& target,
                     const MOVE_DIRECTION_REQUEST& request);
void MoveDir_AddActorTerms(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const MOVE_DIRECTION_REQUEST& request);
void MoveDir_AddBoundaryTerm(DIRECTION_FAN* fan, float normal_x, float normal_z, float offset,
                             const BOUNDARY_PROFILE& profile, float weight);
void MoveDir_AddCourtBoundaries(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor, const MOVE_DIRECTION_REQUEST& request);
void MoveDir_AddRatingTendency(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor);
void MoveDir_AddSidePenalty(DIRECTION_FAN* fan, AI_QBL_ACTOR* actor);
void MoveDir_Choose(MOVE_DIRECTION_CHOICE* out, AI_QBL_ACTOR* actor, const KZVECTOR4& target,
                    const MOVE_DIRECTION_REQUEST& request, DIRECTION_FAN* fan_out = nullptr);
// The actor's own evaluation: remembers the heading for next frame's fan.
void MoveDir_ChooseForActor(AI_QBL_ACTOR* actor, const KZVECTOR4& target, uint32_t option_flags, uint32_t position_mask,
                            int32_t* heading, float* speed, int32_t fan_mode);

float ShotCurve_ByDistance(float distance, float y1, float y2, float y3, float y4, float y5);
struct SHOT_CURVE_RECORD {
    float x;
    float a;
    float cap;
};
float ShotCurve_Scaled(const SHOT_CURVE_RECORD& record);

constexpr int32_t WEIGHTED_CHOICE_CAPACITY = 9;
struct WEIGHTED_CHOICE_LIST {
    int32_t values[WEIGHTED_CHOICE_CAPACITY];
    float weights[WEIGHTED_CHOICE_CAPACITY];
    int32_t count;
    float total;
};
void WeightedChoice_Clear(WEIGHTED_CHOICE_LIST* list);
void WeightedChoice_Add(WEIGHTED_CHOICE_LIST* list, int32_t value, float weight);
int32_t WeightedChoice_Pick(const WEIGHTED_CHOICE_LIST* list);
// The same walk for a given draw r in [0, 1).
int32_t WeightedChoice_PickAt(const WEIGHTED_CHOICE_LIST* list, float r);
