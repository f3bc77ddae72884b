// Stand-ins until the ball state keeps its pre-play phase and the
// behaviours take learned pass requests and control scripts: the phase is
// what a test sets (0); requests, timings and scripts record their calls
// in the AI call trace; no motion entry is flagged; nobody is in a special
// state.
#include "basketball/ai/team_play_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
int32_t g_team_play_standin_phase = 0;
}  // namespace

int32_t Ball_GetPrePlayPhase() { return g_team_play_standin_phase; }
void Ball_SetPrePlayPhaseForTests(int32_t phase) { g_team_play_standin_phase = phase; }
void Bhv_RequestLearnedPass(AI_PLAYER* /*passer*/, AI_PLAYER* /*receiver*/, int32_t request) {
    AiTrace_Record("Bhv_RequestLearnedPass", static_cast<float>(request));
}
void Bhv_SetPassTiming(AI_PLAYER* /*passer*/, float value) { AiTrace_Record("Bhv_SetPassTiming", value); }
void Bhv_PushTripleThreatScript(AI_PLAYER* /*player*/, int32_t move) {
    AiTrace_Record("Bhv_PushTripleThreatScript", static_cast<float>(move));
}
bool Mvs_IsCurrentEntryFlagged(const AI_PLAYER* /*player*/, uint32_t /*flag*/) { return false; }
bool Bhv_IsInSpecialState(const AI_PLAYER* /*player*/) { return false; }
