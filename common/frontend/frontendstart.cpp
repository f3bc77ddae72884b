#include "common/frontend/frontendstart.h"

#include "common/module/standin.h"

namespace {

struct DEFERRED_RELEASE {
    FRONTEND_RELEASE_FUNCTION release;
    void* resource;
};

DEFERRED_RELEASE g_releases[FRONTEND_DEFERRED_RELEASE_CAPACITY];
int32_t g_release_count = 0;

}  // namespace

// Whatever a previous run left queued belongs to screens that no longer exist.
void FrontEnd_Start() { g_release_count = 0; }
void FrontEnd_QueuePackages(int32_t) { StandIn_NoteCall("FrontEnd_QueuePackages"); }
void FrontEnd_StartSecond() { StandIn_NoteCall("FrontEnd_StartSecond"); }

bool FrontEnd_DeferRelease(FRONTEND_RELEASE_FUNCTION release, void* resource) {
    if (!release || g_release_count >= FRONTEND_DEFERRED_RELEASE_CAPACITY) return false;
    g_releases[g_release_count++] = {release, resource};
    return true;
}

int32_t FrontEnd_GetDeferredReleaseCount() { return g_release_count; }

void FrontEnd_RunDeferredReleases() {
    // A release may queue another; those run on the next call.
    const int32_t count = g_release_count;
    DEFERRED_RELEASE pending[FRONTEND_DEFERRED_RELEASE_CAPACITY];
    for (int32_t i = 0; i < count; ++i) pending[i] = g_releases[i];
    g_release_count = 0;
    for (int32_t i = 0; i < count; ++i) pending[i].release(pending[i].resource);
}
