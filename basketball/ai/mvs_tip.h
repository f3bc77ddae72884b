// The jumper's swing at the tossed ball, and the planted stop-turn toward a
// point: the choice of their animations and the numbers that drive them.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

// A tip animation and the direction class it serves (0..3; above 3 any).
struct MVS_TIP_ENTRY {
    uint32_t plain_id;
    uint32_t mirror_id;
    int32_t kind;
};
constexpr int32_t MVS_TIP_ENTRY_COUNT = 8;
const MVS_TIP_ENTRY* Mvs_GetTipTable();

class MVS_TIP_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_TIP_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Tip State"); }
    int32_t GetStateType() const override { return 8; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_TIP_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    void Start() override;
    void End() override;

    int32_t entry_index = -1;
    int32_t tip_heading = 0;
    float tip_distance = 0.0f;
    int32_t side_flag = 0;
};

// The tip entry for the direction class, never the one the other jumper
// plays (by either of its animations); -1 when none fits.
int32_t Mvs_ChooseTipEntry(int32_t direction_class, int32_t other_entry_index);
// Where the jumper wants to tip the ball (16-bit heading).
int32_t Mvs_GetTipHeading(AI_ACTOR* jumper);

// A stop-turn animation: its flags (bit 0 the wide distance range), the
// root's distance and its end heading and turn.
struct MVS_STOP_TURN_ENTRY {
    uint32_t animation_id;
    int32_t has_mirror;
    uint32_t flags;
    float distance;
    int32_t heading;
    int32_t turn;
};
// The entry that best reaches the point at the wanted heading, or -1; out
// says whether its mirror won.
int32_t Mvs_SelectStopTurnAnim(float distance_to_point, float skeleton_scale, int32_t heading_to_point,
                               int32_t facing, int32_t wanted_heading, const MVS_STOP_TURN_ENTRY* table,
                               int32_t count, int32_t* out_mirrored);
// How fast the stop-turn plays to cover the distance: 1 for an in-place
// clip, whose root barely moves.
float Mvs_StopTurnSpeedScale(float distance_to_point, float root_distance, float skeleton_scale);
// The turn rate per second that spreads the turn over the root's heading
// span: 0 for a straight clip.
int32_t Mvs_StopTurnRate(int32_t turn_needed, float root_heading_span);

class MVS_STOP_TURN_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_STOP_TURN_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xac4abe93u; }
    int32_t GetStateType() const override { return 59; }
    // Turns the actor by the turn rate over the frame and ramps the clip's
    // rate toward 1 from the ramp start on.
    void Update() override;

    int32_t turn_rate = 0;
    float blend_out_time = 0.0f;
    float settle_time = 0.0f;
    float speed_scale = 0.0f;
    // The clip's rate goes from start_rate at ramp_start to 1 at ramp_end
    // (animation seconds).
    float ramp_start = 0.0f;
    float ramp_end = 0.0f;
    float start_rate = 1.0f;
};
// The stop turn's clip rate at an animation time: the start rate until the
// ramp starts, then linear to 1 at its end, held between the two.
float Mvs_StopTurnRampRate(float start_rate, float ramp_start, float ramp_end, float time);
