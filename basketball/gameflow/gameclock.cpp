#include "basketball/gameflow/gameclock.h"

#include <cmath>

#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath_types.h"

namespace {
constexpr GAMEFLOW_FACTS kStartOfGame = {1, 720.0f, 720.0f, 1, {0, 0}, 1.0f / 60.0f};
GAMEFLOW_FACTS g_Facts = kStartOfGame;
}  // namespace

int GameClock_GetPeriod() { return g_Facts.Period; }
float GameClock_GetPeriodLength() { return g_Facts.PeriodLength; }
float GameClock_GetPeriodTimeLeft() { return g_Facts.PeriodTimeLeft; }
int AI_GetOffenseDirection() { return g_Facts.OffenseDirection < 0 ? -1 : 1; }
void AI_SetOffenseDirection(int direction) { g_Facts.OffenseDirection = direction < 0 ? -1 : 1; }
int GameStats_GetScoreMargin(int team) { return team == 0 || team == 1 ? g_Facts.ScoreMargin[team] : 0; }
float AI_GetWorldClockLastStep() { return g_Facts.LastStep; }
void GameFlow_SetFacts(const GAMEFLOW_FACTS& facts) { g_Facts = facts; }
void GameFlow_ResetFacts() { g_Facts = kStartOfGame; }

bool Court_IsPointInOffensePaint(const KZVECTOR4& point, float margin) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    float z = point.z * static_cast<float>(AI_GetOffenseDirection());
    return std::fabs(point.x) <= court.LaneHalfWidth + margin && z >= court.FreeThrowLineZ - margin &&
           z <= court.HalfLength + margin;
}
