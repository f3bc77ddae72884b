#include "basketball/ai/teamai_phases.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/team_play.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/population.h"
#include "basketball/ai/teamai_phases_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

TEAMAI_CONTROL_RECORD g_control_records[2]{};
TEAMAI_ROLE_TABLE g_role_table{};
TEAMAI_TIMEOUT_RECORD g_last_timeout{};

constexpr int32_t kPhasesLiveState = 10;
constexpr float kPhasesCushionMinimum = 91.44f;
constexpr float kPhasesCushionMaximum = 304.8f;
constexpr float kPhasesDelayedTimeoutChance = 0.667f;

int32_t PhasesSideOf(const AI_TEAM* team) {
    if (team && team == AI_GetTeam(0)) return 0;
    if (team && team == AI_GetTeam(1)) return 1;
    return -1;
}

AI_TEAM* PhasesTeamOf(const TEAMAI_CONTROL_RECORD* record) {
    return record == &g_control_records[0] ? AI_GetTeam(0) : (record == &g_control_records[1] ? AI_GetTeam(1) : nullptr);
}

float PhasesUnitDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

void PhasesEnter(TEAMAI_CONTROL_RECORD* record, int32_t phase) {
    AI_TEAM* team = PhasesTeamOf(record);
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const bool offense = team && flow && team == flow->offense;
    switch (phase) {
        case 0:
            if (offense) {
                SetPlay_ClearCurrent();
                record->play_value = 0.0f;
            }
            break;
        case 1: Transition_OpenWindow(); break;
        case 2:
            if (offense) SetPlay_EnterPhase(team);
            break;
        case 3: record->first_option_word = 0; break;
        case 6: SetPlay_ClearCurrent(); break;
        default: break;
    }
}

}  // namespace

TEAMAI_CONTROL_RECORD* TeamAi_GetControlRecord(const AI_TEAM* team) {
    const int32_t side = PhasesSideOf(team);
    return side < 0 ? nullptr : &g_control_records[side];
}

uint32_t TeamAi_GetControlBits(const AI_TEAM* team) {
    const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    return record ? record->control_bits : 0;
}

void TeamAi_ChangePhase(TEAMAI_CONTROL_RECORD* record, int32_t old_phase, int32_t new_phase) {
    if (!record || Bhv_ArePhaseChangesHeld()) return;
    if (new_phase == 6 && GameType_GetGameState() != kPhasesLiveState) return;
    if (old_phase == 1) TeamPlay_OnPossessionRestart(PhasesTeamOf(record));
    record->phase = new_phase;
    PhasesEnter(record, new_phase);
    record->phase_counter = 0;
}

void TeamAi_SetPhase(AI_TEAM* team, int32_t phase) {
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record) return;
    TeamAi_ChangePhase(record, record->phase, phase);
    record->phase_time = Bhv_GetGameTime();
}

int32_t TeamAi_GetTeamPhase(const AI_TEAM* team) {
    const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    return record ? record->phase : 0;
}

void TeamAi_ResetForGame() {
    for (TEAMAI_CONTROL_RECORD& record : g_control_records) record = TEAMAI_CONTROL_RECORD{};
    Roles_Clear();
    g_last_timeout = TEAMAI_TIMEOUT_RECORD{};
    DefenseHelp_LoadGraph();
    TeamAi_UpdateControlBits();
    for (TEAMAI_CONTROL_RECORD& record : g_control_records) {
        record.seed = static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal()));
        record.phase = 0;
        record.phase_time = 0.0f;
    }
}

void TeamAi_ResetTeams(int32_t mode) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        TeamAi_LeaveState(team);
        TEAMAI_CONTROL_RECORD& record = g_control_records[side];
        if (mode == 2) {
            record.timeout_counter = 0;
            record.seconds_since_timeout = 0.0f;
            record.delayed_timeout_reason = 0;
        } else {
            record.play_running = 0;
            record.play_value = 0.0f;
        }
    }
}

void TeamAi_ResetTeam(AI_TEAM* team) {
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record) return;
    record->control_bits = 0;
    record->pressing = 0;
    record->pressing_reason = 0;
}

