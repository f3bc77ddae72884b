// The receiver's side of a pass: while the passer winds up the receiver is
// held still by BHV_CATCHWAIT; once the ball flies his BHV_CATCH takes him
// to the catch point. The computations here are what the catch and the lob
// receiver ask each frame: when ball and receiver reach the point, whether
// to jump, how fast to go, where exactly to stand and how far to lead.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;
class AI_QBL_ACTOR;

// A catch option: the pass comes from behind the receiver's side.
constexpr uint32_t CATCH_OPTION_FROM_BEHIND = 0x800000;
// The catch mode that never leads the target.
constexpr int32_t CATCH_MODE_NO_LEAD = 3;
// The controller bit a waiting receiver carries.
constexpr uint32_t CATCH_WAIT_CONTROL_BIT = 0x2000000;
// How long a catch wait holds the receiver when nobody releases it.
constexpr float CATCH_WAIT_LIMIT = 0.4f;

// A catch's parameters as the flight chose them.
struct CATCH_PARAMETERS {
    uint32_t pass_flags = 0;
    // 0 on target .. 3; direction 0 none, 1 low, 2 high, 3 and 4 the sides.
    int32_t error_level = 0;
    int32_t error_direction = 0;
    int32_t catch_kind = 0;
    // Non-zero when the flight already committed the catch.
    int32_t committed = 0;
    int32_t further[5] = {};
};

class BHV_CATCH : public BHV_BASE {
    KZ_CLASS("BHV_CATCH", BHV_BASE)

    BHV_CATCH() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 catch_point{0, 0, 0, 1};
    AI_BALL* ball = nullptr;
    float expected_catch_time = 0.0f;
    float speed_factor = 1.0f;
    uint32_t option_flags = 0;
    int32_t catch_mode = 0;
    // The pushed catch's record: with the option flags, its parameters are
    // what the motion layer's catch start takes.
    KZVECTOR4 side_offset{0, 0, 0, 0};
    float pass_length = 0.0f;
    int32_t close_flag = 0;
    CATCH_PARAMETERS parameters{};
};

// What a pass's flight tells its receiver's catch.
struct CATCH_FLIGHT_RECORD {
    KZVECTOR4 catch_point{0, 0, 0, 1};
    KZVECTOR4 release_point{0, 0, 0, 1};
    float flight_time = 0.0f;
    uint32_t catch_flags = 0;
    CATCH_PARAMETERS parameters{};
};

// Catch error directions.
constexpr int32_t CATCH_ERROR_LOW = 1;
constexpr int32_t CATCH_ERROR_HIGH = 2;
// Catch flags of the flight record.
constexpr uint32_t CATCH_FLAG_ARRIVAL_MODE = 0x800;
// Stack flag: a catch is pending; controller reason of a pending catch.
constexpr uint32_t BHV_STACK_CATCH_PENDING = BHV_STACK_TOP_LOCKED;
constexpr uint32_t CATCH_PENDING_CONTROL_BIT = 0x2000000;
// Motion flag bits a catch sets: its behaviour runs, the receiver is far.
constexpr uint64_t CATCH_MOTION_RUNNING = 1ull << 18;
constexpr uint64_t CATCH_MOTION_FAR = 1ull << 61;

// The height offset (a fraction of the receiver's height) of an off-target
// pass of the given length (cm): 0 for the sides and for a pass on target.
float Catch_GetErrorHeightOffset(int32_t level, int32_t direction, float pass_length);
// The sideways miss (cm) of a side error; 0 for a low or high one.
float Catch_GetErrorSideLength(int32_t level, int32_t direction, float pass_length);
// Turns a side error (3, 4) into a low or high catch by a random draw; other
// directions stay.
int32_t Catch_ResolveErrorDirection(int32_t level, int32_t direction, int32_t catch_kind);
// The catch height as a fraction of the receiver's height.
float Catch_GetBaseHeightFraction(int32_t catch_kind, bool over_shoulder);
// The receiver has his back to the catch point and the ball comes from
// behind him.
bool AI_IsOverShoulderCatch(AI_QBL_ACTOR* receiver, const KZVECTOR4& catch_point, const KZVECTOR4& release_point);

// Builds and pushes the receiver's BHV_CATCH for a flight; the target holds
// the caller's catch target on entry and the corrected one on return.
// Always 1.
int32_t Bhv_PushCatchForFlight(AI_QBL_ACTOR* receiver, AI_BALL* ball, const CATCH_FLIGHT_RECORD& flight,
                               KZVECTOR4* target);
// Paces the receiver toward the catch point.
void Bhv_UpdateCatchApproach(BHV_CATCH* catch_behaviour, AI_QBL_ACTOR* receiver, int32_t first);

class BHV_CATCHWAIT : public BHV_BASE {
    KZ_CLASS("BHV_CATCHWAIT", BHV_BASE)

    explicit BHV_CATCHWAIT(float now) : start_time(now) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float start_time;
    int32_t released = 0;
};

bool Bhv_IsCatch(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsCatchWait(AI_REF_PTR<BHV_BASE> behaviour);
BHV_CATCHWAIT* Bhv_AsCatchWait(AI_REF_PTR<BHV_BASE> behaviour);

// Holds the receiver still (top locked, controller bit 0x2000000, only the
// sprint bit of the command flags kept) while the passer winds up.
void Catch_PushCatchWait(AI_QBL_ACTOR* receiver);
// Lets the receiver go: pops the wait from the top (unless the top is still
// locked by something pushed above it) or marks a deeper one released.
void Catch_ReleaseCatchWait(AI_QBL_ACTOR* receiver);
int32_t CatchWait_Update(BHV_CATCHWAIT* wait, AI_QBL_ACTOR* actor);

bool Catch_IsTopCatch(AI_QBL_ACTOR* actor);
bool Catch_GetExpectedCatchTime(AI_QBL_ACTOR* actor, float* out);

// Seconds until the ball and the receiver reach the point.
void Catch_GetArrivalTimes(float* ball_time, float* receiver_time, AI_BALL* ball, const KZVECTOR4& point,
                           AI_QBL_ACTOR* receiver);
// Sets or clears the jump bit (bit 0 of the command flags).
void Catch_DecideJump(AI_QBL_ACTOR* receiver, float ball_time, float receiver_time, AI_BALL* ball,
                      int32_t from_behind, int32_t late);
// The receiver's new speed factor for reaching the point with the ball.
float Catch_AdaptSpeed(AI_QBL_ACTOR* receiver, const KZVECTOR4& point, float speed_factor, int32_t close_flag,
                       int32_t far_flag, float ball_time, float receiver_time);
bool Catch_NeedsSideStep(AI_QBL_ACTOR* receiver, const KZVECTOR4& to_point, const KZVECTOR4& to_ball,
                         const KZVECTOR4& point);
// Moves a catch point the receiver would have to back into aside, and keeps
// every catch point off the sideline.
void Catch_AdjustCatchPoint(AI_QBL_ACTOR* receiver, KZVECTOR4* point, AI_BALL* ball);
// Shortens the catch point of a receiver who reaches it too late and moves
// the pass target with it; 1 when it moved.
int32_t Catch_LeadPassTarget(BHV_CATCH* catch_behaviour, AI_ACTOR* passer, AI_QBL_ACTOR* receiver, float time,
                             KZVECTOR4* pass_target);
int32_t Catch_LeadPassTargetForReceiver(AI_ACTOR* passer, AI_QBL_ACTOR* receiver, float time,
                                        KZVECTOR4* pass_target);
