// Signature choices: for each of the 23 signature categories the id of the
// item a player uses from that category's list. The choices live in packed
// fields of the player record; the lists come with the signature table.
// Categories 1-22 belong to the shot kinds (Signature_ShotKindToEntry);
// category 0 holds the free-throw styles.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct ANIMATION;
struct ANIMATION_SET;

constexpr int SIGNATURE_CATEGORY_COUNT = 23;
constexpr int SIGNATURE_CATEGORY_FREE_THROW = 0;
// The key of a free-throw item's routine in its animation set.
constexpr char SIGNATURE_FREE_THROW_ROUTINE_KEY[] = "FreeThrow:Routine";

// A category's list: count items of item_size bytes, each beginning with its
// 32-bit id. The items of the animation categories are SIGNATURE_ITEMs.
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

// The head of an item of the animation categories.
struct SIGNATURE_ITEM {
    int32_t Id;
    uint32_t TextId;
    float StartTime;
    float Rate;
    // By hand: [0] left, [1] right.
    const ANIMATION_SET* AnimationSets[2];
};

// The signature category of a shot kind: 1-5 and 7 and 9-22 their own, 6 and
// 8 each other's; 0 (no category) for any other kind.
int Signature_ShotKindToEntry(int shot_kind);
// The first item of the list with the id; null when none or no list.
const uint8_t* SignatureEntry_FindItem(const SIGNATURE_LIST* list, int32_t id);
// The item's animation set for the shooting hand; null for a null item.
const ANIMATION_SET* Signature_GetAnimationSet(const uint8_t* item, int right_handed);
// The routine of the player's free-throw item for his shooting hand; null
// without a table, an item or a routine.
const ANIMATION* Signature_GetFreeThrowRoutine(const PLAYERDATA* player);
