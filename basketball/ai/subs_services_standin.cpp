// The substitutions' neighbours until coaching, game flow, the bench and the
// presentation build them: the coach's plan keeps what a test planned, the
// flags are settable, the actor swap exchanges the two actors' kinds and
// position slots, and the rest is recorded in the AI call trace.
#include "basketball/ai/subs_services.h"

#include <deque>
#include <limits>
#include <utility>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/game_situation.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct SUBS_FACTS {
    bool allowed = false;
    bool screen_up = false;
    bool court_blocks = false;
    bool scene_done = false;
    bool placement_phase = false;
    int32_t free_throws_left = 0;
    AI_QBL_ACTOR* shooter = nullptr;
    std::deque<std::pair<int32_t, uint32_t>> presses;
};
SUBS_FACTS g_subs_facts;

float SubsActorId(const AI_QBL_ACTOR* actor) { return static_cast<float>(actor ? actor->actor_id : -1); }

}  // namespace

void Coach_MakeSubstitutionPlan(AI_TEAM* team) {
    AiTrace_Record("Coach_MakeSubstitutionPlan", team && team->away ? 1.0f : 0.0f);
}
void Coach_RunSubstitutionAdjustments(AI_TEAM* team) {
    AiTrace_Record("Coach_RunSubstitutionAdjustments", team && team->away ? 1.0f : 0.0f);
}
void Coach_PrepareSubstitutionRecords() { AiTrace_Record("Coach_PrepareSubstitutionRecords"); }
void Coach_ReportPeriodFraction() { AiTrace_Record("Coach_ReportPeriodFraction"); }
bool GameFlow_AreSubstitutionsAllowed() { return g_subs_facts.allowed; }
void GameFlow_SetSubstitutionsAllowed(bool allowed) { g_subs_facts.allowed = allowed; }
void GameFlow_AllowSubstitutionsAgain() { AiTrace_Record("GameFlow_AllowSubstitutionsAgain"); }
void GameFlow_RefreshSubstitutionMarks() { AiTrace_Record("GameFlow_RefreshSubstitutionMarks"); }
bool Subs_IsUserScreenUp() { return g_subs_facts.screen_up; }
void Subs_SetUserScreenUp(bool up) { g_subs_facts.screen_up = up; }
bool AI_DoesCourtActorBlockSubstitutions() { return g_subs_facts.court_blocks; }
void AI_SetCourtActorBlocksSubstitutions(bool blocks) { g_subs_facts.court_blocks = blocks; }
bool Official_IsLeadMakingCall() { return false; }
bool GameFlow_TimeoutAllowsSubstitutions() { return true; }
int32_t FreeThrow_GetRemaining() { return g_subs_facts.free_throws_left; }
AI_QBL_ACTOR* FreeThrow_GetShooter() { return g_subs_facts.shooter; }
void FreeThrow_SetShooter(AI_QBL_ACTOR* shooter) { g_subs_facts.shooter = shooter; }
void FreeThrow_SetRemaining(int32_t remaining) { g_subs_facts.free_throws_left = remaining; }

void AI_ReplaceCourtActor(AI_QBL_ACTOR* outgoing, AI_QBL_ACTOR* incoming) {
    if (!outgoing || !incoming) return;
    AiTrace_Record("AI_ReplaceCourtActor", SubsActorId(outgoing), SubsActorId(incoming));
    std::swap(outgoing->kind, incoming->kind);
    AI_PLAYER* out_player = outgoing->AsPlayer();
    AI_PLAYER* in_player = incoming->AsPlayer();
    if (out_player && in_player) {
        std::swap(out_player->position_slot, in_player->position_slot);
        AI_TEAM* team = in_player->team;
        const int32_t slot = in_player->position_slot;
        if (team && slot >= 0 && slot < AITEAM_SLOT_COUNT) team->slots[slot] = in_player;
    }
    AI_ReplaceInboundActor(outgoing, incoming);
}

