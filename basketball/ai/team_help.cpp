#include "basketball/ai/team_help.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/defense_screen_reads.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/defense_threat.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/guard_context.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr int32_t kTeamHelpLivePlay = 10;
constexpr float kTeamHelpHysteresis = -0.2f;
constexpr float kTeamHelpDenyBonus = -0.11f;
constexpr float kTeamHelpNewHelperMargin = 0.1f;
constexpr float kTeamHelpCancelNear = 304.8f;
constexpr float kTeamHelpCancelFar = 914.4f;
constexpr float kTeamHelpCancelThreat = 0.4f;
constexpr float kTeamHelpTrapThreshold = 0.15f;
constexpr int32_t kTeamHelpMaxHelpers = 1;
constexpr float kTeamHelpReplanInterval = 1.0f;
constexpr float kTeamHelpHelperBase = 121.92f;
constexpr float kTeamHelpRotatorBase = 304.8f;
constexpr float kTeamHelpOthersBase = 914.4f;
constexpr float kTeamHelpDefaultCost = 1219.2f;
constexpr float kStopBallThreat = 0.4f;
constexpr float kStopBallExtraThreat = 0.8f;
constexpr float kStopBallDistance = 701.04f;
constexpr float kStopBallDriveSpeed = 152.4f;
constexpr float kStopBallBand = 91.44f;
constexpr float kStopBallStarDistance = 457.2f;
constexpr float kStopBallCooldown = 2.0f;
constexpr float kStopBallRatingGate = 0.92f;

struct TEAM_HELP_TUNING {
    const AI_TEAM* team;
    float slider;
    AI_ACTOR* star;
    uint32_t flags;
};

TEAM_HELP_RECORD g_team_help_records[2] = {};
TEAM_HELP_TUNING g_team_help_tuning[2] = {{nullptr, 0.5f, nullptr, 0u}, {nullptr, 0.5f, nullptr, 0u}};
TEAM_HELP_SHARED g_team_help_shared = {};
uint32_t g_team_help_gate = TEAM_HELP_GATE_ENABLE;

int32_t TeamHelpSide(const AI_TEAM* team) {
    if (!team) return -1;
    if (team == AI_GetTeam(0)) return 0;
    if (team == AI_GetTeam(1)) return 1;
    return -1;
}

TEAM_HELP_TUNING* TeamHelpTuning(const AI_TEAM* team) {
    const int32_t side = TeamHelpSide(team);
    return side >= 0 ? &g_team_help_tuning[side] : nullptr;
}

float TeamHelpNow() { return static_cast<float>(AI_GetGameClock()->time); }

TEAM_HELP_SLOT* TeamHelpSlotOf(TEAM_HELP_RECORD* record, const AI_ACTOR* defender) {
    const int32_t index = AI_GetMatchupPositionIndex(defender);
    return record && index >= 0 && index < 5 ? &record->slots[index] : nullptr;
}

const AI_TEAM* TeamHelpTeamOf(const AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

int32_t TeamHelpCountPlayers(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) ++count;
    return count;
}

float TeamHelpBasketDistance(const AI_ACTOR* actor) {
    return Guard_FloorDistance(actor->position, Guard_GetAttackedBasket());
}

// The help threshold from the team's help slider: 0.7 at 0, 0.48 at 0.5,
// 0.4 at 1.
float TeamHelpThreshold(float slider) {
    if (slider < 0.5f) return 0.7f + (0.48f - 0.7f) * std::max(slider, 0.0f) / 0.5f;
    return 0.48f + (0.4f - 0.48f) * std::min(slider - 0.5f, 0.5f) / 0.5f;
}

bool TeamHelpHasHelpBehaviour(const AI_ACTOR* defender) {
    const AI_QBL_ACTOR* qbl = defender ? const_cast<AI_ACTOR*>(defender)->AsQblActor() : nullptr;
    if (!qbl) return false;
    return Bhv_FindActorBehaviour(qbl, Bhv_IsHelpCommit) || Bhv_FindActorBehaviour(qbl, Bhv_IsHelpRotate) ||
           Bhv_FindActorBehaviour(qbl, Bhv_IsHelpHedge);
}

