// The game-event history: recording in a full store (deletion passes
// included) and the searches readers run most.
#include <benchmark/benchmark.h>

#include "common/history/history.h"
#include "common/history/historysearch.h"

namespace {

constexpr int32_t kBenchShot = 111;     // priority 3, 44 bytes
constexpr int32_t kBenchLow = 75;       // priority 1, 40 bytes
constexpr int32_t kBenchMarker = HISTORY_EVENT_PLAY_MARKER;

void HistoryBenchRecord(int32_t type) {
    static unsigned char data[128] = {};
    HISTORY_EVENT event{};
    event.type = type;
    event.data = data;
    History_RecordEvent(&event);
}

// A game's worth of recording: a play every 20 events, the clock moving a
// second per play, so that old plays become deletable as the store fills.
void BM_HistoryRecordThroughFullStore(benchmark::State& state) {
    for (auto _ : state) {
        History_DeinitModule(true);
        History_InitModule();
        for (int32_t i = 0; i < 3 * HISTORY_EVENT_CAPACITY; ++i) {
            if (i % 20 == 0) {
                History_SetTime(static_cast<float>(i / 20));
                HistoryBenchRecord(kBenchMarker);
            } else {
                HistoryBenchRecord(i % 5 == 0 ? kBenchShot : kBenchLow);
            }
        }
        benchmark::DoNotOptimize(History_GetEventCount());
    }
    History_DeinitModule(true);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 3 * HISTORY_EVENT_CAPACITY);
}

// The newest event of a type absent from the history: a walk over every entry.
void BM_HistoryFindLastEventOfTypeMissing(benchmark::State& state) {
    History_DeinitModule(true);
    History_InitModule();
    while (History_GetEventCount() < HISTORY_EVENT_CAPACITY - 1) HistoryBenchRecord(kBenchLow);
    for (auto _ : state) benchmark::DoNotOptimize(History_FindLastEventOfType(kBenchShot));
    History_DeinitModule(true);
}

BENCHMARK(BM_HistoryRecordThroughFullStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFindLastEventOfTypeMissing)->Unit(benchmark::kMicrosecond);

}  // namespace
