// Stand-ins: no shagger waits and nobody is busy unless a test says so; the
// substitution-table removal and the reactions of other behaviours are
// recorded; no injured player is out.
#include "basketball/ai/bench_react_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {
bool g_bench_react_busy = false;
}  // namespace

bool Bhv_HasShaggerWait(AI_QBL_ACTOR*) { return false; }
bool Bench_IsActorBusy(AI_QBL_ACTOR*) { return g_bench_react_busy; }
void Bench_SetActorBusyAnswer(bool busy) { g_bench_react_busy = busy; }
void Sub_RemoveFromTable(AI_QBL_ACTOR* bench_player) {
    AiTrace_Record("Sub_RemoveFromTable", bench_player ? static_cast<float>(bench_player->actor_id) : -1.0f);
}
bool Injury_IsTeamPlayerOut(AI_QBL_ACTOR*) { return false; }
void Bench_ReactOther(AI_QBL_ACTOR*, int32_t event, int32_t argument) {
    AiTrace_Record("Bench_ReactOther", static_cast<float>(event), static_cast<float>(argument));
}
