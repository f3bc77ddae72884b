// The heap online services allocate from.
#pragma once

class KZHEAPINTERFACE;

// The process-wide heap for online allocations: the global heap.
KZHEAPINTERFACE* Online_GetHeap();
