// The quick simulator: one game of two generated teams; a whole 1,230-game
// season with every result written into the season and the roster's
// records; and the leader lists built over that season.
#include <benchmark/benchmark.h>

#include <memory>

#include "basketball/presentation/simulator.h"
#include "common/season/seasongame.h"
#include "common/stat/statrank.h"
#include "common/stat/statranktask.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/simseason.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

void BM_SimulateOneGame(benchmark::State& state) {
    auto builder = std::make_unique<RosterImageBuilder>();
    SimSeason_BindLeague(ROSTERGEN_LEAGUE_SEED, builder.get());
    KZRandom_Seed(1u);
    SEASON_GAME game{};
    for (auto _ : state) {
        game = SEASON_GAME{};
        Season_SetGameHomeTeam(nullptr, &game, Roster_GetLeagueTeam(3));
        Season_SetGameAwayTeam(nullptr, &game, Roster_GetLeagueTeam(17));
        benchmark::DoNotOptimize(Simulator_SimulateScheduledGame(&game, nullptr));
    }
    SimSeason_Finish();
}
BENCHMARK(BM_SimulateOneGame)->Unit(benchmark::kMicrosecond);

void BM_SimulateSeasonWithResults(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto builder = std::make_unique<RosterImageBuilder>();
        SimSeason_Prepare(ROSTERGEN_LEAGUE_SEED, builder.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(SimSeason_PlaySchedule());
        state.PauseTiming();
        SimSeason_Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulateSeasonWithResults)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeaderLists(benchmark::State& state) {
    auto builder = std::make_unique<RosterImageBuilder>();
    SimSeason_Prepare(ROSTERGEN_LEAGUE_SEED, builder.get());
    SimSeason_PlaySchedule();
    const int rank_scope = StatRank_FindRankScope(20);
    constexpr STAT_ID kLeaderStats[SIMSEASON_LEADER_STATS] = {123, 130, 126, 131, 132, 115, 118, 116};
    for (auto _ : state) {
        // Built boards count as complete: each pass starts from empty ones.
        StatRank_ResetForLeaders();
        for (STAT_ID stat : kLeaderStats) StatRank_BuildCategoryScopeNow(StatRank_FindCategory(stat), rank_scope);
        benchmark::DoNotOptimize(StatRank_GetPlayerAt(1, 0, StatRank_FindCategory(123), rank_scope, 0));
    }
    SimSeason_Finish();
}
BENCHMARK(BM_LeaderLists)->Unit(benchmark::kMillisecond);

}  // namespace
