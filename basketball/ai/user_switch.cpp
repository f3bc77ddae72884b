#include "basketball/ai/user_switch.h"

#include <cstdint>
#include <utility>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/user_switch_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

constexpr int32_t kSwitchInboundState = 8;
constexpr int32_t kSwitchBallShotState = 3;

bool SwitchFrozen() { return GameType_GetRuleFlag(SWITCH_RULE_FROZEN) != 0; }

float SwitchNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

bool SwitchOnDefense(const AI_PLAYER* player) { return player->team && player->team != AI_GetOffenseTeam(); }

bool SwitchIsUserControlled(const AI_PLAYER* player) { return player && player->controller && player->controller->slot >= 0; }

void SwitchRefreshEveryone() {
    AI_ACTOR_LINK* list = AI_GetActorList(0);
    for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next)
        if (link->actor) Con_UpdateControlMode(link->actor);
}

// The teammate on the court in a position slot.
AI_PLAYER* SwitchTeammateInSlot(const AI_PLAYER* player, int32_t position_slot) {
    for (AI_PLAYER* p = player->team ? player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p;
         p = p->next_teammate)
        if (p->position_slot == position_slot) return p;
    return nullptr;
}

void SwitchMarkAndMove(AI_PLAYER* from, AI_PLAYER* to) {
    from->controller->flags |= SWITCH_LINK_SWITCHED;
    Switch_TransferControl(to, from);
}

}  // namespace

void Switch_TransferControl(AI_PLAYER* to, AI_PLAYER* from) {
    if (SwitchFrozen() || !to || !from || to == from || !to->controller || !from->controller) return;
    CON_CONTROLLER* a = to->controller;
    CON_CONTROLLER* b = from->controller;
    // The user side of the link moves: the slot, what the pad asks for and
    // the pad's input callback; each link keeps its own control state.
    std::swap(a->slot, b->slot);
    std::swap(a->input, b->input);
    std::swap(a->previousInput, b->previousInput);
    std::swap(a->inputCallback, b->inputCallback);
    std::swap(a->blockMask, b->blockMask);
    Con_UpdateControlMode(to);
    Con_UpdateControlMode(from);
    for (AI_PLAYER* player : {to, from})
        if (player->controller->slot >= 0) player->controller->switchTime = SwitchNow();
}

void Switch_TransferAndRefresh(AI_PLAYER* to, AI_PLAYER* from) {
    if (from) Con_UpdateControlMode(from);
    Switch_TransferControl(to, from);
    Con_BuildUserSlotTable();
    SwitchRefreshEveryone();
}

void Switch_ToPreferred(AI_PLAYER* player) {
    if (!player) return;
    AI_PLAYER* q = AI_PickFreeTeammate(player->team, player);
    if (q && q->controller) SwitchMarkAndMove(player, q);
}

void Switch_ByBall(AI_PLAYER* player) {
    if (!player) return;
    AI_PLAYER* q = nullptr;
    const AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->state == kSwitchBallShotState) return Switch_ToPreferred(player);
    if (SwitchOnDefense(player)) {
        q = AI_PickDriveStopper(player);
        if (!q) return Switch_ToPreferred(player);
    } else {
        q = AI_PickSettledTeammate(player);
        if (q && GameType_GetGameState() == kSwitchInboundState && AI_GetGameBallHandler() == q)
            q = Con_FindNextSwitchTarget(q);
    }
    if (q) SwitchMarkAndMove(player, q);
}

void Switch_HandleCommand(AI_PLAYER* player) {
    if (!player || !player->controller) return;
    CON_CONTROLLER* link = player->controller;
    if ((link->flags & SWITCH_LINK_SWITCHED) || SwitchFrozen()) return;
    if (Situation_IsRunning() && Situation_HasRuleFlag(0x2000)) return;
    if (GameType_IsThreePointShootout()) return;
    const bool locked = Con_IsUserPositionLocked(link);
    const int32_t command = link->input.request;
    if (command >= 118 && command <= 122) {
        AI_PLAYER* target = SwitchTeammateInSlot(player, command - 117);
        const bool allowed = target && target != player && !(target->flags & 3u) && !SwitchIsUserControlled(target) &&
                             !locked && Con_ControllerAllowsActor(link, target) &&
                             (link->slot < 0 || Con_SlotAllowsPosition(link->slot, target));
        if (!allowed) {
            link->input.request = 0;
            return;
        }
        link->flags &= ~SWITCH_LINK_POSITION_BIT;
        SwitchMarkAndMove(player, target);
        SwitchRefreshEveryone();
    } else if (command == 130 || command == 132) {
        if (!locked) Switch_ByBall(player);
    } else if (command == 131) {
        if (!locked) Switch_ToPreferred(player);
    }
}

void Switch_HandleCommands() {
    AI_ACTOR_LINK* list = AI_GetActorList(0);
    for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next) {
        AI_PLAYER* player = link->actor ? link->actor->AsPlayer() : nullptr;
        if (!player) continue;
        Switch_HandleCommand(player);
    }
    for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next)
        if (link->actor && link->actor->controller) link->actor->controller->flags &= ~SWITCH_LINK_SWITCHED;
}

void Switch_ToDefenderOf(AI_ACTOR* attacker) {
    if (!attacker) return;
    const auto* attacker_qbl = attacker->AsQblActor();
    const AI_TEAM* attacking = attacker_qbl ? attacker_qbl->team : nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        if (!team || team == attacking) continue;
        for (AI_PLAYER* defender = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; defender;
             defender = defender->next_teammate) {
            if (AI_GetMatchupOpponent(defender) != attacker) continue;
            // Only the first defender of the attacker is considered.
            if (SwitchIsUserControlled(defender)) return;
            for (AI_PLAYER* mate = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; mate; mate = mate->next_teammate) {
                if (!SwitchIsUserControlled(mate) || !Con_ControllerAllowsActor(mate->controller, defender)) continue;
                Switch_TransferControl(defender, mate);
                Con_BuildUserSlotTable();
                return;
            }
            return;
        }
    }
}

void Switch_RefreshTeams(AI_TEAM*) {
    Con_BuildUserSlotTable();
    SwitchRefreshEveryone();
}
