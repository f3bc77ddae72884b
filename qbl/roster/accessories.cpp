#include "qbl/roster/accessories.h"

#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Slot layout in the accessory words A0-A4.
struct FIELD {
    int8_t word;  // -1: none
    int8_t low;
    int8_t width;
};
struct SLOT {
    FIELD style;
    bool is_signed;
    FIELD colour_a;
    FIELD colour_b;
};
constexpr FIELD kNone = {-1, 0, 0};
constexpr SLOT kSlots[ACCESSORY_SLOT_COUNT] = {
    {{0, 16, 2}, true, kNone, kNone},                 {{1, 4, 2}, false, {1, 6, 2}, {1, 8, 2}},
    {{1, 18, 3}, false, {1, 21, 2}, {1, 23, 2}},      {{2, 0, 4}, true, {2, 4, 2}, {2, 6, 2}},
    {{2, 16, 4}, false, {2, 20, 2}, {2, 22, 2}},      {{3, 0, 4}, true, {3, 4, 2}, {3, 6, 2}},
    {{1, 25, 3}, false, {1, 28, 2}, {1, 30, 2}},      {{2, 8, 4}, true, {2, 12, 2}, {2, 14, 2}},
    {{2, 24, 4}, false, {2, 28, 2}, {2, 30, 2}},      {{3, 8, 4}, true, {3, 12, 2}, {3, 14, 2}},
    {{0, 22, 4}, false, {1, 0, 2}, kNone},            {{0, 26, 4}, false, kNone, {1, 2, 2}},
    {{1, 10, 4}, true, {1, 14, 2}, {1, 16, 2}},       {{3, 16, 4}, true, {3, 20, 2}, {3, 22, 2}},
    {{4, 0, 4}, true, {4, 4, 2}, {4, 6, 2}},          {{4, 16, 4}, true, {4, 20, 2}, {4, 22, 2}},
    {{3, 24, 4}, true, {3, 28, 2}, {3, 30, 2}},       {{4, 8, 4}, true, {4, 12, 2}, {4, 14, 2}},
    {{4, 24, 4}, true, {4, 28, 2}, {4, 30, 2}},
};
constexpr int kMenuSlots[ACCESSORY_MENU_COUNT] = {0, 5, 9, 4, 8, 3, 7, 2, 6, 13, 16, 14, 17, 15, 18, 0};

bool IsSlot(int slot) { return slot >= 0 && slot < ACCESSORY_SLOT_COUNT; }
bool WritesColours(int slot) { return slot != 0 && slot != 10 && slot != 11; }

void WriteField(PLAYERDATA* player, FIELD f, int value) {
    if (f.word >= 0) Bits_Set(&player->AccessoryWords[f.word], f.low, f.width, static_cast<uint32_t>(value));
}
int ReadField(const PLAYERDATA* player, FIELD f, bool is_signed) {
    if (f.word < 0) return 0;
    uint32_t word = player->AccessoryWords[f.word];
    return is_signed ? Bits_GetSigned(word, f.low, f.width) : static_cast<int>(Bits_Get(word, f.low, f.width));
}

// ---------------------------------------------------------------------------
// Items and conflicts.
struct ITEM_MAP {
    int8_t count;
    int8_t items[9];
};
constexpr ITEM_MAP kNoMap = {0, {}};
constexpr ITEM_MAP kItemMaps[ACCESSORY_SLOT_COUNT] = {
    kNoMap,                                     {3, {0, 1, 2}},
    {7, {3, 4, 5, 6, 7, 3, 0}},                 {7, {9, 8, 13, 14, 10, 11, 12}},
    {9, {15, 16, 18, 17, 21, 20, 20, 19, 22}},  kNoMap,
    {7, {26, 27, 28, 29, 30, 26, 0}},           {7, {32, 31, 36, 37, 33, 34, 35}},
    {9, {38, 39, 41, 40, 44, 43, 43, 42, 45}},  kNoMap,
    kNoMap,                                     kNoMap,
    kNoMap,                                     {7, {52, 54, 53, 53, 55, 57, 56}},
    {5, {61, 59, 62, 58, 63}},                  {2, {65, 64}},
    {7, {73, 75, 74, 74, 76, 78, 77}},          {5, {82, 80, 83, 79, 84}},
    {2, {86, 85}},
};
constexpr ITEM_MAP kSideMapFirst = {9, {66, 67, 68, 69, 71, 70, 72, 72, 0}};
constexpr ITEM_MAP kSideMapSecond = {9, {87, 88, 89, 90, 92, 91, 93, 93, 0}};

