#include "basketball/ai/bhv_team_defense.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/defense_default_directive.h"
#include "basketball/ai/defense_directive.h"
#include "basketball/ai/defense_services.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/post_option_services.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kTeamDefenseLivePlay = 10;
constexpr int32_t kTeamDefenseInbound = 8;
constexpr int32_t kTeamDefensePostDefenseType = 35;
constexpr int32_t kTeamDefensePickCollisionType = 42;
constexpr uint64_t kTeamDefenseHoldBit = 1ull << 53;
constexpr uint32_t kTeamDefenseClearedFlags = 0x2011u;

float TeamDefenseDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

AI_QBL_ACTOR* TeamDefenseFirstOpponent(AI_QBL_ACTOR* defender) {
    const AI_TEAM* team = defender->team;
    const AI_TEAM* opponents = team ? (team->opponent ? team->opponent : (AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0))) : nullptr;
    return opponents ? opponents->player_lists[0] : nullptr;
}

// A defender may stay on the ball during an inbound when the half-court
// rules keep the other team in front of him.
bool TeamDefenseStaysThroughInbound() {
    return GameType_GetGameState() == kTeamDefenseInbound && GameType_GetRuleValue(5) != 0;
}

AI_QBL_ACTOR* TeamDefenseMatchup(AI_QBL_ACTOR* defender) {
    AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    return man ? man->AsQblActor() : nullptr;
}

}  // namespace

int32_t AI_TryStartBoxOut(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    if (!defender || !man) return 0;
    if (AI_GetGameBallHoldingPlayer() == man->AsPlayer()) return 0;
    if (!Bhv_IsTopCrashBoards(man)) return 0;
    const int32_t type = Mvs_GetActorStateType(man);
    if (type == 47 || type == 48) return 0;
    if (!AI_IsActorOnDefense(defender) || !Bhv_PushReboundBoxOut(defender)) return 0;
    if (!Bhv_IsTopReboundBoxOut(defender)) return 0;
    for (int32_t slot = 1; slot <= BHV_BOXOUT_TARGETS; ++slot)
        if (Bhv_GetBoxOutTarget(slot) == man) Bhv_SetBoxOutTarget(slot, nullptr);
    Bhv_SetBoxOutTarget(TeamAi_GetActorPositionSlot(defender), man);
    return 1;
}

int32_t Bhv_DefenseDecide(BHV_DEFENSE* behaviour, AI_QBL_ACTOR* defender) {
    (void)behaviour;
    if (!AI_IsActorOnDefense(defender) && !TeamDefenseStaysThroughInbound()) return BHV_DEFENSE_LEAVE;
    const int32_t type = Mvs_GetActorStateType(defender);
    if (type == kTeamDefensePostDefenseType || type == kTeamDefensePickCollisionType) {
        Bhv_SetMotionFlags(defender, kTeamDefenseHoldBit);
        return BHV_DEFENSE_HOLD;
    }
    if (GameType_GetGameState() != kTeamDefenseLivePlay && Bhv_GetMotionSpeed(defender) <= 0.0f &&
        !AI_GetGameBallHoldingPlayer()) {
        if (Court_IsActorInBounds(defender, 91.44f) && defender->controller) {
            defender->controller->input.inputFlags |= 0x10u;
            defender->controller->input.stickSpeed = 0.0f;
        }
        return BHV_DEFENSE_HOLD;
    }
    if (AI_QBL_ACTOR* man = TeamDefenseMatchup(defender)) {
        if (AI_TryStartBoxOut(defender, man)) return BHV_DEFENSE_HOLD;
    }
    return BHV_DEFENSE_ACT;
}

int32_t BHV_DEFENSE::Update(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* man = TeamDefenseMatchup(actor);
    if (info) {
        info->SetActorTarget(DEFENSE_SLOT_DEFENDER, actor);
        if (man) info->SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, man);
        info->SetLocationTarget(DEFENSE_SLOT_SPOT, AI_GetTeamBasketPosition(man ? man : actor));
    }
    Bhv_ClearMotionFlags(actor, kTeamDefenseHoldBit);
    if (actor->controller) {
        actor->controller->input.request = 0;
        actor->controller->input.inputFlags &= ~kTeamDefenseClearedFlags;
    }
    const int32_t decision = Bhv_DefenseDecide(this, actor);
    if (decision == BHV_DEFENSE_LEAVE) return BHV_RESULT_FINISHED;
    if (decision == BHV_DEFENSE_ACT && info && info->currentDirective) info->currentDirective->Update(info);
    return 0;
}

int32_t BHV_DEFENSEWAITTIME::Update(AI_QBL_ACTOR* actor) {
    if (!AI_IsActorOnDefense(actor)) return BHV_RESULT_FINISHED;
    if (Bhv_GetGameTime() >= end_time || GameType_GetGameState() == kTeamDefenseLivePlay)
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (actor->controller) {
        actor->controller->input.stickSpeed = throttle;
        actor->controller->input.stickDirection = static_cast<uint32_t>(direction) & 0xFFFFu;
    }
    return 0;
}

void AI_ComputeDefensivePositionOnMan(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    if (!man) man = TeamDefenseFirstOpponent(defender);
    if (!man) {
        *out = AI_GUARD_POSITION{};
        out->spot = defender->position;
        return;
    }
    AI_ComputeGuardPositionOnMan(out, defender, man);
    out->man = man;
}

