#include "common/menus/tips.h"

#include <gtest/gtest.h>

#include "common/menus/dialog.h"
#include "common/userdata/userprofile.h"

namespace {

int32_t TimesShown(int32_t tip, int32_t asks) {
    int32_t shown = 0;
    for (int32_t i = 0; i < asks; ++i) shown += Tips_ShowOnce(tip) ? 1 : 0;
    return shown;
}

TEST(Tips, ModeZeroShowsOnceModeOneThreeTimesPerProfile) {
    UserProfile_SetCurrent(3);
    const int32_t before = Dialog_GetShownCount();
    EXPECT_EQ(TimesShown(5, 4), 1);
    EXPECT_EQ(Dialog_GetLastMessage(), 0xA65B6AEEu);
    EXPECT_EQ(TimesShown(6, 5), 3);
    EXPECT_EQ(Dialog_GetLastMessage(), 0xEF1D35B8u);
    EXPECT_EQ(Dialog_GetShownCount(), before + 4);
    UserProfile_SetCurrent(4);  // another profile has its own counts
    EXPECT_EQ(TimesShown(5, 2), 1);
    UserProfile_SetCurrent(-1);
}

TEST(Tips, NothingShowsWithoutAProfileAMessageOrAValidIndex) {
    UserProfile_SetCurrent(-1);
    EXPECT_FALSE(Tips_ShowOnce(7));
    UserProfile_SetCurrent(5);
    const int32_t before = Dialog_GetShownCount();
    EXPECT_EQ(TimesShown(0, 3), 0);  // mode 2 without a message
    EXPECT_FALSE(Tips_ShowOnce(11));
    EXPECT_FALSE(Tips_ShowOnce(-1));
    EXPECT_EQ(Dialog_GetShownCount(), before);
    UserProfile_SetCurrent(-1);
}

}  // namespace
