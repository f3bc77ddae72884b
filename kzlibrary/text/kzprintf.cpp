#include "kzlibrary/text/kzprintf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kzlibrary/text/kznumberformat.h"

namespace {

// ---------------------------------------------------------------------------
// Arguments

const KZFORMAT_ARGUMENT* NextArgument(KZPRINTF_STATE* state) {
    KZFORMAT_ARGUMENT_PACK* pack = state->pack;
    if (!pack) return nullptr;
    int32_t index = pack->cursor++;
    return index >= 0 && index < pack->count && pack->entries ? &pack->entries[index] : nullptr;
}

// The value of an entry as a 128-bit integer, by its own type: a reading never
// goes past the value's storage.
kzuint128 EntryBits(const KZFORMAT_ARGUMENT* entry) {
    if (!entry || !entry->value) return 0;
    switch (entry->kind) {
        case KZFORMAT_VALUE_SIGNED:
        case KZFORMAT_VALUE_UNSIGNED: {
            kzuint128 bits = 0;
            size_t size = std::min<size_t>(entry->size, sizeof bits);
            std::memcpy(&bits, entry->value, size);
            if (entry->kind == KZFORMAT_VALUE_SIGNED && size < sizeof bits && size > 0) {
                int shift = 128 - int(size) * 8;
                bits = static_cast<kzuint128>(static_cast<kzint128>(bits << shift) >> shift);
            }
            return bits;
        }
        case KZFORMAT_VALUE_FLOAT: {
            double v = entry->size == 4 ? *static_cast<const float*>(entry->value) : *static_cast<const double*>(entry->value);
            if (!(std::fabs(v) < 1.7e38)) return 0;
            return static_cast<kzuint128>(static_cast<kzint128>(v));
        }
        case KZFORMAT_VALUE_NARROW_TEXT:
        case KZFORMAT_VALUE_WIDE_TEXT:
        case KZFORMAT_VALUE_COUNT_TARGET:
            return reinterpret_cast<uintptr_t>(*static_cast<const void* const*>(entry->value));
        case KZFORMAT_VALUE_NARROW_CHARS:
        case KZFORMAT_VALUE_WIDE_CHARS:
            return reinterpret_cast<uintptr_t>(entry->value);
        default:
            return 0;
    }
}

int32_t ReadSize(const KZPRINTF_SPEC* spec) {
    if (spec->size) return spec->size;
    if (spec->l) return 64;
    if (spec->h) return 16;
    return 32;
}

kzuint128 ReadUnsignedBits(KZPRINTF_STATE* state, int32_t bits) {
    kzuint128 value = EntryBits(NextArgument(state));
    return bits >= 128 ? value : value & ((kzuint128(1) << bits) - 1);
}

kzint128 ReadSignedBits(KZPRINTF_STATE* state, int32_t bits) {
    kzuint128 value = EntryBits(NextArgument(state));
    if (bits >= 128) return static_cast<kzint128>(value);
    int shift = 128 - bits;
    return static_cast<kzint128>(value << shift) >> shift;
}

int32_t ReadInt32(KZPRINTF_STATE* state) { return static_cast<int32_t>(ReadSignedBits(state, 32)); }

// The conversion letter: the run has just moved past it.
char32_t ConversionLetter(const KZPRINTF_STATE* state) {
    int32_t at = state->index - 1;
    if (!state->format || at < 0) return 0;
    return state->format_width == 1 ? static_cast<unsigned char>(static_cast<const char*>(state->format)[at])
                                    : static_cast<const kzwchar*>(state->format)[at];
}

double ReadDouble(KZPRINTF_STATE* state, bool is_double) {
    const KZFORMAT_ARGUMENT* entry = NextArgument(state);
    if (!entry || !entry->value) return 0;
    if (entry->kind == KZFORMAT_VALUE_FLOAT) {
        double v = entry->size == 4 ? *static_cast<const float*>(entry->value) : *static_cast<const double*>(entry->value);
        return is_double ? v : static_cast<float>(v);
    }
    kzuint128 bits = EntryBits(entry);
    return entry->kind == KZFORMAT_VALUE_SIGNED ? static_cast<double>(static_cast<kzint128>(bits))
                                                : static_cast<double>(bits);
}

// ---------------------------------------------------------------------------
// Conversions

int32_t MinimumWithPrecision(const KZPRINTF_SPEC* spec, int32_t group) {
    int32_t precision = spec->precision;
    return precision + (group > 0 && precision > 0 ? (precision - 1) / group : 0);
}

// Digits a field writes at least: the precision (with room for its
// separators); else, with the zero flag, the width less what the field writes
// before its digits. Without a precision a field never loses its digits: the
// zero flag only pads up to a width, so a zero value still writes "0".
int32_t MinimumDigits(const KZPRINTF_SPEC* spec, int32_t group, int32_t written_before) {
    if (spec->precision >= 0) return MinimumWithPrecision(spec, group);
    if (spec->zero) return std::max(spec->width - written_before, 1);
    return 1;
}

void WriteDecimal(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, kzuint128 magnitude, bool negative,
                  bool with_sign) {
    int32_t group = spec->group_size == -1 ? 3 : spec->group_size;
    int32_t minimum = MinimumDigits(spec, group, negative ? 1 : 0);
    if (negative)
        state->output->AppendWide(u"-", 1);
    else if (with_sign && spec->plus)
        state->output->AppendWide(u"+", 1);
    else if (with_sign && spec->space)
        state->output->AppendWide(u" ", 1);
    KZString_AppendDigits(state->output, &magnitude, 10, 0, minimum, group, ',', 0);
}

}  // namespace

