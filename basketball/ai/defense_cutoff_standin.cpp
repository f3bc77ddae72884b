// Until the defensive reads are built: settable answers per defender (0
// cut-off and 0 drive line unless a test sets them).
#include <cstdint>

#include "basketball/ai/defense_cutoff.h"
#include "basketball/ai/defense_cutoff_testing.h"

namespace {
constexpr int32_t kCutoffStandinEntries = 16;
struct CUTOFF_STANDIN_ENTRY {
    const AI_ACTOR* defender;
    float cutoff;
    float drive_line;
};
CUTOFF_STANDIN_ENTRY g_cutoff_standin[kCutoffStandinEntries] = {};

CUTOFF_STANDIN_ENTRY* CutoffStandinFind(const AI_ACTOR* defender, bool create) {
    for (CUTOFF_STANDIN_ENTRY& entry : g_cutoff_standin)
        if (entry.defender == defender) return &entry;
    if (!create) return nullptr;
    for (CUTOFF_STANDIN_ENTRY& entry : g_cutoff_standin)
        if (!entry.defender) return &(entry = CUTOFF_STANDIN_ENTRY{defender, 0.0f, 0.0f});
    return nullptr;
}
}  // namespace

float Defense_RateCutoff(const AI_ACTOR* defender, const AI_ACTOR*, const MATH_POINT*, int32_t, const MATH_POINT*,
                         int32_t, float) {
    const CUTOFF_STANDIN_ENTRY* entry = CutoffStandinFind(defender, false);
    return entry ? entry->cutoff : 0.0f;
}

float Defense_RateDriveLine(const AI_ACTOR* defender, const AI_ACTOR*, const KZVECTOR4&) {
    const CUTOFF_STANDIN_ENTRY* entry = CutoffStandinFind(defender, false);
    return entry ? entry->drive_line : 0.0f;
}

void DefenseCutoff_SetForTesting(const AI_ACTOR* defender, float cutoff, float drive_line) {
    if (CUTOFF_STANDIN_ENTRY* entry = CutoffStandinFind(defender, true)) {
        entry->cutoff = cutoff;
        entry->drive_line = drive_line;
    }
}

void DefenseCutoff_ResetForTesting() {
    for (CUTOFF_STANDIN_ENTRY& entry : g_cutoff_standin) entry = CUTOFF_STANDIN_ENTRY{};
}
