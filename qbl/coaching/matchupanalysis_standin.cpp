#include "qbl/coaching/matchupanalysis.h"

// The personnel analyses come with the coaching system; until then a pair
// scores 0 in every measure unless an evaluator is installed.
namespace {
const TEAMDATA* g_team_a = nullptr;
const TEAMDATA* g_team_b = nullptr;
COACHING_MATCHUP_EVALUATOR g_evaluator = nullptr;
}  // namespace

void Coaching_PrepareMatchupAnalysis(const TEAMDATA* team_a, const TEAMDATA* team_b) {
    g_team_a = team_a;
    g_team_b = team_b;
}
float Coaching_EvaluateMatchupMeasure(int measure) {
    if (!g_team_a || measure < 0 || measure >= COACHING_MATCHUP_MEASURES) return 0.0f;
    return g_evaluator ? g_evaluator(g_team_a, g_team_b, measure) : 0.0f;
}
void Coaching_ReleaseMatchupAnalysis(int) { g_team_a = g_team_b = nullptr; }
void Coaching_SetMatchupEvaluator(COACHING_MATCHUP_EVALUATOR evaluator) { g_evaluator = evaluator; }
