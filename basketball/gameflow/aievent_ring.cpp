#include "basketball/gameflow/aievent_ring.h"

#include "common/history/history_hooks.h"

namespace {
AIEVENT_RECORD g_AiEvents[AIEVENT_RING_SIZE];
int32_t g_AiEventNewest = 0;
}  // namespace

AIEVENT_RECORD* AiEvent_Add(int32_t kind, const void* subject, float value, int32_t chosen) {
    g_AiEventNewest = (g_AiEventNewest + 1) % AIEVENT_RING_SIZE;
    g_AiEvents[g_AiEventNewest] = {kind, subject, value, History_GetWorldTime(), 0, chosen};
    return &g_AiEvents[g_AiEventNewest];
}

AIEVENT_RECORD* AiEvent_FindRecent(int32_t kind, const void* subject, float age) {
    const float now = History_GetWorldTime();
    for (int32_t back = 0; back < AIEVENT_RING_SIZE; ++back) {
        AIEVENT_RECORD& record = g_AiEvents[(g_AiEventNewest - back + AIEVENT_RING_SIZE) % AIEVENT_RING_SIZE];
        if (record.kind == 0 && record.subject == nullptr && record.time == 0.0f) continue;  // never filled
        if (kind != 0 && record.kind != kind) continue;
        if (subject && record.subject != subject) continue;
        if (now - record.time < age) return &record;
    }
    return nullptr;
}

float AiEvent_GradeRecord(AIEVENT_RECORD* record) {
    if (!record) return 0.0f;
    const float grade = record->chosen ? record->value : 1.0f - record->value;
    record->level = grade < 0.35f ? 0 : grade < 0.75f ? 1 : 2;
    return grade;
}

void AiEvent_Reset() {
    for (AIEVENT_RECORD& record : g_AiEvents) record = AIEVENT_RECORD{};
    g_AiEventNewest = 0;
}
