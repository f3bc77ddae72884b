#include "basketball/presentation/subjects.h"

#include <cstring>

#include "basketball/presentation/subjectsource.h"
#include "common/history/history_hooks.h"

namespace {

struct USED_SUBJECT {
    int32_t index;
    PRESENTATION_SUBJECT_SOURCE* source;
};

struct SUBJECT_LIST {
    PRESENTATION_SUBJECT entries[SUBJECT_CAPACITY];
    int count;
    int current;
    USED_SUBJECT used[SUBJECT_HISTORY_SIZE];
    int used_position;
    int used_total;
};
SUBJECT_LIST g_subjects = {};

// Markers carry a non-source object; this table tells them apart.
const int kMarkerBehaviour = 0;

bool IsValid(const PRESENTATION_SUBJECT_SOURCE* source) { return source && source->IsValid(); }

PRESENTATION_SUBJECT_SOURCE* ValidSource(int i) {
    const PRESENTATION_SUBJECT* subject = Subjects_Get(i);
    return subject && !subject->Behaviour && IsValid(subject->Source) ? subject->Source : nullptr;
}

float AgedScore(const PRESENTATION_SUBJECT_SOURCE* source) {
    return source->GetScore(2) - SUBJECT_AGE_PENALTY * (History_GetWorldTime() - source->GetTime());
}

PRESENTATION_SUBJECT* AddEntry() {
    if (g_subjects.count >= SUBJECT_CAPACITY) return nullptr;
    Subjects_ResetEntry(g_subjects.count);
    return &g_subjects.entries[g_subjects.count++];
}

}  // namespace

void Subjects_Clear() {
    for (int i = 0; i < SUBJECT_CAPACITY; ++i) Subjects_ResetEntry(i);
    g_subjects.count = 0;
    g_subjects.current = 0;
}

void Subjects_ResetEntry(int i) {
    if (i >= 0 && i < SUBJECT_CAPACITY) memset(&g_subjects.entries[i], 0, sizeof(PRESENTATION_SUBJECT));
}

int Subjects_Add(PRESENTATION_SUBJECT_SOURCE* source) { return Subjects_AddWithDetails(source, 0, 0, nullptr, nullptr, nullptr); }

int Subjects_AddWithDetails(PRESENTATION_SUBJECT_SOURCE* source, int value_a, int value_b, void* second,
                            const AI_ACTOR* actor, TEAMDATA* team) {
    PRESENTATION_SUBJECT* entry = AddEntry();
    if (!entry) return 0;
    entry->Source = source;
    entry->Second = second;
    entry->Kind = IsValid(source) ? source->Kind : SUBJECT_KIND_INVALID;
    entry->ValueA = value_a;
    entry->ValueB = value_b;
    entry->Actor = actor;
    entry->Team = team;
    return 1;
}

int Subjects_AddMarker(void* object, int value) {
    PRESENTATION_SUBJECT* entry = AddEntry();
    if (!entry) return 0;
    entry->Second = object;
    entry->Behaviour = &kMarkerBehaviour;
    entry->Value = value;
    entry->Kind = SUBJECT_KIND_INVALID;
    return 1;
}

int Subjects_GetCount() { return g_subjects.count; }
int Subjects_GetCurrent() { return g_subjects.current; }
void Subjects_SetCurrent(int i) { g_subjects.current = i; }
const PRESENTATION_SUBJECT* Subjects_Get(int i) {
    return i >= 0 && i < g_subjects.count ? &g_subjects.entries[i] : nullptr;
}

void Subjects_SortByTime() {
    auto time_of = [](const PRESENTATION_SUBJECT& s) {
        return !s.Behaviour && IsValid(s.Source) ? s.Source->GetTime() : 0.0f;
    };
    for (int i = 0; i < g_subjects.count; ++i)
        for (int j = i + 1; j < g_subjects.count; ++j)
            if (time_of(g_subjects.entries[j]) < time_of(g_subjects.entries[i])) {
                PRESENTATION_SUBJECT held = g_subjects.entries[i];
                g_subjects.entries[i] = g_subjects.entries[j];
                g_subjects.entries[j] = held;
            }
}

const AI_ACTOR* Subjects_GetActor(int i) {
    const PRESENTATION_SUBJECT* subject = Subjects_Get(i);
    if (!subject) return nullptr;
    if (subject->Actor) return subject->Actor;
    PRESENTATION_SUBJECT_SOURCE* source = ValidSource(g_subjects.current);
    return source ? source->GetPlayer(0) : nullptr;
}

TEAMDATA* Subjects_GetTeam(int i) {
    const PRESENTATION_SUBJECT* subject = Subjects_Get(i);
    if (!subject) return nullptr;
    if (subject->Team) return subject->Team;
    PRESENTATION_SUBJECT_SOURCE* source = ValidSource(g_subjects.current);
    return source ? source->GetTeam() : nullptr;
}

void Subjects_RecordUsed() {
    for (int i = 0; i < g_subjects.count; ++i) {
        const PRESENTATION_SUBJECT& subject = g_subjects.entries[i];
        if (subject.Behaviour || !subject.Source) continue;
        g_subjects.used[g_subjects.used_position] = {g_subjects.current, subject.Source};
        g_subjects.used_position = (g_subjects.used_position + 1) % SUBJECT_HISTORY_SIZE;
        ++g_subjects.used_total;
    }
}

int Subjects_GetUsedTotal() { return g_subjects.used_total; }
PRESENTATION_SUBJECT_SOURCE* Subjects_GetUsedSource(int ring_index) {
    return ring_index >= 0 && ring_index < SUBJECT_HISTORY_SIZE ? g_subjects.used[ring_index].source : nullptr;
}

PRESENTATION_SUBJECT_SOURCE* Subjects_Better(PRESENTATION_SUBJECT_SOURCE* a, PRESENTATION_SUBJECT_SOURCE* b,
                                             int type) {
    if (type < 0 || type > 2) return nullptr;
    if (!IsValid(a)) return IsValid(b) ? b : nullptr;
    if (!IsValid(b)) return a;
    bool a_later = a->GetTime() > b->GetTime();
    if (type == 1) return a_later ? a : b;
    float score_a = type == 0 ? a->GetScore(0) : AgedScore(a);
    float score_b = type == 0 ? b->GetScore(0) : AgedScore(b);
    if (score_a != score_b) return score_a > score_b ? a : b;
    return a_later ? a : b;
}

float Subjects_GetScore(int i, int type) {
    PRESENTATION_SUBJECT_SOURCE* source = ValidSource(i);
    if (!source) return 0.0f;
    return type == 2 ? AgedScore(source) : source->GetScore(type);
}

void Subjects_GetVector(int i, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (PRESENTATION_SUBJECT_SOURCE* source = ValidSource(i)) source->GetVector(out);
}