kzuint128 KZPrintf_ReadUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    return ReadUnsignedBits(state, ReadSize(spec));
}

kzint128 KZPrintf_ReadSigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    return ReadSignedBits(state, ReadSize(spec));
}

void KZPrintf_ConvertSigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    kzint128 value = KZPrintf_ReadSigned(state, spec);
    kzuint128 magnitude = value < 0 ? kzuint128(0) - kzuint128(value) : kzuint128(value);
    WriteDecimal(state, spec, magnitude, value < 0, true);
}

void KZPrintf_ConvertUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    WriteDecimal(state, spec, KZPrintf_ReadUnsigned(state, spec), false, false);
}

void KZPrintf_WriteUnsigned(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, int32_t base, bool upper,
                            const kzwchar* prefix) {
    kzuint128 value = KZPrintf_ReadUnsigned(state, spec);
    int32_t prefix_length = 0;
    if (spec->alternate) {
        while (prefix[prefix_length]) ++prefix_length;
        state->output->AppendWide(prefix, prefix_length);
    }
    int32_t group = spec->group_size == -1 ? (base == 10 ? 3 : base == 2 ? 8 : 4) : spec->group_size;
    int32_t minimum = MinimumDigits(spec, group, spec->width > prefix_length ? prefix_length : 0);
    KZString_AppendDigits(state->output, &value, base, upper, minimum, group, ',', 0);
}

void KZPrintf_ConvertHex(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    bool upper = ConversionLetter(state) == 'X';
    KZPrintf_WriteUnsigned(state, spec, 16, upper, upper ? u"0X" : u"0x");
}

void KZPrintf_ConvertOctal(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    KZPrintf_WriteUnsigned(state, spec, 8, false, u"0");
}

void KZPrintf_ConvertBinary(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    bool upper = ConversionLetter(state) == 'B';
    KZPrintf_WriteUnsigned(state, spec, 2, upper, upper ? u"0B" : u"0b");
}

void KZPrintf_ConvertCount(KZPRINTF_STATE* state, const KZPRINTF_SPEC*) {
    const KZFORMAT_ARGUMENT* entry = NextArgument(state);
    // Only an argument built as a count target is written through.
    if (!entry || entry->kind != KZFORMAT_VALUE_COUNT_TARGET || !entry->value) return;
    int32_t* target = *static_cast<int32_t* const*>(entry->value);
    if (target) *target = state->output->GetLength();
}

void KZPrintf_ConvertPointer(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    bool upper = ConversionLetter(state) == 'P';
    kzuint128 value = ReadUnsignedBits(state, 64);
    state->output->AppendWide(upper ? u"0X" : u"0x", 2);
    int32_t group = spec->group_size == -1 ? 4 : spec->group_size;
    int32_t minimum = 16 + (group > 0 ? 15 / group : 0);
    KZString_AppendDigits(state->output, &value, 16, upper, minimum, group, ',', 0);
}

