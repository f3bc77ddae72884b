#include "basketball/ai/matchup_plan_update.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/defense_screen_reads.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchup_plan.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/teamai_state_services.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr int32_t kPlanUpdateLivePlay = 10;
bool g_plan_ball_near_basket = false;

void PlanUpdateRequest(AI_ACTOR* actor, int32_t kind, AI_ACTOR* first, AI_ACTOR* second) {
    // A full frame pool drops the request; the next frame asks again.
    ActorMessage_Post(actor, kind, ACTOR_MESSAGE_PAYLOAD{{first, second}, 0});
}

void PlanUpdateSetMatchup(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (AI_GetMatchupOpponent(defender) != attacker) AI_TakeMatchup(defender, attacker);
}

int32_t PlanUpdateIndexOf(const MATCHUP_PLAN* plan, const AI_ACTOR* defender) {
    const int32_t index = AI_GetMatchupPositionIndex(defender);
    (void)plan;
    return index >= 0 && index < MATCHUP_PLAN_SLOTS ? index : -1;
}

// 1 - the normalised ellipse distance of the point from the zone (0 beyond).
float PlanUpdateZoneMargin(const MATCHUP_DEFENDER_RECORD& record, const KZVECTOR4& point) {
    const float rx = std::max(record.zone_radius_x, 1.0f), rz = std::max(record.zone_radius_z, 1.0f);
    const float x = (point.x - record.zone_centre_x) / rx, z = (point.z - record.zone_centre_z) / rz;
    return std::max(0.0f, 1.0f - std::sqrt(x * x + z * z));
}

bool PlanUpdateRunsDoubleTeam(AI_ACTOR* defender) {
    const AI_QBL_ACTOR* qbl = defender->AsQblActor();
    return qbl && Bhv_FindActorBehaviour(qbl, Bhv_IsDoubleTeam);
}

struct PLAN_UPDATE_PICKER {
    AI_ACTOR* defender;
    AI_ACTOR* attacker;
};

void PlanUpdateDefender(MATCHUP_PLAN* plan, AI_TEAM* team, AI_PLAYER* defender, PLAN_UPDATE_PICKER* picker) {
    const int32_t index = PlanUpdateIndexOf(plan, defender);
    if (index < 0) return;
    MATCHUP_DEFENDER_RECORD& record = plan->records[index];
    DEFENSE_SLOT_STATE* slot = DefenseSlot_GetState(defender->position_slot);
    // The attacker the slot tracks: the defender's man as the frame found it.
    AI_ACTOR* tracked = AI_GetMatchupOpponent(defender);
    if (slot) slot->hold_state = 0, slot->pickup_flag = 0;
    if (record.scheme_flag) record.scheme_flag = GameType_GetGameState() != kPlanUpdateLivePlay ? 1 : 0;
    const bool fresh = (tracked && (tracked == plan->key_attackers[0] || tracked == plan->key_attackers[1])) ||
                       record.scheme_flag != 0;
    const bool man_plan = plan->mode_word == 0;
    if (record.kind != MATCHUP_KIND_KEY_PLAYER) {
        // The rule writes the flags afresh; a zone plan carries the
        // assignment bit over from the last frame.
        const uint8_t carried = record.active & MATCHUP_ACTIVE_ASSIGNED;
        MatchupPlan_ApplyZoneRule(plan, &record, defender);
        if (!man_plan) {
            record.active = static_cast<uint8_t>((record.active & ~MATCHUP_ACTIVE_ASSIGNED) | carried);
        } else {
            AI_SetMatchup(defender, nullptr);
            record.assigned_attacker = nullptr;
        }
    } else {
        record.active = 0;
    }
    if (!tracked) return;
    if (fresh && !(record.active & MATCHUP_ACTIVE_KEEP)) record.active &= ~MATCHUP_ACTIVE_ASSIGNED;
    if (Guard_GetStateType(tracked) == 34) {
        if (Guard_GetStateType(defender) == 35) record.active |= MATCHUP_ACTIVE_ASSIGNED;
        else record.active &= ~MATCHUP_ACTIVE_ASSIGNED;
    }
    if (record.active & MATCHUP_ACTIVE_ASSIGNED) {
        record.assigned_attacker = tracked;
        if (record.active & MATCHUP_ACTIVE_CHECK_ZONE) {
            const KZVECTOR4 ahead = Guard_PredictPosition(tracked, 0.1f);
            // The attacker left the zone's ellipse: let him go.
            if (PlanUpdateZoneMargin(record, ahead) < 0.05f) {
                record.active &= ~MATCHUP_ACTIVE_ASSIGNED;
                record.assigned_attacker = nullptr;
            }
        }
    }
    if ((record.active & MATCHUP_ACTIVE_ASSIGNED) ||
        (record.kind == MATCHUP_KIND_KEY_PLAYER && tracked == record.assigned_attacker)) {
        if (man_plan && record.assigned_attacker) PlanUpdateSetMatchup(defender, record.assigned_attacker);
        if ((record.active & MATCHUP_ACTIVE_PICK_UP) && slot) slot->pickup_flag = 1;
        *picker = PLAN_UPDATE_PICKER{defender, record.assigned_attacker};
    }
    if (record.scheme_flag) return;
    if (plan->mode_word == plan->secondary_mode_word && (record.active & MATCHUP_ACTIVE_PICK_UP)) {
        record.assigned_attacker = tracked;
        PlanUpdateSetMatchup(defender, tracked);
        if (slot) slot->pickup_flag = 1, slot->hold_state = record.mode ? 1 : 2;
    } else if (man_plan && (record.active & MATCHUP_ACTIVE_GUARD)) {
        record.assigned_attacker = tracked;
        PlanUpdateSetMatchup(defender, tracked);
        if (!PlanUpdateRunsDoubleTeam(defender)) PlanUpdateRequest(defender, MATCHUP_REQUEST_GUARD, tracked, nullptr);
    } else {
        const int32_t state = TeamAi_GetDoubleTeamState(team);
        if (state != 3 && state != 4) DoubleTeam_EndFor(defender);
    }
}

}  // namespace

