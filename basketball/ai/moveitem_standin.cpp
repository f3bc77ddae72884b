// Move-item preparation of layup entries until the move tables exist. The
// 72 prepared bytes hold, as floats: 0 the root distance to the take-off,
// 4 the take-off time (token 33), 8 the release time (token 22, 23 or 14),
// 12 the landing time (token 34), 16 the duration, 20 the forward and 24 the
// sideways root travel over the whole animation, 28 the body height ratio
// of the recording; the rest stays zero.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "basketball/ai/layup_table.h"
#include "common/ai/anm_rootmotion.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr string_crc kAnimationContext = 0xd78faef8u;  // "qbl_animations"
constexpr uint32_t kPrepared = 0x100;

float FirstTokenTime(const ANM_ANIMATION* animation, std::initializer_list<int32_t> types) {
    for (int32_t type : types)
        if (const ANM_TOKEN* token = Anm_FindToken(animation, type)) return token->time;
    return 0.0f;
}

}  // namespace

bool MoveItem_Resolve(LAYUP_TABLE_ENTRY* entry) {
    entry->animation = nullptr;
    if (!entry->animation_name || entry->animation_name == ANM_NULL_NAME) return false;
    for (string_crc context : {kAnimationContext, string_crc{0}}) {
        auto* found = static_cast<const ANM_ANIMATION*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, context, entry->animation_name, ANM_ANIMATION_TYPE, nullptr, nullptr));
        if (found && Anm_GetData(found)) {
            entry->animation = found;
            return true;
        }
    }
    return false;
}

void MoveItem_Prepare(LAYUP_TABLE_ENTRY* entry) {
    const ANM_ANIMATION* animation = entry->animation;
    const float take_off = FirstTokenTime(animation, {33});
    ANM_ROOT_SAMPLE at_take_off, at_end;
    Anm_GetRootSample(animation, take_off, &at_take_off);
    Anm_GetRootSample(animation, animation->duration, &at_end);
    const float values[8] = {std::sqrt(at_take_off.x * at_take_off.x + at_take_off.z * at_take_off.z),
                             take_off,
                             FirstTokenTime(animation, {22, 23, 14}),
                             FirstTokenTime(animation, {34}),
                             animation->duration,
                             at_end.z,
                             at_end.x,
                             1.0f};
    std::memset(entry->prepared, 0, sizeof(entry->prepared));
    std::memcpy(entry->prepared, values, sizeof(values));
    if (entry->first_angle == 0 && entry->second_angle == 0) {
        // The approach direction up to the take-off, and the turn over the move.
        entry->first_angle = static_cast<int32_t>(KZMath_Atan2Angle16(at_take_off.x, at_take_off.z));
        entry->second_angle = at_end.angle;
    }
    entry->flags |= kPrepared;
}
