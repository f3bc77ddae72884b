#include "common/conversation/screenfade.h"

#include <gtest/gtest.h>

TEST(ScreenFade, CreatedOnceClearAndKeptAcrossCreates) {
    ScreenFade_Destroy();
    EXPECT_EQ(ScreenFade_Get(), nullptr);
    SCREENFADE* fade = ScreenFade_Create();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(ScreenFade_Get(), fade);
    EXPECT_EQ(fade->alpha, 0.0f);
    EXPECT_EQ(fade->color, 0xFF000000u);
    fade->alpha = 0.5f;
    EXPECT_EQ(ScreenFade_Create()->alpha, 0.5f);  // a second create keeps the running fade
    ScreenFade_Destroy();
}
