#include "basketball/ai/bhv_defense_classes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/world_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kDefenseSavedCommandCleared = 0x1u | 0x2u | 0x8u | 0x2000u;
constexpr float kDefensePickupMargin = -45.72f;
constexpr float kDefenseWaitStillSpeed = 0.2f;
constexpr float kDefenseWaitTopSpeed = 457.2f;
constexpr float kDefenseWaitThrottleCap = 0.635f;
constexpr float kDefenseDelayThrottleCap = 0.625f;
constexpr float kWalkBackFastRetreat = -91.44f;
constexpr float kWalkBackWalkThrottle = 0.41f;

float DefenseNow() { return Bhv_GetGameTime(); }

CON_COMMAND* DefenseCommandOf(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

}  // namespace

// ---- motion data readings

uint64_t Bhv_GetMotionFlags(const AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = actor ? Mvs_GetQblData(const_cast<AI_ACTOR*>(actor)) : nullptr;
    return motion ? motion->qbl_flags : 0;
}

void Bhv_ClearMotionFlags(AI_ACTOR* actor, uint64_t bits) {
    if (MVS_QBL_ACTOR_DATA* motion = actor ? Mvs_GetQblData(actor) : nullptr) motion->qbl_flags &= ~bits;
}

void Bhv_SetMotionFlags(AI_ACTOR* actor, uint64_t bits) {
    if (MVS_QBL_ACTOR_DATA* motion = actor ? Mvs_GetQblData(actor) : nullptr) motion->qbl_flags |= bits;
}

float Bhv_GetMotionSpeed(const AI_ACTOR* actor) {
    return actor && actor->motion_data ? actor->motion_data->desired_speed : 0.0f;
}

int32_t Bhv_GetMovementGear(const AI_ACTOR* actor) {
    return actor && actor->motion_data ? actor->motion_data->speed_class : 0;
}

// ---- the shared ends

void Bhv_RestoreSavedCommand(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return;
    CON_COMMAND* command = DefenseCommandOf(actor);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (command && stack && actor->controller->slot == -1) {
        command->inputFlags &= ~kDefenseSavedCommandCleared;
        command->stickSpeed = stack->saved_command.stickSpeed;
        command->stickDirection = stack->saved_command.stickDirection;
        stack->saved_command = *command;
    }
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT | BHV_DEFENSE_HELP_BIT);
}

void Bhv_EndHelpOfKind(AI_QBL_ACTOR* actor, int32_t help_kind) {
    if (actor == nullptr) return;
    if (AI_IsActorOnDefense(actor)) {
        TEAM_HELP_ENTRY* entry = TeamAi_GetHelpEntry(actor->team, TeamAi_GetActorPositionSlot(actor));
        if (entry && entry->kind == help_kind) *entry = TEAM_HELP_ENTRY{nullptr, 0, 0};
    }
    Bhv_MarkDefenseResumed(actor);
    Bhv_RestoreSavedCommand(actor);
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT);
}

// ---- BHV_DEFENSE

BHV_DEFENSE::BHV_DEFENSE(AI_QBL_ACTOR* actor) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    (void)actor;
    info = new (std::nothrow) AI_DEFENSE_INFO();
    if (info == nullptr) return;
    const float basket = static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ;
    const KZVECTOR4 basket_point{0.0f, 0.0f, basket, 1.0f};
    info->SetLocationTarget(DEFENSE_SLOT_SPOT, basket_point);
    info->SetLocationTarget(DEFENSE_SLOT_SECOND, basket_point);
    info->SetPropTarget(DEFENSE_SLOT_BALL, AI_GetGameBall());
}

BHV_DEFENSE::~BHV_DEFENSE() {
    delete info;
    info = nullptr;
}

void BHV_DEFENSE::End(AI_QBL_ACTOR* actor) { Bhv_RestoreSavedCommand(actor); }

// ---- BHV_DEFENSEWAITTIME

