// Recording a display list of many small draws: each draw changes one
// constant, so every draw writes the constant bank and a draw command.
#include <benchmark/benchmark.h>

#include "kzlibrary/graphics/kzdisplaylistpool.h"

namespace {

void BM_RecordSmallDraws(benchmark::State& state) {
    const int32_t draws = static_cast<int32_t>(state.range(0));
    static const KZDISPLAYLIST_TEXTURE_LINK no_textures{};
    KZDisplayList_SetTextureLink(&no_textures);
    KZDISPLAYLIST_POOL pool;
    KZDisplayListPool_CreateRow(&pool, 1, 1, 0x680000);
    KZDisplayListPool_SetActive(&pool);
    for (auto _ : state) {
        KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
        for (int32_t i = 0; i < draws; ++i) {
            list->SetShaderConstant(20, static_cast<float>(i), 0, 0, 1);
            list->Draw(4, 3, static_cast<uint32_t>(i) * 3, 1, 0);
        }
        KZDisplayListPool_Submit(list, 0);
        // Stands in for the render thread: the list is done and free again.
        KZDisplayListPool_TakeNext();
        list->MarkExecuted();
        KZDisplayListPool_Release(list);
        benchmark::DoNotOptimize(list->cursor);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * draws);
    KZDisplayListPool_SetActive(nullptr);
    KZDisplayList_SetTextureLink(nullptr);
}
BENCHMARK(BM_RecordSmallDraws)->Arg(10000);

}  // namespace
