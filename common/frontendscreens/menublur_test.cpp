#include "common/frontendscreens/menublur.h"

#include <gtest/gtest.h>

TEST(MenuBlur, ResetLeavesNoBlurAndNothingDrawn) {
    MENUBLUR* blur = MenuBlur_Get();
    *blur = {0.5f, 1.0f, 2.0f, 1};
    MenuBlur_Reset();
    EXPECT_EQ(blur->level, 0.0f);
    EXPECT_EQ(blur->target, 0.0f);
    EXPECT_EQ(blur->rate, 0.0f);
    EXPECT_EQ(blur->drawnThisFrame, 0);
}