void KZPrintf_ConvertFloat(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    char32_t letter = ConversionLetter(state);
    KZNUMBER_FORMAT format;
    // The zero flag pads the integer part itself up to the width; it never
    // takes away the one integer digit ("%0f" of 0.5 is "0.500000").
    format.min_integer = spec->zero ? std::max(spec->width, 1) : 1;
    format.precision = spec->precision >= 0 ? spec->precision : 6;
    format.base = 10;
    format.exponent_form = letter == 'e' || letter == 'E';
    format.general_form = letter == 'g' || letter == 'G';
    format.upper_case = letter == 'E' || letter == 'G';
    format.decimal_separator = '.';
    format.group_separator = ',';
    format.group_size = spec->group_size == -1 ? 3 : spec->group_size;
    format.positive_prefix = spec->plus ? u"+" : spec->space ? u" " : u"";
    format.negative_prefix = u"-";
    format.positive_suffix = u"";
    format.negative_suffix = u"";
    if (spec->l) {
        double value = ReadDouble(state, true);
        KZStringBuffer_AppendDouble(state->output, &value, &format);
    } else {
        float value = static_cast<float>(ReadDouble(state, false));
        KZStringBuffer_AppendFloat(state->output, &value, &format);
    }
}

namespace {

template <class CHAR>
void AppendLimited(KZSTRINGBUFFER* output, const CHAR* text, int32_t precision) {
    int32_t limit = precision >= 0 ? precision : INT32_MAX;
    int32_t count = 0;
    while (count < limit && text[count]) ++count;
    if constexpr (sizeof(CHAR) == 1)
        output->AppendNarrow(text, count);
    else
        output->AppendWide(text, count);
}

// The text is read in the width the argument was built with, whatever the
// letter or size asks: text taken in the wrong width would run past its end.
// "s" and "S" therefore write the same.
void WriteText(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) {
    const KZFORMAT_ARGUMENT* entry = NextArgument(state);
    const void* text = nullptr;
    bool wide = false;
    if (entry && entry->value) {
        switch (entry->kind) {
            case KZFORMAT_VALUE_NARROW_TEXT: text = *static_cast<const char* const*>(entry->value); break;
            case KZFORMAT_VALUE_WIDE_TEXT:
                text = *static_cast<const kzwchar* const*>(entry->value);
                wide = true;
                break;
            case KZFORMAT_VALUE_NARROW_CHARS: text = entry->value; break;
            case KZFORMAT_VALUE_WIDE_CHARS:
                text = entry->value;
                wide = true;
                break;
            default: break;
        }
    }
    if (!text)
        AppendLimited(state->output, u"(null)", spec->precision);
    else if (wide)
        AppendLimited(state->output, static_cast<const kzwchar*>(text), spec->precision);
    else
        AppendLimited(state->output, static_cast<const char*>(text), spec->precision);
}

void WriteChar(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, bool own_width) {
    int32_t bits;
    if (spec->size)
        bits = spec->size == 16 || spec->size == 32 ? 16 : 8;
    else if (spec->h)
        bits = 8;
    else if (spec->l)
        bits = 16;
    else
        bits = (state->format_width == 2) == own_width ? 16 : 8;
    kzwchar c = static_cast<kzwchar>(ReadUnsignedBits(state, bits));
    state->output->AppendWide(&c, 1);
}

}  // namespace

void KZPrintf_ConvertString(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) { WriteText(state, spec); }
void KZPrintf_ConvertOtherString(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) { WriteText(state, spec); }
void KZPrintf_ConvertChar(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) { WriteChar(state, spec, true); }
void KZPrintf_ConvertOtherChar(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec) { WriteChar(state, spec, false); }

void KZPrintf_ConvertCrc(KZPRINTF_STATE* state, const KZPRINTF_SPEC*) {
    KZString_AppendCrc(state->output, static_cast<string_crc>(ReadUnsignedBits(state, 32)));
}

namespace {

struct ConversionTable {
    KZPRINTF_CONVERSION entries[128] = {};
    ConversionTable() {
        static constexpr char kReserved[] = "0123456789 -+_%#*.,lLIh";
        const struct {
            char letter;
            KZPRINTF_CONVERSION conversion;
        } list[] = {
            {'d', KZPrintf_ConvertSigned}, {'i', KZPrintf_ConvertSigned},      {'u', KZPrintf_ConvertUnsigned},
            {'x', KZPrintf_ConvertHex},    {'X', KZPrintf_ConvertHex},         {'o', KZPrintf_ConvertOctal},
            {'b', KZPrintf_ConvertBinary}, {'B', KZPrintf_ConvertBinary},      {'n', KZPrintf_ConvertCount},
            {'p', KZPrintf_ConvertPointer}, {'P', KZPrintf_ConvertPointer},    {'e', KZPrintf_ConvertFloat},
            {'E', KZPrintf_ConvertFloat},  {'f', KZPrintf_ConvertFloat},       {'g', KZPrintf_ConvertFloat},
            {'G', KZPrintf_ConvertFloat},  {'s', KZPrintf_ConvertString},      {'S', KZPrintf_ConvertOtherString},
            {'c', KZPrintf_ConvertChar},   {'C', KZPrintf_ConvertOtherChar},   {'r', KZPrintf_ConvertCrc},
        };
        for (const auto& item : list)
            if (!std::strchr(kReserved, item.letter)) entries[static_cast<int>(item.letter)] = item.conversion;
    }
};

const ConversionTable& Conversions() {
    static const ConversionTable table;  // filled once, on first use, race-free
    return table;
}

}  // namespace

