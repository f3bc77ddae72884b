// The least of the team AI's phase services: the record refresh, the later
// phases, the crossing step and the play call record their calls; the break
// clock starts the plan's deadline; phase 2 hands over to the set offence at
// once.
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_phase_services.h"
#include "basketball/ai/teamai_transition.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct TEAMAI_PHASE_STANDIN {
    const AI_TEAM* directive_team = nullptr;
    const OFFENSIVE_DIRECTIVE_RECORD* directive = nullptr;
    bool phase_change_blocked = false;
    bool stop_rebound_break = false;
};

TEAMAI_PHASE_STANDIN& PhaseStandin() {
    static TEAMAI_PHASE_STANDIN standin;
    return standin;
}

constexpr float kPhaseBreakClock = 4.2f;

}  // namespace

OFFENSIVE_DIRECTIVE_RECORD* AiTeam_GetOffensiveDirective(const AI_TEAM* team) {
    TEAMAI_PHASE_STANDIN& standin = PhaseStandin();
    if (!team || team != standin.directive_team) return nullptr;
    return const_cast<OFFENSIVE_DIRECTIVE_RECORD*>(standin.directive);
}

void AiTeam_SetOffensiveDirectiveForTest(const AI_TEAM* team, const OFFENSIVE_DIRECTIVE_RECORD* directive) {
    PhaseStandin().directive_team = team;
    PhaseStandin().directive = directive;
}

void TeamAi_RefreshRecord(AI_TEAM* team) { (void)team; }
bool TeamAi_IsPhaseChangeBlocked(AI_TEAM* team) { return (void)team, PhaseStandin().phase_change_blocked; }
void TeamAi_SetPhaseChangeBlockedForTest(bool blocked) { PhaseStandin().phase_change_blocked = blocked; }

void TeamAi_StartBreakClock(AI_TEAM* team) {
    (void)team;
    TRANSITION_PLAN* plan = Transition_GetPlan();
    plan->crossed = 0;
    plan->deadline = Bhv_GetGameTime() + kPhaseBreakClock;
    AiTrace_Record("TeamAi_StartBreakClock");
}

void TeamAi_StartSetOffense(AI_TEAM* team) {
    if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team)) {
        record->phase = 3;
        record->phase_time = Bhv_GetGameTime();
    }
    AiTrace_Record("TeamAi_StartSetOffense");
}

void TeamAi_NoteTransitionEnd(AI_TEAM* team) { (void)team, AiTrace_Record("TeamAi_NoteTransitionEnd"); }
void TeamAi_ResetPlayCall(AI_TEAM* team) { (void)team, AiTrace_Record("TeamAi_ResetPlayCall"); }
int32_t TeamAi_CheckPlayCall() { return 0; }

void TeamAi_RunPhaseOperation(AI_TEAM* team, int32_t phase) {
    AiTrace_Record("TeamAi_RunPhaseOperation", static_cast<float>(phase));
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (phase == 2 && record) {
        record->phase = 3;
        record->phase_time = Bhv_GetGameTime();
    }
}

bool TeamAi_ShouldStopReboundBreak(AI_TEAM* team, float tendency, int32_t advantage_class) {
    (void)team, (void)tendency, (void)advantage_class;
    return PhaseStandin().stop_rebound_break;
}
void TeamAi_SetStopReboundBreakForTest(bool stop) { PhaseStandin().stop_rebound_break = stop; }

void TeamAi_OnBreakCrossing(AI_TEAM* team, int32_t advantage_class) {
    (void)team, AiTrace_Record("TeamAi_OnBreakCrossing", static_cast<float>(advantage_class));
}

bool AI_PostPlayerEvent(AI_PLAYER* player, int32_t event) {
    (void)player;
    AiTrace_Record("AI_PostPlayerEvent", static_cast<float>(event));
    return true;
}

namespace {
constexpr int32_t kPhaseStatusSlots = 4;
const AI_PLAYER* g_phase_status_players[kPhaseStatusSlots] = {};
}  // namespace

bool Player_HasTransitionHandlerStatus(const AI_PLAYER* player) {
    if (!player) return false;
    for (const AI_PLAYER* marked : g_phase_status_players)
        if (marked == player) return true;
    return false;
}

void Player_SetTransitionHandlerStatusForTest(const AI_PLAYER* player, bool on) {
    for (const AI_PLAYER*& marked : g_phase_status_players) {
        if (on && !marked) {
            marked = player;
            return;
        }
        if (!on && marked == player) marked = nullptr;
    }
}
