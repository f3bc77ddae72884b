// Stand-ins: the families that react to contacts are not built yet; each
// records its call and declines.
#include "basketball/ai/mvs_contact_services.h"

#include "common/ai/ai_calltrace.h"

void Mvs_HandleBallHandlerContact(AI_ACTOR*, AI_ACTOR*) { AiTrace_Record("Mvs_HandleBallHandlerContact"); }

bool Mvs_TryContactSteal(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryContactSteal");
    return false;
}

bool Mvs_TryStartDenyOrBodyUp(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryStartDenyOrBodyUp");
    return false;
}

bool Mvs_TryAirContactShortcut(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryAirContactShortcut");
    return false;
}

bool Mvs_IsStrongAirContact(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_IsStrongAirContact");
    return false;
}

bool Mvs_TryFreefallMove(int32_t kind, AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryFreefallMove", static_cast<float>(kind));
    return false;
}

void Mvs_PlayContactReaction(AI_ACTOR*, AI_ACTOR*, int32_t kind, int32_t) {
    AiTrace_Record("Mvs_PlayContactReaction", static_cast<float>(kind));
}

void Mvs_RecordContact(AI_ACTOR*, AI_ACTOR*) { AiTrace_Record("Mvs_RecordContact"); }
