// The audio engine's two heaps: one for its sound data (the Vorbis decoder's
// memory among it) and one for the engine system itself. Each is made the
// first time it is asked for, growing from the global heap.
#pragma once

class KZHEAPINTERFACE;

KZHEAPINTERFACE* Audio_GetHeap();
KZHEAPINTERFACE* Audio_GetSystemHeap();
