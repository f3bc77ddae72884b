// Animation sets: small tables that map a key (a name hash) to an animation.
// Signature items and the free-throw styles hand out their animations
// through them.
#pragma once

#include <cstdint>

struct ANIMATION;

struct ANIMATION_SET_ENTRY {
    uint32_t Key;
    const ANIMATION* Animation;
};

struct ANIMATION_SET {
    int32_t Count;
    const ANIMATION_SET_ENTRY* Entries;
};

// The animation stored under the key; null when the set is null or has no
// such entry.
const ANIMATION* AnimSet_FindAnimation(const ANIMATION_SET* set, uint32_t key);
