#include "basketball/ai/bhv_jumpball.h"

#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kJumpBallGameState = 7;
constexpr uint64_t kJumpBallTipLiveFlag = 0x10;
constexpr int32_t kJumpBallUserTipAttempts = 3;
constexpr uint32_t kJumpBallUserControlledTip = 0x20000;
constexpr int32_t kJumpBallInputModeTip = 4;

// (x, z) offsets from the tip location by [attack direction positive?][slot][column].
constexpr float kJumpBallFormation[2][5][2][2] = {
    {{{-60.96f, 609.6f}, {-243.84f, 60.96f}},
     {{-350.52f, 91.44f}, {76.2f, -304.8f}},
     {{335.28f, 45.72f}, {259.08f, 45.72f}},
     {{-91.44f, 335.28f}, {91.44f, 274.32f}},
     {{45.72f, 64.008f}, {76.2f, 64.008f}}},
    {{{91.44f, -548.64f}, {-243.84f, -60.96f}},
     {{-350.52f, -60.96f}, {-91.44f, 289.56f}},
     {{335.28f, -76.2f}, {259.08f, -45.72f}},
     {{-91.44f, -335.28f}, {-45.72f, -304.8f}},
     {{45.72f, -64.008f}, {76.2f, -64.008f}}},
};

// Reaction delays of the computer's jumper over difficulty 0..4.
constexpr float kJumpBallMinimumDelay[5] = {0.10f, 0.05f, 0.0f, 0.0f, 0.0f};
constexpr float kJumpBallMaximumDelay[5] = {0.20f, 0.20f, 0.16f, 0.12f, 0.08f};

float JumpBallNow() { return Bhv_GetGameTime(); }

bool JumpBallIsTeamJumper(AI_QBL_ACTOR* actor) { return JumpBall_IsJumper(actor); }

AI_QBL_ACTOR* JumpBallTeamJumper(const AI_QBL_ACTOR* actor) {
    for (int32_t i = 0; i < 2; ++i) {
        AI_QBL_ACTOR* jumper = JumpBall_GetJumper(i);
        if (jumper && jumper->team == actor->team) return jumper;
    }
    return nullptr;
}

int32_t JumpBallPositionNumber(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? player->position_slot : 0;
}

int32_t JumpBallWrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

int32_t JumpBallHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to) {
    return static_cast<int32_t>(AI_HeadingOf(to.x - from.x, to.z - from.z) & 0xffffu);
}

void JumpBallClearCommand(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.inputFlags = 0;
        controller->input.stickSpeed = 0.0f;
    }
}

void JumpBallSetMotionFlag(AI_QBL_ACTOR* actor, uint64_t bits, bool on) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    if (!motion) return;
    if (on)
        motion->qbl_flags |= bits;
    else
        motion->qbl_flags &= ~bits;
}

void JumpBallClearSecondFlag(AI_QBL_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->second_flags &= ~1u;
}

// Pops everything and pushes the behaviour unless its class is on the stack.
template <class BEHAVIOUR>
void JumpBallStart(AI_QBL_ACTOR* actor, bool jumper) {
    if (Bhv_FindActorBehaviour(actor, Bhv_IsClass<BEHAVIOUR>)) return;
    AI_ResetActorForWarp(actor);
    Bhv_PopBehaviour(actor);
    if (BEHAVIOUR* behaviour = AI_New<BEHAVIOUR>()) Bhv_PushActorBehaviour(actor, behaviour);
    JumpBall_PlaceOrWalkToTip(actor, jumper ? 1 : 0);
    if (uint32_t* word = CoachSatisfaction_GetActorWord(actor)) *word &= ~1u;
}

}  // namespace

KZVECTOR4 JumpBall_GetTipLocation() { return Mvs_GetJumpBallSpot(); }

KZVECTOR4 JumpBall_GetFormationOffset(AI_QBL_ACTOR* actor, int32_t slot) {
    if (slot < 0 || slot > JUMPBALL_JUMPER_SLOT) slot = JUMPBALL_JUMPER_SLOT;
    const int32_t table = AI_GetActorAttackDirection(actor) > 0 ? 1 : 0;
    const int32_t column = std::fabs(JumpBall_GetTipLocation().z) <= JUMPBALL_MIDCOURT_BAND ? 0 : 1;
    const float* offset = kJumpBallFormation[table][slot][column];
    const float scale = JumpBallIsTeamJumper(actor) ? actor->body_scales[0] * actor->body_scales[5] : 1.0f;
    return KZVECTOR4{offset[0] * scale, 0.0f, offset[1] * scale, 0.0f};
}

int32_t JumpBall_GetFormationSlot(AI_QBL_ACTOR* actor) {
    if (JumpBallIsTeamJumper(actor)) return JUMPBALL_JUMPER_SLOT;
    int32_t position = JumpBallPositionNumber(actor);
    // The centre who is not jumping takes the jumper's place in the formation.
    if (position == 5) {
        const AI_QBL_ACTOR* jumper = JumpBallTeamJumper(actor);
        if (jumper) position = JumpBallPositionNumber(const_cast<AI_QBL_ACTOR*>(jumper));
    }
    const int32_t slot = position - 1;
    return slot < 0 ? 0 : (slot > JUMPBALL_JUMPER_SLOT ? JUMPBALL_JUMPER_SLOT : slot);
}

