#include "basketball/specialevents/timeouts.h"

#include <gtest/gtest.h>

namespace {

TEST(Timeouts, StartAllowancesByRuleSet) {
    struct CASE {
        int setting, full, short_count;
    } cases[] = {{0, 6, 1}, {1, 2, 0}, {2, 6, 1}, {-1, 6, 1}, {99, 6, 1}};
    for (const CASE& c : cases) {
        EXPECT_EQ(Timeouts_GetFirstAllowance(c.setting), c.full) << c.setting;
        EXPECT_EQ(Timeouts_GetSecondAllowance(c.setting), c.short_count) << c.setting;
        EXPECT_EQ(Rules_GetTimeoutCount(c.setting, false), c.full) << c.setting;
        EXPECT_EQ(Rules_GetTimeoutCount(c.setting, true), c.short_count) << c.setting;
    }
}

}  // namespace
