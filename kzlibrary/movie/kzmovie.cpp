#include "kzlibrary/movie/kzmovie.h"

#include <atomic>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/heap/kzheap.h"

namespace {
std::atomic<int64_t> g_updates{0};

// Streamed movies advance here; none play until a movie source exists.
class KZMOVIE_UPDATE final : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZMOVIE_UPDATE", KZLIBRARY::UPDATE_FUNCTION)
    void Update() override { ++g_updates; }
};
}  // namespace

void KZMovie_InitModule() {
    static KZMOVIE_UPDATE update;
    static bool registered = false;
    if (registered) return;
    registered = true;
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &update, 0);
}

int64_t KZMovie_GetUpdateCount() { return g_updates; }

KZHEAPINTERFACE* KZMovie_GetHeap() { return KZHeap_GetGlobalHeap(); }
