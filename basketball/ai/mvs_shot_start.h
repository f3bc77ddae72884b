// Starting a shot: the jump shot's classification (distance band, facing,
// heave, fade), the gather step before it, the heave, the pump fake that a
// released shoot button makes of a rising shot, and the close-shot request
// that turns a shot near the basket into a layup or dunk search.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// Classification flags of a jump shot.
constexpr uint32_t SHOT_CLASS_FAR_JUMPER = 0x1;
constexpr uint32_t SHOT_CLASS_SIGNATURE_ITEM = 0x2;
constexpr uint32_t SHOT_CLASS_HEAVE = 0x4;
constexpr uint32_t SHOT_CLASS_MOVE = 0x8;
constexpr uint32_t SHOT_CLASS_STANDING = 0x10;
constexpr uint32_t SHOT_CLASS_BEYOND_35_FEET = 0x20;
constexpr uint32_t SHOT_CLASS_BEYOND_60_FEET = 0x40;
constexpr uint32_t SHOT_CLASS_FADE = 0x80;

// The facts the classification reads.
struct SHOT_CLASSIFY_FACTS {
    bool shootout = false;
    float distance_squared = 0.0f;  // to the attacked basket
    bool facing_away = false;
    int32_t selector = 0;
    bool fade = false;
    bool item_found = false;  // a signature item answered the selector
    bool has_move_request = false;
    float possession_left = 24.0f;
    int32_t game_state = 10;
    float team_basket_distance_squared = 0.0f;
};
uint32_t Shot_ClassifyJumpShotFlags(const SHOT_CLASSIFY_FACTS& facts);
// The classification of the shooter's shot now (no signature item is
// authored yet, so none is found).
uint32_t Shot_ClassifyJumpShot(AI_ACTOR* shooter);

// 0 when no shot could start, 1 when the jump shot started, 2 when a
// gather step started.
int32_t MVS_StartJumpShot(AI_ACTOR* shooter);
int32_t MVS_StartHeave(AI_ACTOR* shooter, uint32_t flags);

// A gather turns the shooter only when the turn is beyond 50 degrees.
constexpr int32_t SHOT_GATHER_MIN_TURN = 9101;
bool Shot_IsGatherTurnWanted(int32_t needed_turn);
// The gather's side: 2 or 3 by the ball hand when one is set; near the
// three-point line 3 for a right-hander and 2 for a left-hander; else 1
// when he faces within 30 degrees of the basket, 3 or 2 by the turn's sign.
int32_t Shot_GetGatherSide(uint64_t ball_hand_bits, bool near_three_point_line, bool left_handed,
                           int32_t turn_to_basket);
// 1 when a gather step started; 0 when refused or no gather fits.
int32_t MVS_StartShotGather(AI_ACTOR* shooter);

class MVS_SHOT_GATHER_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_SHOT_GATHER_STATE, MVS_QBL_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Shot Gather"); }
    int32_t GetStateType() const override { return 81; }
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    float gather_rate = 0.0f;
    int32_t shot_type = 1;
    int32_t follow_up = 0;
};

// The pump fake: the rising shot slows (or freezes when the release is
// less than two frames away) and the shooter keeps the ball.
class MVS_PUMP_FAKE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_PUMP_FAKE_STATE, MVS_QBL_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Pump Fake"); }
    int32_t GetStateType() const override { return 45; }
    void Update() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    int32_t stored_request = 0;
    int32_t stored_argument = 0;
    uint32_t state_bits = 0;
    float turnaround_time = 0.0f;
    KZVECTOR4 pivot{0, 0, 0, 1};
    KZVECTOR4 move_to{0, 0, 0, 1};
};
// The animator rate of a pump fake with the release the time away.
float PumpFake_GetAnimatorRate(float time_to_release, float frame_time);
// Seconds from now to the shot's release; infinity without a shot clip.
float Shot_GetTimeToRelease(AI_ACTOR* shooter);
int32_t MVS_StartPumpFake(AI_ACTOR* shooter);
// Moves the actor's animator by the difference to (x, 0, z); refused in
// the air.
int32_t Mvs_MoveActorTo(AI_ACTOR* actor, float x, float z);

// The request of a close shot: 28 within 152.4 cm, 24 stays, 27 beyond
// 426.72 cm, 32 for a sprinting shooter; -1 when the layup package decides.
int32_t Shot_GetCloseShotRequest(float distance, int32_t request, bool sprinting);
void MVS_ChooseCloseShot(AI_ACTOR* shooter, int32_t request);
// Writes the request, clears the lock bit and runs the motion update now.
void Mvs_RestartWithRequest(AI_ACTOR* actor, int32_t request, int32_t argument);

// The layup families a request searches (0 for a request without them),
// and the mirrored family mask and flags.
uint32_t ShotSelect_GetFamilyMask(int32_t request, int32_t request_value);
uint32_t ShotSelect_MirrorFamilyMask(uint32_t mask);
uint32_t ShotSelect_MirrorFlags(uint32_t flags);
