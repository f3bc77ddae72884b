// Fuzzes the text form of string tables, the table writer and the lookup.
//
// The whole input is first taken as a stored table: when it passes the
// soundness check, lookups in it must stay inside it. Then the first input
// byte picks the keys per node (1..15) and the rest is the text form. Whatever the text reads as is written as a table, relocated in memory
// and searched: every id must find its own text, and ids between and around
// them must miss. The same bytes read as a parameter token must be walked to
// its end without a fault.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzlocalizewriter.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "string_table: %s\n", what);
    std::abort();
}

void WalkToken(const uint8_t* data, size_t size) {
    std::u16string token;
    for (size_t i = 0; i + 1 < size; i += 2) token.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const kzwchar* cursor = token.c_str();
    // Each read ends a word; a token has at most as many words as characters.
    for (size_t reads = 0; reads <= token.size() + 1; ++reads) KZText_ReadTokenCrc(&cursor);
    Check(*cursor == 0, "the token was not read to its end");
}

void SearchRawTable(const uint8_t* data, size_t size) {
    std::vector<uint64_t> raw((size + 7) / 8);
    std::memcpy(raw.data(), data, size);
    auto* table = reinterpret_cast<LOCALIZE_TEXT_TABLE*>(raw.data());
    if (!LocalizeTextTable_IsSound(table, size)) return;
    LocalizeTextTable_Relocate(table);
    for (uint32_t id : {0u, 1u, 10u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) LocalizeTextTable_Find(table, id);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint32_t id;
        std::memcpy(&id, data + i, 4);
        LocalizeTextTable_Find(table, id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    WalkToken(data, size);
    SearchRawTable(data, size);
    const int keys_per_node = 1 + data[0] % 15;
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    std::string error;
    if (!KZLocalizeWriter_ParseText(std::string(reinterpret_cast<const char*>(data + 1), size - 1), &entries, &error))
        return 0;
    std::string bytes;
    if (!KZLocalizeWriter_WriteTable(entries, &bytes, keys_per_node)) {
        std::vector<uint32_t> ids;
        for (const auto& entry : entries) ids.push_back(entry.id);
        std::sort(ids.begin(), ids.end());
        Check(std::adjacent_find(ids.begin(), ids.end()) != ids.end(), "a table without duplicates was refused");
        return 0;
    }
    std::vector<uint64_t> block((bytes.size() + 7) / 8);
    std::memcpy(block.data(), bytes.data(), bytes.size());
    auto* table = reinterpret_cast<LOCALIZE_TEXT_TABLE*>(block.data());
    LocalizeTextTable_Relocate(table);
    for (const auto& entry : entries) {
        const kzwchar* text = LocalizeTextTable_Find(table, entry.id);
        Check(text && std::u16string(text) == entry.text.substr(0, entry.text.find(u'\0')), "an id lost its text");
        for (uint32_t near : {entry.id - 1, entry.id + 1}) {
            const bool present = std::any_of(entries.begin(), entries.end(),
                                             [&](const KZLOCALIZEWRITER_ENTRY& other) { return other.id == near; });
            Check(present == (LocalizeTextTable_Find(table, near) != nullptr), "a neighbouring id answered wrongly");
        }
    }
    return 0;
}
