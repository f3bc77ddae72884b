// The placeholder formatter: "{0}", "{1:x8}", "{0,-64}", "{2,*16:d,}".
//
// Arguments travel in a KZFORMAT_ARGUMENT_PACK whose entries point at the
// caller's values and name the handler that writes each one. Build packs with
// KZFormatArgs(...):
//   buffer.Format(u"{0}:{1:x8}", KZFormatArgs(name, hash));
//   buffer.Format(u"{0}", KZFormatArgs(KZArgCrc(name_hash)));
#pragma once

#include <type_traits>

#include "kzlibrary/core/kzuint128.h"
#include "kzlibrary/text/kzstringbuffer.h"

using KZFORMAT_ARGUMENT_HANDLER = void (*)(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);

// What the value pointer points at, so that the printf-style formatter (which
// picks the reading from the conversion letter) never reads past the value or
// takes a number for a text pointer.
enum KZFORMAT_VALUE_KIND : uint8_t {
    KZFORMAT_VALUE_OTHER = 0,
    KZFORMAT_VALUE_SIGNED,
    KZFORMAT_VALUE_UNSIGNED,
    KZFORMAT_VALUE_FLOAT,
    KZFORMAT_VALUE_NARROW_TEXT,  // value points at a const char*
    KZFORMAT_VALUE_WIDE_TEXT,    // value points at a const kzwchar*
    KZFORMAT_VALUE_COUNT_TARGET, // value points at an int32_t* for "%n"
    KZFORMAT_VALUE_NARROW_CHARS, // value points at the characters themselves
    KZFORMAT_VALUE_WIDE_CHARS,
};

struct KZFORMAT_ARGUMENT {
    const void* value;
    KZFORMAT_ARGUMENT_HANDLER handler;
    uint8_t size;  // bytes of the value
    KZFORMAT_VALUE_KIND kind;
};

struct KZFORMAT_ARGUMENT_PACK {
    // Next argument of the printf-style formatter; every entry point zeroes it.
    int32_t cursor = 0;
    int32_t count = 0;
    const KZFORMAT_ARGUMENT* entries = nullptr;
};

// Built-in handlers.
void KZString_ProcessWideStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessNarrowStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessWideCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessNarrowCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
// Value: a 32-bit boolean.
void KZString_ProcessBoolParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessCrcParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
// Numbers, GUIDs and time stamps: kznumberformat.h.
void KZString_ProcessInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessUInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessUInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessUInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessFloatParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessDoubleParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessVector4Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessTimeParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);

