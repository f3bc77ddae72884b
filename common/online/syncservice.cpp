#include "common/online/syncservice.h"

bool SyncService_Mount(KZHEAPINTERFACE*, void*) { return false; }
bool SyncService_IsReady() { return false; }
const SYNCSERVICE_MANIFEST* SyncService_GetManifest(unsigned int) { return nullptr; }
const SYNCSERVICE_MANIFEST* SyncService_NextManifest() { return nullptr; }
