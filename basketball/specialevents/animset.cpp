#include "basketball/specialevents/animset.h"

const ANIMATION* AnimSet_FindAnimation(const ANIMATION_SET* set, uint32_t key) {
    if (!set || !set->Entries) return nullptr;
    for (int32_t i = 0; i < set->Count; ++i) {
        if (set->Entries[i].Key == key) return set->Entries[i].Animation;
    }
    return nullptr;
}
