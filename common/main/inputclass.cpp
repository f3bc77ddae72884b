#include "common/main/inputclass.h"

#include <algorithm>

#include "common/lockstep/lockstep.h"

namespace {
constexpr int32_t kInputClassSlots = 10;
}

int32_t UserSlot_GetInputClass(int32_t slot) {
    if (!Lockstep_IsSlotInputValid(slot, 0) || !Lockstep_IsSlotActive(slot)) return 0;
    const int32_t state = Lockstep_GetSlotInputState(slot);
    if (state == 1 || state == 2) return 2;
    if (state == 3) return 1;
    if (state >= 4 && state <= 10) return 3;
    return 0;
}

uint8_t UserSlots_GetHighestInputClass() {
    int32_t highest = 0;
    for (int32_t slot = 0; slot < kInputClassSlots; ++slot) highest = std::max(highest, UserSlot_GetInputClass(slot));
    return static_cast<uint8_t>(highest);
}

bool UserSlot_IsInputClass2(int32_t slot) { return UserSlot_GetInputClass(slot) == 2; }
bool UserSlot_IsInputClass1(int32_t slot) { return UserSlot_GetInputClass(slot) == 1; }
