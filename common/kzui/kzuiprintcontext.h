// What is printing the text being formatted: while a UI element prints its
// text the object is that element and the type its class id, so parameter
// handlers can read the element's values.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"

constexpr string_crc KZUI_PRINT_CONTEXT_ELEMENT = KZStringCrcConst("KZUIELEMENT");

struct KZUI_PRINT_CONTEXT {
    void* object = nullptr;
    string_crc type = 0;
};
KZUI_PRINT_CONTEXT* KZUI_PrintContext();
