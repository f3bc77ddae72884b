// Player accessories: 19 slots packed into the five accessory words of the
// player record, each a style (0 nothing worn) and, for most, two 2-bit
// colours; the editor's menu order of the slots; and the conflict rules that
// keep a record wearable when one slot is equipped.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int ACCESSORY_SLOT_COUNT = 19;
constexpr int ACCESSORY_MENU_COUNT = 16;
constexpr int ACCESSORY_ITEM_COUNT = 94;
constexpr int ACCESSORY_NO_ITEM = -1;

// colour kind 0 colour A, 1 colour B, 2 both, other none.
void Player_SetAccessory(PLAYERDATA* player, int slot, int style, int colour, int colour_kind);
void Player_SetAccessoryByIndex(PLAYERDATA* player, int menu_index, int style, int colour, int colour_kind);
int Player_GetAccessoryStyle(const PLAYERDATA* player, int slot);
int Player_GetAccessoryColour(const PLAYERDATA* player, int slot, int which);
int Player_GetAccessoryStyleByIndex(const PLAYERDATA* player, int menu_index);
int Player_GetAccessoryColourByIndex(const PLAYERDATA* player, int menu_index, int which);
int Accessory_GetSlotForIndex(int menu_index);

// The item a slot's style stands for (ACCESSORY_NO_ITEM for none); slots 10
// and 11 read the map of the slot being equipped beside them (13-15 or 16-18).
int Accessory_GetItem(int slot, int style, int equipping_slot);
bool Accessory_ItemsConflict(int item_a, int item_b);

// Equip one slot from the template's style with the conflict rules; changed
// is the slot the user has just edited.
// The slots with an equip operation (the list serves both files).
#define KZ_ACCESSORY_EQUIPS(X) X(2) X(3) X(4) X(6) X(7) X(8) X(13) X(14) X(15) X(16) X(17) X(18)
#define KZ_ACCESSORY_EQUIP(N) void Player_SetAccessorySlot##N(PLAYERDATA* player, const PLAYERDATA* templ, int style, int changed);
KZ_ACCESSORY_EQUIPS(KZ_ACCESSORY_EQUIP)
#undef KZ_ACCESSORY_EQUIP
void Player_EquipAccessorySlot(PLAYERDATA* player, const PLAYERDATA* templ, int slot, int style, int changed);
void Player_CopyAccessories(const PLAYERDATA* templ, PLAYERDATA* player, int changed);
bool Player_AccessoryDiffers(const PLAYERDATA* templ, const PLAYERDATA* player, int slot);