BHV_DEFENSEWAITTIME::BHV_DEFENSEWAITTIME(AI_QBL_ACTOR* actor, float duration) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    end_time = DefenseNow() + duration;
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    const bool ai_driven = actor && actor->controller && actor->controller->slot == -1;
    const bool in_multi_actor = actor && actor->motion_data && (actor->motion_data->second_flags & 0x1u);
    const float motion_speed = Bhv_GetMotionSpeed(actor);
    if (ai_driven && !in_multi_actor && stack) {
        throttle = motion_speed < kDefenseWaitStillSpeed ? 0.0f : stack->saved_command.stickSpeed;
        direction = static_cast<int32_t>(stack->saved_command.stickDirection);
    } else if (motion_speed <= 0.0f || actor == nullptr) {
        throttle = 0.0f;
        direction = AI_GetOffenseDirection() > 0 ? 0 : 32768;
    } else {
        const float speed = std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
        throttle = std::clamp(speed / kDefenseWaitTopSpeed, 0.401f, 0.626f);
        direction = static_cast<int32_t>(Defense_HeadingOf(actor->velocity.x, actor->velocity.z));
    }
    throttle = std::min(throttle, kDefenseWaitThrottleCap);
}

// ---- BHV_DEFENSEDELAY

BHV_DEFENSEDELAY::BHV_DEFENSEDELAY(float duration, float limited_phase, int32_t hold_direction)
    : BHV_BASE(BHV_FLAG_DEFENSIVE),
      stop_time(DefenseNow() + limited_phase),
      end_time(DefenseNow() + duration),
      direction(hold_direction) {}

int32_t BHV_DEFENSEDELAY::Update(AI_QBL_ACTOR* actor) {
    const float now = DefenseNow();
    if (end_time < now) return BHV_RESULT_FINISHED;
    CON_COMMAND* command = DefenseCommandOf(actor);
    if (command == nullptr) return 0;
    command->inputFlags &= ~CON_COMMAND_SPRINT;
    command->stickSpeed = now >= stop_time ? 0.0f : std::min(command->stickSpeed, kDefenseDelayThrottleCap);
    if (direction != BHV_DEFENSE_KEEP_DIRECTION) command->stickDirection = static_cast<uint32_t>(direction) & 0xFFFFu;
    return 0;
}

// ---- BHV_WALKBACK

BHV_WALKBACK::BHV_WALKBACK(AI_QBL_ACTOR* actor) {
    const float along = actor ? actor->velocity.z * static_cast<float>(AI_GetOffenseDirection()) : 0.0f;
    if (along >= kWalkBackFastRetreat) {
        const float r = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
        start_time = DefenseNow() + 0.1f + 0.2f * r;
    }
}

AI_ACTOR* BHV_WALKBACK::FindMan(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return nullptr;
    AI_ACTOR* man = AI_GetPlayerMatchedAgainst(actor);
    if (man == nullptr) {
        if (actor->kind != AI_KIND_COURT_PLAYER) return nullptr;
        man = AI_GetAssignedMatchup(actor);
        if (man == nullptr) return nullptr;
    }
    const CON_COMMAND* command = DefenseCommandOf(actor);
    const float lead = command && (command->inputFlags & CON_COMMAND_SPRINT) ? 304.8f : 152.4f;
    const float d = static_cast<float>(AI_GetOffenseDirection());
    const float h = (man->position.z - d * lead) * d;
    if (h >= d * 1127.76f && h >= d * actor->position.z) return nullptr;
    return man;
}

int32_t BHV_WALKBACK::Update(AI_QBL_ACTOR* actor) {
    const AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (possessor && actor && possessor->team == actor->team) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (DefenseNow() < start_time) return 0;
    CON_COMMAND* command = DefenseCommandOf(actor);
    if (command == nullptr) return 0;
    command->inputFlags &= ~CON_COMMAND_SPRINT;
    const uint32_t own_basket = AiTeam_GetAttackDirection(actor->team) > 0 ? 32768u : 0u;
    AI_ACTOR* man = FindMan(actor);
    if (man) {
        command->stickSpeed = 1.0f;
        command->stickDirection = own_basket;
        if (Bhv_GetMotionSpeed(man) <= 0.0f) command->inputFlags |= CON_COMMAND_SPRINT;
    } else if (walking) {
        command->stickSpeed = kWalkBackWalkThrottle;
        command->stickDirection = own_basket;
    } else {
        command->stickSpeed = 0.0f;
        if (Bhv_GetMotionSpeed(actor) > 0.0f) walking = 1;
    }
    return 0;
}

// ---- steals, charges, fouls

