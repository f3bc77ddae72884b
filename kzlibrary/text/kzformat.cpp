#include "kzlibrary/text/kzformat.h"

#include <algorithm>

#include "kzlibrary/core/kzstring.h"

namespace {

// Bounds the stack window of a justified field: a format cannot ask for an
// arbitrarily large stack allocation. Wider fields pad to this width.
constexpr int32_t kMaxFieldWidth = KZFORMAT_MAX_FIELD_WIDTH;

bool IsDigit(kzwchar c) { return c >= '0' && c <= '9'; }

// Reads an index or width whose first character is always taken as a digit.
int32_t ReadForcedNumber(const kzwchar* format, int32_t* at) {
    if (!format[*at]) return -1;
    int64_t value = int64_t{format[*at]} - '0';
    ++*at;
    while (IsDigit(format[*at])) {
        value = std::clamp<int64_t>(value * 10 + (format[*at] - '0'), INT32_MIN, INT32_MAX);
        ++*at;
    }
    return static_cast<int32_t>(value);
}

template <class CHAR>
CHAR AsciiUpper(CHAR c) {
    return c >= 'a' && c <= 'z' ? static_cast<CHAR>(c - 32) : c;
}
template <class CHAR>
CHAR AsciiLower(CHAR c) {
    return c >= 'A' && c <= 'Z' ? static_cast<CHAR>(c + 32) : c;
}

kzwchar WideUpper(kzwchar c) { return static_cast<kzwchar>(KZString_CodePointToUpper(c)); }
kzwchar WideLower(kzwchar c) { return static_cast<kzwchar>(KZString_CodePointToLower(c)); }

struct StringSpec {
    int32_t max_count = INT32_MAX;
    bool escape = false;
    bool upper = false;
    bool lower = false;
};

StringSpec ParseStringSpec(const kzwchar* spec) {
    StringSpec parsed;
    if (!spec) return parsed;
    int32_t at = 0;
    if (IsDigit(spec[0])) {
        int64_t count = 0;
        while (IsDigit(spec[at])) count = std::min<int64_t>(count * 10 + (spec[at++] - '0'), INT32_MAX);
        parsed.max_count = static_cast<int32_t>(count);
    }
    for (; spec[at] && spec[at] != '}'; ++at) {
        kzwchar c = AsciiUpper(spec[at]);
        if (c == 'C') parsed.escape = true;
        if (c == 'U') parsed.upper = true;
        if (c == 'L') parsed.lower = true;
    }
    return parsed;
}

template <class CHAR>
void AppendRun(KZSTRINGBUFFER* buffer, const CHAR* text, int32_t count) {
    if constexpr (sizeof(CHAR) == 1)
        buffer->AppendNarrow(text, count);
    else
        buffer->AppendWide(text, count);
}

template <class CHAR>
void AppendCaseMapped(KZSTRINGBUFFER* buffer, const CHAR* text, int32_t count, bool upper) {
    CHAR chunk[64];
    int32_t filled = 0;
    for (int32_t i = 0; i < count; ++i) {
        CHAR c = text[i];
        if constexpr (sizeof(CHAR) == 1)
            chunk[filled++] = upper ? AsciiUpper(c) : AsciiLower(c);
        else
            chunk[filled++] = upper ? WideUpper(c) : WideLower(c);
        if (filled == 64) {
            AppendRun(buffer, chunk, filled);
            filled = 0;
        }
    }
    AppendRun(buffer, chunk, filled);
}

template <class CHAR>
void AppendStringWithSpec(KZSTRINGBUFFER* buffer, const CHAR* text, const kzwchar* spec) {
    static constexpr CHAR kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    if (!text) text = kNull;
    StringSpec parsed = ParseStringSpec(spec);
    int32_t count = 0;
    while (count < parsed.max_count && text[count]) ++count;
    if (parsed.escape) {
        if constexpr (sizeof(CHAR) == 1)
            KZString_AppendEscapedNarrow(buffer, text, count, '"');
        else
            KZString_AppendEscapedWide(buffer, text, count, u'"');
    } else if (parsed.upper || parsed.lower) {
        AppendCaseMapped(buffer, text, count, parsed.upper);
    } else {
        AppendRun(buffer, text, count);
    }
}

template <class CHAR>
void AppendHexLower(KZSTRINGBUFFER* buffer, uint32_t value) {
    CHAR digits[8];
    int32_t at = 8;
    do {
        digits[--at] = static_cast<CHAR>("0123456789abcdef"[value & 15]);
        value >>= 4;
    } while (value);
    AppendRun(buffer, digits + at, 8 - at);
}

template <class CHAR>
void AppendEscaped(KZSTRINGBUFFER* buffer, const CHAR* text, int32_t count, CHAR quote) {
    using UCHAR = std::make_unsigned_t<CHAR>;
    constexpr bool wide = sizeof(CHAR) > 1;
    bool after_number = false;
    int32_t run_start = 0;
    auto flush_run = [&](int32_t end) {
        AppendRun(buffer, text + run_start, end - run_start);
        run_start = end + 1;
    };
    for (int32_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<UCHAR>(text[i]);
        bool hex_digit = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
        if (c == '\\' || c == static_cast<UCHAR>(quote) || (wide && c == '`')) {
            flush_run(i);
            const CHAR pair[2] = {'\\', text[i]};
            AppendRun(buffer, pair, 2);
            after_number = false;
        } else if (c < 0x20 || c > 0x7F || (after_number && hex_digit)) {
            flush_run(i);
            CHAR out[12];
            int32_t n = 0;
            out[n++] = '\\';
            char letter = KZString_EscapeCharacter(c);
            if (letter) {
                out[n++] = letter;
                after_number = false;
            } else {
                if (wide && c <= 7) {
                    out[n++] = static_cast<CHAR>('0' + c);
                } else if (!wide && c >= '0' && c <= '7') {
                    // The octal value of the digit's own code: "5" becomes 65.
                    out[n++] = static_cast<CHAR>('0' + (c >> 3));
                    out[n++] = static_cast<CHAR>('0' + (c & 7));
                } else {
                    out[n++] = 'x';
                    AppendRun(buffer, out, n);
                    n = 0;
                    AppendHexLower<CHAR>(buffer, c);
                }
                after_number = true;
            }
            AppendRun(buffer, out, n);
        } else {
            after_number = false;
        }
    }
    AppendRun(buffer, text + run_start, count - run_start);
}

thread_local kzwchar g_static_text[512];

}  // namespace

