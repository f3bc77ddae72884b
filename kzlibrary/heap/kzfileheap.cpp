#include "kzlibrary/heap/kzfileheap.h"

#include <new>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

constexpr size_t kFileHeapBytes = 0x10000;

KZHEAPINTERFACE* BuildFileHeap() {
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    alignas(16) static unsigned char region[kFileHeapBytes];
    auto* heap = new (storage) KZHEAP();
    heap->ConstructNamed(0, nullptr, 0, u"KZFile_Preinit_GetHeap");
    heap->AddMemory(region, sizeof region, KZ_FILE_HASH, __LINE__, 0);
    return heap;
}

}  // namespace

KZHEAPINTERFACE* KZFile_GetHeap() {
    static KZHEAPINTERFACE* const heap = KZHeap_FindOrShare(KZBOOT_KEY_FILE_HEAP, BuildFileHeap);
    return heap;
}