struct RANGE {
    int8_t first;
    int8_t last;
};
// For each item, the items from it upwards it cannot be worn with.
constexpr RANGE kConflictRanges[ACCESSORY_ITEM_COUNT][7] = {
    /* 0 */ {{0, 2}},
    /* 1 */ {{1, 1}, {2, 2}, {7, 7}, {30, 30}},
    /* 2 */ {{2, 12}, {14, 14}, {18, 22}, {26, 35}, {37, 37}, {41, 45}},
    /* 3 */ {{3, 12}, {14, 14}},
    /* 4 */ {{4, 14}},
    /* 5 */ {{5, 9}, {11, 11}, {12, 12}, {14, 14}, {18, 18}, {20, 20}, {21, 21}},
    /* 6 */ {{6, 6}, {7, 7}},
    /* 7 */ {{7, 12}, {14, 14}, {18, 22}},
    /* 8 */ {{8, 14}},
    /* 9 */ {{9, 14}},
    /* 10 */ {{10, 14}},
    /* 11 */ {{11, 14}},
    /* 12 */ {{12, 14}},
    /* 13 */ {{13, 15}},
    /* 14 */ {{14, 14}, {15, 15}, {17, 17}},
    /* 15 */ {{15, 22}},
    /* 16 */ {{16, 22}},
    /* 17 */ {{17, 22}},
    /* 18 */ {{18, 22}},
    /* 19 */ {{19, 22}},
    /* 20 */ {{20, 22}},
    /* 21 */ {{21, 21}, {22, 22}},
    /* 22 */ {{22, 22}},
    /* 23 */ {{23, 23}},
    /* 24 */ {{24, 24}},
    /* 25 */ {{25, 25}},
    /* 26 */ {{26, 35}, {37, 37}},
    /* 27 */ {{27, 37}},
    /* 28 */ {{28, 32}, {34, 34}, {35, 35}, {37, 37}, {41, 41}, {43, 43}, {44, 44}},
    /* 29 */ {{29, 29}, {30, 30}},
    /* 30 */ {{30, 35}, {37, 37}, {41, 45}},
    /* 31 */ {{31, 37}},
    /* 32 */ {{32, 37}},
    /* 33 */ {{33, 37}},
    /* 34 */ {{34, 37}},
    /* 35 */ {{35, 37}},
    /* 36 */ {{36, 38}},
    /* 37 */ {{37, 37}, {38, 38}, {40, 40}},
    /* 38 */ {{38, 45}},
    /* 39 */ {{39, 45}},
    /* 40 */ {{40, 45}},
    /* 41 */ {{41, 45}},
    /* 42 */ {{42, 45}},
    /* 43 */ {{43, 45}},
    /* 44 */ {{44, 44}, {45, 45}},
    /* 45 */ {{45, 45}},
    /* 46 */ {{46, 46}},
    /* 47 */ {{47, 47}},
    /* 48 */ {{48, 48}},
    /* 49 */ {{49, 51}},
    /* 50 */ {{50, 50}, {51, 51}},
    /* 51 */ {{51, 51}},
    /* 52 */ {{52, 57}, {64, 64}, {66, 72}},
    /* 53 */ {{53, 63}, {69, 71}},
    /* 54 */ {{54, 59}, {64, 64}, {66, 72}},
    /* 55 */ {{55, 59}, {63, 63}, {69, 72}},
    /* 56 */ {{56, 59}, {63, 63}, {72, 72}},
    /* 57 */ {{57, 59}, {62, 62}, {70, 70}, {71, 71}},
    /* 58 */ {{58, 63}, {72, 72}},
    /* 59 */ {{59, 63}, {72, 72}},
    /* 60 */ {{60, 63}},
    /* 61 */ {{61, 63}},
    /* 62 */ {{62, 62}, {63, 63}},
    /* 63 */ {{63, 63}},
    /* 64 */ {{64, 64}, {65, 65}, {69, 72}},
    /* 65 */ {{65, 65}},
    /* 66 */ {{66, 72}},
    /* 67 */ {{67, 72}},
    /* 68 */ {{68, 72}},
    /* 69 */ {{69, 72}},
    /* 70 */ {{70, 72}},
    /* 71 */ {{71, 71}, {72, 72}},
    /* 72 */ {{72, 72}},
    /* 73 */ {{73, 78}, {85, 85}, {87, 93}},
    /* 74 */ {{74, 84}, {90, 92}},
    /* 75 */ {{75, 80}, {85, 85}, {87, 93}},
    /* 76 */ {{76, 80}, {84, 84}, {90, 93}},
    /* 77 */ {{77, 80}, {84, 84}, {93, 93}},
    /* 78 */ {{78, 80}, {83, 83}, {91, 91}, {92, 92}},
    /* 79 */ {{79, 84}, {93, 93}},
    /* 80 */ {{80, 84}, {93, 93}},
    /* 81 */ {{81, 84}},
    /* 82 */ {{82, 84}},
    /* 83 */ {{83, 83}, {84, 84}},
    /* 84 */ {{84, 84}},
    /* 85 */ {{85, 85}, {86, 86}, {90, 93}},
    /* 86 */ {{86, 86}},
    /* 87 */ {{87, 93}},
    /* 88 */ {{88, 93}},
    /* 89 */ {{89, 93}},
    /* 90 */ {{90, 93}},
    /* 91 */ {{91, 93}},
    /* 92 */ {{92, 92}, {93, 93}},
    /* 93 */ {{93, 93}},
};