void TeamAi_UpdateControlBits() {
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        uint32_t bits = 0;
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            if (p->controller && p->controller->slot >= 0) bits |= 1u;
        if (team && Situation_GetTeamFlag(team)) bits |= 2u;
        g_control_records[side].control_bits = bits;
    }
}

float TeamAi_CushionForDistance(float distance) {
    const float cushion = 91.44f + (distance - 304.8f) * 213.36f / 1219.2f;
    return std::clamp(cushion, kPhasesCushionMinimum, kPhasesCushionMaximum);
}

float TeamAi_GetTargetCushion(AI_ACTOR* actor) {
    if (!actor) return kPhasesCushionMinimum;
    TEAMAI_POSITION_TARGET target{};
    TeamAi_GetDefaultPosition(&target, actor, AI_GetMatchupOpponent(actor));
    return TeamAi_CushionForDistance(Actor_GetDistanceTo(actor, target.point));
}

TEAMAI_ROLE_TABLE* Roles_GetTable() { return &g_role_table; }

void Roles_Clear() {
    g_role_table = TEAMAI_ROLE_TABLE{};
    for (TEAMAI_ROLE_ENTRY& entry : g_role_table.slots) entry.first_role = 1;
}

AI_PLAYER* Roles_PickBallCarrier(AI_TEAM* team) {
    AI_PLAYER* players[8] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p && count < 8;
         p = p->next_teammate) {
        // A user's player who is the designated ball handler brings it up.
        if (p->controller && p->controller->slot >= 0 && Player_IsDesignatedBallHandler(p)) return p;
        players[count++] = p;
    }
    std::stable_sort(players, players + count,
                     [](AI_PLAYER* a, AI_PLAYER* b) { return Transition_GetRunTime(a) < Transition_GetRunTime(b); });
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(team));
    // The third fastest sits out when he is a point guard far behind half court.
    if (count >= 3 && players[2]->position_slot == 1 && direction * players[2]->position.z < -304.8f) {
        for (int32_t i = 2; i + 1 < count; ++i) players[i] = players[i + 1];
        --count;
    }
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 ball_point = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    auto nearest = [&](auto&& eligible, float slot1_bonus) {
        AI_PLAYER* best = nullptr;
        float best_distance = 3.4028235e38f;
        for (int32_t i = 0; i < count; ++i) {
            if (!eligible(players[i])) continue;
            const float distance = Actor_GetDistanceTo(players[i], ball_point) - (players[i]->position_slot == 1 ? slot1_bonus : 0.0f);
            if (distance < best_distance) {
                best = players[i];
                best_distance = distance;
            }
        }
        return best;
    };
    if (AI_PLAYER* handler = nearest([](AI_PLAYER* p) { return Player_IsDesignatedBallHandler(p) || p->position_slot == 1; }, 381.0f))
        return handler;
    if (AI_PLAYER* guard = nearest([](AI_PLAYER* p) { return p->position_slot == 1 || p->position_slot == 2; }, 0.0f))
        return guard;
    return AiTeam_GetPlayerAtSlot(team, 1);
}

void Roles_AssignTransition(AI_TEAM* team) {
    AI_PLAYER* runners[5] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p && count < 5;
         p = p->next_teammate)
        runners[count++] = p;
    // Fastest to the far end first.
    std::stable_sort(runners, runners + count,
                     [](AI_PLAYER* a, AI_PLAYER* b) { return Transition_GetRunTime(a) < Transition_GetRunTime(b); });
    const int32_t lanes = std::min(count, 3);
    std::stable_sort(runners, runners + lanes, [](AI_PLAYER* a, AI_PLAYER* b) { return a->position.x < b->position.x; });
    for (TEAMAI_ROLE_ENTRY& entry : g_role_table.slots) entry.second_role = entry.role_set = 0;
    auto entry_of = [](AI_PLAYER* p) -> TEAMAI_ROLE_ENTRY& {
        const int32_t slot = p->position_slot <= 1 ? 0 : std::min(p->position_slot - 1, 4);
        return g_role_table.slots[slot];
    };
    if (lanes == 3) {
        for (int32_t i = 0; i < 3; ++i) entry_of(runners[i]) = {entry_of(runners[i]).first_role, i + 1, 1, i};
    } else if (lanes == 2) {
        entry_of(runners[0]) = {entry_of(runners[0]).first_role, 1, 1, 0};
        entry_of(runners[1]) = {entry_of(runners[1]).first_role, 3, 1, 1};
    } else if (lanes == 1) {
        entry_of(runners[0]) = {entry_of(runners[0]).first_role, 2, 1, 0};
    }
    // The two behind the lane runners trail.
    for (int32_t i = lanes; i < count; ++i) entry_of(runners[i]) = {entry_of(runners[i]).first_role, 0, i - lanes + 2, i};
    g_role_table.ordered_count = count;
}

