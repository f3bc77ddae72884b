// Three short one-animation states: the scoring counter (a follow-up move
// when a shooter lost the ball well before his take-off), the sideline stop
// (a ball handler drifting just inside the arc stops outside it, facing the
// basket) and the slow-down (the animation rate eases back to normal after a
// dead-ball moment). Also a few module-wide values kept beside them.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

struct ANM_ANIMATION;

// One row of a counter table. Angles in degrees, distances in feet, as the
// rows are authored; the two animation forms are the left- and the
// right-handed one.
struct MVS_SCORING_COUNTER_ROW {
    uint32_t left_id;
    uint32_t right_id;
    int32_t mirror;
    float facing_offset;
    float heading_offset;
    float min_distance_ft;
    float max_distance_ft;
    float min_angle;
    float max_angle;
};
constexpr int32_t MVS_SCORING_COUNTER_TABLE_COUNT = 3;
// Rows of table 0 (normal), 1 (fast) and 2.
int32_t Mvs_GetScoringCounterRowCount(int32_t table);
const MVS_SCORING_COUNTER_ROW* Mvs_GetScoringCounterRow(int32_t table, int32_t row);
// Above this speed (cm/s), with the handling bit clear, the fast table serves.
constexpr float MVS_SCORING_COUNTER_FAST_SPEED = 304.8f;
constexpr uint32_t MVS_SCORING_COUNTER_HANDLING_BIT = 0x80;
int32_t Mvs_ChooseScoringCounterTable(float speed, uint32_t handling_bits);

class MVS_SCORING_COUNTER_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_SCORING_COUNTER_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0x155a6816u; }
    int32_t GetStateType() const override { return 78; }
    void Update() override;
    void HandleBallToken(const ANIMATION_EVENT* event) override;
    void End() override;

    int32_t table = 0;
    // Warp driven by game time: x offset, turn, progress, elapsed, duration.
    float warp[5] = {};
    int32_t foul_on_release = 0;
    AI_ACTOR* defender = nullptr;
    int32_t launch_kind = 0;
    // A contact counter's defender placement: offset x and z, two spare
    // words and the blend time.
    float placement[5] = {};
};
MVS_SCORING_COUNTER_STATE* Mvs_AsScoringCounterState(MVS_STATE* state);

// The geometric test of a row: scaled distance to the basket (cm) in the
// row's band, the basket heading seen from the attack direction inside the
// row's angles, and the actor's facing against the row's facing offset.
bool Mvs_ScoringCounterRowFits(const MVS_SCORING_COUNTER_ROW& row, float scaled_distance,
                               int32_t basket_heading_from_attack, int32_t actor_direction, int32_t heading,
                               int32_t mirror);
bool Mvs_IsScoringCounterRowValid(AI_ACTOR* actor, int32_t heading, const MVS_SCORING_COUNTER_ROW& row,
                                  int32_t mirror);
// True when the travel direction, turned back by the row's heading offset,
// lies within 8192 of the actor's direction.
bool Mvs_ScoringCounterHeadingFits(const MVS_SCORING_COUNTER_ROW& row, int32_t travel_direction,
                                   int32_t actor_direction, int32_t mirror);
bool Mvs_TryScoringCounter(AI_ACTOR* actor);
void Mvs_StartScoringCounter(int32_t table, AI_ACTOR* actor, int32_t row, int32_t mirror, int32_t turn);
// Resolves both forms of every counter row; answers how many resolved.
int32_t Mvs_LoadScoringCounterAnims();

class MVS_SIDELINE_STOP_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_SIDELINE_STOP_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0x2502743cu; }
    int32_t GetStateType() const override { return 1; }
    // Only a plain stand request (1) takes over from the stop.
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t flag) override;

    // Warp timed by the animation: x offset, z offset, progress, start, end.
    float warp[5] = {};
    float spare = 0.0f;
};

// What the sideline stop weighs of a ball handler near the arc: his signed
// distance outside the arc (cm), whether he is in a corner, his speed, how
// far his travel and his stick point from the heading to the basket (16-bit
// gaps) and the stick's strength.
struct MVS_SIDELINE_STOP_FACTS {
    float outside_arc = 0.0f;
    bool corner = false;
    float speed = 0.0f;
    int32_t travel_gap = 0;
    float stick = 0.0f;
    int32_t stick_gap = 0;
};
// Whether he stops: just inside the line, moving away from the basket, and
// not steering on (in a corner only a strong push away lets him stop).
bool Mvs_SidelineStopAllowed(const MVS_SIDELINE_STOP_FACTS& facts);
// Where the stop carries him: this far from the basket, 50.8 cm outside
// the line.
float Mvs_SidelineStopEndDistance(float distance_to_basket, float outside_arc);

class MVS_SLOW_DOWN_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_SLOW_DOWN_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xdb993225u; }
    int32_t GetStateType() const override { return 38; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_SLOW_DOWN_STATE>(actor); }
    void Update() override;

    float duration = 0.0f;
    float start_rate = 1.0f;
    int32_t ended = 0;
    // The stop's clip, its length limit (0 walking, at most 1 s running),
    // its rate and how the player came into it.
    const ANM_ANIMATION* animation = nullptr;
    float length_limit = 0.0f;
    float rate = 1.0f;
    int32_t running = 0;
    int32_t has_ball = 0;
};
// The eased rate at a time of the slow-down: a smooth step from the start
// rate to 1 over the duration, 1 from then on and for a non-finite result.
float Mvs_SlowDownRate(float start_rate, float duration, float time);
// Whether the slow-down gives way this frame: live play ends it, as does
// any contact, and a restart under way (a positive dead-ball phase in the
// new-possession state).
bool Mvs_SlowDownShouldEnd(int32_t game_state, bool any_contact, int32_t dead_ball_phase);

// A flag the ball code raises when it begins a dead-ball set-up and clears
// once handled.
void Mvs_SetBallResetPending(int32_t value);
int32_t Mvs_IsBallResetPending();
// Beyond this distance (cm) a shot counts as a jump shot.
float Mvs_GetJumpShotDistance();
