// The movie module's start: its per-frame update joins the update list once.
#pragma once

#include <cstdint>

void KZMovie_InitModule();
// Update passes the movie module has seen.
int64_t KZMovie_GetUpdateCount();

class KZHEAPINTERFACE;
// The heap of graphics and movie resources. Movies keep no heap of their own
// yet: this is the global heap.
KZHEAPINTERFACE* KZMovie_GetHeap();
