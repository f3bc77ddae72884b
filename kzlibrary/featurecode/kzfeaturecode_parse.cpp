// Value parsers of the debug overrides file. Numbers wrap rather than
// overflow: a file with absurd values still reads.
#include <bit>
#include <initializer_list>
#include <limits>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/text/kznumberformat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Decimal digits at the cursor, as far as they go; advances the cursor.
uint64_t ReadDecimal(const char** cursor) {
    uint64_t value = 0;
    const char* at = *cursor;
    for (; IsDigit(*at); ++at) value = value * 10 + static_cast<uint64_t>(*at - '0');
    *cursor = at;
    return value;
}

int64_t Signed(uint64_t magnitude, int sign) {
    return static_cast<int64_t>(sign < 0 ? 0 - magnitude : magnitude);
}

}  // namespace

int64_t KZFeatureCode_ParseHex(const char* text, int sign) {
    // The shared parser would skip blanks first: here a number starts at once.
    if (!text || !IsHexDigit(*text)) return 0;
    return Signed(KZString_ParseHex64(text, nullptr, -1), sign);
}

int64_t KZFeatureCode_ParseInteger(const char* text) {
    if (!text) return 0;
    while (*text && *text != '+' && *text != '-' && !IsDigit(*text)) ++text;
    if (!*text) return 0;
    int sign = 1;
    if (*text == '+' || *text == '-') sign = *text++ == '-' ? -1 : 1;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return KZFeatureCode_ParseHex(text + 2, sign);
    return Signed(ReadDecimal(&text), sign);
}

float KZFeatureCode_ParseFloat(const char* text) {
    if (!text) return 0.0f;
    while (*text && *text != '#' && *text != '+' && *text != '-' && *text != '.' && !IsDigit(*text)) ++text;
    if (!*text) return 0.0f;
    if (*text == '#') {
        const char* word = text + 1;
        if (word[0] == 'I' && word[1] == 'N' && word[2] == 'F') return std::numeric_limits<float>::infinity();
        for (const char* nan : {"NAN", "SNAN", "QNAN"}) {
            int i = 0;
            while (nan[i] && word[i] == nan[i]) ++i;
            if (!nan[i]) return std::bit_cast<float>(0xFFC00000u);
        }
        return 0.0f;
    }
    float sign = 1.0f;
    if (*text == '+' || *text == '-') sign = *text++ == '-' ? -1.0f : 1.0f;
    float value = 0.0f;
    for (; IsDigit(*text); ++text) value = value * 10.0f + static_cast<float>(*text - '0');
    if (*text == '.') {
        float fraction = 0.0f, scale = 1.0f;
        for (++text; IsDigit(*text); ++text) {
            fraction = fraction * 10.0f + static_cast<float>(*text - '0');
            scale *= 10.0f;
        }
        value += fraction / scale;
    }
    if (*text == 'e' || *text == 'E') {
        ++text;
        bool negative = false;
        if (*text == '+' || *text == '-') negative = *text++ == '-';
        // Beyond 64 steps a float has long reached infinity or zero.
        uint64_t exponent = ReadDecimal(&text);
        for (uint64_t i = 0; i < exponent && i < 64; ++i) value = negative ? value / 10.0f : value * 10.0f;
    }
    return sign * value;
}

KZFIELDLIST_ADDRESS KZFeatureCode_ParseAddress(const char* text) {
    KZFIELDLIST_ADDRESS address = {0, 0, 0};
    if (!text) return address;
    while (*text && !IsDigit(*text)) ++text;
    uint32_t ipv4 = 0;
    for (int part = 0; part < 4; ++part) {
        if (!IsDigit(*text)) return {0, 0, 0};
        ipv4 = ipv4 << 8 | static_cast<uint32_t>(ReadDecimal(&text) & 0xFF);
        if (part == 3) break;
        if (*text != '.') return {0, 0, 0};
        while (*text && !IsDigit(*text)) ++text;
    }
    address.ipv4 = ipv4;
    if (*text == ':') {
        ++text;
        address.port = static_cast<uint16_t>(ReadDecimal(&text));
        if (*text == ':') {
            ++text;
            address.second = static_cast<uint16_t>(ReadDecimal(&text));
        }
    }
    return address;
}