void TeamHelpClearRoles(TEAM_HELP_RECORD* record) {
    for (TEAM_HELP_SLOT& slot : record->slots) {
        slot.role = TEAM_HELP_ROLE_NONE;
        slot.helped = nullptr;
    }
}

void TeamHelpEnd(AI_TEAM* team, TEAM_HELP_RECORD* record) {
    DefenseHelp_ClearCommitments(team);
    TeamHelpClearRoles(record);
    record->helper = nullptr;
    record->second_helper = nullptr;
    record->help_started = 0;
    g_team_help_shared.started_possessor = nullptr;
}

// The help need of the possessor against his defender, fading with his
// distance from the basket (1 within 457.2, 0 from 1066.8).
float TeamHelpNeed(AI_ACTOR* possessor, AI_ACTOR* defender) {
    const float r = TeamHelpBasketDistance(possessor);
    const float factor = std::clamp((1066.8f - r) / (1066.8f - 457.2f), 0.0f, 1.0f);
    return Def_GetHelpNeed(possessor, defender) * factor;
}

// Each defender's help zone: defenders nearest the possessor first; a zone
// already taken is settled by the zone shift.
void TeamHelpAssignZones(AI_TEAM* team, TEAM_HELP_RECORD* record, AI_ACTOR* possessor, AI_ACTOR* own_defender) {
    AI_ACTOR* order[5] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p && count < 5; p = p->next_teammate)
        order[count++] = p;
    auto distance_sq = [possessor, own_defender](const AI_ACTOR* d) {
        if (d == own_defender) return -1.0f;
        const float dx = d->position.x - possessor->position.x, dz = d->position.z - possessor->position.z;
        return dx * dx + dz * dz;
    };
    std::stable_sort(order, order + count, [&](const AI_ACTOR* a, const AI_ACTOR* b) {
        return distance_sq(a) < distance_sq(b);
    });
    g_team_help_shared.zone_mask = 0;
    AI_ACTOR* holders[32] = {};
    for (int32_t i = 0; i < count; ++i) {
        AI_ACTOR* d = order[i];
        TEAM_HELP_SLOT* slot = TeamHelpSlotOf(record, d);
        KZVECTOR4 point = Guard_PredictPosition(d, 0.05f);
        int32_t zone = 0;
        if (Bhv_CanStartHelp(d->AsQblActor())) {
            Guard_GetRecoverPoint(d, false, &point);
            zone = d == own_defender ? g_team_help_shared.help_class
                                     : DefenseHelp_GetHelpIndex(point, DefenseHelp_GetDefenderIndex(d));
            zone = std::clamp(zone, 0, 31);
            if (zone && (g_team_help_shared.zone_mask >> zone & 1u) && holders[zone]) {
                const uint32_t free_before = ~g_team_help_shared.zone_mask;
                const uint32_t free_after = Def_ChooseZoneShift(holders[zone], d, false, free_before);
                const uint32_t taken = free_before & ~free_after;
                zone = 0;
                for (int32_t z = 1; z < 32 && !zone; ++z)
                    if (taken >> z & 1u) zone = z;
            }
        }
        if (zone) {
            g_team_help_shared.zone_mask |= 1u << zone;
            holders[zone] = d;
            DefenseHelp_SetDefenderSpot(d, zone, point);
        }
        if (slot) {
            slot->asked_zone = slot->zone;
            slot->zone = zone;
            slot->help_point = point;
        }
    }
}

void TeamHelpMarkBehind(AI_TEAM* team, TEAM_HELP_RECORD* record, AI_ACTOR* possessor) {
    const float lead = Def_GetSpeedTowardBasket(possessor, nullptr);
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        TEAM_HELP_SLOT* slot = TeamHelpSlotOf(record, p);
        if (!slot) continue;
        const float margin = slot->behind ? -213.36f : -121.92f;
        slot->behind = TeamHelpBasketDistance(p) - lead > margin ? 1 : 0;
    }
}

