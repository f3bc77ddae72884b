// Clips named by other resources (motion models, graphs) are looked up by
// name where the game keeps its clips.
#include "basketball/ai/anm_resources.h"

#include <initializer_list>


#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {
constexpr string_crc kGameAnimationContext = 0xd78faef8u;  // "qbl_animations"
}

const ANM_ANIMATION* Anm_ResolveAnimationRef(string_crc name) {
    if (name == ANM_NULL_NAME) return nullptr;
    for (string_crc context : {kGameAnimationContext, string_crc{0}}) {
        const auto* found = static_cast<const ANM_ANIMATION*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, context, name, ANM_ANIMATION_TYPE, nullptr, nullptr));
        if (found && Anm_GetData(found)) return found;
    }
    return nullptr;
}
