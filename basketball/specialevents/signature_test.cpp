#include "basketball/specialevents/signature.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/specialevents/animset.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterrecords.h"

namespace {

PLAYERDATA BlankPlayer() {
    PLAYERDATA player;
    memset(&player, 0, sizeof player);
    return player;
}

// Each category's field: its word, lowest bit, width and sign, as the player
// record stores them.
TEST(SignatureChoices, EachCategoryReadsItsOwnField) {
    struct CASE {
        int category;
        uint32_t offset;
        int low, width;
        bool is_signed;
    } cases[] = {{0, 0x2AC, 0, 8, false},  {1, 0x1F0, 18, 5, false}, {2, 0x154, 28, 4, false},
                 {3, 0x0D4, 0, 5, false},  {5, 0x2B0, 19, 8, true},  {6, 0x1F0, 9, 3, true},
                 {9, 0x1A0, 17, 6, true},  {10, 0x158, 25, 6, true}, {11, 0x15C, 13, 4, false},
                 {13, 0x158, 16, 4, true}, {14, 0x1A0, 2, 4, true},  {16, 0x150, 23, 8, false},
                 {17, 0x098, 0, 5, false}, {18, 0x154, 3, 5, true},  {19, 0x1A0, 11, 6, false},
                 {22, 0x158, 20, 5, false}};
    for (const CASE& c : cases) {
        PLAYERDATA player = BlankPlayer();
        uint32_t all_ones = ((1u << c.width) - 1) << c.low;
        memcpy(reinterpret_cast<uint8_t*>(&player) + c.offset, &all_ones, 4);
        int expected = c.is_signed ? -1 : (1 << c.width) - 1;
        EXPECT_EQ(Player_GetSignatureChoice(c.category, &player), expected) << c.category;
        for (int other = 0; other < SIGNATURE_CATEGORY_COUNT; ++other) {
            if (other == c.category || (c.category == 13 && other == 12) || (c.category == 22 && other == 21)) continue;
            EXPECT_EQ(Player_GetSignatureChoice(other, &player), 0) << c.category << " leaks into " << other;
        }
    }
    EXPECT_EQ(Player_GetSignatureChoice(23, nullptr), 0);
}

TEST(SignatureChoices, ItemsAreFoundByTheChosenId) {
    PLAYERDATA player = BlankPlayer();
    Player_SetSignatureChoice(4, &player, 7);
    EXPECT_EQ(Player_GetSignatureItem(4, &player), nullptr);  // no table loaded
    int32_t items[3][2] = {{3, 30}, {7, 70}, {9, 90}};
    SIGNATURE_LIST lists[SIGNATURE_CATEGORY_COUNT] = {};
    lists[4] = {3, 8, reinterpret_cast<const uint8_t*>(items)};
    SignatureTable_SetLists(lists);
    EXPECT_EQ(Player_GetSignatureItem(4, &player), reinterpret_cast<const uint8_t*>(items[1]));
    EXPECT_EQ(SignatureTable_GetPlayerEntry(5), nullptr);
    Player_SetSignatureChoice(4, &player, 8);
    EXPECT_EQ(Player_GetSignatureItem(4, &player), nullptr);
    SignatureTable_SetLists(nullptr);
}

TEST(SignatureLookups, ShotKindsMapToTheirCategories) {
    for (int kind = 1; kind <= 22; ++kind) {
        int expected = kind == 6 ? 8 : kind == 8 ? 6 : kind;
        EXPECT_EQ(Signature_ShotKindToEntry(kind), expected) << kind;
    }
    for (int kind : {0, 23, -1, 1000}) EXPECT_EQ(Signature_ShotKindToEntry(kind), 0) << kind;
}

// Stand-ins for animations: only their addresses matter here.
const ANIMATION* Anim(const int& storage) { return reinterpret_cast<const ANIMATION*>(&storage); }

TEST(SignatureLookups, AnimationSetsFindByKey) {
    int a = 0, b = 0;
    ANIMATION_SET_ENTRY entries[] = {{11, Anim(a)}, {22, Anim(b)}};
    ANIMATION_SET set = {2, entries};
    EXPECT_EQ(AnimSet_FindAnimation(&set, 22), Anim(b));
    EXPECT_EQ(AnimSet_FindAnimation(&set, 33), nullptr);
    EXPECT_EQ(AnimSet_FindAnimation(nullptr, 11), nullptr);
}

TEST(SignatureLookups, ItemsGiveTheirSetsByHandAndTheFreeThrowRoutine) {
    int routine_left = 0, routine_right = 0;
    const uint32_t key = KZStringCrcConst(SIGNATURE_FREE_THROW_ROUTINE_KEY);
    ANIMATION_SET_ENTRY left_entries[] = {{key, Anim(routine_left)}};
    ANIMATION_SET_ENTRY right_entries[] = {{key, Anim(routine_right)}};
    ANIMATION_SET left = {1, left_entries}, right = {1, right_entries};
    SIGNATURE_ITEM items[2] = {{4, 0, 0.0f, 1.0f, {nullptr, nullptr}}, {9, 0, 0.1f, 1.0f, {&left, &right}}};
    SIGNATURE_LIST lists[SIGNATURE_CATEGORY_COUNT] = {};
    lists[SIGNATURE_CATEGORY_FREE_THROW] = {2, sizeof(SIGNATURE_ITEM), reinterpret_cast<const uint8_t*>(items)};
    SignatureTable_SetLists(lists);

    const uint8_t* item = SignatureEntry_FindItem(&lists[SIGNATURE_CATEGORY_FREE_THROW], 9);
    EXPECT_EQ(item, reinterpret_cast<const uint8_t*>(&items[1]));
    EXPECT_EQ(SignatureEntry_FindItem(&lists[SIGNATURE_CATEGORY_FREE_THROW], 5), nullptr);
    EXPECT_EQ(SignatureEntry_FindItem(nullptr, 9), nullptr);
    EXPECT_EQ(Signature_GetAnimationSet(item, 1), &right);
    EXPECT_EQ(Signature_GetAnimationSet(item, 0), &left);
    EXPECT_EQ(Signature_GetAnimationSet(nullptr, 1), nullptr);

    PLAYERDATA player = BlankPlayer();
    Player_SetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, &player, 9);
    EXPECT_EQ(Signature_GetFreeThrowRoutine(&player), Anim(routine_right));
    player.PositionWord |= 1u << 25;  // left-handed
    EXPECT_EQ(Signature_GetFreeThrowRoutine(&player), Anim(routine_left));
    Player_SetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, &player, 4);
    EXPECT_EQ(Signature_GetFreeThrowRoutine(&player), nullptr);  // an item without sets
    EXPECT_EQ(Signature_GetFreeThrowRoutine(nullptr), nullptr);
    // A list of short items (a damaged table) has no sets to read.
    Player_SetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, &player, 9);
    lists[SIGNATURE_CATEGORY_FREE_THROW].ItemSize = 8;
    EXPECT_EQ(Signature_GetFreeThrowRoutine(&player), nullptr);
    SignatureTable_SetLists(nullptr);
    EXPECT_EQ(Signature_GetFreeThrowRoutine(&player), nullptr);
}

}  // namespace
