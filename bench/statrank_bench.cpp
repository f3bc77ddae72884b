// The league leader lists: the eight lists of the season summary built at once
// for the season scope, and every board of every ranked stat built in frame
// slices. Players' stored stats come from a fixed formula of their ids, so
// the work is the boards' own: queries, availability, formulas and inserts.
#include <benchmark/benchmark.h>

#include "common/main/displayframetime.h"
#include "common/stat/statrank.h"
#include "common/stat/statranktask.h"
#include "common/stat/statreaders.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A season line of 60 games by id: points, rebounds, assists, shooting ...
float BenchPlayerStat(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE, int32_t) {
    const uint32_t id = player ? player->PlayerId : 0;
    switch (stat) {
        case 75: return 60.0f;
        case 77: return 600.0f + static_cast<float>(id % 1500);
        case 1: return static_cast<float>(60 + id % 200);
        case 2: return static_cast<float>(80 + id % 230);
        case 3: return static_cast<float>(150 + id % 400);
        case 4: return static_cast<float>(340 + id % 700);
        case 7: return static_cast<float>(id % 150);
        case 8: return static_cast<float>(10 + id % 380);
        default: return static_cast<float>((id * 2654435761u >> (stat % 16)) % 700);
    }
}

float BenchTeamStat(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE, int32_t) {
    return team ? 82.0f * 100.0f + static_cast<float>((team->TeamId * 40503u + static_cast<uint32_t>(stat)) % 900) : 0.0f;
}

struct BENCH_LEAGUE {
    RosterImageBuilder builder;
    GAMEMODE_DATA mode = {};
    STAT_GAME_READERS readers = Stat_GetStandInReaders();
    BENCH_LEAGUE() {
        Roster_Bind(RosterGen_BuildLeague(&builder, 1));
        GameMode_BindData(&mode);
        GameMode_Reset();
        readers.ComputePlayerStat = BenchPlayerStat;
        readers.ComputeTeamStat = BenchTeamStat;
        Stat_SetGameReaders(&readers);
    }
};

BENCH_LEAGUE& League() {
    static BENCH_LEAGUE league;
    return league;
}

void BM_StatRankSeasonLeaders(benchmark::State& state) {
    League();
    const int categories[] = {3, 4, 6, 7, 8, 11, 9, 10};  // 123, 130, 126, 131, 132, 115, 118, 116
    for (auto _ : state) {
        StatRank_ResetForLeaders();
        for (int category : categories) StatRank_BuildCategoryScopeNow(category, 0);
        benchmark::DoNotOptimize(StatRank_GetPlayerAt(1, 0, 3, 0, 0));
    }
}
BENCHMARK(BM_StatRankSeasonLeaders)->Unit(benchmark::kMillisecond);

void BM_StatRankAllBoardsSliced(benchmark::State& state) {
    League();
    Main_SetDisplayFrameTimeOverride(1.0f);
    for (auto _ : state) {
        StatRank_ResetAtLoad();
        while (!StatRank_IsComplete()) StatRank_Pump();
    }
    Main_SetDisplayFrameTimeOverride(0.0f);
}
BENCHMARK(BM_StatRankAllBoardsSliced)->Unit(benchmark::kMillisecond);

}  // namespace