char KZString_EscapeCharacter(uint32_t character) {
    switch (character) {
        case '\t': return 't';
        case '\n': return 'n';
        case '\v': return 'v';
        case '\f': return 'f';
        case '\r': return 'r';
        default: return 0;
    }
}

void KZString_AppendEscapedWide(KZSTRINGBUFFER* buffer, const kzwchar* text, int32_t count, kzwchar quote) {
    if (buffer && text) AppendEscaped(buffer, text, count, quote);
}

void KZString_AppendEscapedNarrow(KZSTRINGBUFFER* buffer, const char* text, int32_t count, char quote) {
    if (buffer && text) AppendEscaped(buffer, text, count, quote);
}

void KZString_AppendCrc(KZSTRINGBUFFER* buffer, string_crc value) {
    buffer->AppendWide(u"<crc>", 5);
    AppendHexLower<kzwchar>(buffer, value);
    buffer->AppendWide(u"</crc>", 6);
}

// ---------------------------------------------------------------------------
// Handlers

void KZString_ProcessWideStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    AppendStringWithSpec(buffer, *static_cast<const kzwchar* const*>(value), spec);
}

void KZString_ProcessNarrowStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    AppendStringWithSpec(buffer, *static_cast<const char* const*>(value), spec);
}

void KZString_ProcessWideCharsParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    AppendStringWithSpec(buffer, static_cast<const kzwchar*>(value), spec);
}

void KZString_ProcessNarrowCharsParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    AppendStringWithSpec(buffer, static_cast<const char*>(value), spec);
}

void KZString_ProcessWideCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    const kzwchar text[2] = {*static_cast<const kzwchar*>(value), 0};
    AppendStringWithSpec(buffer, text, spec);
}

void KZString_ProcessNarrowCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec) {
    const kzwchar text[2] = {static_cast<uint8_t>(*static_cast<const char*>(value)), 0};
    AppendStringWithSpec(buffer, text, spec);
}

void KZString_ProcessBoolParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    buffer->AppendWideString(*static_cast<const int32_t*>(value) ? u"true" : u"false");
}

void KZString_ProcessBoolByteParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    buffer->AppendWideString(*static_cast<const bool*>(value) ? u"true" : u"false");
}

void KZString_ProcessCrcParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    KZString_AppendCrc(buffer, *static_cast<const string_crc*>(value));
}

// ---------------------------------------------------------------------------
// Justification

KZSTRING_JUSTIFIER::KZSTRING_JUSTIFIER(KZSTRINGBUFFER* target, kzwchar* window, int32_t window_capacity, int left,
                                       int32_t width, kzwchar fill)
    : mode_(left ? 0 : 1), width_(width), fill_(fill), target_(target) {
    AttachWide(window, window_capacity, 0);
}

void KZSTRING_JUSTIFIER::Reserve(int32_t, int32_t, int32_t) {
    target_->AppendWide(PeekWide(), length_);
    ++flush_count_;
    Clear();
}

