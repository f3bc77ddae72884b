#include "platform/input/plat_keylayout.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <vector>

namespace plat {
namespace {

constexpr uint32_t kModLeftControl = 0x1, kModLeftShift = 0x2, kModLeftAlt = 0x4, kModRightControl = 0x10,
                   kModRightShift = 0x20, kModRightAlt = 0x40, kModCaps = 0x100, kModNum = 0x200;

struct ExtendedKey {
    uint32_t scan_code;
    uint32_t evdev;
};
// Set-1 codes below 0x80 equal the evdev codes except for these and the
// extended keys (0x80 and above).
constexpr ExtendedKey kExtendedKeys[] = {
    {100, 183}, {101, 184}, {102, 185},  // F13-F15
    {141, 117}, {156, 96},  {157, 97},  {179, 121}, {181, 98},  {183, 99},  {184, 100}, {197, 119},
    {199, 102}, {200, 103}, {201, 104}, {203, 105}, {205, 106}, {207, 107}, {208, 108}, {209, 109},
    {210, 110}, {211, 111}, {219, 125}, {220, 126}, {221, 127},
};

// Spacing forms of the common dead keys, for when no compose table is found.
struct DeadAccent {
    xkb_keysym_t keysym;
    uint32_t accent;
};
constexpr DeadAccent kDeadAccents[] = {
    {XKB_KEY_dead_grave, 0x60},   {XKB_KEY_dead_acute, 0xB4},      {XKB_KEY_dead_circumflex, 0x5E},
    {XKB_KEY_dead_tilde, 0x7E},   {XKB_KEY_dead_diaeresis, 0xA8},  {XKB_KEY_dead_cedilla, 0xB8},
    {XKB_KEY_dead_abovering, 0xB0}, {XKB_KEY_dead_caron, 0x2C7},   {XKB_KEY_dead_macron, 0xAF},
};

bool IsDeadKeysym(xkb_keysym_t sym) { return sym >= XKB_KEY_dead_grave && sym <= XKB_KEY_dead_greek; }

class XKB_LAYOUT final : public KeyLayout {
public:
    ~XKB_LAYOUT() override {
        if (compose_table_) xkb_compose_table_unref(compose_table_);
        if (state_) xkb_state_unref(state_);
        if (keymap_) xkb_keymap_unref(keymap_);
        if (context_) xkb_context_unref(context_);
    }

    bool Open(const char* layout, const char* variant) {
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context_) return false;
        xkb_rule_names names = {};
        names.layout = layout && *layout ? layout : nullptr;
        names.variant = variant && *variant ? variant : nullptr;
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap_) return false;
        state_ = xkb_state_new(keymap_);
        if (!state_) return false;
        shift_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
        control_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
        alt_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_ALT);
        caps_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CAPS);
        num_ = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_NUM);
        level3_ = xkb_keymap_mod_get_index(keymap_, "Mod5");
        const char* locale = std::getenv("LC_ALL");
        if (!locale || !*locale) locale = std::getenv("LANG");
        for (const char* name : {locale, "C.UTF-8", "en_US.UTF-8"}) {
            if (!name || !*name) continue;
            compose_table_ = xkb_compose_table_new_from_locale(context_, name, XKB_COMPOSE_COMPILE_NO_FLAGS);
            if (compose_table_) break;
        }
        return true;
    }

    uint32_t Translate(uint32_t scan_code, uint32_t modifiers, bool* dead) override {
        if (dead) *dead = false;
        uint32_t evdev = KeyLayout_EvdevFromScanCode(scan_code);
        if (!evdev) return 0;
        xkb_mod_mask_t depressed = 0, locked = 0;
        auto bit = [](xkb_mod_index_t index) { return index == XKB_MOD_INVALID ? 0u : (1u << index); };
        if (modifiers & (kModLeftShift | kModRightShift)) depressed |= bit(shift_);
        if (modifiers & (kModLeftControl | kModRightControl)) depressed |= bit(control_);
        if (modifiers & kModLeftAlt) depressed |= bit(alt_);
        if (modifiers & kModRightAlt) depressed |= bit(level3_);
        if (modifiers & kModCaps) locked |= bit(caps_);
        if (modifiers & kModNum) locked |= bit(num_);
        xkb_state_update_mask(state_, depressed, 0, locked, 0, 0, 0);
        xkb_keycode_t keycode = evdev + 8;
        xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
        if (IsDeadKeysym(sym)) {
            uint32_t accent = AccentOf(sym);
            if (accent && dead) *dead = true;
            return accent;
        }
        return xkb_state_key_get_utf32(state_, keycode);
    }

    // The spacing accent of a dead key: the table's form, else what the
    // compose table makes of the dead key followed by a space.
    uint32_t AccentOf(xkb_keysym_t sym) {
        for (const DeadAccent& d : kDeadAccents)
            if (d.keysym == sym) return d.accent;
        if (!compose_table_) return 0;
        xkb_compose_state* compose = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
        if (!compose) return 0;
        xkb_compose_state_feed(compose, sym);
        xkb_compose_state_feed(compose, XKB_KEY_space);
        uint32_t accent = 0;
        if (xkb_compose_state_get_status(compose) == XKB_COMPOSE_COMPOSED)
            accent = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(compose));
        xkb_compose_state_unref(compose);
        return accent;
    }

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_table_ = nullptr;
    xkb_mod_index_t shift_ = XKB_MOD_INVALID, control_ = XKB_MOD_INVALID, alt_ = XKB_MOD_INVALID,
                    caps_ = XKB_MOD_INVALID, num_ = XKB_MOD_INVALID, level3_ = XKB_MOD_INVALID;
};

