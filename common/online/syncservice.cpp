#include "common/online/syncservice.h"

namespace {
void* g_security_session = nullptr;
}  // namespace

bool SyncService_Mount(KZHEAPINTERFACE*, void* security_session) {
    g_security_session = security_session;
    return false;
}
void* SyncService_GetSecuritySession() { return g_security_session; }
bool SyncService_IsReady() { return false; }
const SYNCSERVICE_MANIFEST* SyncService_GetManifest(unsigned int) { return nullptr; }
const SYNCSERVICE_MANIFEST* SyncService_NextManifest() { return nullptr; }
