// The sync service: a content device ("SYNC:") whose files come from the
// publisher's content servers, with manifests per device. This platform has
// no content servers: the service never becomes ready and has no manifests.
#pragma once

class KZHEAPINTERFACE;

struct SYNCSERVICE_MANIFEST;

// Tries to mount "SYNC:" (heap for its buffers, the platform's security
// session or null); false when the service cannot serve.
bool SyncService_Mount(KZHEAPINTERFACE* heap, void* security_session);
// The security session the last mount was given (its requests would sign in
// through it); null when none.
void* SyncService_GetSecuritySession();
bool SyncService_IsReady();
// The manifest of the device with the name hash; null when none.
const SYNCSERVICE_MANIFEST* SyncService_GetManifest(unsigned int device_name_hash);
// The next manifest to try after a failed load; null when none is left.
const SYNCSERVICE_MANIFEST* SyncService_NextManifest();
