// The sync service: a content device ("SYNC:") whose files come from the
// publisher's content servers, with manifests per device. This platform has
// no content servers: the service never becomes ready and has no manifests,
// unless a stand-in service is installed (tests drive the manifest swap with one).
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;

// One content manifest: the list of files a device's content follows.
struct SYNCSERVICE_MANIFEST {
    uint32_t name_hash;
    const char* name;
};

// Tries to mount "SYNC:" (heap for its buffers, the platform's security
// session or null); false when the service cannot serve.
bool SyncService_Mount(KZHEAPINTERFACE* heap, void* security_session);
// The security session the last mount was given (its requests would sign in
// through it); null when none.
void* SyncService_GetSecuritySession();
bool SyncService_IsReady();
// The manifest of the device with the name hash; null when none. Asking
// again starts the list of manifests over.
const SYNCSERVICE_MANIFEST* SyncService_GetManifest(unsigned int device_name_hash);
// The next manifest to try after a failed load; null when none is left.
const SYNCSERVICE_MANIFEST* SyncService_NextManifest();

// Installs a stand-in service that is ready and serves these manifests (none
// with count 0) in order for any device; the array must outlive the
// installation. Removing it leaves the service not ready again.
void SyncService_InstallStandIn(const SYNCSERVICE_MANIFEST* manifests, int32_t count);
void SyncService_RemoveStandIn();
// Mounts attempted since the start (or the last installation).
int32_t SyncService_GetMountCount();
