// Stand-ins: the rule switch is off, the flop or stumble starts (a test may
// refuse it) and the calls are recorded.
#include "basketball/ai/contact_start_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
bool g_contact_start_no_charge_rule = false;
bool g_contact_start_flop_answer = true;
}  // namespace

bool GameRule_NoChargeOnHolder() { return g_contact_start_no_charge_rule; }
void GameRule_SetNoChargeOnHolder(bool on) { g_contact_start_no_charge_rule = on; }

bool Mvs_StartFlopOrStumble(AI_QBL_ACTOR*, int32_t kind) {
    AiTrace_Record("Mvs_StartFlopOrStumble", static_cast<float>(kind));
    return g_contact_start_flop_answer;
}
void Mvs_SetFlopStartAnswer(bool answer) { g_contact_start_flop_answer = answer; }

void Ability_NoteChargeDrawn(AI_QBL_ACTOR*) { AiTrace_Record("Ability_NoteChargeDrawn"); }
