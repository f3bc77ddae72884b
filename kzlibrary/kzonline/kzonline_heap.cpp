#include "kzlibrary/kzonline/kzonline_heap.h"

#include "kzlibrary/heap/kzheap.h"

KZHEAPINTERFACE* Online_GetHeap() { return KZHeap_GetGlobalHeap(); }