// One entry per argument type. The value must outlive the formatting call.
inline KZFORMAT_ARGUMENT KZArg(const KZFORMAT_ARGUMENT& entry) { return entry; }
inline KZFORMAT_ARGUMENT KZArg(const int32_t& v) { return {&v, KZString_ProcessInt32Parameter, 4, KZFORMAT_VALUE_SIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const uint32_t& v) { return {&v, KZString_ProcessUInt32Parameter, 4, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const int64_t& v) { return {&v, KZString_ProcessInt64Parameter, 8, KZFORMAT_VALUE_SIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const uint64_t& v) { return {&v, KZString_ProcessUInt64Parameter, 8, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const long long& v) { return {&v, KZString_ProcessInt64Parameter, 8, KZFORMAT_VALUE_SIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const unsigned long long& v) { return {&v, KZString_ProcessUInt64Parameter, 8, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const kzint128& v) { return {&v, KZString_ProcessInt128Parameter, 16, KZFORMAT_VALUE_SIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const kzuint128& v) { return {&v, KZString_ProcessUInt128Parameter, 16, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const float& v) { return {&v, KZString_ProcessFloatParameter, 4, KZFORMAT_VALUE_FLOAT}; }
inline KZFORMAT_ARGUMENT KZArg(const double& v) { return {&v, KZString_ProcessDoubleParameter, 8, KZFORMAT_VALUE_FLOAT}; }
inline KZFORMAT_ARGUMENT KZArg(const kzwchar& v) { return {&v, KZString_ProcessWideCharParameter, 2, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArg(const char& v) { return {&v, KZString_ProcessNarrowCharParameter, 1, KZFORMAT_VALUE_UNSIGNED}; }
// Text pointers are templates so that an array never decays into a temporary
// pointer that dies before the formatting runs (arrays take the overloads below).
template <class T>
    requires(std::is_same_v<T, const kzwchar*> || std::is_same_v<T, kzwchar*>)
KZFORMAT_ARGUMENT KZArg(const T& v) {
    return {&v, KZString_ProcessWideStringParameter, 8, KZFORMAT_VALUE_WIDE_TEXT};
}
template <class T>
    requires(std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
KZFORMAT_ARGUMENT KZArg(const T& v) {
    return {&v, KZString_ProcessNarrowStringParameter, 8, KZFORMAT_VALUE_NARROW_TEXT};
}
// Text arrays (literals) are pointed at directly.
void KZString_ProcessWideCharsParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
void KZString_ProcessNarrowCharsParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
template <size_t N>
KZFORMAT_ARGUMENT KZArg(const kzwchar (&v)[N]) { return {v, KZString_ProcessWideCharsParameter, 8, KZFORMAT_VALUE_WIDE_CHARS}; }
template <size_t N>
KZFORMAT_ARGUMENT KZArg(const char (&v)[N]) { return {v, KZString_ProcessNarrowCharsParameter, 8, KZFORMAT_VALUE_NARROW_CHARS}; }
// A C++ bool (one byte).
void KZString_ProcessBoolByteParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* spec);
inline KZFORMAT_ARGUMENT KZArg(const bool& v) { return {&v, KZString_ProcessBoolByteParameter, 1, KZFORMAT_VALUE_UNSIGNED}; }
// Any other type would bind to a converted temporary that dies before the
// formatting runs: refuse it at compile time.
template <class T>
KZFORMAT_ARGUMENT KZArg(const T&) = delete;
// Pointers print as 64-bit numbers ("%p").
inline KZFORMAT_ARGUMENT KZArg(const void* const& v) { return {&v, KZString_ProcessUInt64Parameter, 8, KZFORMAT_VALUE_UNSIGNED}; }
// Types that share a C++ type with plain numbers are named explicitly.
inline KZFORMAT_ARGUMENT KZArgCrc(const string_crc& v) { return {&v, KZString_ProcessCrcParameter, 4, KZFORMAT_VALUE_UNSIGNED}; }
inline KZFORMAT_ARGUMENT KZArgBool(const int32_t& v) { return {&v, KZString_ProcessBoolParameter, 4, KZFORMAT_VALUE_SIGNED}; }
// Engine time stamp: signed 64-bit milliseconds on the Julian-day scale.
inline KZFORMAT_ARGUMENT KZArgTime(const int64_t& v) { return {&v, KZString_ProcessTimeParameter, 8, KZFORMAT_VALUE_SIGNED}; }
// Four consecutive 32-bit floats.
inline KZFORMAT_ARGUMENT KZArgVector4(const float (&v)[4]) { return {v, KZString_ProcessVector4Parameter, 16, KZFORMAT_VALUE_OTHER}; }
// Target of "%n".
inline KZFORMAT_ARGUMENT KZArgCount(int32_t* const& v) { return {&v, nullptr, 8, KZFORMAT_VALUE_COUNT_TARGET}; }

// A pack over its own entries; it converts to the pack pointer every entry
// point takes and lives until the end of the full expression that built it.
template <size_t N>
struct KZFORMAT_ARGUMENTS : KZFORMAT_ARGUMENT_PACK {
    KZFORMAT_ARGUMENT storage[N > 0 ? N : 1];
    template <class... T>
    explicit KZFORMAT_ARGUMENTS(const T&... values) : storage{KZArg(values)...} {
        count = static_cast<int32_t>(N);
        entries = storage;
    }
    KZFORMAT_ARGUMENTS(const KZFORMAT_ARGUMENTS&) = delete;
    operator KZFORMAT_ARGUMENT_PACK*() { return this; }
};

template <class... T>
KZFORMAT_ARGUMENTS<sizeof...(T)> KZFormatArgs(const T&... values) {
    return KZFORMAT_ARGUMENTS<sizeof...(T)>(values...);
}

// Entry points. Results are the characters written or appended.
int32_t KZString_FormatWide(kzwchar* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_FormatNarrow(char* storage, int32_t capacity, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_FormatWideAppend(kzwchar* storage, int32_t capacity, const kzwchar* format,
                                  KZFORMAT_ARGUMENT_PACK* pack);
int32_t KZString_FormatNarrowAppend(char* storage, int32_t capacity, const kzwchar* format,
                                    KZFORMAT_ARGUMENT_PACK* pack);
// One 512-character buffer per thread, shared with KZString_PrintfStatic: the
// text stays valid until the next call of either on the same thread.
const kzwchar* KZString_FormatStatic(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
kzwchar* KZString_StaticBuffer(int32_t* capacity);

// Widest padded field: the padding window lives on the stack.
constexpr int32_t KZFORMAT_MAX_FIELD_WIDTH = 4096;

// Runs one handler padded to a width (left = pad after the text).
void KZStringBuffer_FormatJustified(KZSTRINGBUFFER* buffer, KZFORMAT_ARGUMENT_HANDLER handler, const void* value,
                                    const kzwchar* spec, int left, int32_t width, kzwchar fill);

// A padding window of one field: text goes to the target when the window fills.
class KZSTRING_JUSTIFIER : public KZSTRINGBUFFER {
    KZ_CLASS("KZSTRING_JUSTIFIER", KZSTRINGBUFFER)

    KZSTRING_JUSTIFIER(KZSTRINGBUFFER* target, kzwchar* window, int32_t window_capacity, int left, int32_t width,
                       kzwchar fill);
    ~KZSTRING_JUSTIFIER() override { Finish(); }
    void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count) override;
    void Finish();

private:
    void AppendFill(int32_t count);

    int32_t mode_;  // 0 pads after the text, 1 before it
    int32_t width_;
    int32_t flush_count_ = 0;
    kzwchar fill_;
    KZSTRINGBUFFER* target_;
    bool finished_ = false;
};

// Writes text C-escaped, with quote as the quoted character.
void KZString_AppendEscapedWide(KZSTRINGBUFFER* buffer, const kzwchar* text, int32_t count, kzwchar quote);
void KZString_AppendEscapedNarrow(KZSTRINGBUFFER* buffer, const char* text, int32_t count, char quote);
// The letter of a C escape (t, n, v, f, r), or 0.
char KZString_EscapeCharacter(uint32_t character);

// Writes a value with the digits of a name hash: "<crc>1a2b</crc>".
void KZString_AppendCrc(KZSTRINGBUFFER* buffer, string_crc value);
