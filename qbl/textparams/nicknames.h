// The nickname table that a player's 7-bit nickname index names. Indices
// 87-127 fit the field but name no nickname: the player has none.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr int NICKNAME_COUNT = 87;

struct NICKNAME_ENTRY {
    const kzwchar* Text;
    uint32_t TextId;
};

// Null for an index outside the table.
const kzwchar* Nickname_GetText(int index);
uint32_t Nickname_GetTextId(int index);
