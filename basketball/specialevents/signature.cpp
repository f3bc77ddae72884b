#include "basketball/specialevents/signature.h"

#include <cstring>

#include "basketball/specialevents/animset.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterrecords.h"

namespace {

struct CHOICE_FIELD {
    uint16_t offset;  // of the 32-bit word in the player record
    uint8_t low;
    uint8_t width;
    bool is_signed;
};

// Categories 12 and 13 share one field, and so do 21 and 22.
constexpr CHOICE_FIELD kChoices[SIGNATURE_CATEGORY_COUNT] = {
    {0x2AC, 0, 8, false},  {0x1F0, 18, 5, false}, {0x154, 28, 4, false}, {0x0D4, 0, 5, false},
    {0x154, 24, 4, false}, {0x2B0, 19, 8, true},  {0x1F0, 9, 3, true},   {0x1F0, 12, 3, true},
    {0x1F0, 15, 3, true},  {0x1A0, 17, 6, true},  {0x158, 25, 6, true},  {0x15C, 13, 4, false},
    {0x158, 16, 4, true},  {0x158, 16, 4, true},  {0x1A0, 2, 4, true},   {0x150, 15, 8, false},
    {0x150, 23, 8, false}, {0x098, 0, 5, false},  {0x154, 3, 5, true},   {0x1A0, 11, 6, false},
    {0x1A0, 6, 5, false},  {0x158, 20, 5, false}, {0x158, 20, 5, false},
};

const SIGNATURE_LIST* g_Lists = nullptr;

uint32_t ReadWord(const PLAYERDATA* player, uint16_t offset) {
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(player) + offset, sizeof word);
    return word;
}

}  // namespace

int Player_GetSignatureChoice(int category, const PLAYERDATA* player) {
    if (!player || category < 0 || category >= SIGNATURE_CATEGORY_COUNT) return 0;
    const CHOICE_FIELD& f = kChoices[category];
    uint32_t word = ReadWord(player, f.offset);
    return f.is_signed ? Bits_GetSigned(word, f.low, f.width) : static_cast<int>(Bits_Get(word, f.low, f.width));
}

void Player_SetSignatureChoice(int category, PLAYERDATA* player, int choice) {
    if (!player || category < 0 || category >= SIGNATURE_CATEGORY_COUNT) return;
    const CHOICE_FIELD& f = kChoices[category];
    uint32_t word = ReadWord(player, f.offset);
    Bits_Set(&word, f.low, f.width, static_cast<uint32_t>(choice));
    memcpy(reinterpret_cast<uint8_t*>(player) + f.offset, &word, sizeof word);
}

const SIGNATURE_LIST* SignatureTable_GetPlayerEntry(int category) {
    if (!g_Lists || category < 0 || category >= SIGNATURE_CATEGORY_COUNT) return nullptr;
    const SIGNATURE_LIST* list = &g_Lists[category];
    return list->Items && list->Count > 0 && list->ItemSize >= 4 ? list : nullptr;
}

void SignatureTable_SetLists(const SIGNATURE_LIST* lists) { g_Lists = lists; }

const uint8_t* SignatureEntry_FindItem(const SIGNATURE_LIST* list, int32_t id) {
    if (!list || !list->Items || list->ItemSize < static_cast<int32_t>(sizeof(int32_t))) return nullptr;
    for (int i = 0; i < list->Count; ++i) {
        const uint8_t* item = list->Items + static_cast<int64_t>(i) * list->ItemSize;
        int32_t item_id;
        memcpy(&item_id, item, sizeof item_id);
        if (item_id == id) return item;
    }
    return nullptr;
}

const uint8_t* Player_GetSignatureItem(int category, const PLAYERDATA* player) {
    if (!player) return nullptr;
    return SignatureEntry_FindItem(SignatureTable_GetPlayerEntry(category), Player_GetSignatureChoice(category, player));
}

int Signature_ShotKindToEntry(int shot_kind) {
    constexpr int kLastShotKind = 22;
    if (shot_kind == 6) return 8;
    if (shot_kind == 8) return 6;
    return shot_kind >= 1 && shot_kind <= kLastShotKind ? shot_kind : 0;
}

const ANIMATION_SET* Signature_GetAnimationSet(const uint8_t* item, int right_handed) {
    if (!item) return nullptr;
    SIGNATURE_ITEM head;
    memcpy(&head, item, sizeof head);
    return head.AnimationSets[right_handed ? 1 : 0];
}

const ANIMATION* Signature_GetFreeThrowRoutine(const PLAYERDATA* player) {
    // Only a list of whole SIGNATURE_ITEMs carries animation sets; reading one
    // from shorter items would run past them.
    const SIGNATURE_LIST* list = SignatureTable_GetPlayerEntry(SIGNATURE_CATEGORY_FREE_THROW);
    if (!list || list->ItemSize < static_cast<int32_t>(sizeof(SIGNATURE_ITEM))) return nullptr;
    const uint8_t* item = Player_GetSignatureItem(SIGNATURE_CATEGORY_FREE_THROW, player);
    if (!item) return nullptr;
    const ANIMATION_SET* set = Signature_GetAnimationSet(item, !Player_IsLeftHanded(player));
    return AnimSet_FindAnimation(set, KZStringCrcConst(SIGNATURE_FREE_THROW_ROUTINE_KEY));
}
