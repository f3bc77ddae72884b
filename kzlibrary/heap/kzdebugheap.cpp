#include "kzlibrary/heap/kzdebugheap.h"

#include <new>

#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

constexpr string_crc kDebugHeapKey = KZStringCrcConst("get_global_debug_heap");

KZHEAPINTERFACE* BuildDebugHeap() {
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    auto* heap = new (storage) KZHEAP();
    heap->ConstructNamed(0, KZHeap_GetSystemHeap(), 0, u"get_global_debug_heap");
    return heap;
}

}  // namespace

KZHEAPINTERFACE* KZDebugHeap_Get() {
    static KZHEAPINTERFACE* const heap = KZHeap_FindOrShare(kDebugHeapKey, BuildDebugHeap);
    return heap;
}