void KZSTRING_JUSTIFIER::AppendFill(int32_t count) {
    kzwchar fills[32];
    std::fill(fills, fills + 32, fill_);
    while (count > 0) {
        int32_t n = std::min(count, 32);
        target_->AppendWide(fills, n);
        count -= n;
    }
}

void KZSTRING_JUSTIFIER::Finish() {
    if (finished_) return;
    finished_ = true;
    if (flush_count_ == 0 && length_ < width_) {
        if (mode_ == 1) AppendFill(width_ - length_);
        target_->AppendWide(PeekWide(), length_);
        if (mode_ == 0) AppendFill(width_ - length_);
    } else {
        target_->AppendWide(PeekWide(), length_);
    }
    Clear();
}

void KZStringBuffer_FormatJustified(KZSTRINGBUFFER* buffer, KZFORMAT_ARGUMENT_HANDLER handler, const void* value,
                                    const kzwchar* spec, int left, int32_t width, kzwchar fill) {
    // The window is wide whatever the target: a narrow target narrows the text
    // when it receives it, exactly as a direct append would.
    kzwchar window[kMaxFieldWidth + 1];
    width = std::min(width, kMaxFieldWidth);
    KZSTRING_JUSTIFIER justifier(buffer, window, std::max(width + 1, 32), left, width, fill);
    handler(&justifier, value, spec);
    justifier.Finish();
}

// ---------------------------------------------------------------------------
// The formatter

int KZSTRINGBUFFER::FormatV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    if (!format) return 0;
    int32_t at = 0;
    for (;;) {
        int32_t run = at;
        while (format[at] && format[at] != '\\' && format[at] != '{') ++at;
        if (at > run) AppendWide(format + run, at - run);
        if (!format[at]) return 0;

        if (format[at] == '\\') {
            kzwchar next = format[at + 1];
            if (next == '\\' || next == '{' || next == '}') {
                AppendWide(&format[at + 1], 1);
                at += 2;
            } else {
                AppendWide(&format[at], next ? 2 : 1);
                at += next ? 2 : 1;
            }
            continue;
        }

        int32_t start = at++;
        int32_t index = ReadForcedNumber(format, &at);
        int left = 0;
        int32_t width = 0;
        kzwchar fill = ' ';
        const kzwchar* spec = nullptr;
        if (format[at] == ',') {
            ++at;
            kzwchar c = format[at];
            if (c && !IsDigit(c) && c != '-' && c != '+' && c != ':' && c != '}') {
                fill = c;
                ++at;
            }
            if (format[at] == '-') {
                left = 1;
                ++at;
            } else if (format[at] == '+') {
                ++at;
            }
            width = ReadForcedNumber(format, &at);
        }
        if (format[at] == ':') spec = &format[at + 1];
        while (format[at] && format[at] != '}') ++at;
        if (format[at] == '}') ++at;

        const KZFORMAT_ARGUMENT* entry =
            pack && index >= 0 && index < pack->count && pack->entries ? &pack->entries[index] : nullptr;
        if (!entry || !entry->handler) {
            AppendWide(format + start, at - start);
        } else if (width >= 1) {
            KZStringBuffer_FormatJustified(this, entry->handler, entry->value, spec, left, width, fill);
        } else {
            entry->handler(this, entry->value, spec);
        }
    }
}

// ---------------------------------------------------------------------------
// Entry points

namespace {

template <class CHAR>
int32_t FormatInto(CHAR* storage, int32_t capacity, bool append, const kzwchar* format,
                   KZFORMAT_ARGUMENT_PACK* pack) {
    KZSTRINGBUFFER buffer;
    KZStringBuffer_AttachStorage(&buffer, storage, capacity, append);
    buffer.FormatV(format, pack);
    return buffer.GetLength();
}

}  // namespace

int32_t KZString_FormatWide(kzwchar* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return FormatInto(storage, capacity, false, format, pack);
}

int32_t KZString_FormatNarrow(char* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return FormatInto(storage, capacity, false, format, pack);
}

int32_t KZString_FormatWideAppend(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack) {
    return FormatInto(storage, capacity, true, format, pack);
}

int32_t KZString_FormatNarrowAppend(char* storage, int32_t capacity, const kzwchar* format,
                                    KZFORMAT_ARGUMENT_PACK* pack) {
    return FormatInto(storage, capacity, true, format, pack);
}

kzwchar* KZString_StaticBuffer(int32_t* capacity) {
    if (capacity) *capacity = 512;
    return g_static_text;
}

const kzwchar* KZString_FormatStatic(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    KZString_FormatWide(g_static_text, 512, format, pack);
    return g_static_text;
}