// The planner's rotation entry for the possessor: the side rule picks one
// of the first two kinds, falling back when it is empty.
DEFENSE_HELP_SET* TeamHelpPlanEntry(AI_TEAM* team, AI_ACTOR* possessor, AI_ACTOR* own_defender) {
    const TEAM_HELP_SLOT* own_slot = TeamHelpSlotOf(TeamHelp_GetRecord(team), own_defender);
    DefenseHelp_BeginPlan(team, own_slot ? own_slot->zone : 0, g_team_help_shared.zone_mask);
    for (int32_t kind = 0; kind < DEFENSE_HELP_KINDS; ++kind) {
        DEFENSE_HELP_SET* set = DefenseHelp_GetSet(kind);
        DefenseHelp_SearchKind(kind, DefenseHelp_GetResult(kind), set);
        set->actors[0] = possessor;
        set->actors[1] = own_defender;
    }
    const int32_t lean = Def_GetZoneLean(own_defender) ? 1 : 0;
    DEFENSE_HELP_SET* entry = DefenseHelp_GetSet(lean);
    if (!entry->actors[2]) entry = DefenseHelp_GetSet(0);
    if (!entry->actors[2]) entry = DefenseHelp_GetSet(1);
    return entry->actors[2] ? entry : nullptr;
}

struct TEAM_HELP_CANDIDATE {
    AI_ACTOR* defender;
    float cost;
};

float TeamHelpCost(const DEFENSE_HELP_SET* entry, AI_ACTOR* defender) {
    float b = DefenseHelp_GetDefenderCostFactor(defender);
    if (b <= 0.0f) b = kTeamHelpDefaultCost;
    if (!entry) return b;
    if (defender == entry->actors[2]) return kTeamHelpHelperBase * b / kTeamHelpOthersBase;
    if (defender == entry->actors[3])
        return kTeamHelpHelperBase + (kTeamHelpRotatorBase - kTeamHelpHelperBase) * b / kTeamHelpOthersBase;
    if (defender == entry->actors[4]) return kTeamHelpRotatorBase * b / kTeamHelpOthersBase;
    return kTeamHelpRotatorBase + b;
}

void TeamHelpName(AI_TEAM* team, TEAM_HELP_RECORD* record, AI_ACTOR* possessor, AI_ACTOR* helper,
                  DEFENSE_HELP_SET* entry) {
    record->helper = helper;
    record->helper_time = TeamHelpNow();
    record->help_started = 1;
    g_team_help_shared.started_possessor = possessor;
    if (TEAM_HELP_SLOT* slot = TeamHelpSlotOf(record, helper)) {
        slot->role = TEAM_HELP_ROLE_HELPER;
        slot->helped = possessor;
    }
    DefenseHelp_DropRotationIfCovered(possessor, entry);
    for (int32_t i = 3; i < 5; ++i)
        if (TEAM_HELP_SLOT* slot = entry->actors[i] ? TeamHelpSlotOf(record, entry->actors[i]) : nullptr) {
            slot->role = TEAM_HELP_ROLE_ROTATOR;
            slot->helped = possessor;
        }
    if (!DefenseHelp_ShouldHoldRotation(possessor)) DefenseHelp_CommitHelp(possessor, entry);
    record->second_helper = nullptr;
    (void)team;
}

}  // namespace

TEAM_HELP_RECORD* TeamHelp_GetRecord(const AI_TEAM* team) {
    const int32_t side = TeamHelpSide(team);
    return side >= 0 ? &g_team_help_records[side] : nullptr;
}

TEAM_HELP_SHARED* TeamHelp_GetShared() { return &g_team_help_shared; }

void TeamHelp_Reset() {
    for (TEAM_HELP_RECORD& record : g_team_help_records) record = TEAM_HELP_RECORD{};
    for (TEAM_HELP_TUNING& tuning : g_team_help_tuning) tuning = TEAM_HELP_TUNING{nullptr, 0.5f, nullptr, 0u};
    g_team_help_shared = TEAM_HELP_SHARED{};
    g_team_help_gate = TEAM_HELP_GATE_ENABLE;
}

