// The inline tags every UI text knows.
#include <array>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztagnames.h"
#include "kzlibrary/text/kztext.h"

namespace {

struct COLOUR_SLOT_TAG {
    string_crc tag;
    uint32_t slot;
};

const std::array<COLOUR_SLOT_TAG, 11>& ColourSlotTags() {
    static const std::array<COLOUR_SLOT_TAG, 11> tags = {{
        {KZTag_Hash(u"CUSTOM"), 0},
        {KZTag_Hash(u"HEADER"), 1},
        {0xD6C44BCBu, 2},
        {KZTag_Hash(u"ALTERNATE"), 3},
        {0x657EA644u, 4},
        {KZTag_Hash(u"HIGHLIGHTED"), 5},
        {KZTag_Hash(u"BODY"), 6},
        {KZTag_Hash(u"DISABLED"), 7},
        {KZTag_Hash(u"EMPHASIS"), 8},
        {0xD07577C8u, 9},
        {0x74513A1Cu, 10},
    }};
    return tags;
}

bool SetCaseMode(KZUITEXT* text, string_crc tag) {
    static const string_crc upper = KZTag_Hash(u"UPPER_CASE"), mixed = KZTag_Hash(u"MIXED_CASE"),
                            lower = KZTag_Hash(u"LOWER_CASE"), restore = KZTag_Hash(u"RESTORE_CASE");
    if (tag == restore) {
        text->case_mode = text->saved_case_mode;
        return true;
    }
    const uint32_t mode = tag == upper ? 1u : tag == mixed ? 0u : tag == lower ? 2u : 3u;
    if (mode == 3u) return false;
    text->saved_case_mode = text->case_mode;
    text->case_mode = mode;
    return true;
}

bool SetColour(KZUITEXT* text, string_crc tag, int32_t draw) {
    static const string_crc restore = KZTag_Hash(u"RESTORE_COLOR");
    if (tag == restore) {
        if (draw == KZTEXT_PASS_DRAW) {
            text->colour = text->saved_colour;
            text->colour_slot = text->saved_colour_slot;
        }
        return true;
    }
    for (const COLOUR_SLOT_TAG& entry : ColourSlotTags()) {
        if (entry.tag != tag) continue;
        if (draw == KZTEXT_PASS_DRAW) text->SelectColourSlot(entry.slot);
        return true;
    }
    return false;
}

}  // namespace

bool KZText_HandleSizeTag(KZTEXT* text, float* saved_scale, string_crc tag, float increase, float decrease) {
    static const string_crc up = KZTag_Hash(u"INCREASE_FONT_SIZE"), down = KZTag_Hash(u"DECREASE_FONT_SIZE"),
                            restore = KZTag_Hash(u"RESTORE_FONT_SIZE");
    if (tag != up && tag != down && tag != restore) return false;
    if (!text->font) return true;
    if (tag == restore) {
        text->font->scale = *saved_scale;
        return true;
    }
    *saved_scale = text->font->scale;
    text->font->scale *= tag == up ? increase : decrease;
    return true;
}

int KZUITEXT::HandleTag(string_crc tag, int32_t draw, float scale, float) {
    if (FindIcon(tag)) return DrawIcon(tag, draw, scale);
    if (SetCaseMode(this, tag) || SetColour(this, tag, draw)) return 1;
    return KZText_HandleSizeTag(this, &saved_font_scale, tag, 1.5f, 0.6666667f) ? 1 : 0;
}
