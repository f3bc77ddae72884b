// Until the defence's gamble choices land: the success roll and the stealer
// are what a test sets (no success, no stealer) and both record their calls.
#include "basketball/ai/defense_steal_services.h"

#include "common/ai/ai_calltrace.h"

bool Def_RollStealSuccess(AI_QBL_ACTOR* /*defender*/, AI_QBL_ACTOR* /*handler*/, int32_t kind, int32_t /*move*/) {
    AiTrace_Record("Def_RollStealSuccess", static_cast<float>(kind));
    return DefenseStealServices_GetFacts()->roll;
}

AI_QBL_ACTOR* Def_FindStealer(AI_QBL_ACTOR* /*handler*/, int32_t kind, int32_t /*move*/) {
    AiTrace_Record("Def_FindStealer", static_cast<float>(kind));
    return DefenseStealServices_GetFacts()->stealer;
}
