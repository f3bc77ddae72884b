// Signature choices: for each of the 23 signature categories the id of the
// item a player uses from that category's list. The choices live in packed
// fields of the player record; the lists come with the signature table.
#pragma once

#include <cstdint>

struct PLAYERDATA;

constexpr int SIGNATURE_CATEGORY_COUNT = 23;

// A category's list: count items of item_size bytes, each beginning with its
// 32-bit id.
struct SIGNATURE_LIST {
    int32_t Count;
    int32_t ItemSize;
    const uint8_t* Items;
};

// The player's choice in the category, sign-extended for the signed fields;
// 0 for another category or a null player.
int Player_GetSignatureChoice(int category, const PLAYERDATA* player);
void Player_SetSignatureChoice(int category, PLAYERDATA* player, int choice);
// The category's list; null while the signature table is not loaded.
const SIGNATURE_LIST* SignatureTable_GetPlayerEntry(int category);
// Hands over the loaded lists (SIGNATURE_CATEGORY_COUNT entries) or null.
void SignatureTable_SetLists(const SIGNATURE_LIST* lists);
// The item of the category's list whose id equals the player's choice; null when none.
const uint8_t* Player_GetSignatureItem(int category, const PLAYERDATA* player);
