#include "basketball/gameflow/gameclock.h"

#include <cmath>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath_types.h"

namespace {

constexpr GAMEFLOW_FACTS kFactsAtStartOfGame = {1, 720.0f, 720.0f, 1, {0, 0}, 1.0f / 60.0f};

// Team blocks the facts aid registers when a margin is asked of a game that
// keeps none.
GAME_TEAM_STAT_BLOCK g_FactsTeamBlocks[2]{};

bool FactsOwnBlocksRegistered() {
    return GameStats_GetTeamBlock(0) == &g_FactsTeamBlocks[0] && GameStats_GetTeamBlock(1) == &g_FactsTeamBlocks[1];
}

void FactsRegisterOwnBlocks() {
    for (int side = 0; side < 2; ++side) {
        g_FactsTeamBlocks[side] = GAME_TEAM_STAT_BLOCK{};
        GameStats_SetTeamBlock(side, &g_FactsTeamBlocks[side]);
    }
}

void FactsDropOwnBlocks() {
    for (int side = 0; side < 2; ++side) {
        if (GameStats_GetTeamBlock(side) == &g_FactsTeamBlocks[side]) GameStats_SetTeamBlock(side, nullptr);
    }
}

void FactsSetHomeMargin(int margin) {
    if (margin == 0 && !FactsOwnBlocksRegistered()) return;
    if (!GameStats_GetTeamBlock(0) || !GameStats_GetTeamBlock(1)) FactsRegisterOwnBlocks();
    GameStats_GetTeamBlock(0)->score_adjustment += margin - GameStats_GetScoreMargin(0);
}

// The attack direction set while no game-flow offense team holds one
// (single behaviours simulated outside a game).
int g_DirectionWithoutTeams = 0;

// The offense team while it is one of the game's teams: tests and worlds
// destroy teams without a game-flow reset, so a stale pointer is ignored.
AI_TEAM* FactsLiveOffense() {
    AI_TEAM* offense = GameFlow_GetState()->offense;
    return offense && (offense == AI_GetTeam(0) || offense == AI_GetTeam(1)) ? offense : nullptr;
}

}  // namespace

int GameClock_GetPeriod() { return GameFlow_GetState()->current_period; }
float GameClock_GetPeriodLength() { return GameFlow_GetState()->period_length; }

float GameClock_GetPeriodTimeLeft() {
    const GAME_FLOW_STATE& state = *GameFlow_GetState();
    return state.period_ended ? 0.0f : static_cast<float>(state.period_clock.time);
}

int AI_GetOffenseDirection() {
    const AI_TEAM* offense = FactsLiveOffense();
    if (offense && offense->game_record) return offense->game_record->attack_direction < 0 ? -1 : 1;
    return g_DirectionWithoutTeams;
}

void AI_SetOffenseDirection(int direction) {
    g_DirectionWithoutTeams = direction < 0 ? -1 : 1;
    AI_TEAM* offense = FactsLiveOffense();
    if (offense && offense->game_record) offense->game_record->attack_direction = g_DirectionWithoutTeams;
}

int GameStats_GetScoreMargin(int team) {
    if (team != 0 && team != 1) return 0;
    return GameStats_GetSideScore(team) - GameStats_GetSideScore(1 - team);
}

float AI_GetWorldClockLastStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

void GameFlow_SetFacts(const GAMEFLOW_FACTS& facts) {
    GAME_FLOW_STATE& state = *GameFlow_GetState();
    state.current_period = facts.Period;
    state.period_length = facts.PeriodLength;
    state.period_clock.time = facts.PeriodTimeLeft;
    state.period_ended = 0;
    AI_SetOffenseDirection(facts.OffenseDirection);
    FactsSetHomeMargin(facts.ScoreMargin[0]);
    if (AI_CLOCK* clock = AI_GetGameClock()) clock->last_step = facts.LastStep;
}

void GameFlow_ResetFacts() {
    FactsDropOwnBlocks();
    GameFlow_SetFacts(kFactsAtStartOfGame);
}

bool Court_IsPointInOffensePaint(const KZVECTOR4& point, float margin) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    float z = point.z * static_cast<float>(AI_GetOffenseDirection());
    return std::fabs(point.x) <= court.LaneHalfWidth + margin && z >= court.FreeThrowLineZ - margin &&
           z <= court.HalfLength + margin;
}
