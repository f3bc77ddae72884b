#include "kzlibrary/core/kzstring.h"

#include "kzlibrary/core/kzunicode_tables.h"

namespace {

template <class C>
const C* OrEmpty(const C* text) {
    static constexpr C kEmpty = 0;
    return text != nullptr ? text : &kEmpty;
}

// Case folds, as character-to-code images.
struct Exact {
    uint32_t operator()(char c) const { return static_cast<uint8_t>(c); }
    uint32_t operator()(kzwchar c) const { return c; }
};
struct AsciiUpper {
    uint32_t operator()(char c) const {
        auto byte = static_cast<uint8_t>(c);
        return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
    }
};
struct TableUpper {
    uint32_t operator()(kzwchar c) const { return kzUpperCaseTable[c]; }
};

template <class C>
int Length(const C* text) {
    if (text == nullptr) return 0;
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

template <class C>
int LengthN(const C* text, int capacity) {
    if (text == nullptr || capacity < 1) return 0;
    int length = 0;
    while (length < capacity - 1 && text[length] != 0) ++length;
    return length;
}

template <class C, class FOLD>
int EqualN(const C* a, const C* b, int64_t n, FOLD fold) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (int64_t i = 0; i < n; ++i) {
        if (fold(a[i]) != fold(b[i])) return 0;
        if (a[i] == 0) return 1;
    }
    return 1;
}

template <class C>
bool IsDigit(C c) {
    return c >= '0' && c <= '9';
}

// Digit runs compare as numbers: leading zeros do not count, the longer number
// is larger, and numbers of equal value fall back on the characters after the
// runs, then on the first difference (so a01 sorts before a1). Characters at or
// beyond the limit read as terminators.
template <class C, class FOLD>
int CompareNatural(const C* a_text, const C* b_text, int n, FOLD fold) {
    const C* texts[2] = {OrEmpty(a_text), OrEmpty(b_text)};
    auto at = [&](int side, int i) -> C { return i < n ? texts[side][i] : C(0); };
    int i = 0;
    for (;; ++i) {
        if (i >= n) return 0;
        if (fold(at(0, i)) != fold(at(1, i))) break;
        if (at(0, i) == 0) return 0;
    }
    const int plain = static_cast<int>(fold(at(0, i))) - static_cast<int>(fold(at(1, i)));
    const bool digit_before = i > 0 && IsDigit(at(0, i - 1));
    const bool digit_a = IsDigit(at(0, i)), digit_b = IsDigit(at(1, i));
    if (!digit_a && !digit_b) return plain;
    if ((!digit_a || !digit_b) && !digit_before) return plain;

    int run_start = i;
    while (run_start > 0 && IsDigit(at(0, run_start - 1))) --run_start;
    int position[2], digits[2];
    for (int side = 0; side < 2; ++side) {
        int p = run_start;
        while (at(side, p) == '0') ++p;
        if (!IsDigit(at(side, p)) && p > run_start) --p;
        int count = 0;
        while (IsDigit(at(side, p + count))) ++count;
        position[side] = p;
        digits[side] = count;
    }
    if (digits[0] != digits[1]) return digits[0] - digits[1];
    for (int k = 0; k < digits[0]; ++k) {
        int difference = static_cast<int>(at(0, position[0] + k)) - static_cast<int>(at(1, position[1] + k));
        if (difference != 0) return difference;
    }
    int after =
        static_cast<int>(fold(at(0, position[0] + digits[0]))) - static_cast<int>(fold(at(1, position[1] + digits[1])));
    return after != 0 ? after : plain;
}

template <class C, class FOLD>
const C* FindChar(const C* text, C c, FOLD fold) {
    if (text == nullptr) return nullptr;
    const uint32_t key = fold(c);
    for (;; ++text) {
        if (fold(*text) == key) return text;
        if (*text == 0) return nullptr;
    }
}

template <class C, class FOLD>
const C* FindLastChar(const C* text, C c, FOLD fold) {
    if (text == nullptr) return nullptr;
    const uint32_t key = fold(c);
    for (const C* p = text + Length(text);; --p) {
        if (fold(*p) == key) return p;
        if (p == text) return nullptr;
    }
}

// The sub-text starts at text; a terminator of text never matches a
// character of sub.
template <class C, class FOLD>
bool StartsWith(const C* text, const C* sub, FOLD fold) {
    for (; *sub != 0; ++text, ++sub)
        if (fold(*text) != fold(*sub)) return false;
    return true;
}

template <class C, class FOLD>
const C* Find(const C* text, const C* sub, FOLD fold) {
    if (text == nullptr || sub == nullptr || *sub == 0) return nullptr;
    for (; *text != 0; ++text)
        if (StartsWith(text, sub, fold)) return text;
    return nullptr;
}

template <class C, class FOLD>
const C* FindLast(const C* text, const C* sub, FOLD fold) {
    if (text == nullptr || sub == nullptr) return nullptr;
    for (const C* p = text + Length(text);; --p) {
        if (StartsWith(p, sub, fold)) return p;
        if (p == text) return nullptr;
    }
}

template <class C, class MAP>
void MapInPlace(C* text, MAP map) {
    if (text == nullptr) return;
    for (; *text != 0; ++text) *text = static_cast<C>(map(*text));
}

constexpr uint32_t kUtf8Offsets[6] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080};
constexpr uint8_t kUtf8FirstByteMarks[7] = {0, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

int Utf8ContinuationCount(uint8_t lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// A byte at a non-final position is stepped over only when its top bit is set;
// the final byte always is, except a zero byte ending a short sequence, so that
// no caller walking a text is taken past its terminator.
uint32_t DecodeUtf8Sequence(const uint8_t** cursor) {
    const uint8_t* p = *cursor;
    const int extra = Utf8ContinuationCount(*p);
    uint32_t value = 0;
    for (int k = 0; k <= extra; ++k) {
        const uint8_t byte = *p;
        value += byte;
        if (k < extra) {
            value <<= 6;
            if (byte & 0x80) ++p;
        } else if (byte != 0 || k == 0) {
            ++p;
        }
    }
    *cursor = p;
    return value - kUtf8Offsets[extra];
}

// Combining marks and the spacing characters typed in their place.
struct SpacingAccent {
    kzwchar mark, spacing;
};
constexpr SpacingAccent kSpacingAccents[] = {
    {0x0308, 0x00A8}, {0x0304, 0x00AF}, {0x0301, 0x00B4}, {0x0327, 0x00B8}, {0x0306, 0x02D8}, {0x0307, 0x02D9},
    {0x030A, 0x02DA}, {0x0328, 0x02DB}, {0x0303, 0x02DC}, {0x030B, 0x02DD}, {0x0345, 0x037A}, {0x0301, 0x0384},
    {0x0313, 0x1FBD}, {0x0313, 0x1FBF}, {0x0342, 0x1FC0}, {0x0314, 0x1FFE}, {0x0333, 0x2017}, {0x0305, 0x203E},
    {0x3099, 0x309B}, {0x309A, 0x309C}, {0x064B, 0xFE70}, {0x064C, 0xFE72}, {0x064D, 0xFE74}, {0x064E, 0xFE76},
    {0x064F, 0xFE78}, {0x0650, 0xFE7A}, {0x0651, 0xFE7C}, {0x0652, 0xFE7E},
};

// Each combining mark opens a group; the characters after it, up to the next
// mark, are look-alikes people type in its place.
constexpr kzwchar kAccentLookAlikes[] = {
    0x0300, 0x0060, 0x02CB,                          //
    0x0301, 0x0027, 0x00B4, 0x02B9, 0x02CA, 0x0384,  //
    0x0302, 0x005E, 0x02C6,                          //
    0x0303, 0x007E, 0x02DC,                          //
    0x0304, 0x00AF, 0x02C9,                          //
    0x0305, 0x00AF,                                  //
    0x0306, 0x02D8, 0xA67C,                          //
    0x0307, 0x02D9,                                  //
    0x0308, 0x00A8,                                  //
    0x0309, 0x02C0,                                  //
    0x030A, 0x00B0, 0x02DA,                          //
    0x030B, 0x0022, 0x02BA, 0x02DD,                  //
    0x030C, 0x02C7,                                  //
    0x030D, 0x02C8,                                  //
    0x030E, 0x0022,                                  //
    0x0310, 0x0901,                                  //
    0x0311, 0x0487,                                  //
    0x0312, 0x02BB,                                  //
    0x0313, 0x02BC, 0x0486, 0x055A,                  //
    0x0314, 0x02BD, 0x0485, 0x0559,                  //
    0x0315, 0x02BC,                                  //
    0x031C, 0x02D5,                                  //
    0x031D, 0x02D4,                                  //
    0x031E, 0x02D5,                                  //
    0x031F, 0x02D6,                                  //
    0x0320, 0x02D7,                                  //
    0x0321, 0x02B2,                                  //
    0x0323, 0x02D4,                                  //
    0x0324, 0x02B1,                                  //
    0x0327, 0x00B8,                                  //
    0x0328, 0x02DB, 0x1AB7,                          //
    0x0329, 0x02CC,                                  //
    0x032B, 0x02B7,                                  //
    0x0332, 0x005F,                                  //
    0x0331, 0x005F, 0x02CD,                          //
    0x033E, 0x0484, 0x2E2F, 0xA67D,                  //
    0x0346, 0x20E9,                                  //
    0x035C, 0xFE27,                                  //
    0x0361, 0xFE20,                                  //
};
static_assert(sizeof(kAccentLookAlikes) / sizeof(kAccentLookAlikes[0]) == 98);

bool IsCombiningMark(kzwchar c) { return c >= 0x0300 && c <= 0x036F; }

kzwchar ComposePair(kzwchar a, kzwchar b) {
    for (int i = 0; i < kzCompositionCount; ++i) {
        const KZCOMPOSITION& entry = kzCompositionTable[i];
        if ((entry.first == a && entry.second == b) || (entry.first == b && entry.second == a)) return entry.composed;
    }
    return 0;
}

kzwchar ComposeSpacingAccent(kzwchar a, kzwchar b) {
    for (const SpacingAccent& accent : kSpacingAccents) {
        kzwchar composed = 0;
        if (a == accent.spacing) composed = ComposePair(b, accent.mark);
        if (composed == 0 && b == accent.spacing) composed = ComposePair(a, accent.mark);
        if (composed != 0) return composed;
    }
    return 0;
}

kzwchar ComposeLookAlike(kzwchar a, kzwchar b) {
    kzwchar mark = 0;
    for (kzwchar entry : kAccentLookAlikes) {
        if (IsCombiningMark(entry)) {
            mark = entry;
            continue;
        }
        kzwchar composed = 0;
        if (entry == b) composed = ComposePair(a, mark);
        if (composed == 0 && entry == a) composed = ComposePair(b, mark);
        if (composed != 0) return composed;
    }
    return 0;
}

}  // namespace

int KZString_WideLength(const kzwchar* text) { return Length(text); }
int KZString_WideSizeBytes(const kzwchar* text) { return 2 * Length(text) + 2; }
int KZString_WideLengthN(const kzwchar* text, int capacity) { return LengthN(text, capacity); }
int KZString_NarrowLengthN(const char* text, int capacity) { return LengthN(text, capacity); }

int KZString_WideCopy(kzwchar* destination, const kzwchar* source) {
    if (destination == nullptr) return 0;
    source = OrEmpty(source);
    int length = 0;
    for (; source[length] != 0; ++length) destination[length] = source[length];
    destination[length] = 0;
    return length;
}

int KZString_WideCopyN(kzwchar* destination, const kzwchar* source, int capacity) {
    if (destination == nullptr || capacity < 1) return 0;
    source = OrEmpty(source);
    int length = 0;
    for (; length < capacity - 1 && source[length] != 0; ++length) destination[length] = source[length];
    destination[length] = 0;
    return length;
}

int KZString_WideAppend(kzwchar* destination, const kzwchar* source) {
    if (destination == nullptr) return 0;
    int length = Length(destination);
    return length + KZString_WideCopy(destination + length, source);
}

int KZString_WideAppendN(kzwchar* destination, const kzwchar* source, int capacity) {
    if (destination == nullptr || capacity < 1) return 0;
    int length = LengthN(destination, capacity);
    destination[length] = 0;
    // All or nothing: a cut name would be worse than a missing one.
    source = OrEmpty(source);
    const int room = capacity - 1 - length;
    const int added = LengthN(source, room + 1);
    if (source[added] == 0) length += KZString_WideCopyN(destination + length, source, added + 1);
    return length;
}

int KZString_WideEqual(const kzwchar* a, const kzwchar* b) { return EqualN(a, b, INT64_MAX, Exact{}); }
int KZString_NarrowEqual(const char* a, const char* b) { return EqualN(a, b, INT64_MAX, Exact{}); }
int KZString_WideEqualN(const kzwchar* a, const kzwchar* b, int n) { return EqualN(a, b, n, Exact{}); }
int KZString_NarrowEqualN(const char* a, const char* b, int n) { return EqualN(a, b, n, Exact{}); }
int KZString_WideEqualNoCase(const kzwchar* a, const kzwchar* b) { return EqualN(a, b, INT64_MAX, TableUpper{}); }
int KZString_NarrowEqualNoCase(const char* a, const char* b) { return EqualN(a, b, INT64_MAX, AsciiUpper{}); }
int KZString_WideEqualNoCaseN(const kzwchar* a, const kzwchar* b, int n) { return EqualN(a, b, n, TableUpper{}); }
int KZString_NarrowEqualNoCaseN(const char* a, const char* b, int n) { return EqualN(a, b, n, AsciiUpper{}); }

int KZString_NarrowEqualPrefix(const char* a, const char* b) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (*a != *b) return 0;
    return 1;
}