// ---------------------------------------------------------------------------
// The run

void KZPrintf_Justified(KZPRINTF_STATE* state, const KZPRINTF_SPEC* spec, KZPRINTF_CONVERSION conversion) {
    kzwchar window[KZFORMAT_MAX_FIELD_WIDTH + 1];
    int32_t width = std::min(spec->width, KZFORMAT_MAX_FIELD_WIDTH);
    kzwchar fill = spec->zero && !spec->left ? u'0' : u' ';
    KZSTRING_JUSTIFIER justifier(state->output, window, std::max(width + 1, 32), spec->left, width, fill);
    KZSTRINGBUFFER* output = state->output;
    state->output = &justifier;
    conversion(state, spec);
    state->output = output;
    justifier.Finish();
}

namespace {

template <class CHAR>
int32_t ReadNumber(const CHAR* format, int32_t* index) {
    int64_t value = 0;
    while (format[*index] >= '0' && format[*index] <= '9')
        value = std::min<int64_t>(value * 10 + (format[(*index)++] - '0'), 0x3FFFFFFF);
    return static_cast<int32_t>(value);
}

template <class CHAR>
int32_t ReadSizeBits(const CHAR* format, int32_t at, int32_t* length) {
    static constexpr struct {
        const char* text;
        int32_t bits;
    } kSizes[] = {{"128", 128}, {"16", 16}, {"32", 32}, {"64", 64}, {"8", 8}};
    for (const auto& size : kSizes) {
        int32_t n = 0;
        while (size.text[n] && format[at + n] == static_cast<CHAR>(size.text[n])) ++n;
        if (!size.text[n]) {
            *length = n;
            return size.bits;
        }
    }
    return 0;
}

template <class CHAR>
void AppendFormatText(KZSTRINGBUFFER* output, const CHAR* text, int32_t count) {
    if (count <= 0) return;
    if constexpr (sizeof(CHAR) == 1)
        output->AppendNarrow(text, count);
    else
        output->AppendWide(text, count);
}

template <class CHAR>
int32_t Run(KZPRINTF_STATE* state) {
    const CHAR* format = static_cast<const CHAR*>(state->format);
    const ConversionTable& table = Conversions();
    if (!format) return 0;
    int32_t& at = state->index;
    for (;;) {
        int32_t run = at;
        while (format[at] && format[at] != '%') ++at;
        AppendFormatText(state->output, format + run, at - run);
        if (!format[at]) return at;

        int32_t start = at++;
        KZPRINTF_SPEC spec;
        for (bool more = true; more;) {
            switch (format[at]) {
                case ' ':
                case '_': spec.space = 1; break;
                case '#': spec.alternate = 1; break;
                case '+': spec.plus = 1; break;
                case '-': spec.left = 1; break;
                case '0': spec.zero = 1; break;
                default: more = false; continue;
            }
            ++at;
        }
        if (format[at] == '*') {
            ++at;
            int32_t width = ReadInt32(state);
            if (width < 0) {
                spec.left = 1;
                width = width == INT32_MIN ? INT32_MAX : -width;
            }
            spec.width = width;
        } else {
            spec.width = ReadNumber(format, &at);
        }
        if (format[at] == '.') {
            ++at;
            if (format[at] == '*') {
                ++at;
                int32_t precision = ReadInt32(state);
                spec.precision = precision == INT32_MIN ? INT32_MAX : std::abs(precision);
            } else {
                spec.precision = ReadNumber(format, &at);
            }
        }
        if (format[at] == ',') {
            ++at;
            if (format[at] == '*') {
                ++at;
                spec.group_size = std::max(ReadInt32(state), 0);
            } else if (format[at] >= '0' && format[at] <= '9') {
                spec.group_size = ReadNumber(format, &at);
            } else {
                spec.group_size = -1;
            }
        }
        int32_t size_length = 0;
        if (format[at] == 'I' && (spec.size = ReadSizeBits(format, at + 1, &size_length)) != 0) {
            at += 1 + size_length;
        } else if (format[at] == 'l' || format[at] == 'L') {
            spec.l = 1;
            ++at;
            if (format[at] == 'l' || format[at] == 'L') {
                spec.ll = 1;
                ++at;
            }
        } else if (format[at] == 'h') {
            spec.h = 1;
            ++at;
        }
        if (spec.left) spec.zero = 0;

        CHAR letter = format[at];
        if (!letter) {
            AppendFormatText(state->output, format + start, at - start);
            return at;
        }
        uint32_t code = static_cast<std::make_unsigned_t<CHAR>>(letter);
        KZPRINTF_CONVERSION conversion = code < 128 ? table.entries[code] : nullptr;
        ++at;
        if (conversion) {
            if (spec.width < 1)
                conversion(state, &spec);
            else
                KZPrintf_Justified(state, &spec, conversion);
        } else if (letter == '%') {
            state->output->AppendWide(u"%", 1);
        } else {
            AppendFormatText(state->output, format + start, at - start);
        }
    }
}

}  // namespace