KZVECTOR4 JumpBall_GetFormationPoint(AI_QBL_ACTOR* actor) {
    const KZVECTOR4 tip = JumpBall_GetTipLocation();
    const KZVECTOR4 offset = JumpBall_GetFormationOffset(actor, JumpBall_GetFormationSlot(actor));
    return KZVECTOR4{tip.x + offset.x, 0.0f, tip.z + offset.z, 1.0f};
}

void JumpBall_GetWatchPose(AI_QBL_ACTOR* actor, const ANM_ANIMATION* animation, KZVECTOR4* point, int32_t* facing) {
    const KZVECTOR4 end = JumpBall_GetFormationPoint(actor);
    int32_t g = JumpBallHeadingTo(end, JumpBall_GetTipLocation());
    if (JumpBallIsTeamJumper(actor))
        g = AI_GetActorAttackDirection(actor) < 1 ? JUMPBALL_JUMPER_FACING_NEGATIVE : JUMPBALL_JUMPER_FACING_POSITIVE;
    ANM_ROOT_MOTION root{};
    if (animation) Anm_GetRootMotionDeltaLooped(&root, animation, 0.0f, animation->duration);
    const float scale = animation && actor->animator ? Anm_GetSkeletonScaleFactor(actor->animator, animation) : 1.0f;
    const KZVECTOR4 travel =
        Anm_TurnXZ(KZVECTOR4{root.displacement.x * scale, 0, root.displacement.z * scale, 0}, g - root.turn);
    *point = KZVECTOR4{end.x - travel.x, 0.0f, end.z - travel.z, 1.0f};
    *facing = JumpBallWrap16(g - root.turn);
}

bool JumpBall_GetSlotSideFlag(AI_QBL_ACTOR* actor) {
    if (JumpBallIsTeamJumper(actor)) return AI_GetActorAttackDirection(actor) < 0;
    const KZVECTOR4 offset = JumpBall_GetFormationOffset(actor, JumpBall_GetFormationSlot(actor));
    const bool same_sign = (offset.x >= 0.0f) == (offset.z >= 0.0f);
    const bool wider = std::fabs(offset.x) >= std::fabs(offset.z);
    return same_sign ? wider : !wider;
}

bool JumpBall_AnyTryingToWin() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (Bhv_FindActorBehaviour(actor, Bhv_IsTryToWinTipBall)) return true;
    return false;
}

void JumpBall_PushTryToWin(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) controller->flags |= 0x1u;
    JumpBallClearCommand(actor);
    Bhv_PopBehaviour(actor);
    if (BHV_TRYTOWINTIPBALL* behaviour = AI_New<BHV_TRYTOWINTIPBALL>()) Bhv_PushActorBehaviour(actor, behaviour);
    Col_SetJumpWord(actor, 0);
}

void JumpBall_PushGoToWatchLocation(AI_QBL_ACTOR* actor, float delay) {
    Bhv_PopBehaviour(actor);
    if (CON_CONTROLLER* controller = actor->controller) controller->flags |= 0x10u;
    JumpBallClearCommand(actor);
    if (BHV_GOTOWATCHTIPLOCATION* walk = AI_New<BHV_GOTOWATCHTIPLOCATION>(actor, delay, 0))
        Bhv_PushActorBehaviour(actor, walk);
}

void JumpBall_PlaceOrWalkToTip(AI_QBL_ACTOR* actor, int32_t jumper) {
    const int32_t state = GameType_GetGameState();
    if ((state == 3 || state == 11) && jumper) Col_SetJumpWord(actor, 1000);
    // No position assignment hands out watch animations yet: the pose is the
    // formation point facing the tip location.
    KZVECTOR4 point{};
    int32_t facing = 0;
    JumpBall_GetWatchPose(actor, nullptr, &point, &facing);
    if (!GameType_IsActive()) {
        AI_WarpActorTo(actor, point.x, point.z);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(facing) & 0xffffu);
        return;
    }
    JumpBallClearSecondFlag(actor);
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, 0, 0);
    if (BHV_GOTOTIPLOCATION* walk = AI_New<BHV_GOTOTIPLOCATION>(point, facing)) Bhv_PushActorBehaviour(actor, walk);
}

void JumpBall_StartJumper(AI_QBL_ACTOR* actor) { JumpBallStart<BHV_TIPBALL>(actor, true); }
void JumpBall_StartWatcher(AI_QBL_ACTOR* actor) { JumpBallStart<BHV_WATCHTIPBALL>(actor, false); }