int KZString_NarrowCompareNoCase(const char* a, const char* b) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    const AsciiUpper fold;
    for (int i = 0; i < 0x7FFFFFFF; ++i) {
        int difference = static_cast<int>(fold(a[i])) - static_cast<int>(fold(b[i]));
        if (difference != 0 || a[i] == 0) return difference;
    }
    return 0;
}

int KZString_WideCompareNaturalN(const kzwchar* a, const kzwchar* b, int n) { return CompareNatural(a, b, n, Exact{}); }
int KZString_WideCompareNaturalNoCaseN(const kzwchar* a, const kzwchar* b, int n) {
    return CompareNatural(a, b, n, TableUpper{});
}
int KZString_NarrowCompareNaturalNoCaseN(const char* a, const char* b, int n) {
    return CompareNatural(a, b, n, AsciiUpper{});
}
int KZString_WideCompareNatural(const kzwchar* a, const kzwchar* b) {
    return KZString_WideCompareNaturalN(a, b, 0x3FFFFFFF);
}
int KZString_WideCompareNaturalNoCase(const kzwchar* a, const kzwchar* b) {
    return KZString_WideCompareNaturalNoCaseN(a, b, 0x3FFFFFFF);
}
int KZString_NarrowCompareNaturalNoCase(const char* a, const char* b) {
    return KZString_NarrowCompareNaturalNoCaseN(a, b, 0x7FFFFFFF);
}

