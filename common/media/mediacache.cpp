#include "common/media/mediacache.h"

// Nothing caches media entries yet; the table is empty.
void Media_ClearCachedEntries() {}
int Media_GetCachedEntryCount() { return 0; }
