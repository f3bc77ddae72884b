#include "qbl/character/charactercache.h"

// The character module is not built yet: its cache allocators only remember
// their two heaps, and the character set-up's factory is the default one.
CHARACTER_CACHE_ALLOCATOR* CHARACTER_CACHE_ALLOCATOR_FACTORY::Create(KZHEAPINTERFACE* first_heap,
                                                                     KZHEAPINTERFACE* second_heap) {
    return new CHARACTER_CACHE_ALLOCATOR(first_heap, second_heap);
}

CHARACTER_CACHE_ALLOCATOR_FACTORY* Character_GetDefaultCacheAllocatorFactory() {
    static CHARACTER_CACHE_ALLOCATOR_FACTORY factory;
    return &factory;
}

CHARACTER_CACHE_ALLOCATOR_FACTORY* Character_GetJitCacheAllocator() {
    static CHARACTER_CACHE_ALLOCATOR_FACTORY factory;
    return &factory;
}
