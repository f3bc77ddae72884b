// The file module's own small heap (path copies and the like), usable before
// the global heap is set up.
#pragma once

class KZHEAPINTERFACE;

// A general heap over a static region of 0x10000 bytes, created on first use
// and shared through the boot registry.
KZHEAPINTERFACE* KZFile_GetHeap();