void Bench_StartDepartureWalk(AI_QBL_ACTOR* actor, int32_t flag) {
    AiTrace_Record("Bench_StartDepartureWalk", SubsActorId(actor), static_cast<float>(flag));
}

bool Input_TakeNewPress(int32_t slot, uint32_t mask) {
    for (auto it = g_subs_facts.presses.begin(); it != g_subs_facts.presses.end(); ++it) {
        if (it->first != slot || !(it->second & mask)) continue;
        g_subs_facts.presses.erase(it);
        return true;
    }
    return false;
}
void Input_QueuePressForTests(int32_t slot, uint32_t mask) { g_subs_facts.presses.emplace_back(slot, mask); }
bool Director_IsInjurySceneDone() { return g_subs_facts.scene_done; }
void Director_SetInjurySceneDone(bool done) { g_subs_facts.scene_done = done; }
bool Mvs_IsInjuryMotionRunning(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}
void AI_TEAM_BeginPossessionSetup(AI_TEAM* team, int32_t option) {
    AiTrace_Record("AI_TEAM_BeginPossessionSetup", team && team->away ? 1.0f : 0.0f, static_cast<float>(option));
}
void Presentation_EndInjury() { AiTrace_Record("Presentation_EndInjury"); }
void Bench_StartReaction(AI_QBL_ACTOR* actor, int32_t reaction) {
    AiTrace_Record("Bench_StartReaction", SubsActorId(actor), static_cast<float>(reaction));
}
void Mvs_StartQuickSubCut(AI_QBL_ACTOR* actor) { AiTrace_Record("Mvs_StartQuickSubCut", SubsActorId(actor)); }
void AI_SwapCourtPlayers(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b) {
    AiTrace_Record("AI_SwapCourtPlayers", SubsActorId(a), SubsActorId(b));
}
float GameFlow_GetNearestShotEventZ(const AI_TEAM* team) {
    (void)team;
    return std::numeric_limits<float>::infinity();
}
void Bhv_StartWalkOn(AI_QBL_ACTOR* actor, int32_t furthest) {
    AiTrace_Record("Bhv_StartWalkOn", SubsActorId(actor), static_cast<float>(furthest));
}
void Bhv_BringToCourtEdge(AI_QBL_ACTOR* actor) { AiTrace_Record("Bhv_BringToCourtEdge", SubsActorId(actor)); }
void Subs_AnnounceCount(const AI_TEAM* team, int32_t count) {
    AiTrace_Record("Subs_AnnounceCount", team && team->away ? 1.0f : 0.0f, static_cast<float>(count));
}
void Team_PrepareTipOff(AI_TEAM* team) { AiTrace_Record("Team_PrepareTipOff", team && team->away ? 1.0f : 0.0f); }
bool GameFlow_TipOffGivesAwayOffense() { return false; }
void Coach_NotifyGameStart() { AiTrace_Record("Coach_NotifyGameStart"); }
bool FreeThrow_IsPlacementPhase() { return g_subs_facts.placement_phase; }
void FreeThrow_SetPlacementPhase(bool on) { g_subs_facts.placement_phase = on; }
void FreeThrow_StartOfficialsPlacement() { AiTrace_Record("FreeThrow_StartOfficialsPlacement"); }
void Practice_RestartPlay() { AiTrace_Record("Practice_RestartPlay"); }
bool GameFlow_IsPossessionSetUpPending() { return false; }
void GameFlow_ClearRestartRecord() { AiTrace_Record("GameFlow_ClearRestartRecord"); }
bool Injury_IsSkipBlocked() { return false; }
void Coach_CloseInjuryPanels(int32_t side) { AiTrace_Record("Coach_CloseInjuryPanels", static_cast<float>(side)); }
bool Mvs_LeaveSpecialStance(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}
void SubsServices_Reset() { g_subs_facts = SUBS_FACTS{}; }
