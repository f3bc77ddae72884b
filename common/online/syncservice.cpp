#include "common/online/syncservice.h"

namespace {
struct STAND_IN {
    const SYNCSERVICE_MANIFEST* manifests = nullptr;
    int32_t count = 0;
    bool installed = false;
    int32_t cursor = 0;
};
STAND_IN g_stand_in;
int32_t g_mounts = 0;
void* g_security_session = nullptr;

const SYNCSERVICE_MANIFEST* ManifestAt(int32_t index) {
    return g_stand_in.installed && index >= 0 && index < g_stand_in.count ? &g_stand_in.manifests[index] : nullptr;
}

}  // namespace

bool SyncService_Mount(KZHEAPINTERFACE*, void* security_session) {
    g_security_session = security_session;
    ++g_mounts;
    return g_stand_in.installed;
}

void* SyncService_GetSecuritySession() { return g_security_session; }

bool SyncService_IsReady() { return g_stand_in.installed; }

const SYNCSERVICE_MANIFEST* SyncService_GetManifest(unsigned int) {
    g_stand_in.cursor = 0;
    return ManifestAt(0);
}

const SYNCSERVICE_MANIFEST* SyncService_NextManifest() {
    if (!g_stand_in.installed || g_stand_in.cursor >= g_stand_in.count) return nullptr;
    return ManifestAt(++g_stand_in.cursor);
}

void SyncService_InstallStandIn(const SYNCSERVICE_MANIFEST* manifests, int32_t count) {
    g_stand_in = {manifests, manifests && count > 0 ? count : 0, true, 0};
    g_mounts = 0;
}

void SyncService_RemoveStandIn() {
    g_stand_in = {};
    g_mounts = 0;
}

int32_t SyncService_GetMountCount() { return g_mounts; }
