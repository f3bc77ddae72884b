// A whole headless game of four one-minute periods (14,400 frames of 1/60 s
// plus the load under the test loading screen), pushed as the game menu and
// popped at its end; the counter reports the frames played per second.
#include <benchmark/benchmark.h>

#include "basketball/gametypes/gametype.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/menustack.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gamerunner.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

void BM_HeadlessGameFourOneMinutePeriods(benchmark::State& state) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 7));
    MENUKIT_MENU_STACK stack;
    int64_t frames = 0;
    for (auto _ : state) {
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        Game_ResetModuleState();
        GameTrace_Clear();
        LoadingAnimationManager_Reset();
        const GAMERUNNER_RESULT result = GameRunner_PlayGame(&stack, 1);
        frames += result.frames;
        benchmark::DoNotOptimize(result.home_score);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    GameTrace_Clear();
    LoadingAnimationManager_Reset();
    GameRules_SetQuarterMinutes(12);
    GameMode_InitSetup();
    Roster_Bind(nullptr);
}
BENCHMARK(BM_HeadlessGameFourOneMinutePeriods)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