BHV_STEAL::BHV_STEAL(AI_QBL_ACTOR* steal_target, int32_t steal_kind)
    : BHV_BASE(BHV_FLAG_DEFENSIVE), test(Mvs_IsInStealState), start_time(0.0f), target(steal_target), kind(steal_kind) {}

void BHV_STEAL::End(AI_QBL_ACTOR* actor) { Bhv_RestoreSavedCommand(actor); }

BHV_STEALPASS::BHV_STEALPASS(AI_QBL_ACTOR* pass_passer, const KZVECTOR4& pass_point, int32_t steal_kind)
    : BHV_BASE(BHV_FLAG_DEFENSIVE | BHV_FLAG_ACTOR_MARK),
      point(pass_point),
      passer(pass_passer),
      test(Mvs_IsInStealPassState),
      kind(steal_kind) {}

void BHV_STEALPASS::End(AI_QBL_ACTOR* actor) { Bhv_RestoreSavedCommand(actor); }

BHV_TAKECHARGE::BHV_TAKECHARGE(AI_QBL_ACTOR* charge_target, int32_t charge_kind)
    : BHV_BASE(BHV_FLAG_DEFENSIVE), target(charge_target), kind(charge_kind), deadline(DefenseNow() + 2.0f) {}

void BHV_TAKECHARGE::End(AI_QBL_ACTOR* actor) {
    if (CON_COMMAND* command = DefenseCommandOf(actor)) command->inputFlags &= ~(0x10u | 0x800u);
    Bhv_RestoreSavedCommand(actor);
}

BHV_INTENTIONALFOUL::BHV_INTENTIONALFOUL() : BHV_BASE(BHV_FLAG_DEFENSIVE) {}

void BHV_INTENTIONALFOUL::End(AI_QBL_ACTOR* actor) {
    if (actor && actor->controller) actor->controller->aiOverride &= ~0x100u;
    Bhv_RestoreSavedCommand(actor);
}

// ---- rotations and switches

BHV_HELPROTATE::BHV_HELPROTATE(AI_QBL_ACTOR* rotate_target, const KZVECTOR4* point, int32_t kind_word)
    : BHV_BASE(BHV_FLAG_DEFENSIVE),
      target(rotate_target),
      target_defender(rotate_target ? AI_GetPlayerMatchedAgainst(rotate_target) : nullptr),
      point_reference(point),
      deadline(DefenseNow() + 0.75f) {
    if (point) {
        mode = kind_word ? BHV_HELPROTATE_POINT_KIND : BHV_HELPROTATE_POINT;
    } else {
        mode = kind_word ? BHV_HELPROTATE_KIND : BHV_HELPROTATE_PLAIN;
    }
}

void BHV_HELPROTATE::SetTarget(AI_QBL_ACTOR* new_target) {
    target = new_target;
    if (AI_ACTOR* defender = new_target ? AI_GetPlayerMatchedAgainst(new_target) : nullptr) target_defender = defender;
}

void BHV_HELPROTATE::End(AI_QBL_ACTOR* actor) { Bhv_EndHelpOfKind(actor, TEAMAI_HELP_ROTATE); }

BHV_HELPONSWITCH::BHV_HELPONSWITCH(AI_QBL_ACTOR* switch_target, AI_QBL_ACTOR* second, float duration)
    : BHV_BASE(BHV_FLAG_DEFENSIVE),
      target(switch_target),
      second_player(second),
      deadline(DefenseNow() + 2.0f),
      switch_end(DefenseNow() + duration) {}

void BHV_HELPONSWITCH::End(AI_QBL_ACTOR* actor) { Bhv_EndHelpOfKind(actor, TEAMAI_HELP_ROTATE); }

// ---- predicates

