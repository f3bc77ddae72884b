// The quick simulator: one game of two generated teams; a whole 1,230-game
// season with every result written into the season and the roster's
// records; and the leader lists built over that season.
#include <benchmark/benchmark.h>

#include <memory>

#include "basketball/presentation/presentationstats.h"
#include "basketball/presentation/simulator.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonstatstorage.h"
#include "common/stat/statrank.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/simseason.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kBenchTeams = 30;

void BenchBindLeague(RosterImageBuilder* builder) {
    Roster_Bind(RosterGen_BuildLeague(builder, ROSTERGEN_LEAGUE_SEED));
    Roster_RefreshPlayersAfterLoad();
    Roster_RebuildTeamStatFreeList();
    Roster_RebuildPlayerStatFreeList();
    SeasonStats_ResetStandIn();
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    GameMode_RebuildTeamTable();
    PresentationStats_InstallReaders();
}

// 82 games a team, 41 at home: every pair twice (once at each home) and
// each team's six nearest neighbours in league order twice more.
void BenchFillSeason(SEASON* season) {
    int n = 0;
    const auto add = [season, &n](int home, int away) {
        const GAMEDATE date = Date_Make(2014, 11 + n / 300, 1 + (n / 12) % 25, 19, 0);
        SEASON_GAME* game = Season_InsertGame(season, date);
        Season_SetGameHomeTeam(&season->schedule, game, Roster_GetLeagueTeam(home));
        Season_SetGameAwayTeam(&season->schedule, game, Roster_GetLeagueTeam(away));
        SeasonGame_SetStatus(game, SEASON_PHASE_REGULAR);
        ++n;
    };
    for (int home = 0; home < kBenchTeams; ++home)
        for (int away = 0; away < kBenchTeams; ++away)
            if (home != away) add(home, away);
    for (int step = 1; step <= 6; ++step)
        for (int team = 0; team < kBenchTeams; ++team) {
            add(team, (team + step) % kBenchTeams);
            add((team + step) % kBenchTeams, team);
        }
}

void BM_SimulateOneGame(benchmark::State& state) {
    auto builder = std::make_unique<RosterImageBuilder>();
    BenchBindLeague(builder.get());
    KZRandom_Seed(1u);
    SEASON_GAME game{};
    for (auto _ : state) {
        game = SEASON_GAME{};
        Season_SetGameHomeTeam(nullptr, &game, Roster_GetLeagueTeam(3));
        Season_SetGameAwayTeam(nullptr, &game, Roster_GetLeagueTeam(17));
        benchmark::DoNotOptimize(Simulator_SimulateScheduledGame(&game, nullptr));
    }
    GameMode_SetKind(0);
    Roster_Bind(nullptr);
}
BENCHMARK(BM_SimulateOneGame)->Unit(benchmark::kMicrosecond);

void BM_SimulateSeasonWithResults(benchmark::State& state) {
    auto builder = std::make_unique<RosterImageBuilder>();
    for (auto _ : state) {
        state.PauseTiming();
        BenchBindLeague(builder.get());
        SEASON* season = Season_Create();
        Season_Attach(season);
        BenchFillSeason(season);
        KZRandom_Seed(1u);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SimSeason_PlaySchedule());
        state.PauseTiming();
        Season_Detach();
        Season_Destroy(season);
        GameMode_SetKind(0);
        Roster_Bind(nullptr);
        builder = std::make_unique<RosterImageBuilder>();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulateSeasonWithResults)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeaderLists(benchmark::State& state) {
    auto builder = std::make_unique<RosterImageBuilder>();
    BenchBindLeague(builder.get());
    SEASON* season = Season_Create();
    Season_Attach(season);
    BenchFillSeason(season);
    KZRandom_Seed(1u);
    SimSeason_PlaySchedule();
    const int rank_scope = StatRank_FindRankScope(20);
    constexpr STAT_ID kLeaderStats[SIMSEASON_LEADER_STATS] = {123, 130, 126, 131, 132, 115, 118, 116};
    for (auto _ : state) {
        for (STAT_ID stat : kLeaderStats) StatRank_BuildCategoryScopeNow(StatRank_FindCategory(stat), rank_scope);
        benchmark::DoNotOptimize(StatRank_GetPlayerAt(1, 0, StatRank_FindCategory(123), rank_scope, 0));
    }
    Season_Detach();
    Season_Destroy(season);
    GameMode_SetKind(0);
    Roster_Bind(nullptr);
}
BENCHMARK(BM_LeaderLists)->Unit(benchmark::kMillisecond);

}  // namespace
