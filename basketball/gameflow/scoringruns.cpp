#include "basketball/gameflow/scoringruns.h"

namespace {

SCORING_RUN_SIDE g_ScoringRuns[2]{};
constexpr int32_t kScoringRunMargin = 8;

bool ScoringRunIsSide(int32_t side) { return side == 0 || side == 1; }

}  // namespace

SCORING_RUN_SIDE* ScoringRun_GetSide(int32_t side) { return ScoringRunIsSide(side) ? &g_ScoringRuns[side] : nullptr; }

void ScoringRun_Reset() {
    g_ScoringRuns[0] = {};
    g_ScoringRuns[1] = {};
}

// The scorer's runs all grow; the opponent's runs shift up by the points (its
// run that allowed i now allows i + points), and the runs that allowed fewer
// than the points are broken.
void ScoringRun_AddPoints(int32_t side, int32_t points) {
    if (!ScoringRunIsSide(side) || points <= 0) return;
    for (int32_t& count : g_ScoringRuns[side].counts) count += points;
    int32_t* other = g_ScoringRuns[1 - side].counts;
    for (int32_t i = SCORING_RUN_COUNTS - 1; i >= 0; --i) {
        if (i + points < SCORING_RUN_COUNTS) other[i + points] = other[i];
        if (i < points) other[i] = 0;
    }
}

int32_t ScoringRun_FindBest(int32_t side, int32_t* count, int32_t* allowed, float* seconds, int32_t minimum) {
    *count = 0;
    *allowed = 0;
    if (!ScoringRunIsSide(side)) {
        *seconds = 0.0f;
        return 0;
    }
    const SCORING_RUN_SIDE& runs = g_ScoringRuns[side];
    for (int32_t i = 0; i < SCORING_RUN_COUNTS; ++i) {
        const int32_t run = runs.counts[i];
        if (run >= minimum && run >= i + kScoringRunMargin && run > *count) {
            *count = run;
            *allowed = i;
        }
    }
    *seconds = runs.seconds[*allowed];
    return *count;
}

int32_t ScoringRun_FindBest8(int32_t side, int32_t* count, int32_t* allowed, float* seconds) {
    return ScoringRun_FindBest(side, count, allowed, seconds, kScoringRunMargin);
}

int32_t ScoringRun_GetCurrent(int32_t side, int32_t* count, float* seconds) {
    const SCORING_RUN_SIDE* runs = ScoringRun_GetSide(side);
    *count = runs ? runs->counts[0] : 0;
    *seconds = runs ? runs->seconds[0] : 0.0f;
    return *count;
}

void ScoringRun_FindLeading(int32_t* side, int32_t* count, int32_t* allowed, float* seconds) {
    int32_t home_count = 0, home_allowed = 0, away_count = 0, away_allowed = 0;
    float home_seconds = 0.0f, away_seconds = 0.0f;
    ScoringRun_FindBest8(0, &home_count, &home_allowed, &home_seconds);
    ScoringRun_FindBest8(1, &away_count, &away_allowed, &away_seconds);
    const bool home_leads = away_count < home_count;
    *side = home_leads ? 0 : 1;
    *count = home_leads ? home_count : away_count;
    *allowed = home_leads ? home_allowed : away_allowed;
    *seconds = home_leads ? home_seconds : away_seconds;
}

void ScoringRun_AdvanceDurations(float step) {
    for (SCORING_RUN_SIDE& runs : g_ScoringRuns) {
        for (int32_t i = 0; i < SCORING_RUN_COUNTS; ++i) {
            runs.seconds[i] = runs.counts[i] != 0 ? runs.seconds[i] + step : 0.0f;
        }
    }
}
