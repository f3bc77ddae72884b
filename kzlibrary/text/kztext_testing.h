// Helpers shared by the text module's tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzlocalizewriter.h"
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

// A string table of the given texts, linked into the localiser while the
// object lives, as if its package were loaded.
class LINKED_TEXT_TABLE {
public:
    explicit LINKED_TEXT_TABLE(std::vector<KZLOCALIZEWRITER_ENTRY> entries) {
        std::string bytes;
        KZLocalizeWriter_WriteTable(std::move(entries), &bytes);
        storage_.resize(bytes.size() / sizeof(uint64_t) + 1);
        std::memcpy(storage_.data(), bytes.data(), bytes.size());
        table_ = reinterpret_cast<LOCALIZE_TEXT_TABLE*>(storage_.data());
        LocalizeTextTable_Relocate(table_);
        KZLocalize_Get()->LinkTable(table_);
    }
    ~LINKED_TEXT_TABLE() { KZLocalize_Get()->UnlinkTable(table_); }
    LINKED_TEXT_TABLE(const LINKED_TEXT_TABLE&) = delete;
    LINKED_TEXT_TABLE& operator=(const LINKED_TEXT_TABLE&) = delete;

private:
    std::vector<uint64_t> storage_;
    LOCALIZE_TEXT_TABLE* table_ = nullptr;
};

}  // namespace kztest