void Roles_AssignAfterShot(AI_TEAM* team, AI_QBL_ACTOR* /*shooter*/) {
    for (TEAMAI_ROLE_ENTRY& entry : g_role_table.slots) entry.first_role = 1;
    const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    int32_t players = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        ++players;
    if (!record || GameType_GetRuleFlag(5) || GameType_GetRuleFlag(10) || players < 3) return;
    if (!(record->rebound_setting != 0.0f)) return;
    Roles_AssignTransition(team);
    g_role_table.assignment_done = 1;
}

bool Subs_Queue(AI_TEAM* team, AI_QBL_ACTOR* leaving, AI_QBL_ACTOR* coming) {
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record || !leaving || !coming) return false;
    for (TEAMAI_PENDING_SUBSTITUTION& entry : record->pending) {
        if (entry.leaving) continue;
        entry = {leaving, coming};
        record->pending_dirty = 1;
        return true;
    }
    return false;
}

bool Subs_ApplyPending(AI_TEAM* team) {
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record) return false;
    bool handled = false;
    for (TEAMAI_PENDING_SUBSTITUTION& entry : record->pending) {
        if (!entry.leaving) continue;
        AI_PLAYER* leaving = entry.leaving->AsPlayer();
        AI_PLAYER* coming = entry.coming ? entry.coming->AsPlayer() : nullptr;
        // An entry whose player has moved to the other team is dropped.
        if (leaving && coming && leaving->team == team) {
            PLAYERDATA* leaving_record = leaving->roster_record;
            PLAYERDATA* coming_record = coming->roster_record;
            AI_PutPlayerOnBench(leaving, coming_record);
            AI_PutPlayerOnCourt(coming, leaving_record);
            handled = true;
        }
        entry = TEAMAI_PENDING_SUBSTITUTION{};
    }
    record->pending_dirty = 0;
    return handled;
}

bool Subs_ApplyAll() {
    const bool home = Subs_ApplyPending(AI_GetTeam(0));
    const bool away = Subs_ApplyPending(AI_GetTeam(1));
    return home || away;
}

void Coach_ConsiderTimeout() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_TEAM* team = flow ? flow->offense : nullptr;
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
    if (!record || !GameFlow_CanTakeTimeout(team, false)) return;
    if (!(record->control_bits & 1u) && GameType_GetGameState() != 8) return;
    int32_t reason = Coach_GetTimeoutReason(team);
    const AI_BALL* ball = AI_GetGameBall();
    const float depth = ball ? static_cast<float>(AiTeam_GetAttackDirection(team)) * ball->body.position.z : 0.0f;
    if (reason == 0) {
        // A delayed call is made once the ball is 6 ft into the frontcourt.
        if (record->delayed_timeout_reason == 0 || depth <= 182.88f) return;
        reason = record->delayed_timeout_reason;
    } else if (reason != 7 && reason != 9 && reason != 10 && depth >= 0.0f &&
               !(PhasesUnitDraw() < kPhasesDelayedTimeoutChance)) {
        record->delayed_timeout_reason = reason;
        return;
    }
    if (!GameFlow_TakeTimeout(team, 2, reason, 0)) return;
    ++record->timeout_counter;
    record->seconds_since_timeout = 0.0f;
    record->delayed_timeout_reason = 0;
    g_last_timeout = {reason, static_cast<float>(flow->period_clock.time), flow->current_period};
}

const TEAMAI_TIMEOUT_RECORD* Coach_GetLastTimeout() { return &g_last_timeout; }
