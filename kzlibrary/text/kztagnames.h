// Tag names are hashed as the layout hashes the characters between two
// delimiters: the wide characters, case kept.
#pragma once

#include <string_view>

#include "kzlibrary/core/kzcrc.h"

class KZTEXT;

inline string_crc KZTag_Hash(std::u16string_view name) {
    return KZString_CrcWide(reinterpret_cast<const kzwchar*>(name.data()), static_cast<int>(name.size()));
}

// The three size tags with the text object's factors: the old scale goes to
// saved_scale. True when the tag was one of them (consumed even without a font).
bool KZText_HandleSizeTag(KZTEXT* text, float* saved_scale, string_crc tag, float increase, float decrease);