bool Bhv_IsBlock(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_BLOCK"));
}
bool Bhv_IsGatherToBlock(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_GATHERTOBLOCK"));
}
bool Bhv_IsDoubleTeam(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_DOUBLETEAM"));
}
bool Bhv_IsStopBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_STOPBALL>(behaviour); }
bool Bhv_IsHelpCommit(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_HELPCOMMIT>(behaviour); }
bool Bhv_IsHelpHedge(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_HELPHEDGE>(behaviour); }
bool Bhv_IsHelpRotate(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_HELPROTATE>(behaviour); }
BHV_HELPROTATE* Bhv_AsHelpRotate(AI_REF_PTR<BHV_BASE> behaviour) {
    return behaviour ? KZ_Cast<BHV_HELPROTATE>(behaviour.Get()) : nullptr;
}
bool Bhv_IsHelpOnSwitch(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_HELPONSWITCH>(behaviour); }
bool Bhv_IsIntentionalFoul(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_INTENTIONALFOUL>(behaviour); }
bool Bhv_IsReboundBoxOut(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_REBOUNDBOXOUT>(behaviour); }
bool Bhv_IsSteal(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_STEAL>(behaviour); }
bool Bhv_IsStealPass(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_STEALPASS>(behaviour); }
bool Bhv_IsTakeCharge(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_TAKECHARGE>(behaviour); }
bool Bhv_IsGuardBreak(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_GUARDBREAK>(behaviour); }
bool Bhv_IsWalkBack(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_WALKBACK>(behaviour); }
bool Bhv_IsDefense(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_DEFENSE>(behaviour); }
bool Bhv_IsDefenseWaitTime(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_DEFENSEWAITTIME>(behaviour); }

// ---- stack queries

bool Bhv_HasBlock(const AI_QBL_ACTOR* actor) { return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsBlock)); }
bool Bhv_HasGatherToBlock(const AI_QBL_ACTOR* actor) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsGatherToBlock));
}
bool Bhv_HasDoubleTeam(const AI_QBL_ACTOR* actor, int32_t top_only) {
    if (top_only) return Bhv_IsActorTopBehaviour(actor, Bhv_IsDoubleTeam);
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsDoubleTeam));
}
bool Bhv_IsTopStopBall(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsStopBall); }
bool Bhv_IsTopHelpCommit(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsHelpCommit); }
bool Bhv_IsTopHelpHedge(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsHelpHedge); }
bool Bhv_IsTopHelpRotate(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsHelpRotate); }
bool Bhv_IsTopHelpOnSwitch(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsHelpOnSwitch);
}
bool Bhv_IsTopReboundBoxOut(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsReboundBoxOut);
}
bool Bhv_IsTopStealPass(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsStealPass); }
bool Bhv_IsTopDefenseWaitTime(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsDefenseWaitTime);
}

bool Bhv_IsTopFlaggedHelpHedge(const AI_QBL_ACTOR* actor) {
    const BHV_HELPHEDGE* hedge = Bhv_GetTopAs<BHV_HELPHEDGE>(actor);
    return hedge && hedge->flag_word != 0;
}

bool Bhv_IsTopTransitionBack(const AI_QBL_ACTOR* actor) {
    return actor && (Bhv_IsActorTopBehaviour(actor, Bhv_IsGuardBreak) || Bhv_IsActorTopBehaviour(actor, Bhv_IsWalkBack));
}

bool Bhv_HasSteal(const AI_QBL_ACTOR* actor) { return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsSteal)); }
bool Bhv_HasTakeCharge(const AI_QBL_ACTOR* actor) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsTakeCharge));
}
bool Bhv_HasGuardBreak(const AI_QBL_ACTOR* actor) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsGuardBreak));
}
bool Bhv_HasDrillsChallengePostOffense(const AI_QBL_ACTOR* actor) {
    return actor && Bhv_FindActorBehaviour(actor, Bhv_IsClassId<KZStringCrcConst("BHV_DRILLSCHALLENGEPOSTOFFENSE")>);
}

bool Defense_IsHelping(const AI_QBL_ACTOR* actor) {
    return Bhv_IsTopHelpCommit(actor) || Bhv_IsTopHelpRotate(actor) || Bhv_IsTopHelpHedge(actor) ||
           Bhv_IsTopHelpOnSwitch(actor);
}

int32_t Bhv_GetDefenseRestart(const AI_QBL_ACTOR* actor) {
    const BHV_DEFENSE* defense = Bhv_GetTopAs<BHV_DEFENSE>(actor);
    return defense ? defense->restart : 0;
}

void Bhv_SetDefenseRestart(const AI_QBL_ACTOR* actor, int32_t value) {
    if (BHV_DEFENSE* defense = Bhv_GetTopAs<BHV_DEFENSE>(actor)) defense->restart = value;
}

int32_t Bhv_GetDefenseWordA(const AI_QBL_ACTOR* actor) {
    const BHV_DEFENSE* defense = Bhv_GetTopAs<BHV_DEFENSE>(actor);
    return defense ? defense->defense_word_a : 0;
}

