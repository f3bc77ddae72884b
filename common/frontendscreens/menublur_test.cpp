#include "common/frontendscreens/menublur.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MenuBlur, ResetLeavesNoBlurAndNothingDrawn) {
    MENUBLUR* blur = MenuBlur_Get();
    *blur = {0.5f, 1.0f, 2.0f, 1};
    MenuBlur_Reset();
    EXPECT_EQ(blur->level, 0.0f);
    EXPECT_EQ(blur->target, 0.0f);
    EXPECT_EQ(blur->rate, 0.0f);
    EXPECT_EQ(blur->drawnThisFrame, 0);
}

TEST(MenuBlur, TheLevelEasesTowardItsTargetAtItsRateWithoutOvershooting) {
    struct CASE {
        MENUBLUR start;
        float dt;
        float level;
    } cases[] = {
        {{0.0f, 1.0f, 2.0f, 0}, 0.25f, 0.5f},    // rising by rate x dt
        {{1.0f, 0.0f, 2.0f, 0}, 0.25f, 0.5f},    // falling the same way
        {{0.9f, 1.0f, 2.0f, 0}, 0.25f, 1.0f},    // the last step stops at the target
        {{0.1f, 0.0f, 2.0f, 0}, 0.25f, 0.0f},
        {{0.3f, 1.0f, 0.0f, 0}, 0.25f, 0.3f},    // no rate: no movement
        {{0.3f, 1.0f, -1.0f, 0}, 0.25f, 0.3f},   // a negative rate is no rate
        {{0.3f, 1.0f, 2.0f, 0}, -0.1f, 0.3f},    // time never runs backwards
        {{0.3f, 1.0f, 2.0f, 0}, NAN, 0.3f},      // a broken frame time changes nothing
    };
    for (const CASE& c : cases) {
        *MenuBlur_Get() = c.start;
        MenuBlur_Update(c.dt);
        EXPECT_FLOAT_EQ(MenuBlur_Get()->level, c.level) << c.start.level << " -> " << c.start.target;
        EXPECT_EQ(MenuBlur_Get()->target, c.start.target);
    }
    MenuBlur_Reset();
}
