// The character module's cache allocator: the allocator a data heap builds
// over its two heaps for the characters' compiled binding code and caches.
#pragma once

class KZHEAPINTERFACE;

class CHARACTER_CACHE_ALLOCATOR {
public:
    CHARACTER_CACHE_ALLOCATOR(KZHEAPINTERFACE* first_heap, KZHEAPINTERFACE* second_heap)
        : heaps{first_heap, second_heap} {}
    virtual ~CHARACTER_CACHE_ALLOCATOR() = default;
    // Gives the allocator up (its owner calls this instead of deleting it).
    virtual void Release() { delete this; }

    KZHEAPINTERFACE* heaps[2];
};

// Builds cache allocators over a pair of heaps.
class CHARACTER_CACHE_ALLOCATOR_FACTORY {
public:
    virtual ~CHARACTER_CACHE_ALLOCATOR_FACTORY() = default;
    virtual CHARACTER_CACHE_ALLOCATOR* Create(KZHEAPINTERFACE* first_heap, KZHEAPINTERFACE* second_heap);
};

// The factory the character set-up made (the global game data heap's).
CHARACTER_CACHE_ALLOCATOR_FACTORY* Character_GetJitCacheAllocator();
// The factory of the default cache allocator (what a data heap builds without one).
CHARACTER_CACHE_ALLOCATOR_FACTORY* Character_GetDefaultCacheAllocatorFactory();
