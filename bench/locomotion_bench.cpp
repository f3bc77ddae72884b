// One frame of locomotion for ten players steering to moving destinations:
// the motion update (mode decisions, filter queries over the motion
// resource) and the animation step. Budget: 1 ms a frame for all ten, 6%
// of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_motion_queries.h"
#include "basketball/ai/mvs_motion_state.h"
#include "common/ai/ai_clock.h"

namespace {

void BM_LocomotionFrame(benchmark::State& state) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) {
        state.SkipWithError("motion.iff or qbl_animations.iff was not built");
        return;
    }
    AI_TEST_SCENE scene(10, 3);
    for (AI_PLAYER* player : scene.players) {
        player->controller->input.request = 0;
        player->motion_data->last_request_id = 0;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    }
    AI_CLOCK* clock = AI_GetGameClock();
    constexpr float kStep = 1.0f / 60.0f;
    float t = 0.0f;
    for (auto _ : state) {
        t += kStep;
        clock->last_step = kStep;
        clock->time += kStep;
        for (size_t i = 0; i < scene.players.size(); ++i) {
            AI_PLAYER* player = scene.players[i];
            // Each destination circles the court at its own pace.
            const float angle = t * 0.3f + static_cast<float>(i) * 0.628f;
            const KZVECTOR4 goal = Vec(600.0f * std::sin(angle), 0, 600.0f * std::cos(angle), 1);
            if (Mvs_Motion_NeedsMoveTo(player, goal, 1, 100.0f)) Mvs_Motion_MoveTo(player, goal, 0, 0);
            Mvs_UpdateActor(player, kStep);
            AnimActor_Update(player, kStep);
            AnimActor_EndFrame(player);
        }
        if (AiTrace_GetCount() > 1000000) AiTrace_Clear();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LocomotionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