int32_t JumpBall_Setup() {
    if (!JumpBall_CanStart()) return 0;
    AI_QBL_ACTOR* first = JumpBall_GetJumper(0);
    AI_QBL_ACTOR* second = JumpBall_GetJumper(1);
    if (!first || !second) return 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (!actor->AsPlayer() || actor->kind != AI_KIND_COURT_PLAYER) continue;
        if (actor->motion_data) actor->motion_data->flags &= ~0x2000u;
        Bhv_PopBehaviour(actor);
        if (actor == first || actor == second)
            JumpBall_StartJumper(actor);
        else
            JumpBall_StartWatcher(actor);
    }
    return 1;
}

void JumpBall_GetReactionDelayRange(int32_t level, float* minimum, float* maximum) {
    const float x = static_cast<float>(level < 0 ? 0 : (level > 4 ? 4 : level)) / 4.0f;
    *minimum = AI_EvaluateDifficultyCurveAt(kJumpBallMinimumDelay, x);
    *maximum = AI_EvaluateDifficultyCurveAt(kJumpBallMaximumDelay, x);
}

// ---- classes ----

int32_t BHV_TIPBALL::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
    if (GameType_GetGameState() != kJumpBallGameState) return BHV_RESULT_FINISHED;
    if (Mvs_IsInJumpBall(actor)) {
        JumpBallSetMotionFlag(actor, kJumpBallTipLiveFlag, true);
        if (JumpBall_AnyTryingToWin()) {
            JumpBall_PushTryToWin(actor);
            return BHV_RESULT_RUN_AGAIN;
        }
    }
    return 0;
}

void Bhv_EndResetCollisionPriority(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->push_priorities[0] = 0;
}

void BHV_TIPBALL::End(AI_QBL_ACTOR* actor) {
    Col_SetJumpWord(actor, 0);
    Bhv_EndResetCollisionPriority(actor);
}

int32_t BHV_TRYTOWINTIPBALL::Update(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor->controller;
    if (controller && JumpBall_GetTipAttemptCount() < kJumpBallUserTipAttempts && controller->slot != -1 &&
        !(controller->flags & kJumpBallUserControlledTip)) {
        controller->controlMode = kJumpBallInputModeTip;
        controller->input.request = 0;
        return BHV_RESULT_FINISHED;
    }
    if (reaction_time >= 0.0f && JumpBallNow() >= reaction_time) {
        if (controller) {
            controller->input.request = JUMPBALL_TIP_COMMAND;
            controller->input.stickSpeed = 0.0f;
        }
        JumpBallClearSecondFlag(actor);
        JumpBall_SetTipAttemptCount(0);
        return BHV_RESULT_FINISHED;
    }
    if (reaction_time < 0.0f && TipAnim_CanReachBall(actor)) {
        float minimum = 0.0f;
        float maximum = 0.0f;
        JumpBall_GetReactionDelayRange(static_cast<int32_t>(AI_GetDifficultyFraction() * 4.0f + 0.5f), &minimum,
                                       &maximum);
        const float u = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
        reaction_time = JumpBallNow() + minimum + u * (maximum - minimum);
    }
    JumpBallSetMotionFlag(actor, kJumpBallTipLiveFlag, true);
    return 0;
}

void BHV_TRYTOWINTIPBALL::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->flags &= ~0x11u;
    JumpBallSetMotionFlag(actor, kJumpBallTipLiveFlag, false);
    Col_SetJumpWord(actor, 0);
}

int32_t BHV_WATCHTIPBALL::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, 5, 0);
    return GameType_GetGameState() != kJumpBallGameState ? BHV_RESULT_FINISHED : 0;
}

void BHV_WATCHTIPBALL::End(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.inputFlags &= ~0x1u;
    Col_SetJumpWord(actor, 0);
}

BHV_GOTOWATCHTIPLOCATION::BHV_GOTOWATCHTIPLOCATION(AI_QBL_ACTOR* actor, float delay, int32_t run_out)
    : run_out_flag(run_out) {
    watch_point = JumpBall_GetFormationPoint(actor);
    watch_facing = JumpBallHeadingTo(watch_point, KZVECTOR4{0, 0, 0, 1});
    const float z = actor->position.z;
    const float sigma = z < 0.0f ? -1.0f : 1.0f;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // Near or beyond the +x sideline for a player close to mid-court, so that
    // he walks round the crowd at the centre circle.
    const float z_prime = z - sigma * (0.1f * (court->HalfLength - std::fabs(z)) + 91.44f);
    run_out_point = KZVECTOR4{court->HalfWidth + 182.88f - sigma * z_prime, 0.0f, z_prime, 1.0f};
    delay_end_time = JumpBallNow() + delay;
}

bool Bhv_HasTipBall(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsTipBall));
}
bool Bhv_IsTipBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_TIPBALL::ClassId); }
bool Bhv_IsWatchTipBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_WATCHTIPBALL::ClassId); }
bool Bhv_IsTryToWinTipBall(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_TRYTOWINTIPBALL::ClassId);
}
bool Bhv_IsObserveLooseBall(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_OBSERVELOOSEBALL"));
}
