// The ball solvers within a frame: one shot search (16 online tries) should
// fit in 1/60 s; a frame's ball-future extension well within 1 ms.
#include <benchmark/benchmark.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/pass_solver.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/shot_outcome.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

PHYSICS_BODY BallSolverBenchBall(float x, float y, float z) {
    PHYSICS_BODY body;
    Phy_MakeBallBody(&body);
    PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{Vec(x, y, z, 1), {0, 0, 0, 1}, {}, {}});
    return body;
}

// Makes and misses from 200 to 900 cm.
void BM_LaunchShot(benchmark::State& state) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    Lockstep_SetOnline(true);
    KZRandom_Seed(AI_GetRandom(), 5u);
    const float basket = CourtGeometry_Get()->BasketZ;
    const float distance = static_cast<float>(state.range(0));
    const uint32_t flags = state.range(1) != 0 ? SHOT_FLAG_FORCE_MAKE : SHOT_FLAG_FORCE_MISS;
    const PHYSICS_BODY ball = BallSolverBenchBall(0.0f, 240.0f, basket - distance);
    for (auto _ : state) {
        SHOT_LAUNCH launch{};
        Phy_LaunchShot(&launch, ball, nullptr, 1, 0.5f, flags, 0, 0);
        benchmark::DoNotOptimize(launch);
    }
    Lockstep_SetOnline(false);
}
BENCHMARK(BM_LaunchShot)->ArgsProduct({{200, 450, 700, 900}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_SolveBouncePass(benchmark::State& state) {
    const PHYSICS_BODY ball = BallSolverBenchBall(0.0f, 120.0f, 0.0f);
    const KZVECTOR4 target = Vec(100.0f, 110.0f, 600.0f, 1.0f);
    for (auto _ : state) {
        PHYSICS_BODY_STATE out{};
        benchmark::DoNotOptimize(Phy_SolveBouncePass(&out, ball, 0.8f, target, 1));
    }
}
BENCHMARK(BM_SolveBouncePass)->Unit(benchmark::kMicrosecond);

// A pass off the glass, checked on the whole court.
void BM_SolveBankPass(benchmark::State& state) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const float face = CourtGeometry_Get()->BoardFrontZ;
    const PHYSICS_BODY ball = BallSolverBenchBall(30.0f, 220.0f, face - 450.0f);
    const KZVECTOR4 target = Vec(110.0f, 200.0f, face - 300.0f, 1.0f);
    for (auto _ : state) {
        PHYSICS_BODY_STATE out{};
        benchmark::DoNotOptimize(Phy_SolveBankPass(&out, ball, 1.0f, target, nullptr));
    }
}
BENCHMARK(BM_SolveBankPass)->Unit(benchmark::kMicrosecond);

// One frame at the 16-step cap: the ring is restarted whenever it fills.
void BM_BallFutureExtendFrame(benchmark::State& state) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    AI_BALL ball;
    Phy_MakeBallBody(&ball.body);
    PhysicsBody_SetState(&ball.body, PHYSICS_BODY_STATE{Vec(0, 240, 0, 1), {0, 0, 0, 1}, Vec(0, 500, 600), {}});
    ball.state = AIBALL_STATE_SHOT;
    BallFuture_Start(&ball);
    for (auto _ : state) {
        if (BallFuture_Get()->count + BALL_FUTURE_STEPS_PER_FRAME > BALL_FUTURE_ENTRIES) {
            state.PauseTiming();
            BallFuture_Start(&ball);
            state.ResumeTiming();
        }
        BallFuture_Extend(&ball, 0.0f);
    }
    BallFuture_Reset();
}
BENCHMARK(BM_BallFutureExtendFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
