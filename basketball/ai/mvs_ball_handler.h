// The ball handler: the state of a player who holds the ball. Every dribble
// is a slot of the "animgraph_dribbler" graph; each frame the state turns
// the stick, the buttons and the court situation into request bits for the
// graph and shapes what the graph plays.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_anim_graph_state.h"
#include "kzlibrary/core/kzcrc.h"

struct ANIM_GRAPH;
struct ANIM_GRAPH_SLOT;
struct ANIM_GRAPH_TRANSITION;

class MVS_BALL_HANDLER_STATE : public MVS_ANIM_GRAPH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_BALL_HANDLER_STATE, MVS_ANIM_GRAPH_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("BallHandler"); }
    int32_t GetStateType() const override { return 1; }
    // Takes the dribbler graph's slot that fits how the player moves and
    // plays it; the profile flags come from his speed rating.
    void Start() override;
    // Without the ball (or off the court) the player returns to his default
    // state; otherwise the stick becomes a request and the graph may move on
    // at the current slot's bounce windows.
    void Update() override;

    const ANIM_GRAPH* graph = nullptr;
    // The animation time the last update saw, for the trigger test.
    float lastTime = 0.0f;

    // The profile flags of the player's speed tier, body and handling.
    uint32_t flags = 0;
    float rateScale = 1.0f;
    float hesitationUntil = -1.0f;
    float releaseTimer = 99.0f;
    int32_t stickLevel = 6;
    int32_t nearBasket = 0;
    int32_t pathBlocked = 0;
};

MVS_STATE* Mvs_CreateBallHandlerState(AI_ACTOR* actor);

// The dribble mode's row: modes above 31 read row 31, negative ones row 0.
uint32_t Mvs_GetBallHandlerModeFlags(int32_t mode);
uint32_t Mvs_GetBallHandlerAcceptedRequests(int32_t mode);

struct MVS_SPEED_TIER {
    int32_t tier;      // 0 slow, 1 medium, 2 fast
    float speed;       // cm/s
    float rateScale;   // playback scale against the tier's reference speed
    uint32_t flags;    // 0x1800, 0x1400 or 0x0c00
};
// The player's top dribbling speed from his speed rating (0..1) and the
// gameplay speed slider (0..1), measured against his size scale.
MVS_SPEED_TIER Mvs_GetSpeedTierForRating(float speed_rating, float slider, float size_scale);

// Near the basket he attacks: entering needs less than 33 ft, leaving 35 ft
// or more, so the answer does not flicker at the edge.
int32_t Mvs_UpdateNearBasket(int32_t near_basket, float distance);

// The area ahead of the ball handler that an opponent blocks: longer and
// wider once blocked, so a defender at the edge does not flicker in and out.
struct MVS_PATH_TRAPEZOID {
    float length;
    float nearHalfWidth;
    float farHalfWidth;
};
MVS_PATH_TRAPEZOID Mvs_GetPathTrapezoid(int32_t was_blocked);
// Whether the point (relative to the actor, in the frame of the heading)
// lies inside the trapezoid.
bool Mvs_IsInPathTrapezoid(const MVS_PATH_TRAPEZOID& trapezoid, float along, float across);

// The request bits a dribble move asks for.
struct MVS_MOVE_REQUEST_BITS {
    uint32_t request = 0;
    uint32_t secondary = 0;
    int32_t angle = 0;
};
// Moves 84..102 (101 excepted) map to request bits when their condition on
// the dribble mode and the motion flags holds; false otherwise.
bool Mvs_GetMoveRequestBits(int32_t move, int32_t mode, uint32_t motion_flags, MVS_MOVE_REQUEST_BITS* out);

// Sets the actor's motion level (0-6: 1 walking, 3 and above running).
void Mvs_SetMotionLevel(AI_ACTOR* actor, int32_t level);

// The hand lock of a dribble: at each beat near the basket, while running,
// the ball keeps to the hand for a moment (lock time 150, weight 0.25); the
// next ball-hand token ends a lock the beat started.
void Mvs_BallHandlerStartHoldLock(AI_ACTOR* actor);
void Mvs_BallHandlerEndHoldLock(AI_ACTOR* actor);

// The dribbler graph's name.
constexpr string_crc MVS_DRIBBLER_GRAPH = KZStringCrcConst("animgraph_dribbler");
// A loaded animation graph by name with its slots' animations resolved; null
// when no package holds it.
const ANIM_GRAPH* Mvs_FindAnimGraph(string_crc name);
// The dribble mode of a slot (bits 0-6, signed).
int32_t Mvs_GetSlotMode(const ANIM_GRAPH_SLOT* slot);
// The request bits of a transition condition (0 and 1 take any request).
uint32_t Mvs_GetBallHandlerConditionMask(int32_t condition);
// The request of the stick and the move asked for: a move's bits when it
// has some, else drive (0x2) from a stick of 0.3 or more, turning back
// (0x40) when it points away from the basket, else idle (0x1).
uint32_t Mvs_DecideBallHandlerRequest(float stick_magnitude, uint32_t stick_direction, uint32_t basket_heading,
                                      int32_t move, int32_t mode, uint32_t motion_flags);

class MVS_ANIM_GRAPH_BASE_STATE;
// The ball handler's way into a post-up (move 70): blocked in modes without
// flag 0x20000 and during the state's first 0.1 s. An armed handler asks
// for it by itself; a request made while blocked arms it for later. True
// when a post-up state started.
bool Mvs_CheckBallHandlerPostupEntry(MVS_ANIM_GRAPH_BASE_STATE* state, AI_QBL_ACTOR* actor, uint32_t mode_flags,
                                     float time_in_state);
