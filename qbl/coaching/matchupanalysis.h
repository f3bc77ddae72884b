// The coaching system's analysis of one team against another: scores of
// team A in 29 team-versus-team measures.
#pragma once

struct TEAMDATA;

constexpr int COACHING_MATCHUP_MEASURES = 29;

// Builds the analyses of both teams and keeps them as the current pair.
void Coaching_PrepareMatchupAnalysis(const TEAMDATA* team_a, const TEAMDATA* team_b);
// Team A's score in a measure (0-28) of the current pair; 0 without one.
float Coaching_EvaluateMatchupMeasure(int measure);
void Coaching_ReleaseMatchupAnalysis(int flag);
// Replaces the measure scores (null restores them).
using COACHING_MATCHUP_EVALUATOR = float (*)(const TEAMDATA* team_a, const TEAMDATA* team_b, int measure);
void Coaching_SetMatchupEvaluator(COACHING_MATCHUP_EVALUATOR evaluator);