bool MatchupPlan_IsBallNearBasket() { return g_plan_ball_near_basket; }
void MatchupPlan_ResetShared() { g_plan_ball_near_basket = false; }

bool Def_IsBeaten(MATCHUP_PLAN* plan, AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!plan || !defender || !attacker) return false;
    static const RANGE_MAP2 kLateral{213.36f, 1.0f, 289.56f, 0.5f, 365.76f, 0.0f};
    static const RANGE_MAP2 kAngle{8192.0f, 1.0f, 16384.0f, 0.1f, 27307.0f, 0.0f};
    static const MATH_POINT kDistance[] = {{762.0f, 0.0f}, {1066.8f, 1.0f}};
    const float x = Defense_RateCutoff(defender, attacker, kLateral, kAngle, 0.1f);
    const float d = Guard_FloorDistance(Guard_PredictPosition(attacker, 0.1f), Guard_GetAttackedBasket());
    const float score = x + Math_LookupPiecewiseLinear(d, kDistance, 2);
    return score < (plan->beaten ? 0.5f : 0.4f);
}

void Def_HelpBeatenDefender(MATCHUP_PLAN* plan, AI_TEAM* team, AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!plan || !team || !defender || !attacker) return;
    const bool beaten = Def_IsBeaten(plan, defender, attacker);
    plan->beaten = beaten ? 1 : 0;
    AI_ACTOR* helper = nullptr;
    if (beaten) {
        float best = 0.0f;
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
            const int32_t index = PlanUpdateIndexOf(plan, p);
            if (p == defender || index < 0 || !(plan->records[index].active & MATCHUP_ACTIVE_MAY_HELP)) continue;
            const float distance = Guard_FloorDistance(p->position, attacker->position);
            if (!helper || distance < best) helper = p, best = distance;
        }
        const int32_t index = helper ? PlanUpdateIndexOf(plan, helper) : -1;
        if (index >= 0 && !plan->records[index].takeover)
            PlanUpdateRequest(helper, MATCHUP_REQUEST_HELP_BEATEN, defender, attacker);
    }
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const int32_t index = PlanUpdateIndexOf(plan, p);
        if (index < 0 || !plan->records[index].takeover) continue;
        MATCHUP_DEFENDER_RECORD& record = plan->records[index];
        record.active |= MATCHUP_ACTIVE_ASSIGNED;
        record.assigned_attacker = record.takeover_attacker;
        if (record.takeover_attacker) PlanUpdateSetMatchup(p, record.takeover_attacker);
        if (p != helper) PlanUpdateRequest(p, MATCHUP_REQUEST_TAKE_OVER, record.takeover_attacker, nullptr);
    }
}

int32_t TeamAi_UpdateMatchupPlan(AI_TEAM* team) {
    MATCHUP_PLAN* plan = Matchup_GetPlan();
    if (!team || !plan) return 0;
    PLAN_UPDATE_PICKER picker{nullptr, nullptr};
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        PlanUpdateDefender(plan, team, p, &picker);
    if (plan->mode_word == 0) Def_HelpBeatenDefender(plan, team, picker.defender, picker.attacker);
    else Matchup_Rebalance(plan);
    const AI_BALL* ball = AI_GetGameBall();
    if (ball) {
        const KZVECTOR4 basket = Guard_GetAttackedBasket();
        const float dx = ball->body.position.x - basket.x, dz = ball->body.position.z - basket.z;
        const float sq = dx * dx + dz * dz;
        g_plan_ball_near_basket = sq < (g_plan_ball_near_basket ? 1138062.4f : 836127.4f);
    }
    return 0;
}