float TeamHelp_GetHelpSlider(const AI_TEAM* team) {
    const TEAM_HELP_TUNING* tuning = TeamHelpTuning(team);
    return tuning ? tuning->slider : 0.5f;
}
void TeamHelp_SetHelpSlider(const AI_TEAM* team, float slider) {
    if (TEAM_HELP_TUNING* tuning = TeamHelpTuning(team)) tuning->slider = slider;
}
AI_ACTOR* TeamHelp_GetStar(const AI_TEAM* team) {
    const TEAM_HELP_TUNING* tuning = TeamHelpTuning(team);
    return tuning ? tuning->star : nullptr;
}
void TeamHelp_SetStar(const AI_TEAM* team, AI_ACTOR* star) {
    if (TEAM_HELP_TUNING* tuning = TeamHelpTuning(team)) tuning->star = star;
}
uint32_t TeamHelp_GetFlags(const AI_TEAM* team) {
    const TEAM_HELP_TUNING* tuning = TeamHelpTuning(team);
    return tuning ? tuning->flags : 0u;
}
void TeamHelp_SetFlags(const AI_TEAM* team, uint32_t flags) {
    if (TEAM_HELP_TUNING* tuning = TeamHelpTuning(team)) tuning->flags = flags;
}
uint32_t TeamHelp_GetGateWord() { return g_team_help_gate; }
void TeamHelp_SetGateWord(uint32_t word) { g_team_help_gate = word; }

