// One frame of the team defence's help planning over the authored help
// graph: the plan's cost tables for five defenders and the searches of all
// six help kinds. Part of the 28 us share of a frame that help planning and
// the pass scoring of four receivers may take (a tenth of the 278 us frame
// budget of a 48-minute game simulated in 48 s).
#include <benchmark/benchmark.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

void BM_DefenseHelpPlanFrame(benchmark::State& state) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded || !DefenseHelp_LoadGraph()) {
        state.SkipWithError("motion.iff with its help graph was not built");
        return;
    }
    AI_TEST_SCENE scene(10, 5);
    AI_SetGameBall(scene.ball);
    GameFlow_GetState()->offense = AI_GetTeam(0);
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    Def_SetPressureLevelForTesting(2);
    const int32_t indexes[5] = {2, 5, 6, 7, 1};
    const float spots[5][2] = {{500, 900}, {250, 1250}, {-250, 1250}, {-300, 900}, {0, 600}};
    uint32_t occupied = 0;
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* defender = scene.players[2 * n + 1];
        AI_PLAYER* attacker = scene.players[2 * n];
        defender->position_slot = attacker->position_slot = n + 1;
        AI_TakeMatchup(defender, attacker);
        defender->position = KZVECTOR4{spots[n][0], 0, spots[n][1], 1};
        DefenseHelp_SetDefenderSpot(defender, indexes[n], defender->position);
        occupied |= 1u << indexes[n];
    }
    scene.ball->body.position = KZVECTOR4{500, 100, 950, 1};
    for (auto _ : state) {
        DefenseHelp_BeginPlan(AI_GetTeam(1), 2, occupied);
        for (int32_t kind = 0; kind < DEFENSE_HELP_KINDS; ++kind)
            DefenseHelp_SearchKind(kind, DefenseHelp_GetResult(kind), DefenseHelp_GetSet(kind));
        benchmark::DoNotOptimize(DefenseHelp_GetResult(0)->helpIndex);
    }
    DefenseHelp_ResetAll();
    DefenseHelp_ReleaseGraph();
    Def_SetPressureLevelForTesting(0);
    GameType_DestroyCurrent();
    GameFlow_GetState()->offense = nullptr;
    AI_SetGameBall(nullptr);
}
BENCHMARK(BM_DefenseHelpPlanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
