#include "kzlibrary/heap/kzfileheap.h"

#include <new>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

constexpr size_t kFileHeapBytes = 0x10000;

KZHEAPINTERFACE* BuildFileHeap() {
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    alignas(16) static unsigned char region[kFileHeapBytes];
    return KZHeap_ConstructFixed(storage, region, sizeof region, u"KZFile_Preinit_GetHeap");
}

}  // namespace

KZHEAPINTERFACE* KZFile_GetHeap() {
    static KZHEAPINTERFACE* const heap = KZHeap_FindOrShare(KZBOOT_KEY_FILE_HEAP, BuildFileHeap);
    return heap;
}
