#include "kzlibrary/text/kzgametext.h"

#include <array>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"

void GameText_ReadTokenCrc(string_crc* out_hash, const kzwchar** cursor) {
    string_crc hash = 0;
    if (cursor && *cursor) {
        const kzwchar* word = *cursor;
        int length = 0;
        while (word[length] && word[length] != ':' && word[length] != '}') ++length;
        hash = length ? KZString_CrcWide(word, length) : 0;
        *cursor = word[length] ? word + length + 1 : word + length;
    }
    if (out_hash) *out_hash = hash;
}

namespace {

struct NUMBER_WORD {
    string_crc hash;
    int32_t value;
};

// "1".."100" then "-1".."-10".
std::array<NUMBER_WORD, 110> BuildNumberWords() {
    std::array<NUMBER_WORD, 110> words{};
    size_t at = 0;
    auto add = [&](int32_t value) {
        const std::string text = std::to_string(value);
        words[at++] = {KZString_CrcNarrow(text.c_str(), static_cast<int>(text.size())), value};
    };
    for (int32_t value = 1; value <= 100; ++value) add(value);
    for (int32_t value = -1; value >= -10; --value) add(value);
    return words;
}

}  // namespace

int32_t GameText_TokenToInteger(string_crc word) {
    static const std::array<NUMBER_WORD, 110> words = BuildNumberWords();
    for (const NUMBER_WORD& entry : words)
        if (entry.hash == word) return entry.value;
    return 0;
}

void GameText_ProcessWideStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessWideStringParameter(buffer, value, cursor);
}
void GameText_ProcessWideCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessWideCharParameter(buffer, value, cursor);
}
void GameText_ProcessFloatParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessFloatParameter(buffer, value, cursor);
}
void GameText_ProcessInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt32Parameter(buffer, value, cursor);
}
void GameText_ProcessUInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessUInt32Parameter(buffer, value, cursor);
}
void GameText_ProcessInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt64Parameter(buffer, value, cursor);
}
void GameText_ProcessUInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessUInt64Parameter(buffer, value, cursor);
}
void GameText_ProcessInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt128Parameter(buffer, value, cursor);
}

void GameText_WriteNamedText(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    static const string_crc kName = KZString_CrcNarrow("NAME", 4);
    if (KZText_ReadTokenCrc(cursor) != kName || !record || !buffer) return;
    const kzwchar* text = *static_cast<const kzwchar* const*>(record);
    if (text) buffer->AppendWideString(text);
}
