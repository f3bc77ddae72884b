// The double team: a second defender sent at the ball handler runs
// BHV_DOUBLETEAM toward an approach point beside the handler's own
// defender. With it, the movement and reaction operations the defence
// updates share: the guarded move-to-point request, the steal approach
// hold, whether a boxing-out defender may crash the boards, the effective
// ball holder during a pass, post-up defence steering and the break-off of
// off-ball contact.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

class BHV_DOUBLETEAM : public BHV_BASE {
    KZ_CLASS("BHV_DOUBLETEAM", BHV_BASE)

    BHV_DOUBLETEAM(AI_QBL_ACTOR* ball_handler, int32_t double_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 handler_position{0, 0, 0, 1};
    float distance_memo = 3.4028235e38f;
    float approach_value = -1.0f;
    AI_QBL_ACTOR* handler = nullptr;
    int32_t kind = 0;
    int32_t stop = 0;
    float start_time = 0.0f;
    int32_t engaged = 0;
};

int32_t Bhv_PushDoubleTeam(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind);
// Both defenders trap the target: team defence's help state becomes the
// running double team with the second defender remembered.
void AI_StartDoubleTeam(AI_QBL_ACTOR* first, AI_QBL_ACTOR* target, AI_QBL_ACTOR* second);
// Asks the topmost double team to end (a special kind stays when asked to).
void Bhv_StopDoubleTeam(AI_QBL_ACTOR* defender, int32_t keep_special);
// The handler's own defender, else the designated second defender, else a
// teammate already doubling; never the defender himself.
AI_QBL_ACTOR* Defense_FindDoubleTeamPartner(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler);
// The approach point beside the partner; 1 when the handler moves (gear 3+).
int32_t Defense_ComputeDoubleTeamPoint(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* partner, AI_QBL_ACTOR* handler,
                                       KZVECTOR4* out);
int32_t Defense_RequestMoveToPoint(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, const KZVECTOR4& point, int32_t a,
                                   int32_t b, int32_t keep_going);
void Steal_HoldNearStationaryHandler(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target, KZVECTOR4* point, float distance);
int32_t Rebound_CanCrashBoards(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent, const KZVECTOR4& ball_point,
                               int32_t crash_limit);
AI_QBL_ACTOR* AI_GetEffectiveBallHolder();
int32_t Mvs_IsLateInPass(AI_QBL_ACTOR* actor);
int32_t Defense_UpdatePostDefenseSteering(AI_QBL_ACTOR* defender);
void Defense_BreakOffBallContact(AI_QBL_ACTOR* defender, const AI_QBL_ACTOR* except);
