#include "common/audio/audioheaps.h"

#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

KZHEAPINTERFACE* MakeHeap(const kzwchar* name) {
    // Built on first use and kept for the process: the engine's users hold on to it.
    KZHEAP* heap = new KZHEAP();
    heap->ConstructNamed(0, KZHeap_GetGlobalHeap(), 0, name);
    return heap;
}

}  // namespace

KZHEAPINTERFACE* Audio_GetHeap() {
    static KZHEAPINTERFACE* const heap = MakeHeap(u"AudioHeap");
    return heap;
}

KZHEAPINTERFACE* Audio_GetSystemHeap() {
    static KZHEAPINTERFACE* const heap = MakeHeap(u"AudioSystemHeap");
    return heap;
}
