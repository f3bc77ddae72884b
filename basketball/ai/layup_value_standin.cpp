// No layup value table is authored yet: every value is the neutral 0.5,
// which leaves a close shot's probability as it is.
#include <cstdint>

#include "basketball/ai/shot_probability.h"

float Shot_GetLayupTableValue(int32_t family, float distance, int32_t table_set) {
    (void)family, (void)distance, (void)table_set;
    return 0.5f;
}