void AI_ComputeStackedPosition(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    if (!man) {
        *out = AI_GUARD_POSITION{};
        out->spot = defender->position;
        return;
    }
    AI_ComputeDefensivePositionOnMan(out, defender, man);
    // Each slot stands one spacing further toward the basket than the last,
    // never past the basket.
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(man);
    const float to_basket = TeamDefenseDistance(out->spot, basket);
    const AI_PLAYER* player = defender->AsPlayer();
    const int32_t slot = player ? std::max(player->position_slot, 1) : 1;
    const float step = std::min(static_cast<float>(slot - 1) * AI_STACKED_SPACING, to_basket);
    if (to_basket > 0.0f) {
        out->spot.x += (basket.x - out->spot.x) * step / to_basket;
        out->spot.z += (basket.z - out->spot.z) * step / to_basket;
    }
    Court_ClampPointToBounds(&out->spot, 30.48f);
    const float own_gap = TeamDefenseDistance(defender->position, man->position);
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == defender || other == man) continue;
        if (TeamDefenseDistance(other->position, man->position) < own_gap) {
            out->flags &= ~AI_GUARD_SPRINT_ALLOWED;
            break;
        }
    }
}

// ---- man-to-man switches

namespace {

constexpr float kSwitchPeriod = 0.1f;
constexpr float kSwitchFollowSeconds = 1.0f;
constexpr float kSwitchFollowReach = 243.84f;
constexpr int32_t kSwitchFollowArc = 9102;  // 50 degrees
constexpr int32_t kSwitchPostUpType = 34;

float g_switch_last_run[2] = {-1.0f, -1.0f};

void SwitchTakeOver(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    AI_TakeMatchup(defender, man);
    AI_TakeMatchup(man, defender);
}

bool SwitchIsUserDriven(const AI_QBL_ACTOR* actor) {
    return actor->controller && actor->controller->slot >= 0 && actor->controller->aiOverride == 0;
}

// Whether the defender stands on the man's line to the basket, close.
bool SwitchGuardsClosely(const AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    if (TeamDefenseDistance(defender->position, man->position) > kSwitchFollowReach) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(man);
    const uint32_t line = Defense_HeadingOf(basket.x - man->position.x, basket.z - man->position.z);
    const uint32_t to_defender =
        Defense_HeadingOf(defender->position.x - man->position.x, defender->position.z - man->position.z);
    return std::abs(Defense_HeadingDifference(line, to_defender)) <= kSwitchFollowArc;
}

}  // namespace

void AI_ResetManToManSwitches() { g_switch_last_run[0] = g_switch_last_run[1] = -1.0f; }

void AI_SwitchPostUpDefender() {
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (!handler || Mvs_GetActorStateType(handler) != kSwitchPostUpType) return;
    AI_QBL_ACTOR* post_defender = Mvs_GetPostDefender(handler);
    AI_ACTOR* matched = AI_GetPlayerMatchedAgainst(handler);
    AI_QBL_ACTOR* current = matched ? matched->AsQblActor() : nullptr;
    if (!post_defender || post_defender == current) return;
    // The helper who came over for the post keeps him; the old defender
    // stays on as the second man of a double team.
    if (Bhv_IsTopHelpCommit(post_defender) && current) Bhv_PushDoubleTeam(current, handler, 0);
    SwitchTakeOver(post_defender, handler);
}

void AI_FollowUserGuardTarget(AI_TEAM* team, float period) {
    for (AI_PLAYER* defender = team ? team->player_lists[0] : nullptr; defender; defender = defender->next_teammate) {
        AI_DEFENDER_SLOT* slot = AI_GetDefenderSlot(defender);
        if (!slot || !SwitchIsUserDriven(defender)) continue;
        DEFENSE_GUARD_TARGET guard{};
        Defense_ComputeGuardTarget(defender, &guard);
        AI_QBL_ACTOR* target = guard.actor ? guard.actor->AsQblActor() : nullptr;
        const bool other_man = target && target != TeamDefenseMatchup(defender);
        const bool posting = target && (Mvs_IsInPostUpState(target) || Mvs_GetActorStateType(defender) == kTeamDefensePostDefenseType);
        if (!other_man || posting || !SwitchGuardsClosely(defender, target)) {
            slot->follow_timer = 0.0f;
            continue;
        }
        slot->follow_timer += period;
        if (slot->follow_timer >= kSwitchFollowSeconds) {
            SwitchTakeOver(defender, target);
            slot->follow_timer = 0.0f;
        }
    }
}

void AI_UpdateManToManSwitches(AI_TEAM* team) {
    if (!team || GameType_GetGameState() != kTeamDefenseLivePlay) return;
    const int32_t side = team == AI_GetTeam(0) ? 0 : 1;
    const float now = Bhv_GetGameTime();
    if (g_switch_last_run[side] >= 0.0f && now - g_switch_last_run[side] < kSwitchPeriod) return;
    g_switch_last_run[side] = now;
    AI_SwitchPostUpDefender();
    AI_FollowUserGuardTarget(team, kSwitchPeriod);
}
