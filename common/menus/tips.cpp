#include "common/menus/tips.h"

#include "common/menus/dialog.h"
#include "common/userdata/userprofile.h"

namespace {

struct TIP {
    int32_t mode;
    uint32_t message_text_id;  // 0 none
};

const TIP kTips[TIP_COUNT] = {
    {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 0xA65B6AEE}, {1, 0xEF1D35B8}, {0, 0x92300FA1},
    {2, 0}, {0, 0x928D16CA}, {0, 0xF90154C9},
};

bool ShouldShow(int32_t mode, uint8_t* counter) {
    switch (mode) {
        case 0:
        case 1: {
            const uint8_t limit = mode == 0 ? 1 : 3;
            if (*counter >= limit) return false;
            ++*counter;
            return true;
        }
        case 2: return true;
        default: return false;
    }
}

}  // namespace

bool Tips_ShowOnce(int32_t tip_index) {
    if (tip_index < 0 || tip_index >= TIP_COUNT) return false;
    uint8_t* counter = UserProfile_GetTipCounter(tip_index);
    if (!counter) return false;
    const TIP& tip = kTips[tip_index];
    if (!ShouldShow(tip.mode, counter) || tip.message_text_id == 0) return false;
    Dialog_ShowMessage(tip.message_text_id);
    return true;
}
