// The season's schedule work that every league day leans on: loading the
// generated league's 1,230-game schedule into a season, building the
// schedule cache over it, and walking every team's games in date order.
#include <benchmark/benchmark.h>

#include "common/season/schedulecache.h"
#include "common/season/season.h"
#include "common/season/seasonschedule.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

// The generated league bound, its 30 teams in the mode and a current season.
struct SEASON_BENCH_LEAGUE {
    RosterImageBuilder builder;
    GAMEMODE_DATA mode = {};
    SEASON* season = nullptr;
    SEASON_BENCH_LEAGUE() {
        Roster_Bind(RosterGen_BuildLeague(&builder, 1));
        GameMode_BindData(&mode);
        GameMode_Reset();
        for (int t = 0; t < LEAGUE_TEAM_COUNT; ++t) GameMode_SetTeamAt(t, Roster_GetLeagueTeam(t));
        season = Season_Create();
        Season_Attach(season);
    }
    ~SEASON_BENCH_LEAGUE() {
        Season_Release(season);
        Season_Destroy(season);
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    void Load() const {
        Season_LoadFromRoster(season, static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, 0)),
                              static_cast<int>(Roster_GetScheduleCount(0)));
    }
};

void BM_SeasonLoadScheduleFromRoster(benchmark::State& state) {
    SEASON_BENCH_LEAGUE league;
    for (auto _ : state) {
        league.Load();
        benchmark::DoNotOptimize(Season_GetGameCount());
    }
}
BENCHMARK(BM_SeasonLoadScheduleFromRoster)->Unit(benchmark::kMicrosecond);

void BM_SeasonScheduleCacheBuild(benchmark::State& state) {
    SEASON_BENCH_LEAGUE league;
    league.Load();
    for (auto _ : state) {
        ScheduleCache_Init(0, nullptr);
        benchmark::DoNotOptimize(ScheduleCache_IsBuilt());
        ScheduleCache_Shutdown();
    }
}
BENCHMARK(BM_SeasonScheduleCacheBuild)->Unit(benchmark::kMicrosecond);

void BM_SeasonWalkEveryTeamsGames(benchmark::State& state) {
    SEASON_BENCH_LEAGUE league;
    league.Load();
    for (auto _ : state) {
        int games = 0;
        for (int t = 0; t < LEAGUE_TEAM_COUNT; ++t)
            for (SEASON_GAME* game = Season_GetFirstGameForTeam(Roster_GetLeagueTeam(t)); game;
                 game = Season_GetNextGameForTeam(game, Roster_GetLeagueTeam(t)))
                ++games;
        benchmark::DoNotOptimize(games);
    }
}
BENCHMARK(BM_SeasonWalkEveryTeamsGames)->Unit(benchmark::kMicrosecond);

}  // namespace
