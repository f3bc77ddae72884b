#include "platform/input/plat_keylayout.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kLeftShift = 0x2, kLeftControl = 0x1, kRightAlt = 0x40, kCaps = 0x100;

TEST(PlatKeyLayout, XkbUsLayoutGivesCharactersWithShiftCapsAndControl) {
    auto layout = plat::KeyLayout_CreateXkb("us", "");
    ASSERT_NE(layout, nullptr);
    bool dead = true;
    EXPECT_EQ(layout->Translate(30, 0, &dead), uint32_t('a'));
    EXPECT_FALSE(dead);
    EXPECT_EQ(layout->Translate(30, kLeftShift, &dead), uint32_t('A'));
    EXPECT_EQ(layout->Translate(30, kCaps, &dead), uint32_t('A'));
    EXPECT_EQ(layout->Translate(2, kLeftShift, &dead), uint32_t('!'));
    EXPECT_EQ(layout->Translate(30, kLeftControl, &dead), 1u);
    EXPECT_EQ(layout->Translate(57, 0, &dead), uint32_t(' '));
    EXPECT_EQ(layout->Translate(63, 0, &dead), 0u);  // F5 gives no character
}

TEST(PlatKeyLayout, XkbGermanLayoutHasDeadAccentsAndThirdLevel) {
    auto layout = plat::KeyLayout_CreateXkb("de", "");
    ASSERT_NE(layout, nullptr);
    bool dead = false;
    EXPECT_EQ(layout->Translate(13, 0, &dead), 0xB4u);  // the key right of sharp s
    EXPECT_TRUE(dead);
    EXPECT_EQ(layout->Translate(21, 0, &dead), uint32_t('z'));
    EXPECT_FALSE(dead);
    EXPECT_EQ(layout->Translate(16, kRightAlt, &dead), uint32_t('@'));
}

TEST(PlatKeyLayout, KeypadFollowsNumLock) {
    auto layout = plat::KeyLayout_CreateXkb("us", "");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Translate(71, 0x200, nullptr), uint32_t('7'));
    EXPECT_EQ(layout->Translate(71, 0, nullptr), 0u);
}

TEST(PlatKeyLayout, EvdevCodesOfExtendedKeys) {
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(30), 30u);
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(200), 103u);
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(156), 96u);
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(184), 100u);
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(0), 0u);
    EXPECT_EQ(plat::KeyLayout_EvdevFromScanCode(255), 0u);
}

TEST(PlatKeyLayout, TableLayoutShiftsAndMarksDeadKeys) {
    const plat::KeyLayoutEntry entries[] = {{18, 'e', 'E', false}, {13, 0xB4, 0x60, true}};
    auto layout = plat::KeyLayout_CreateTable(entries, 2);
    bool dead = false;
    EXPECT_EQ(layout->Translate(18, kCaps | kLeftShift, &dead), uint32_t('e'));
    EXPECT_EQ(layout->Translate(13, 0, &dead), 0xB4u);
    EXPECT_TRUE(dead);
    EXPECT_EQ(layout->Translate(99, 0, &dead), 0u);
    EXPECT_FALSE(dead);
    EXPECT_EQ(plat::KeyLayout_CreateUsTable()->Translate(16, 0, nullptr), uint32_t('q'));
}

}  // namespace
