// The jump ball's behaviours: two jumpers, one per team, at the tip
// location and the other eight players in a fixed formation around them.
// The set-up pops every player's behaviours and gives the jumpers their tip
// behaviour and the others their watch behaviour; a jumper then waits for
// the toss, and the computer's jumper reacts after a delay set by the game's
// difficulty.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_QBL_ACTOR;

// A tip location within this distance of mid-court uses the first column
// of the formation.
constexpr float JUMPBALL_MIDCOURT_BAND = 30.48f;
// The formation slot of a team's jumper.
constexpr int32_t JUMPBALL_JUMPER_SLOT = 4;
// The facings of a jumper by his team's attack direction.
constexpr int32_t JUMPBALL_JUMPER_FACING_NEGATIVE = -19115;
constexpr int32_t JUMPBALL_JUMPER_FACING_POSITIVE = -13653;
// The request of the tip.
constexpr int32_t JUMPBALL_TIP_COMMAND = 133;

class BHV_TIPBALL : public BHV_BASE {
    KZ_CLASS("BHV_TIPBALL", BHV_BASE)

    BHV_TIPBALL() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_TRYTOWINTIPBALL : public BHV_BASE {
    KZ_CLASS("BHV_TRYTOWINTIPBALL", BHV_BASE)

    BHV_TRYTOWINTIPBALL() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    // Game-clock time of the tip; -1 until chosen.
    float reaction_time = -1.0f;
};

class BHV_WATCHTIPBALL : public BHV_BASE {
    KZ_CLASS("BHV_WATCHTIPBALL", BHV_BASE)

    BHV_WATCHTIPBALL() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_GOTOWATCHTIPLOCATION : public BHV_BASE {
    KZ_CLASS("BHV_GOTOWATCHTIPLOCATION", BHV_BASE)

    BHV_GOTOWATCHTIPLOCATION(AI_QBL_ACTOR* actor, float delay, int32_t run_out);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 run_out_point{0, 0, 0, 1};
    KZVECTOR4 watch_point{0, 0, 0, 1};
    int32_t watch_facing = 0;
    int32_t delayed_start = 1;
    int32_t started = 0;
    int32_t ambient_started = 0;
    float delay_end_time = 0.0f;
    int32_t run_out_flag = 0;
};

class BHV_GOTOTIPLOCATION : public BHV_BASE {
    KZ_CLASS("BHV_GOTOTIPLOCATION", BHV_BASE)

    BHV_GOTOTIPLOCATION(const KZVECTOR4& point, int32_t facing) : target(point), target_facing(facing) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t arrived = 0;
    KZVECTOR4 target{0, 0, 0, 1};
    int32_t target_facing = 0;
    int32_t assignment[3] = {};
};

// The formation: the offset of a slot (scaled for a jumper) and the point
// an actor takes around the tip location.
KZVECTOR4 JumpBall_GetFormationOffset(AI_QBL_ACTOR* actor, int32_t slot);
int32_t JumpBall_GetFormationSlot(AI_QBL_ACTOR* actor);
KZVECTOR4 JumpBall_GetFormationPoint(AI_QBL_ACTOR* actor);
// Where and facing what the actor must start the animation to end on his
// formation point facing the tip location.
void JumpBall_GetWatchPose(AI_QBL_ACTOR* actor, const ANM_ANIMATION* animation, KZVECTOR4* point, int32_t* facing);
bool JumpBall_GetSlotSideFlag(AI_QBL_ACTOR* actor);
bool JumpBall_AnyTryingToWin();
void JumpBall_PushTryToWin(AI_QBL_ACTOR* actor);
void JumpBall_PushGoToWatchLocation(AI_QBL_ACTOR* actor, float delay);
void JumpBall_PlaceOrWalkToTip(AI_QBL_ACTOR* actor, int32_t jumper);
void JumpBall_StartJumper(AI_QBL_ACTOR* actor);
void JumpBall_StartWatcher(AI_QBL_ACTOR* actor);
// 1 when the jump ball is set up, 0 when none can start.
int32_t JumpBall_Setup();
// The computer jumper's reaction delay bounds at a difficulty level 0-4.
void JumpBall_GetReactionDelayRange(int32_t level, float* minimum, float* maximum);
// The tip location (the jump-ball spot of the game flow).
KZVECTOR4 JumpBall_GetTipLocation();

// The end of the tip and of the free-throw shooter's walk to the line: the
// actor's collision priority back to 0.
void Bhv_EndResetCollisionPriority(AI_QBL_ACTOR* actor);

bool Bhv_HasTipBall(AI_QBL_ACTOR* actor);
bool Bhv_IsTipBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWatchTipBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTryToWinTipBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsObserveLooseBall(AI_REF_PTR<BHV_BASE> behaviour);
