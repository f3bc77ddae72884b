// Fuzzes the UTF-8 decoder and the name hashes: a name must hash the same
// whichever form holds it.
//
// The input, up to its first zero byte, is a narrow text. When it is
// well-formed UTF-8 (checked here by a strict decoder of our own), the engine's
// decoder must agree with it, the encoder must give the bytes back, and the
// wide (UTF-16) form must hash like the narrow one, plainly, folded both ways
// and continued. Malformed input only has to be hashed without a fault. The
// input's bytes read as 16-bit units are a wide text, which must hash like the
// UTF-8 form built from it by hand.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

constexpr int kWhole = KZSTRING_WHOLE_TEXT;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "utf8_hash: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

struct Character {
    uint32_t code_point;
    size_t length;
};

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool DecodeStrict(const std::string& text, std::vector<Character>* characters) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<uint8_t>(text[i + k]);
            if ((byte & 0xC0) != 0x80) return false;
            code_point = (code_point << 6) | (byte & 0x3F);
        }
        static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code_point < kSmallest[length] || code_point > 0x10FFFF) return false;
        if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
        characters->push_back({code_point, length});
        i += length;
    }
    return true;
}

void AppendUtf16(std::u16string* wide, uint32_t code_point) {
    if (code_point < 0x10000) {
        *wide += static_cast<char16_t>(code_point);
        return;
    }
    *wide += static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
    *wide += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
}

// The reference encoding of one code point below 0x110000.
void AppendUtf8(std::string* narrow, uint32_t code_point) {
    if (code_point < 0x80) {
        *narrow += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *narrow += static_cast<char>(0xC0 | (code_point >> 6));
        *narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *narrow += static_cast<char>(0xE0 | (code_point >> 12));
        *narrow += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *narrow += static_cast<char>(0xF0 | (code_point >> 18));
        *narrow += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *narrow += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *narrow += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

void CheckWellFormed(const std::string& text, const std::vector<Character>& characters) {
    std::u16string wide;
    const char* cursor = text.c_str();
    for (const Character& character : characters) {
        const char* next = nullptr;
        Check(KZString_DecodeUtf8Char(cursor, &next, 1) == character.code_point, "decoded code point differs");
        Check(next == cursor + character.length, "decoder consumed a different length");
        char encoded[KZSTRING_UTF8_MAX_BYTES];
        char* end = KZString_EncodeUtf8Char(encoded, character.code_point);
        Check(
            end - encoded == static_cast<long>(character.length) && std::memcmp(encoded, cursor, character.length) == 0,
            "encoder does not give the bytes back");
        AppendUtf16(&wide, character.code_point);
        cursor = next;
    }

    const char* narrow = text.c_str();
    const string_crc plain = KZString_CrcNarrow(narrow, kWhole);
    Check(plain == KZString_CrcWide(wide.c_str(), kWhole), "narrow and wide hashes differ");
    Check(plain == KZCrc32_Compute(narrow, text.size()), "name hash differs from the buffer checksum");
    Check(KZString_CrcNarrowUpper(narrow, kWhole) == KZString_CrcWideUpper(wide.c_str(), kWhole),
          "upper-folded narrow and wide hashes differ");
    Check(KZString_CrcNarrowLower(narrow, kWhole) == KZString_CrcWideLower(wide.c_str(), kWhole),
          "lower-folded narrow and wide hashes differ");

    // Continuing at a character boundary gives the hash of the whole.
    if (characters.size() >= 2) {
        const size_t split = characters.size() / 2;
        size_t bytes = 0, units = 0;
        for (size_t i = 0; i < split; ++i) {
            bytes += characters[i].length;
            units += characters[i].code_point < 0x10000 ? 1 : 2;
        }
        const string_crc head = KZString_CrcNarrow(narrow, static_cast<int>(bytes));
        Check(head == KZString_CrcWide(wide.c_str(), static_cast<int>(units)), "prefix hashes differ");
        Check(KZString_CrcNarrowContinue(head, narrow + bytes, kWhole) == plain, "narrow continuation differs");
        Check(KZString_CrcWideContinue(head, wide.c_str() + units, kWhole) == plain, "wide continuation differs");
        const string_crc lower_head = KZString_CrcWideLower(wide.c_str(), static_cast<int>(units));
        Check(KZString_CrcWideLowerContinue(lower_head, wide.c_str() + units, kWhole) ==
                  KZString_CrcWideLower(wide.c_str(), kWhole),
              "lower-folded continuation differs");
    }
}

// Any text, however malformed, is hashed and walked without a fault.
void HashAnything(const std::string& text) {
    const char* narrow = text.c_str();
    for (int max_length : {kWhole, static_cast<int>(text.size() / 2), 1}) {
        KZString_CrcNarrow(narrow, max_length);
        KZString_CrcNarrowUpper(narrow, max_length);
        KZString_CrcNarrowLower(narrow, max_length);
    }
    for (const char* cursor = narrow; *cursor != 0;) {
        const char* next = nullptr;
        KZString_DecodeUtf8Char(cursor, &next, 1);
        Check(next > cursor && next <= narrow + text.size(), "decoder left the text");
        cursor = next;
    }
}

// Bytes read as 16-bit units: pairs joined, lone surrogates stand alone.
void CheckWideUnits(const uint8_t* data, size_t size) {
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        wide += unit;
    }
    std::string narrow;
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[++i] - 0xDC00u);
        AppendUtf8(&narrow, unit);
    }
    Check(KZString_CrcWide(wide.c_str(), kWhole) == KZString_CrcNarrow(narrow.c_str(), kWhole),
          "wide units hash unlike their UTF-8 form");
    KZString_CrcWideUpper(wide.c_str(), kWhole);
    KZString_CrcWideLower(wide.c_str(), kWhole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    HashAnything(text);
    std::vector<Character> characters;
    if (DecodeStrict(text, &characters)) CheckWellFormed(text, characters);
    CheckWideUnits(data, size);
    return 0;
}