struct CONFLICT_TABLE {
    uint32_t flags[ACCESSORY_ITEM_COUNT][ACCESSORY_ITEM_COUNT];
};

const CONFLICT_TABLE& Conflicts() {
    static CONFLICT_TABLE table = [] {
        CONFLICT_TABLE t = {};
        for (int i = 0; i < ACCESSORY_ITEM_COUNT; ++i) {
            for (const RANGE& range : kConflictRanges[i]) {
                if (range.first == 0 && range.last == 0) continue;  // an unused place of the row
                for (int j = range.first; j <= range.last; ++j) t.flags[i][j] = t.flags[j][i] = 1;
            }
        }
        return t;
    }();
    return table;
}

// ---------------------------------------------------------------------------
// Equip chains.
enum FORCE { FORCE_NONE, FORCE_ONE_IF_FIVE_ELSE_TWO, FORCE_TWO, FORCE_BY_STYLE, FORCE_SIX, FORCE_TWO_FLAT };
enum REEQUIP { WITH_ZERO, WITH_CURRENT, TEMPLATE_IF_CONFLICT_ELSE_ZERO, ZERO_IF_CONFLICT_ELSE_CURRENT };
struct BASE {
    int8_t slot;
    FORCE force;
    int8_t abandon_a, abandon_b;  // the changed slots that abandon the equip
};
struct DEPENDENT {
    int8_t slot;
    int8_t abandon;
};
struct STEP {
    int8_t slot;
    REEQUIP how;
    int8_t conflict_slot;  // the slot whose conflict chooses, for the two conditional ways
};
struct CHAIN {
    BASE bases[2];
    int8_t base_count;
    DEPENDENT dependents[2];
    int8_t dependent_count;
    STEP steps[6];
    int8_t step_count;
    bool both_sides;  // the value of slot 10 goes to 10 and 11
};

CHAIN ChainOf(int slot) {
    switch (slot) {
        case 2:
        case 6: return {{{1, FORCE_ONE_IF_FIVE_ELSE_TWO, 1, 1}}, 1, {}, 0, {}, 0, false};
        case 3: return {{{1, FORCE_TWO, 1, 1}}, 1, {{2, 2}}, 1, {{2, WITH_ZERO, 0}}, 1, false};
        case 4:
            return {{{1, FORCE_TWO, 1, 1}}, 1, {{2, 2}, {3, 3}}, 2,
                    {{2, TEMPLATE_IF_CONFLICT_ELSE_ZERO, 3}, {3, ZERO_IF_CONFLICT_ELSE_CURRENT, 3}}, 2, false};
        case 7:
            return {{{1, FORCE_TWO, 1, 1}}, 1, {{6, 6}}, 1,
                    {{2, WITH_CURRENT, 0}, {3, WITH_CURRENT, 0}, {4, WITH_CURRENT, 0}, {6, WITH_ZERO, 0}}, 4, false};
        case 8:
            return {{{1, FORCE_TWO, 1, 1}}, 1, {{6, 6}, {7, 7}}, 2,
                    {{2, WITH_CURRENT, 0}, {3, WITH_CURRENT, 0}, {4, WITH_CURRENT, 0},
                     {6, TEMPLATE_IF_CONFLICT_ELSE_ZERO, 7}, {7, ZERO_IF_CONFLICT_ELSE_CURRENT, 7}}, 5, false};
        case 13:
        case 16: return {{{10, FORCE_BY_STYLE, 10, 10}, {11, FORCE_BY_STYLE, 11, 11}}, 2, {}, 0, {}, 0, false};
        case 14: return {{{10, FORCE_SIX, 10, 11}}, 1, {{13, 13}}, 1, {{13, WITH_ZERO, 0}}, 1, true};
        case 15:
            return {{{10, FORCE_TWO_FLAT, 10, 11}}, 1, {{13, 13}}, 1, {{13, WITH_ZERO, 0}, {14, WITH_CURRENT, 0}}, 2, true};
        case 17:
            return {{{10, FORCE_SIX, 10, 11}, {11, FORCE_SIX, 10, 11}}, 2, {{16, 16}}, 1,
                    {{13, WITH_CURRENT, 0}, {14, WITH_CURRENT, 0}, {15, WITH_CURRENT, 0}, {16, WITH_ZERO, 0}}, 4, false};
        case 18:
            return {{{10, FORCE_TWO_FLAT, 10, 10}, {11, FORCE_TWO_FLAT, 11, 11}}, 2, {{16, 16}}, 1,
                    {{13, WITH_CURRENT, 0}, {14, WITH_CURRENT, 0}, {15, WITH_CURRENT, 0}, {16, WITH_ZERO, 0},
                     {17, WITH_CURRENT, 0}}, 5, false};
        default: return {};
    }
}

