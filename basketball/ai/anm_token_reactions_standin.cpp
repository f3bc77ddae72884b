// The token-type table until the token reactions exist: the flag column is
// complete (it decides stopping tokens and early ends), every callback empty.
#include "basketball/ai/anm_events.h"

namespace {

struct REACTION_TABLE {
    ANM_TOKEN_REACTION entries[ANM_TOKEN_TYPE_COUNT] = {};
    REACTION_TABLE() {
        static const int16_t kStopping[] = {10, 13, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 32, 33, 34, 35,
                                            47, 52, 55, 61, 114, 116, 136, 137, 139, 140, 141, 142, 143};
        static const int16_t kNotHoldingEnd[] = {10, 17, 18, 19, 20, 21, 47, 48, 49, 50, 51, 56, 58, 59, 60,
                                                 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                                                 80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 94, 95, 96, 97,
                                                 98, 99, 117, 123, 124, 126, 129, 135, 144, 145, 146, 147, 148};
        for (int16_t type : kStopping) entries[type].flags |= ANM_TOKEN_FLAG_STOPS_STEP;
        for (int16_t type : kNotHoldingEnd) entries[type].flags |= ANM_TOKEN_FLAG_NOT_HOLDING_END;
    }
};

}  // namespace

const ANM_TOKEN_REACTION* Anm_GetTokenReaction(int32_t type) {
    static const REACTION_TABLE table;
    return type >= 0 && type < ANM_TOKEN_TYPE_COUNT ? &table.entries[type] : nullptr;
}
