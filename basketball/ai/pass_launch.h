// Placing and launching a pass: once the receiver, the candidate and the
// animation are chosen, the animation is turned so that the ball leaves the
// hand toward the target, played, and the pass state's launch record is
// filled; at the release token the launch puts the ball into flight (or
// straight into the receiver's hands when the flight is under a frame).
#pragma once

#include <cstdint>

#include "basketball/ai/pass_anim_table.h"
#include "basketball/ai/pass_setup.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PassData;
struct PASS_CATCH_PREDICTION;

// A stored turn meaning "none".
constexpr uint32_t PASS_NO_STORED_TURN = 0x80000000u;
// Node flag bits the placement reads.
constexpr uint64_t PASS_NODE_KEEP_HEADING = 1ull << 40;
constexpr uint64_t PASS_NODE_MULTI_ACTOR = 1ull << 42;
constexpr uint64_t PASS_NODE_NOTIFY_BIT = 1ull << 4;
constexpr uint64_t PASS_NODE_FLAGGED = 1ull << 10;
constexpr uint64_t PASS_NODE_CLEAR_COLLISION = 1ull << 13;
// Choice flag bits.
constexpr uint32_t PASS_CHOICE_MOVING_TARGET = 0x200000;
constexpr uint32_t PASS_CHOICE_NO_CATCH_PREPARATION = 0x100;  // bit 0 of the second byte
constexpr uint32_t PASS_CHOICE_CURVED = 0x2000;
constexpr uint32_t PASS_CHOICE_FREE_THROW = 0x8;
constexpr uint32_t PASS_CHOICE_LEAD = 0x1000;
constexpr uint32_t PASS_CHOICE_CLOSE_RANGE = 0x400000;
// Ball flags the launch keeps.
constexpr uint32_t PASS_BALL_CURVED_FLIGHT = 0x2000000;
constexpr uint32_t PASS_BALL_ONLINE_MARK = 0x4000000;
constexpr uint32_t PASS_BALL_BOOKKEEPING = 0x600000;

// The animation search's answer: the chosen node (a pass table entry) and
// how it is to be played.
struct PASS_ANIMATION_CHOICE {
    PASS_ANIM_CHOICE search{};
    KZVECTOR4 start_offset{0, 0, 0, 0};
    uint32_t stored_turn = 0;  // 0 or PASS_NO_STORED_TURN: none
    float start_time = 0.0f;
    const PASS_ANIM_ENTRY* node = nullptr;
    uint64_t option_word = 0;  // bits 1-3: a flagged animation
    int32_t mirrored = 0;
};

// The clip of the chosen node (its mirror when chosen mirrored), or null.
const ANM_ANIMATION* Pass_GetChoiceAnimation(const PASS_ANIMATION_CHOICE& choice);

void MVS_LaunchPassAnimation(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* choice,
                             PASS_ANIMATION_CHOICE* animation, uint32_t heading,
                             const PASS_CATCH_PREDICTION& prediction, int32_t time_offset, int32_t lead);
uint32_t MVS_GetPassAnimationHeading(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_CHOICE_RECORD& choice,
                                     const PASS_ANIMATION_CHOICE& animation, uint32_t heading,
                                     const KZVECTOR4& target);
KZVECTOR4 MVS_GetPassReleasePoint(AI_ACTOR* passer, const PASS_ANIMATION_CHOICE& animation, uint32_t turn);
void MVS_PlayPassAnimation(AI_ACTOR* passer, const PASS_CHOICE_RECORD& choice,
                           const PASS_ANIMATION_CHOICE& animation, uint32_t turn);
// At the release token: the ball leaves the hands. False when the state has
// no active launch record or the passer no ball.
bool MVS_LaunchPass(AI_ACTOR* passer);

// The turn speed after the release (16-bit units a second, within ±32768):
// what the stored turn leaves to do between the release and the clip's end
// less 1/6 s; 0 without a stored turn or time.
float Pass_ComputeTurnSpeed(float release_time, float length, uint32_t turn, uint32_t stored_turn,
                            uint32_t direction);
// The trajectory a pass of the kind flies: a bounce pass too short (under
// 152.4 cm), too long (over 1524 cm) or too quick (under 0.1 s) flies direct.
int32_t Pass_GetLaunchTrajectoryKind(int32_t kind, float floor_distance_squared, float flight_time);
// 1 fast (speed value above 0.9), 0 from 0.25 to 0.9, 2 slow.
uint8_t Pass_GetSpeedClass(float speed_value);
// The length of the quick-pass chain.
int32_t Pass_GetQuickPassChain();