int ForcedValue(FORCE force, int style, int current) {
    switch (force) {
        case FORCE_ONE_IF_FIVE_ELSE_TWO: return style == 5 ? 1 : 2;
        case FORCE_TWO:
        case FORCE_TWO_FLAT: return 2;
        case FORCE_SIX: return 6;
        case FORCE_BY_STYLE:
            if (style <= 2) return 0;
            if (style <= 5) return 2;
            if (style == 6) return 4;
            if (style == 7) return 6;
            return current;
        default: return current;
    }
}

bool StylesConflict(int slot_a, int style_a, int slot_b, int style_b, int equipping) {
    if (style_a == 0 || style_b == 0) return false;
    return Accessory_ItemsConflict(Accessory_GetItem(slot_a, style_a, equipping),
                                   Accessory_GetItem(slot_b, style_b, equipping));
}

constexpr int kMaxEquipPasses = 4;

}  // namespace

// ---------------------------------------------------------------------------

void Player_SetAccessory(PLAYERDATA* player, int slot, int style, int colour, int colour_kind) {
    if (!player || !IsSlot(slot)) return;
    const SLOT& s = kSlots[slot];
    WriteField(player, s.style, style);
    if (!WritesColours(slot)) return;
    if (colour_kind == 0 || colour_kind == 2) WriteField(player, s.colour_a, colour);
    if (colour_kind == 1 || colour_kind == 2) WriteField(player, s.colour_b, colour);
}

int Accessory_GetSlotForIndex(int menu_index) {
    return menu_index >= 0 && menu_index < ACCESSORY_MENU_COUNT ? kMenuSlots[menu_index] : 0;
}

void Player_SetAccessoryByIndex(PLAYERDATA* player, int menu_index, int style, int colour, int colour_kind) {
    Player_SetAccessory(player, Accessory_GetSlotForIndex(menu_index), style, colour, colour_kind);
}

int Player_GetAccessoryStyle(const PLAYERDATA* player, int slot) {
    if (!player || !IsSlot(slot)) return 0;
    return ReadField(player, kSlots[slot].style, kSlots[slot].is_signed);
}

int Player_GetAccessoryColour(const PLAYERDATA* player, int slot, int which) {
    if (!player || !IsSlot(slot)) return 0;
    if (slot == 0) return Player_GetAccessoryStyle(player, 0);
    return ReadField(player, which == 0 ? kSlots[slot].colour_a : kSlots[slot].colour_b, false);
}

int Player_GetAccessoryStyleByIndex(const PLAYERDATA* player, int menu_index) {
    return menu_index == 0 ? 0 : Player_GetAccessoryStyle(player, Accessory_GetSlotForIndex(menu_index));
}

int Player_GetAccessoryColourByIndex(const PLAYERDATA* player, int menu_index, int which) {
    return menu_index == 0 ? 0 : Player_GetAccessoryColour(player, Accessory_GetSlotForIndex(menu_index), which);
}

int Accessory_GetItem(int slot, int style, int equipping_slot) {
    // A negative style of a signed slot stands for no item.
    if (!IsSlot(slot) || style <= 0) return ACCESSORY_NO_ITEM;
    const ITEM_MAP* map = &kItemMaps[slot];
    if (slot == 10 || slot == 11) map = equipping_slot >= 16 ? &kSideMapSecond : &kSideMapFirst;
    return style <= map->count ? map->items[style - 1] : ACCESSORY_NO_ITEM;
}