int32_t Bhv_FindDefenseWordB(const AI_QBL_ACTOR* actor) {
    const BHV_DEFENSE* defense = Bhv_FindAs<BHV_DEFENSE>(actor);
    return defense ? defense->defense_word_b : 0;
}

void Bhv_MarkDefenseResumed(const AI_QBL_ACTOR* actor) {
    if (BHV_DEFENSE* defense = Bhv_FindAs<BHV_DEFENSE>(actor)) {
        defense->restart = 1;
        defense->defense_word_a = 0;
    }
}

int32_t Bhv_GetHelpRotateMode(const AI_QBL_ACTOR* actor) {
    const BHV_HELPROTATE* rotate = Bhv_FindAs<BHV_HELPROTATE>(actor);
    return rotate ? rotate->mode : 0;
}

bool Bhv_HasHelpRotateMode(const AI_QBL_ACTOR* actor) { return Bhv_GetHelpRotateMode(actor) != 0; }

AI_QBL_ACTOR* Bhv_GetHelpRotateTarget(const AI_QBL_ACTOR* actor) {
    const BHV_HELPROTATE* rotate = Bhv_FindAs<BHV_HELPROTATE>(actor);
    return rotate ? rotate->target : nullptr;
}

void Bhv_ClearHelpRotateMode(const AI_QBL_ACTOR* actor) {
    if (BHV_HELPROTATE* rotate = Bhv_FindAs<BHV_HELPROTATE>(actor)) rotate->mode = 0;
}

int32_t Bhv_RetargetHelpRotate(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* old_target, AI_QBL_ACTOR* new_target) {
    if (new_target && AI_GetActorBall(new_target) != nullptr) return 0;
    BHV_HELPROTATE* rotate = Bhv_FindAs<BHV_HELPROTATE>(actor);
    if (rotate == nullptr || rotate->target != old_target) return 0;
    rotate->SetTarget(new_target);
    return 1;
}

int32_t Defense_CanRotate(const AI_QBL_ACTOR* actor) {
    if (Bhv_FindActorBehaviour(actor, Bhv_IsHelpHedge) || Bhv_FindActorBehaviour(actor, Bhv_IsHelpCommit) ||
        Bhv_FindActorBehaviour(actor, Bhv_IsHelpRotate))
        return 0;
    const int32_t state = TeamAi_GetDoubleTeamState(actor ? actor->team : nullptr);
    if (state == TEAMAI_DOUBLE_TEAM_RUNNING || state == TEAMAI_DOUBLE_TEAM_BREAKING) return 0;
    return Bhv_HasBlock(actor) ? 0 : 1;
}

int32_t Bhv_GetBoxOutCrash(const AI_QBL_ACTOR* actor) {
    if (const BHV_REBOUNDBOXOUT* boxout = Bhv_GetTopAs<BHV_REBOUNDBOXOUT>(actor)) return boxout->crash;
    return Bhv_GetTopCrashBoardsWord(actor);
}

// ---- pushers

int32_t Bhv_PushDefense(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return 0;
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    if (top && (top->flags & BHV_FLAG_DEFENSIVE)) return 1;
    Bhv_PopBehaviour(actor);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_DEFENSE>(actor));
    const AI_ACTOR* opponent = AI_GetMatchupOpponent(actor);
    KZVECTOR4 pickup = opponent ? opponent->position : actor->position;
    Court_ClampPointToBounds(&pickup, kDefensePickupMargin);
    if (TEAM_DEFENSE_SLOT* slot = TeamAi_GetDefenseSlot(actor->team, TeamAi_GetActorPositionSlot(actor))) {
        slot->pickup_point = pickup;
        slot->pickup_time = DefenseNow();
    }
    Bhv_SetStackFlags(Bhv_GetStack(actor), BHV_STACK_AUTO_PICKUP);
    return 1;
}

int32_t Bhv_PushDefenseWaitTime(AI_QBL_ACTOR* actor, float duration) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_DEFENSEWAITTIME>(actor, duration));
}

int32_t Bhv_PushDefenseDelay(AI_QBL_ACTOR* actor, float duration, float limited_phase, int32_t direction) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_DEFENSEDELAY>(duration, limited_phase, direction));
}
