// The behaviour system's own resources, looked up in the game data package
// when a game starts (Bhv_FindBehaviourResources, declared with the other
// per-game resets). Both may be missing: every caller takes null.
#pragma once

#include <cstdint>

constexpr int32_t BHV_RESOURCE_COUNT = 2;
// Resource 0 "bhv_tuning", 1 "bhv_ambient_table" (type "BHV_RESOURCE"), or
// null when the package has none.
const void* Bhv_GetBehaviourResource(int32_t index);