bool Accessory_ItemsConflict(int item_a, int item_b) {
    if (item_a < 0 || item_b < 0 || item_a >= ACCESSORY_ITEM_COUNT || item_b >= ACCESSORY_ITEM_COUNT) return false;
    return Conflicts().flags[item_a][item_b] != 0;
}

void Player_EquipAccessorySlot(PLAYERDATA* player, const PLAYERDATA* templ, int slot, int style, int changed) {
    if (!player || !IsSlot(slot)) return;
    CHAIN chain = ChainOf(slot);
    for (int pass = 0; pass < kMaxEquipPasses; ++pass) {
        int base_values[2] = {};
        bool clear_dependent = false;
        for (int b = 0; b < chain.base_count; ++b) {
            const BASE& base = chain.bases[b];
            int current = Player_GetAccessoryStyle(player, base.slot);
            base_values[b] = current;
            if (style == 0 || current == 0 || !StylesConflict(slot, style, base.slot, current, slot)) continue;
            if (changed == base.abandon_a || changed == base.abandon_b) style = 0;
            else base_values[b] = ForcedValue(base.force, style, current);
        }
        for (int d = 0; d < chain.dependent_count && style != 0; ++d) {
            const DEPENDENT& dependent = chain.dependents[d];
            int current = Player_GetAccessoryStyle(player, dependent.slot);
            if (!StylesConflict(slot, style, dependent.slot, current, slot)) continue;
            if (changed == dependent.abandon) style = 0;
            else clear_dependent = true;
        }
        Player_SetAccessory(player, slot, style, 0, 3);
        if (style == 0) return;
        if (!clear_dependent) {
            for (int b = 0; b < chain.base_count; ++b) Player_SetAccessory(player, chain.bases[b].slot, base_values[b], 0, 3);
            if (chain.both_sides) Player_SetAccessory(player, 11, Player_GetAccessoryStyle(player, 10), 0, 3);
            return;
        }
        for (int b = 0; b < chain.base_count; ++b) {
            int slot_b = chain.bases[b].slot;
            Player_SetAccessory(player, slot_b, templ ? Player_GetAccessoryStyle(templ, slot_b) : 0, 0, 3);
        }
        for (int s = 0; s < chain.step_count; ++s) {
            const STEP& step = chain.steps[s];
            int current = Player_GetAccessoryStyle(player, step.slot);
            bool conflicts = step.conflict_slot &&
                             StylesConflict(slot, style, step.conflict_slot,
                                            Player_GetAccessoryStyle(player, step.conflict_slot), slot);
            int value = 0;
            switch (step.how) {
                case WITH_ZERO: value = 0; break;
                case WITH_CURRENT: value = current; break;
                case TEMPLATE_IF_CONFLICT_ELSE_ZERO:
                    value = conflicts && templ ? Player_GetAccessoryStyle(templ, step.slot) : 0;
                    break;
                case ZERO_IF_CONFLICT_ELSE_CURRENT: value = conflicts ? 0 : current; break;
            }
            Player_EquipAccessorySlot(player, templ, step.slot, value, changed);
        }
    }
}

#define KZ_ACCESSORY_EQUIP(N)                                                                           \
    void Player_SetAccessorySlot##N(PLAYERDATA* player, const PLAYERDATA* templ, int style, int changed) { \
        Player_EquipAccessorySlot(player, templ, N, style, changed);                                    \
    }
KZ_ACCESSORY_EQUIPS(KZ_ACCESSORY_EQUIP)
#undef KZ_ACCESSORY_EQUIP

void Player_CopyAccessories(const PLAYERDATA* templ, PLAYERDATA* player, int changed) {
    if (!templ || !player) return;
    for (int slot = 0; slot < ACCESSORY_SLOT_COUNT; ++slot) {
        int style = Player_GetAccessoryStyle(templ, slot);
        bool direct = slot == 0 || slot == 1 || slot == 5 || slot == 9 || slot == 10 || slot == 11 || slot == 12;
        if (direct) Player_SetAccessory(player, slot, style, 0, 3);
        else Player_EquipAccessorySlot(player, templ, slot, style, changed);
    }
}

bool Player_AccessoryDiffers(const PLAYERDATA* templ, const PLAYERDATA* player, int slot) {
    if (!templ || !player) return true;
    return Player_GetAccessoryStyle(templ, slot) != Player_GetAccessoryStyle(player, slot);
}