int32_t KZPrintf_RunWide(KZPRINTF_STATE* state) { return Run<kzwchar>(state); }
int32_t KZPrintf_RunNarrow(KZPRINTF_STATE* state) { return Run<char>(state); }

namespace {

int32_t RunOn(KZSTRINGBUFFER* output, int32_t format_width, const void* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    KZPRINTF_STATE state{format_width, format, 0, pack, output};
    return format_width == 1 ? KZPrintf_RunNarrow(&state) : KZPrintf_RunWide(&state);
}

template <class CHAR>
int32_t PrintfInto(CHAR* storage, int32_t capacity, bool append, int32_t format_width, const void* format,
                   KZFORMAT_ARGUMENT_PACK* pack) {
    KZSTRINGBUFFER buffer;
    KZStringBuffer_AttachStorage(&buffer, storage, capacity, append);
    RunOn(&buffer, format_width, format, pack);
    return buffer.GetLength();
}

}  // namespace

// The pack forms and the list forms take the same pack: the pack forms are
// the names callers use with KZFormatArgs, the list forms the names of code
// that passes on a pack it was given.
int32_t KZString_PrintfWideList(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                KZFORMAT_ARGUMENT_PACK* pack) {
    return PrintfInto(storage, capacity, false, 2, format, pack);
}

int32_t KZString_PrintfWide(kzwchar* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return KZString_PrintfWideList(storage, capacity, format, pack);
}

int32_t KZString_PrintfNarrowList(char* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack) {
    return PrintfInto(storage, capacity, false, 2, format, pack);
}

int32_t KZString_PrintfNarrow(char* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return KZString_PrintfNarrowList(storage, capacity, format, pack);
}

int32_t KZString_PrintfNarrowNarrowList(char* storage, int32_t capacity, const char* format,
                                        KZFORMAT_ARGUMENT_PACK* pack) {
    return PrintfInto(storage, capacity, false, 1, format, pack);
}

int32_t KZString_PrintfNarrowNarrow(char* storage, int32_t capacity, const char* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return KZString_PrintfNarrowNarrowList(storage, capacity, format, pack);
}

int32_t KZString_PrintfWideAppend(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack) {
    return PrintfInto(storage, capacity, true, 2, format, pack);
}

int32_t KZString_PrintfNarrowAppend(char* storage, int32_t capacity, const kzwchar* format,
                                    KZFORMAT_ARGUMENT_PACK* pack) {
    return PrintfInto(storage, capacity, true, 2, format, pack);
}

const kzwchar* KZString_PrintfStaticList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    int32_t capacity = 0;
    kzwchar* text = KZString_StaticBuffer(&capacity);
    KZString_PrintfWideList(text, capacity, format, pack);
    return text;
}

const kzwchar* KZString_PrintfStatic(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return KZString_PrintfStaticList(format, pack);
}

int32_t KZStringBuffer_Printf(KZSTRINGBUFFER* buffer, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return buffer ? RunOn(buffer, 2, format, pack) : 0;
}

void KZStringBuffer_PrintfList(KZSTRINGBUFFER* buffer, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    KZStringBuffer_Printf(buffer, format, pack);
}

void KZStringBuffer_PrintfNarrowList(KZSTRINGBUFFER* buffer, const char* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (buffer) RunOn(buffer, 1, format, pack);
}
