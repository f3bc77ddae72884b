// One frame of a full game world: ten court players under scripted requests
// and a ball bouncing on the court, advanced by AI_WORLD::Update(1/60). The
// budget is 36,000 steps per second on one core, a tenth of a 48-minute
// game's 172,800 steps run at 60 times real time.
#include <benchmark/benchmark.h>

#include "basketball/ai/ai_test_scene.h"

namespace {

void BM_WorldStep(benchmark::State& state) {
    AI_TEST_SCENE scene(10, 7);
    scene.DropBall(0, 400, 1272.54f);
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        // The trace ring of the stand-ins would otherwise grow the hash cost only.
        if (AiTrace_GetCount() > 1000000) AiTrace_Clear();
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldStep);

}  // namespace
