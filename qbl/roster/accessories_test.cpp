#include <gtest/gtest.h>

#include <cstring>

#include "qbl/roster/accessories.h"
#include "qbl/roster/playerfields.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(Accessories, ConflictTableIsSymmetricAndReflexive) {
    for (int a = 0; a < ACCESSORY_ITEM_COUNT; ++a) {
        EXPECT_TRUE(Accessory_ItemsConflict(a, a)) << a;
        for (int b = 0; b < ACCESSORY_ITEM_COUNT; ++b)
            ASSERT_EQ(Accessory_ItemsConflict(a, b), Accessory_ItemsConflict(b, a)) << a << " " << b;
    }
    EXPECT_TRUE(Accessory_ItemsConflict(1, 30));
    EXPECT_FALSE(Accessory_ItemsConflict(1, 3));
    EXPECT_TRUE(Accessory_ItemsConflict(93, 73));
    EXPECT_FALSE(Accessory_ItemsConflict(-1, 0));
}

TEST(Accessories, StylesReadBackWithTheirSlotsSign) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAccessory(&player, 7, -1, 0, 3);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 7), -1);
    Player_SetAccessory(&player, 8, -1, 0, 3);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 8), 15);
    Player_SetAccessory(&player, 12, 5, 2, 2);
    EXPECT_EQ(Player_GetAccessoryColour(&player, 12, 0), 2);
    EXPECT_EQ(Player_GetAccessoryColour(&player, 12, 1), 2);
    Player_SetAccessory(&player, 10, 3, 3, 2);  // slot 10 never takes colours
    EXPECT_EQ(Player_GetAccessoryColour(&player, 10, 0), 0);
    Player_SetAccessory(&player, 0, 1, 0, 3);
    EXPECT_EQ(Player_GetAccessoryColour(&player, 0, 1), 1);
    EXPECT_EQ(Player_GetAccessoryStyleByIndex(&player, 0), 0);
    Player_SetAccessoryByIndex(&player, 1, 4, 1, 0);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 5), 4);
    EXPECT_EQ(Player_GetAccessoryColourByIndex(&player, 1, 0), 1);
    EXPECT_EQ(Accessory_GetSlotForIndex(15), 0);
}

TEST(Accessories, EquipIsAbandonedWhenItConflictsWithTheSlotJustChanged) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAccessory(&player, 2, 1, 0, 3);  // item 3
    Player_SetAccessorySlot3(&player, nullptr, 1, 2);  // item 9 conflicts with item 3
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 3), 0);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 2), 1);
}

TEST(Accessories, EquipClearsAConflictingDependent) {
    PLAYERDATA player = BlankPlayer();
    PLAYERDATA templ = BlankPlayer();
    Player_SetAccessory(&player, 2, 1, 0, 3);
    Player_SetAccessorySlot3(&player, &templ, 1, 3);  // the user changed slot 3: slot 2 gives way
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 3), 1);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 2), 0);

    PLAYERDATA second = BlankPlayer();
    Player_SetAccessory(&second, 3, 3, 0, 3);  // item 13, which conflicts with slot 4's item 15
    Player_SetAccessorySlot4(&second, &templ, 1, 4);
    EXPECT_EQ(Player_GetAccessoryStyle(&second, 4), 1);
    EXPECT_EQ(Player_GetAccessoryStyle(&second, 3), 0);
}

TEST(Accessories, SlotsFourteenAndFifteenSetBothSides) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAccessory(&player, 10, 5, 0, 3);  // first map: item 71, which conflicts with slot 14's items
    Player_SetAccessorySlot14(&player, nullptr, 1, 14);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 14), 1);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 10), Player_GetAccessoryStyle(&player, 11));
}

TEST(Accessories, CopyTakesTheTemplatesStyles) {
    PLAYERDATA player = BlankPlayer();
    PLAYERDATA templ = BlankPlayer();
    Player_SetAccessory(&templ, 5, 3, 0, 3);
    Player_SetAccessory(&templ, 18, 1, 0, 3);
    Player_CopyAccessories(&templ, &player, 5);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 5), 3);
    EXPECT_EQ(Player_GetAccessoryStyle(&player, 18), 1);
    EXPECT_FALSE(Player_AccessoryDiffers(&templ, &player, 5));
    EXPECT_TRUE(Player_AccessoryDiffers(nullptr, &player, 5));
}

TEST(PlayerFields, ShotZonesAndSlotBits) {
    PLAYERDATA player = BlankPlayer();
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) Player_SetShotZone(&player, zone, SHOT_ZONE_NEUTRAL);
    for (const SHOT_ZONE_UPDATE_ENTRY* entry = g_ShotZoneUpdateTable; entry->Getter; ++entry)
        EXPECT_EQ(entry->Getter(&player), 1u);
    EXPECT_EQ(g_ShotZoneDisplayTable[0].Zone, 14u);
    Player_SetShotZone11(&player, SHOT_ZONE_HOT);
    EXPECT_EQ(Player_GetPackedField(&player, 2), 2u);  // zone 11 is the packed field of byte 680
    Player_SetSlotInUse(&player, 2);
    EXPECT_TRUE(Player_IsSlotInUse(&player));
    Player_SetSlotInUse(&player, 256);
    EXPECT_FALSE(Player_IsSlotInUse(&player));
    EXPECT_EQ(RecordDescriptor_GetValueTextId(6), 0x9c9d7dc9u);
    EXPECT_EQ(Roster_GetDescriptorWord(61), 28u);
    EXPECT_EQ(MiniRoster_GetSize(), 72956);
}

}  // namespace