void TeamAi_UpdateHelpDefense(AI_TEAM* team) {
    TEAM_HELP_RECORD* record = TeamHelp_GetRecord(team);
    if (!record) return;
    TEAM_HELP_SHARED& shared = g_team_help_shared;
    AI_ACTOR* possessor = AI_GetBallPossessorPlayer();
    const bool changed = possessor != shared.last_possessor;
    shared.last_possessor = possessor;
    shared.threat = 0.0f;
    if (!possessor || TeamHelpTeamOf(possessor) == team) {
        DefenseHelp_ClearCommitments(team);
        shared.started_possessor = nullptr;
        return;
    }
    if (GameType_GetGameState() == kTeamHelpLivePlay) shared.threat = Def_GetBallHandlerThreat(possessor, false);
    if (TeamHelpCountPlayers(team) <= 2) return;
    if (!(g_team_help_gate & TEAM_HELP_GATE_ENABLE) || (g_team_help_gate & 0x44u)) return;
    if (changed) {
        shared.help_class = 0;
        Def_SetZoneLeanSign(-1);
    }
    AI_ACTOR* own_defender = AI_GetPlayerMatchedAgainst(possessor);
    if (!own_defender) return;
    // The help class follows the possessor's help spot, held by its own
    // hysteresis from frame to frame.
    shared.help_class = DefenseHelp_GetHelpIndex(Guard_PredictPosition(possessor, 0.05f), shared.help_class);
    const float need = TeamHelpNeed(possessor, own_defender);
    const float slider = TeamHelp_GetHelpSlider(team);
    if (slider <= 0.0f) {
        if (record->helper) TeamHelpEnd(team, record);
        return;
    }
    float threshold = TeamHelpThreshold(slider);
    float deny = 0.0f;
    if (record->helper) {
        threshold += kTeamHelpHysteresis;
        AI_ACTOR* helper_man = AI_GetMatchupOpponent(record->helper);
        if (helper_man && GuardContext_IsSideForce(record->helper, helper_man)) deny = kTeamHelpDenyBonus;
    }
    const float threat = shared.threat;
    if (threat > threshold - kTeamHelpNewHelperMargin && record->second_helper &&
        !TeamHelpHasHelpBehaviour(record->second_helper))
        record->second_helper = nullptr;
    // Cancel: a weak threat away from the basket, another possessor, or a
    // far possessor who is no danger.
    const float r = TeamHelpBasketDistance(possessor);
    const bool other_possessor = shared.started_possessor && shared.started_possessor != possessor;
    if ((threat < deny + threshold && r > kTeamHelpCancelNear) || other_possessor ||
        (r > kTeamHelpCancelFar && threat < kTeamHelpCancelThreat)) {
        const bool was_started = record->help_started != 0;
        if (record->helper || was_started) TeamHelpEnd(team, record);
        if (was_started) return;
    }
    // Keep: the helpers of a running help are confirmed from their roles.
    if (record->help_started && shared.started_possessor == possessor) {
        const float now = TeamHelpNow();
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
            const TEAM_HELP_SLOT* slot = TeamHelpSlotOf(record, p);
            if (!slot) continue;
            if (slot->role == TEAM_HELP_ROLE_HELPER && (!record->helper || record->helper == p))
                record->helper = p, record->helper_time = now;
            if (slot->role == TEAM_HELP_ROLE_SECOND && (!record->second_helper || record->second_helper == p))
                record->second_helper = p, record->second_time = now;
        }
        return;
    }
    // Plan.
    DefenseHelp_BuildCostTables(team);
    TeamHelpAssignZones(team, record, possessor, own_defender);
    TeamHelpMarkBehind(team, record, possessor);
    DEFENSE_HELP_SET* entry = TeamHelpPlanEntry(team, possessor, own_defender);
    const float now = TeamHelpNow();
    if (!shared.planned_helper || now >= shared.replan_time) {
        shared.planned_helper = entry ? entry->actors[2] : nullptr;
        shared.replan_time = now + kTeamHelpReplanInterval;
    }
    // Walk the team: count helpers and rotators, cost the candidates.
    int32_t helpers = 0, rotators = 0;
    TEAM_HELP_CANDIDATE candidates[5] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        TEAM_HELP_SLOT* slot = TeamHelpSlotOf(record, p);
        if (!slot) continue;
        if (slot->role == TEAM_HELP_ROLE_SECOND) ++helpers, record->second_helper = p;
        else if (slot->role == TEAM_HELP_ROLE_ROTATOR) ++rotators;
        else if (slot->role == TEAM_HELP_ROLE_HELPER && slot->helped == possessor) ++helpers, record->helper = p;
        if (p == own_defender) {
            slot->need = need;
            slot->trap_flag = !slot->behind && threat > kTeamHelpTrapThreshold;
            continue;
        }
        if (count < 5) candidates[count++] = TEAM_HELP_CANDIDATE{p, TeamHelpCost(entry, p)};
    }
    if (count < 2) return;
    std::stable_sort(candidates, candidates + count,
                     [](const TEAM_HELP_CANDIDATE& a, const TEAM_HELP_CANDIDATE& b) { return a.cost < b.cost; });
    if (changed || slider <= 0.005f || !entry) return;
    AI_ACTOR* planned = shared.planned_helper;
    if (!planned) return;
    const float extra = count == 1 && deny != 0.0f ? kTeamHelpDenyBonus : 0.0f;
    if (threat <= kTeamHelpNewHelperMargin + threshold + extra) return;
    if (record->helper && record->helper != planned &&
        Def_GetRaceMargin(planned, possessor, 0.0f, 0.0f) >= Def_GetRaceMargin(record->helper, possessor, 0.0f, 0.0f) - 91.44f) {
        if (helpers == 0 && rotators == 0) record->help_started = 1;
        return;
    }
    const int32_t allowed = kTeamHelpMaxHelpers + (rotators == 0 ? 1 : 0);
    const TEAM_HELP_SLOT* planned_slot = TeamHelpSlotOf(record, planned);
    const bool free_slot = planned_slot && planned_slot->role == TEAM_HELP_ROLE_NONE;
    if (helpers < allowed && free_slot && planned != record->helper) {
        TeamHelpName(team, record, possessor, planned, entry);
    } else if (helpers == 0 && rotators == 0) {
        record->helper = planned;
        record->help_started = 1;
    }
}

