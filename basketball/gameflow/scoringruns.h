// The scoring-run table of both sides: R[i] is the points a side has scored
// in its current run while the opponent scored at most i, with the seconds
// each run has lasted. Commentary, presentation, overlays and badges read
// runs such as eight unanswered points from it.
#pragma once

#include <cstdint>

constexpr int32_t SCORING_RUN_COUNTS = 10;

struct SCORING_RUN_SIDE {
    int32_t counts[SCORING_RUN_COUNTS];
    float seconds[SCORING_RUN_COUNTS];
};

// Side 0 home, 1 away.
SCORING_RUN_SIDE* ScoringRun_GetSide(int32_t side);
void ScoringRun_Reset();
void ScoringRun_AddPoints(int32_t side, int32_t points);
// The largest run of at least the minimum that is also at least 8 more than
// the opponent's points in it; the fewest points allowed wins a tie.
int32_t ScoringRun_FindBest(int32_t side, int32_t* count, int32_t* allowed, float* seconds, int32_t minimum);
int32_t ScoringRun_FindBest8(int32_t side, int32_t* count, int32_t* allowed, float* seconds);
int32_t ScoringRun_GetCurrent(int32_t side, int32_t* count, float* seconds);
// The side with the larger best run; the away side on a tie.
void ScoringRun_FindLeading(int32_t* side, int32_t* count, int32_t* allowed, float* seconds);
// While the period clock runs: every run still going lasts the step longer.
void ScoringRun_AdvanceDurations(float step);
