// Stand-in of the arena's token effects until the arena draws them: each
// records its call in the AI call trace.
#include "basketball/arena/arena_token_effects.h"

#include "common/ai/ai_calltrace.h"

void Arena_SpawnEffect(int32_t effect, const KZVECTOR4& position) {
    AiTrace_Record("Arena_SpawnEffect", static_cast<float>(effect), position.y);
}
void Arena_SetPropTint(AI_PROP*, const float rgba[4]) { AiTrace_Record("Arena_SetPropTint", rgba[0], rgba[2]); }
void Arena_SpawnParticles(int32_t setting, int32_t, const KZVECTOR4&, int32_t count, float) {
    AiTrace_Record("Arena_SpawnParticles", static_cast<float>(setting), static_cast<float>(count));
}
void Basket_OnRimContact(int32_t kind, AI_ACTOR*, const KZVECTOR4&) {
    AiTrace_Record("Basket_OnRimContact", static_cast<float>(kind));
}
