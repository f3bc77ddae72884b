// The engine's heaps side by side with the C library's malloc/free.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzpoolheap.h"

namespace {

constexpr int kBatch = 64;

// Sizes 16..256 in a fixed scatter, the same for every contender.
const std::vector<size_t>& Sizes() {
    static const std::vector<size_t> sizes = [] {
        std::vector<size_t> made;
        uint32_t seed = 2024;
        for (int i = 0; i < kBatch; ++i) {
            seed = seed * 1664525u + 1013904223u;
            made.push_back(16 + (seed >> 8) % 241);
        }
        return made;
    }();
    return sizes;
}

// Allocates a batch, then frees it in an interleaved order (odd slots first), so
// that frees meet both free and used neighbours.
template <class ALLOCATE, class FREE>
void RunBatches(benchmark::State& state, ALLOCATE allocate, FREE release) {
    const std::vector<size_t>& sizes = Sizes();
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) blocks[i] = allocate(sizes[i]);
        benchmark::DoNotOptimize(blocks);
        for (int i = 1; i < kBatch; i += 2) release(blocks[i]);
        for (int i = 0; i < kBatch; i += 2) release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Glibc_MallocFree_16to256(benchmark::State& state) {
    RunBatches(state, [](size_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}
BENCHMARK(BM_Glibc_MallocFree_16to256);

void BM_KzHeap_AllocateFree_16to256(benchmark::State& state) {
    KZHEAP heap;
    heap.ConstructNamed(0, KZHeap_GetSystemHeap(), 0, u"bench");
    RunBatches(
        state, [&](size_t size) { return heap.Allocate(size, 0, 0, KZ_FILE_HASH, __LINE__); },
        [&](void* block) { heap.Free(block, KZ_FILE_HASH, __LINE__); });
}
BENCHMARK(BM_KzHeap_AllocateFree_16to256);

// The same over memory the owner gives: no region ever goes back to a parent.
void BM_KzHeapOwnRegion_AllocateFree_16to256(benchmark::State& state) {
    static unsigned char memory[1 << 20];
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"bench");
    heap.AddMemory(memory, sizeof memory, KZ_FILE_HASH, __LINE__, 0);
    RunBatches(
        state, [&](size_t size) { return heap.Allocate(size, 0, 0, KZ_FILE_HASH, __LINE__); },
        [&](void* block) { heap.Free(block, KZ_FILE_HASH, __LINE__); });
}
BENCHMARK(BM_KzHeapOwnRegion_AllocateFree_16to256);

// The block operations alone, without the lock the public operations take:
// what the heap's own bookkeeping costs.
void BM_KzHeapBlockOperations_16to256(benchmark::State& state) {
    static unsigned char memory[1 << 20];
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"bench");
    heap.AddMemory(memory, sizeof memory, KZ_FILE_HASH, __LINE__, 0);
    RunBatches(
        state, [&](size_t size) { return heap.AllocateBlock(size, 0, 0, KZ_FILE_HASH, __LINE__); },
        [&](void* block) { heap.FreeBlock(block, KZ_FILE_HASH, __LINE__); });
}
BENCHMARK(BM_KzHeapBlockOperations_16to256);

void BM_KzGlobalHeap_AllocateFree_16to256(benchmark::State& state) {
    RunBatches(
        state, [](size_t size) { return KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, 0, 0); },
        [](void* block) { KZHeap_Free(block); });
}
BENCHMARK(BM_KzGlobalHeap_AllocateFree_16to256);

void BM_Glibc_MallocFree_Fixed64(benchmark::State& state) {
    RunBatches(state, [](size_t) { return std::malloc(64); }, [](void* block) { std::free(block); });
}
BENCHMARK(BM_Glibc_MallocFree_Fixed64);

void BM_KzPoolHeap_AllocateFree_Fixed64(benchmark::State& state) {
    KZPOOLHEAP pool(64, 16, KZHeap_GetSystemHeap(), 64 * 1024, 0);
    RunBatches(
        state, [&](size_t) { return pool.Allocate(64, 0, 0, KZ_FILE_HASH, __LINE__); },
        [&](void* block) { pool.Free(block, KZ_FILE_HASH, __LINE__); });
}
BENCHMARK(BM_KzPoolHeap_AllocateFree_Fixed64);

void BM_KzPoolHeapBlockOperations_Fixed64(benchmark::State& state) {
    KZPOOLHEAP pool(64, 16, KZHeap_GetSystemHeap(), 64 * 1024, 0);
    RunBatches(
        state, [&](size_t) { return pool.AllocateBlock(64, 0, 0, KZ_FILE_HASH, __LINE__); },
        [&](void* block) { pool.FreeBlock(block, KZ_FILE_HASH, __LINE__); });
}
BENCHMARK(BM_KzPoolHeapBlockOperations_Fixed64);

}  // namespace