class TABLE_LAYOUT final : public KeyLayout {
public:
    TABLE_LAYOUT(const KeyLayoutEntry* entries, int count) : entries_(entries, entries + (count > 0 ? count : 0)) {}

    uint32_t Translate(uint32_t scan_code, uint32_t modifiers, bool* dead) override {
        if (dead) *dead = false;
        for (const KeyLayoutEntry& e : entries_) {
            if (e.scan_code != scan_code) continue;
            bool shift = (modifiers & (kModLeftShift | kModRightShift)) != 0;
            bool letter = e.plain >= 'a' && e.plain <= 'z';
            if (letter && (modifiers & kModCaps)) shift = !shift;
            if (modifiers & (kModLeftControl | kModRightControl)) return letter ? e.plain - 'a' + 1 : 0;
            if (dead) *dead = e.dead;
            return shift ? e.shifted : e.plain;
        }
        return 0;
    }

private:
    std::vector<KeyLayoutEntry> entries_;
};

constexpr KeyLayoutEntry kUsTable[] = {
    {2, '1', '!', false},  {3, '2', '@', false},  {4, '3', '#', false},  {5, '4', '$', false},
    {6, '5', '%', false},  {7, '6', '^', false},  {8, '7', '&', false},  {9, '8', '*', false},
    {10, '9', '(', false}, {11, '0', ')', false}, {12, '-', '_', false}, {13, '=', '+', false},
    {14, 8, 8, false},     {15, 9, 9, false},     {16, 'q', 'Q', false}, {17, 'w', 'W', false},
    {18, 'e', 'E', false}, {19, 'r', 'R', false}, {20, 't', 'T', false}, {21, 'y', 'Y', false},
    {22, 'u', 'U', false}, {23, 'i', 'I', false}, {24, 'o', 'O', false}, {25, 'p', 'P', false},
    {26, '[', '{', false}, {27, ']', '}', false}, {28, 13, 13, false},   {30, 'a', 'A', false},
    {31, 's', 'S', false}, {32, 'd', 'D', false}, {33, 'f', 'F', false}, {34, 'g', 'G', false},
    {35, 'h', 'H', false}, {36, 'j', 'J', false}, {37, 'k', 'K', false}, {38, 'l', 'L', false},
    {39, ';', ':', false}, {40, '\'', '"', false}, {41, '`', '~', false}, {43, '\\', '|', false},
    {44, 'z', 'Z', false}, {45, 'x', 'X', false}, {46, 'c', 'C', false}, {47, 'v', 'V', false},
    {48, 'b', 'B', false}, {49, 'n', 'N', false}, {50, 'm', 'M', false}, {51, ',', '<', false},
    {52, '.', '>', false}, {53, '/', '?', false}, {57, ' ', ' ', false},
};

}  // namespace

uint32_t KeyLayout_EvdevFromScanCode(uint32_t scan_code) {
    for (const ExtendedKey& k : kExtendedKeys)
        if (k.scan_code == scan_code) return k.evdev;
    return scan_code > 0 && scan_code < 0x80 ? scan_code : 0;
}

std::unique_ptr<KeyLayout> KeyLayout_CreateXkb(const char* layout, const char* variant) {
    auto result = std::make_unique<XKB_LAYOUT>();
    if (!result->Open(layout, variant)) return nullptr;
    return result;
}

std::unique_ptr<KeyLayout> KeyLayout_CreateTable(const KeyLayoutEntry* entries, int count) {
    return std::make_unique<TABLE_LAYOUT>(entries, count);
}

std::unique_ptr<KeyLayout> KeyLayout_CreateUsTable() {
    return KeyLayout_CreateTable(kUsTable, static_cast<int>(sizeof kUsTable / sizeof kUsTable[0]));
}

}  // namespace plat
