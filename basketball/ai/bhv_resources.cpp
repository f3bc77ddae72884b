// The behaviour system's start-of-game lookup of its own resources. Nothing
// reads them yet: the two names belong to this project, and a game data
// package without them (every package authored so far) leaves both null,
// which is not an error.
#include <cstdint>

#include "basketball/ai/bhv_resources.h"
#include "basketball/ai/world_resets.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

// The context of the game data package (gamedata.iff).
constexpr string_crc kBehaviourResourceContext = KZStringCrcConst("gamedata");
constexpr string_crc kBehaviourResourceType = KZStringCrcConst("BHV_RESOURCE");
constexpr string_crc kBehaviourResourceNames[BHV_RESOURCE_COUNT] = {KZStringCrcConst("bhv_tuning"),
                                                                    KZStringCrcConst("bhv_ambient_table")};

const void* g_behaviour_resources[BHV_RESOURCE_COUNT] = {};
int32_t g_behaviour_resource_flag = 0;

const void* BehaviourResourceFind(string_crc name) {
    KZRESOURCE_GLOBAL* global = KZResource_GetGlobal();
    if (!global) return nullptr;
    for (string_crc context : {kBehaviourResourceContext, string_crc{0}})
        if (const void* found = global->FindResource(KZRESOURCE_SECTION::DRAM, context, name,
                                                     kBehaviourResourceType, nullptr, nullptr))
            return found;
    return nullptr;
}

}  // namespace

void Bhv_FindBehaviourResources() {
    AiTrace_Record("Bhv_FindBehaviourResources");
    for (int32_t i = 0; i < BHV_RESOURCE_COUNT; ++i)
        g_behaviour_resources[i] = BehaviourResourceFind(kBehaviourResourceNames[i]);
    g_behaviour_resource_flag = 0;
}

const void* Bhv_GetBehaviourResource(int32_t index) {
    return index >= 0 && index < BHV_RESOURCE_COUNT ? g_behaviour_resources[index] : nullptr;
}