const kzwchar* KZString_WideFindChar(const kzwchar* text, kzwchar c) { return FindChar(text, c, Exact{}); }
const char* KZString_NarrowFindChar(const char* text, char c) { return FindChar(text, c, Exact{}); }
const kzwchar* KZString_WideFindCharNoCase(const kzwchar* text, kzwchar c) { return FindChar(text, c, TableUpper{}); }
const kzwchar* KZString_WideFindLastChar(const kzwchar* text, kzwchar c) { return FindLastChar(text, c, Exact{}); }
const char* KZString_NarrowFindLastChar(const char* text, char c) { return FindLastChar(text, c, Exact{}); }
const kzwchar* KZString_WideFindLastCharNoCase(const kzwchar* text, kzwchar c) {
    return FindLastChar(text, c, TableUpper{});
}
const kzwchar* KZString_WideFind(const kzwchar* text, const kzwchar* sub) { return Find(text, sub, Exact{}); }
const char* KZString_NarrowFind(const char* text, const char* sub) { return Find(text, sub, Exact{}); }
const kzwchar* KZString_WideFindNoCase(const kzwchar* text, const kzwchar* sub) {
    return Find(text, sub, TableUpper{});
}
const char* KZString_NarrowFindNoCase(const char* text, const char* sub) { return Find(text, sub, AsciiUpper{}); }
const kzwchar* KZString_WideFindLast(const kzwchar* text, const kzwchar* sub) { return FindLast(text, sub, Exact{}); }
const char* KZString_NarrowFindLast(const char* text, const char* sub) { return FindLast(text, sub, Exact{}); }
const kzwchar* KZString_WideFindLastNoCase(const kzwchar* text, const kzwchar* sub) {
    return FindLast(text, sub, TableUpper{});
}
const char* KZString_NarrowFindLastNoCase(const char* text, const char* sub) {
    return FindLast(text, sub, AsciiUpper{});
}

