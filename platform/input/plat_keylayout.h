// Keyboard layouts: what character a key gives with the modifiers held, and
// whether it is a dead key (one that waits for the next character).
//
// Modifier bits passed to Translate: 0x1 left control, 0x2 left shift, 0x4 left
// alt, 0x8 left logo key, 0x10 right control, 0x20 right shift, 0x40 right alt
// (the third-level shift where a layout has one), 0x80 right logo key, 0x100
// caps lock on, 0x200 num lock on.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    // The character of a set-1 scan code (0 when the key gives none). A dead key
    // answers its own spacing accent with *dead set.
    virtual uint32_t Translate(uint32_t scan_code, uint32_t modifiers, bool* dead) = 0;
};

// A layout compiled by libxkbcommon from rule names (for example "us", "de",
// "fr"; empty names take the environment's XKB_DEFAULT_* or the library's
// default). Null when the keymap cannot be compiled.
std::unique_ptr<KeyLayout> KeyLayout_CreateXkb(const char* layout, const char* variant);

// A fixed table: per scan code the plain and shifted characters and whether
// the key is dead. Caps lock shifts letters a-z only.
struct KeyLayoutEntry {
    uint32_t scan_code;
    uint32_t plain;
    uint32_t shifted;
    bool dead;
};
std::unique_ptr<KeyLayout> KeyLayout_CreateTable(const KeyLayoutEntry* entries, int count);
// The US layout as a table (letters, digits, punctuation, space, enter, tab, backspace).
std::unique_ptr<KeyLayout> KeyLayout_CreateUsTable();

// The set-1 scan code's evdev key code (0 when none).
uint32_t KeyLayout_EvdevFromScanCode(uint32_t scan_code);

}  // namespace plat
