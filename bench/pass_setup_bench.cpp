// Scoring four receivers for one passer, as a behaviour comparing its pass
// targets does in a frame: each is a full pass set-up on a scratch record
// (catch spot, lead window, lane evaluation) reduced to its interception
// risk. Budget: together with the frame's help planning, well within 28 us
// in an optimised build, a tenth of the frame budget of a 48-minute game
// simulated in 48 s.
#include <benchmark/benchmark.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/pass_target.h"
#include "basketball/gameflow/gameclock.h"

namespace {

void BM_PassScoreReceiver(benchmark::State& state) {
    AI_TEST_SCENE scene(10);
    GameFlow_ResetFacts();
    AI_SetOffenseDirection(1);
    const float spots[10][4] = {{0, 600, 0, 0},       {60, 700, 0, -100},   {-500, 900, 0, 300}, {-450, 950, 50, 0},
                                {500, 900, 0, 0},     {450, 850, 0, 0},     {-650, 1200, 0, 0},  {-600, 1150, 0, 0},
                                {300, 1150, -200, 0}, {250, 1100, 0, 0}};
    for (int32_t i = 0; i < 10; ++i) {
        scene.players[i]->position = {spots[i][0], 0.0f, spots[i][1], 1.0f};
        scene.players[i]->velocity = {spots[i][2], 0.0f, spots[i][3], 0.0f};
    }
    for (auto _ : state) {
        float total = 0.0f;
        for (int32_t receiver = 2; receiver < 10; receiver += 2)
            total += Pass_ScoreReceiver(nullptr, scene.players[0], scene.players[receiver], 0);
        benchmark::DoNotOptimize(total);
    }
    GameFlow_ResetFacts();
}
BENCHMARK(BM_PassScoreReceiver);

}  // namespace