void KZString_WideToUpperInPlace(kzwchar* text) {
    MapInPlace(text, [](kzwchar c) { return kzUpperCaseTable[c]; });
}
void KZString_WideToLowerInPlace(kzwchar* text) {
    MapInPlace(text, [](kzwchar c) { return kzLowerCaseTable[c]; });
}
void KZString_NarrowToUpperInPlace(char* text) { MapInPlace(text, AsciiUpper{}); }
void KZString_NarrowToLowerInPlace(char* text) {
    MapInPlace(text, [](char c) {
        auto byte = static_cast<uint8_t>(c);
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
    });
}

uint32_t KZString_CodePointToUpper(uint32_t code_point) {
    return code_point <= 0xFFFF ? kzUpperCaseTable[code_point] : code_point;
}

uint32_t KZString_CodePointToLower(uint32_t code_point) {
    return code_point <= 0xFFFF ? kzLowerCaseTable[code_point] : code_point;
}

uint32_t KZString_DecodeUtf8Char(const char* cursor, const char** next, int join_surrogates) {
    if (cursor == nullptr) {
        if (next != nullptr) *next = nullptr;
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(cursor);
    uint32_t code_point = DecodeUtf8Sequence(&p);
    if (join_surrogates && code_point >= 0xD800 && code_point <= 0xDBFF) {
        const uint8_t* after_low = p;
        uint32_t low = DecodeUtf8Sequence(&after_low);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            code_point = ((code_point & 0x3FF) + 0x40) * 1024 + (low & 0x3FF);
            p = after_low;
        }
    }
    if (next != nullptr) *next = reinterpret_cast<const char*>(p);
    return code_point;
}

char* KZString_EncodeUtf8Char(char* buffer, uint32_t code_point) {
    const int length = code_point < 0x80        ? 1
                       : code_point < 0x800     ? 2
                       : code_point <= 0xFFFF   ? 3
                       : code_point < 0x200000  ? 4
                       : code_point < 0x4000000 ? 5
                                                : 6;
    for (int k = length - 1; k > 0; --k) {
        buffer[k] = static_cast<char>(0x80 | (code_point & 0x3F));
        code_point >>= 6;
    }
    buffer[0] = static_cast<char>(kUtf8FirstByteMarks[length] | code_point);
    return buffer + length;
}

kzwchar KZString_ComposeCharacters(kzwchar a, kzwchar b, int try_spacing_forms) {
    kzwchar composed = ComposePair(a, b);
    if (composed != 0 || !try_spacing_forms) return composed;
    composed = ComposeSpacingAccent(a, b);
    return composed != 0 ? composed : ComposeLookAlike(a, b);
}