void TeamAi_UpdateStopBall(AI_TEAM* team) {
    AI_ACTOR* possessor = AI_GetBallPossessorPlayer();
    if (!team || !possessor || TeamHelpTeamOf(possessor) == team) return;
    const bool carries = possessor == AI_GetGameBallHoldingPlayer();
    const float a = carries ? g_team_help_shared.threat : Def_GetBallHandlerThreat(possessor, true);
    if (a < kStopBallThreat || TeamHelpCountPlayers(team) < 3) return;
    const uint32_t flags = TeamHelp_GetFlags(team);
    AI_ACTOR* star = TeamHelp_GetStar(team);
    if (flags & 0xC0000u) return;
    if ((flags & 0x80000u) && possessor != star) return;
    if (!Def_IsScoreThreat(possessor)) return;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const KZVECTOR4 ahead = Guard_PredictPosition(possessor, 0.2f);
    float tx = basket.x - ahead.x, tz = basket.z - ahead.z;
    const float length = std::hypot(tx, tz);
    if (length > 0.0f) tx /= length, tz /= length;
    const KZVECTOR4 t{tx, 0, tz, 0};
    if (Def_GetSpeedTowardBasket(possessor, nullptr) < kStopBallDriveSpeed ||
        TeamHelpBasketDistance(possessor) > kStopBallDistance) {
        for (float& time : g_team_help_shared.stop_ball_times) time = -1000.0f;
        return;
    }
    // Along and across the drive line from the predicted point.
    auto along = [&](const AI_ACTOR* d) { return (d->position.x - ahead.x) * tx + (d->position.z - ahead.z) * tz; };
    auto across = [&](const AI_ACTOR* d) {
        return std::abs((d->position.x - ahead.x) * tz - (d->position.z - ahead.z) * tx);
    };
    AI_ACTOR* own = AI_GetPlayerMatchedAgainst(possessor);
    if (own && along(own) > kStopBallBand && across(own) < kStopBallBand) return;
    const bool strong = a >= kStopBallExtraThreat &&
                        (possessor == star || (flags & 0x20000u) ||
                         AI_GetActorAttribute(possessor, 134) >= kStopBallRatingGate);
    const int32_t wanted = strong ? 1 : 0;
    const float now = TeamHelpNow();
    int32_t helpers = 0;
    bool helper_not_in_front = false;
    AI_QBL_ACTOR* weakest = nullptr;
    float weakest_score = 0.0f;
    TEAM_HELP_CANDIDATE candidates[5] = {};
    int32_t count = 0;
    for (AI_PLAYER* b = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; b; b = b->next_teammate) {
        if (b == own) continue;
        const AI_ACTOR* man = AI_GetMatchupOpponent(b);
        if (man && man == star && TeamHelpBasketDistance(man) > kStopBallStarDistance) continue;
        const float f = Defense_RateDriveLine(b, possessor, t);
        const float ahead_by = along(b);
        const bool in_front = ahead_by > kStopBallBand && across(b) < std::max(kStopBallBand, ahead_by);
        const int32_t index = std::clamp(AI_GetMatchupPositionIndex(b), 0, 4);
        if (Bhv_IsTopStopBall(b)) {
            g_team_help_shared.stop_ball_times[index] = now;
            if (in_front) ++helpers;
            else helper_not_in_front = true;
            const float score = f + 0.1f;
            if (!weakest || score < weakest_score) weakest = b, weakest_score = score;
            continue;
        }
        const bool cooled = now - g_team_help_shared.stop_ball_times[index] >= kStopBallCooldown;
        const TEAM_HELP_ENTRY* help = TeamAi_GetHelpEntry(team, b->position_slot);
        const bool helping_possessor = help && help->target == possessor;
        if ((in_front || f > 0.0f) && cooled && !helping_possessor && count < 5)
            candidates[count++] = TEAM_HELP_CANDIDATE{b, f};
    }
    if (helpers >= wanted) return;
    std::stable_sort(candidates, candidates + count,
                     [](const TEAM_HELP_CANDIDATE& x, const TEAM_HELP_CANDIDATE& y) { return x.cost > y.cost; });
    if (count == 0 || candidates[0].cost <= 0.0f) return;
    if (helper_not_in_front && weakest && weakest_score < candidates[0].cost) Bhv_PopBehavioursTo(weakest, 1);
    AI_QBL_ACTOR* best = candidates[0].defender->AsQblActor();
    if (Bhv_PushStopBall(best, possessor->AsQblActor()))
        g_team_help_shared.stop_ball_times[std::clamp(AI_GetMatchupPositionIndex(best), 0, 4)] = now;
}
