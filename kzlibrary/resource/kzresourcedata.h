// The resource data decoder: turns resource bytes that arrive packed or in a
// foreign form into what the handlers take.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// Whether the decoder would change the bytes.
bool KZResourceData_IsEncoded(const void* bytes, uint64_t size);

// Decodes in rounds; each replacement buffer comes from the heap (null: the
// global heap) and is owned, and an owned input is freed once replaced. 1 on
// success; on failure 0, and the buffer description still describes the last
// buffer completed. A negative mip drop count drops nothing.
int KZResourceData_Decode(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned,
                          int32_t mip_drop_count, int make_native);
