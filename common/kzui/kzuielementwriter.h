// Writes element trees in their stored form (see kzuielementresource.h):
// the layout tool builds packages with it, and tests build trees with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct KZUIELEMENT_SOURCE_ARGUMENT {
    int code = 1;             // a command type code (0 float, 1 int, 2 name hash, 4-6 texts)
    uint32_t plain = 0;       // the bits of a float, int or name hash
    std::u16string text;      // the text of codes 4-6
};

struct KZUIELEMENT_SOURCE_COMMAND {
    int opcode = 0;
    std::vector<KZUIELEMENT_SOURCE_ARGUMENT> arguments;  // at most 3
};

struct KZUIELEMENT_SOURCE_EVENT {
    string_crc event = 0;
    std::vector<KZUIELEMENT_SOURCE_COMMAND> commands;
};

struct KZUIELEMENT_SOURCE_STATE {
    string_crc state = 0;
    std::vector<KZUIELEMENT_SOURCE_EVENT> events;
};

struct KZUIELEMENT_SOURCE {
    string_crc name = 0;
    string_crc base_name = 0;  // 0: the name
    string_crc type = 0;
    int8_t priority = 0;
    std::vector<KZUIELEMENT_SOURCE_STATE> states;
    std::vector<KZUIELEMENT_SOURCE> children;
};

// Argument helpers.
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Int(int32_t value);
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Float(float value);
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Crc(string_crc value);
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Text(int code, const std::u16string& text);

// The stored bytes of the tree (root record first, 8-byte aligned pieces);
// false when a command has more than three arguments or an unknown code.
// States and events are sorted by hash on the way.
bool KZUIElement_Write(const KZUIELEMENT_SOURCE& root, std::string* out);
