// The least of the sequence layer and career mode around the line-ups: the
// builder, fallback and placement record their calls; no fallback group
// exists; no career season game is played away.
#include "basketball/ai/mvs_lineup.h"
#include "common/ai/ai_calltrace.h"

void LineUp_BuildTeam(int32_t kind, int32_t side, int32_t skip_search, int32_t value, int32_t flags) {
    (void)skip_search;
    (void)value;
    (void)flags;
    AiTrace_Record("LineUp_BuildTeam", static_cast<float>(kind), static_cast<float>(side));
}

MULTI_ACTOR_SEQUENCE* LineUp_BuildFallback(int32_t group, int32_t mode, int32_t count, uint32_t flags, int32_t option,
                                           int32_t value) {
    (void)mode;
    (void)flags;
    (void)option;
    (void)value;
    AiTrace_Record("LineUp_BuildFallback", static_cast<float>(group), static_cast<float>(count));
    return nullptr;
}

void LineUp_PlaceTeam(int32_t side, int32_t kind, MULTI_ACTOR_SEQUENCE* sequence, int32_t value, int32_t flags) {
    (void)sequence;
    (void)value;
    (void)flags;
    AiTrace_Record("LineUp_PlaceTeam", static_cast<float>(side), static_cast<float>(kind));
}

bool CareerMode_IsAwaySeasonGame() { return false; }
