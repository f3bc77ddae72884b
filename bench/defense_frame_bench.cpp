// The defending team's frame on a five-on-five drive: team help, stop-ball,
// double-team call and traps, switches and the matchup plan. Its share of
// the 278 us frame budget of a 48-minute game simulated in 48 s is 15%
// (42 us). Two cases: a running help (the helper is only confirmed) and a
// help planned afresh every frame (cost tables, help searches, naming).
#include <benchmark/benchmark.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/liveplay_services.h"
#include "basketball/ai/matchup_switch.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/team_help.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

void DefenseFrameSetUpDrive(TEAMAI_TEST_SCENE& world) {
    GameType_SetGameState(10);
    Def_SetPressureLevelForTesting(1);
    const float basket_z = CourtGeometry_Get()->BasketZ;
    const float spots[5][2] = {{0, 500}, {450, 420}, {-450, 420}, {-300, 200}, {0, 120}};
    for (int32_t n = 0; n < 5; ++n) {
        world.Place(world.Attacker(n), spots[n][0], basket_z - spots[n][1]);
        world.Place(world.Defender(n), spots[n][0] * 0.85f, basket_z - spots[n][1] * 0.85f);
        world.MatchUp(n);
    }
    world.Place(world.Defender(0), 0, basket_z - 580.0f);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, 250, 0};
    world.Defender(0)->velocity = KZVECTOR4{0, 0, 200, 0};
    world.GiveBall(world.Attacker(0));
    AI_GetGameBall()->body.position = KZVECTOR4{0, 100, basket_z - 500.0f, 1};
}

void DefenseFrameReset() {
    TeamHelp_Reset();
    DefenseHelp_ResetAll();
    Def_ResetZoneState();
    DoubleTeam_ResetAll();
    Switch_ResetAll();
    ActorMessage_ClearPosted();
    Def_SetPressureLevelForTesting(0);
}

void BM_DefenseTeamFrame(benchmark::State& state) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded || !DefenseHelp_LoadGraph()) {
        state.SkipWithError("motion.iff with its help graph was not built");
        return;
    }
    const bool replan = state.range(0) != 0;
    {
        TEAMAI_TEST_SCENE world;
        DefenseFrameReset();
        DefenseFrameSetUpDrive(world);
        AI_TEAM* defense = AI_GetTeam(1);
        // Two frames: the possessor is new in the first, the helper named in the second.
        TeamAi_UpdateDefensiveRecords(defense);
        TeamAi_UpdateDefensiveRecords(defense);
        for (auto _ : state) {
            ActorMessage_ClearPosted();
            if (replan) {
                TEAM_HELP_RECORD* record = TeamHelp_GetRecord(defense);
                record->help_started = 0;
                record->helper = nullptr;
                TeamHelp_GetShared()->started_possessor = nullptr;
                TeamHelp_GetShared()->planned_helper = nullptr;
                for (TEAM_HELP_SLOT& slot : record->slots) slot.role = TEAM_HELP_ROLE_NONE;
            }
            TeamAi_UpdateDefensiveRecords(defense);
            benchmark::DoNotOptimize(TeamHelp_GetRecord(defense)->helper);
        }
        DefenseFrameReset();
    }
    DefenseHelp_ReleaseGraph();
}
BENCHMARK(BM_DefenseTeamFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
