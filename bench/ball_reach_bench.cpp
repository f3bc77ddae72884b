// The catch-row scan over a full-size table of 1549 contact rows, the size
// a catch plans against: the cheap filters come first and only rows that
// pass them reach the contact solution. Budget: a scan in well under a
// millisecond in an optimised build, so that the few catches planned in a
// frame stay a small part of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_test_records.h"

namespace {

void BM_BallReachCatchScan(benchmark::State& state) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    ANM_CLIP_SOURCE source = AnmTest_RootClip(25, 30.0f);
    source.tokens.push_back({CONTACT_TOKEN_CATCH, 0.3f, {}});
    ANM_TEST_RECORD clip = AnmTest_Build(source);
    if (!clip.Get()) {
        state.SkipWithError("the test clip did not build");
        return;
    }
    // Rows spread over angle windows and heights, as an authored table is.
    std::vector<ContactAnimEntry> table(1549);
    for (size_t i = 0; i < table.size(); ++i) {
        ContactAnimEntry& row = table[i];
        row.min_angle = -180.0f + static_cast<float>(i % 12) * 30.0f;
        row.max_angle = row.min_angle + 45.0f > 180.0f ? 180.0f : row.min_angle + 45.0f;
        row.contact_height = 40.0f + static_cast<float>(i % 9) * 25.0f;
        row.contact_reach = 30.0f + static_cast<float>(i % 5) * 5.0f;
        ContactAnim_PrepareEntry(&row, clip.Get(), i % 2 ? clip.Get() : nullptr, CONTACT_TOKEN_CATCH);
    }
    AI_ACTOR receiver;
    receiver.position = {0.0f, 0.0f, 300.0f, 1.0f};
    receiver.direction = 0x8000;
    ContactSearchLimits limits;
    limits.bounds_option = 1;
    limits.half_option = 1;
    const KZVECTOR4 target{0.0f, 125.0f, 260.0f, 1.0f};
    ContactSearchResult result;
    for (auto _ : state) {
        BallReach_ScanCatch(&result, table.data(), static_cast<int32_t>(table.size()), &receiver,
                            {0.0f, -20.0f, 1200.0f, 0.0f}, limits, CONTACT_ROW_REUSE_FRAMES, 1, 1, 1, target, 0.4f);
        benchmark::DoNotOptimize(result.row);
    }
}
BENCHMARK(BM_BallReachCatchScan)->Unit(benchmark::kMicrosecond);

}  // namespace
