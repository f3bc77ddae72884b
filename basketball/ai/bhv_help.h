// Help defence: a defender who leaves his own man to step up on the ball
// (BHV_STOPBALL), commit to a driver (BHV_HELPCOMMIT) or hedge on a player
// coming off a screen (BHV_HELPHEDGE); the reaction roll they share, the
// pushers of hedges, rotations and switches, the queries that gate and
// cancel help, and the floor geometry that places help defenders.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

// Hedge modes: 0 hedge, 1 show, 2-5 recover, 6 and above finished.
constexpr int32_t BHV_HEDGE_MODE_HEDGE = 0;
constexpr int32_t BHV_HEDGE_MODE_SHOW = 1;
constexpr int32_t BHV_HEDGE_MODE_RECOVER = 2;
constexpr int32_t BHV_HEDGE_MODE_FINISHED = 6;

// The fields every help behaviour carries after its base.
struct BHV_HELP_FIELDS {
    float movement_memo = BHV_DEFENSE_MEMO_START;
    AI_QBL_ACTOR* target = nullptr;
    AI_ACTOR* target_defender = nullptr;
    AI_QBL_ACTOR* second_player = nullptr;
    void* reserved = nullptr;
    float deadline = 0.0f;
    int32_t help_angle = 0;
    int32_t mode = 0;
    int32_t reacts = 0;
    int32_t flag_word = 0;
    int32_t team_word = 0;
    // Arrives within 152.4 cm while set, within 274.32 cm otherwise.
    int32_t near_flag = 0;
    int32_t movement_word = 0;
};

class BHV_STOPBALL : public BHV_BASE, public BHV_HELP_FIELDS {
    KZ_CLASS("BHV_STOPBALL", BHV_BASE)

    BHV_STOPBALL(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_HELPCOMMIT : public BHV_BASE, public BHV_HELP_FIELDS {
    KZ_CLASS("BHV_HELPCOMMIT", BHV_BASE)

    BHV_HELPCOMMIT(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_HELPHEDGE : public BHV_BASE, public BHV_HELP_FIELDS {
    KZ_CLASS("BHV_HELPHEDGE", BHV_BASE)

    BHV_HELPHEDGE(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target, AI_QBL_ACTOR* second, int32_t hedge_flag);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // Whether the defender already steers along with the target while
    // recovering (mode 4); a slow stick off that line is stopped.
    int32_t IsSteeringWithTarget(AI_QBL_ACTOR* actor);

    int32_t guard_mode_4 = 0;
};

// The help reaction roll: a chance from the defender's help rating and the
// difficulty (0.05 at value 0 to 1.0 at 99), scaled by `scale`.
float Help_GetReactionProbability(AI_QBL_ACTOR* actor);
int32_t Help_RollReaction(AI_QBL_ACTOR* actor, float scale);

// Gates and cancellers.
int32_t Bhv_CanStartHelp(const AI_QBL_ACTOR* actor);
int32_t Bhv_CanStartHelpRotate(const AI_QBL_ACTOR* actor);
void Bhv_CancelStopBall(AI_QBL_ACTOR* actor);
void Bhv_CancelHelpCommit(AI_QBL_ACTOR* actor);
void Bhv_CancelFlaggedHedge(AI_QBL_ACTOR* actor);
int32_t Defense_IsHelpBusy(const AI_QBL_ACTOR* actor);
int32_t Defense_IsLeftOpenByRotation(const AI_TEAM* team, const AI_QBL_ACTOR* player);
// Follows rotations from player to player (each target once) to the
// attacker nobody guards; null when nobody rotates.
AI_QBL_ACTOR* Defense_FindRotationChainEnd(const AI_TEAM* team);

// Pushers; each records the help assignment only when its push was taken.
int32_t Bhv_PushStopBall(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target);
int32_t Bhv_PushHelpCommit(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target);
int32_t Bhv_PushHelpHedge(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, AI_QBL_ACTOR* second, int32_t hedge_flag);
int32_t Bhv_PushHelpRotate(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, const KZVECTOR4* point, int32_t kind_word);
int32_t Bhv_PushHelpOnSwitch(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* screen_actor, float duration);

// Geometry.
int32_t Defense_CanSwitchOnto(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* screen_actor);
int32_t HelpHedge_ShouldSwitch(AI_QBL_ACTOR* target, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target_defender);
int32_t HelpHedge_ComputeHedgePoint(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* second, int32_t angle, KZVECTOR4* out);
void HelpHedge_ComputeShowPoint(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target, KZVECTOR4* out,
                                int32_t follow_target);
int32_t HelpHedge_IsInHedgeWindow(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target, int32_t heading);
void Defense_KeepPointAheadOfMatchup(AI_QBL_ACTOR* actor, KZVECTOR4* point, const AI_ACTOR* excluded, int32_t flag);
float Defense_GetClosingSpeed(AI_QBL_ACTOR* actor, const AI_ACTOR* other);
int32_t Defense_IsHeadingToBasket(AI_QBL_ACTOR* actor);
