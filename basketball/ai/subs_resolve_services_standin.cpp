// Until the free-throw record's exception, the lineup notifications and the
// player notices exist: no player is excepted and the notices record their
// calls.
#include "basketball/ai/subs_resolve_services.h"

#include "common/ai/ai_calltrace.h"

AI_PLAYER* FreeThrow_GetExceptedPlayer() { return nullptr; }
void Lineup_NotifyRebuilt(AI_TEAM* /*team*/, AI_PLAYER* const /*slots*/[5]) { AiTrace_Record("Lineup_NotifyRebuilt"); }
void Subs_NotifyChanges(AI_TEAM* /*team*/, int32_t count, const TEAMAI_LINEUP_CHANGE* /*changes*/) {
    AiTrace_Record("Subs_NotifyChanges", static_cast<float>(count));
}
