// Helpers shared by the text module's tests.
#pragma once

#include <string>

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzprintf.h"

namespace kztest {

inline std::u16string WideOf(KZRESIZABLESTRING& s) {
    const kzwchar* text = s.GetWideText();
    return text ? std::u16string(text, s.GetLength()) : std::u16string();
}

inline std::u16string FormatText(const char16_t* format, KZFORMAT_ARGUMENT_PACK* pack = nullptr) {
    kzwchar out[512];
    return std::u16string(out, KZString_FormatWide(out, 512, format, pack));
}

inline std::u16string PrintfText(const char16_t* format, KZFORMAT_ARGUMENT_PACK* pack) {
    kzwchar out[512];
    return std::u16string(out, KZString_PrintfWide(out, 512, format, pack));
}

}  // namespace kztest
