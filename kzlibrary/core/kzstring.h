// The engine's string routines for wide (UTF-16, zero-terminated kzwchar) and
// narrow (zero-terminated bytes, UTF-8) text, used instead of the runtime's.
//
// Case-insensitive narrow operations fold only the ASCII letters; wide ones fold
// through the engine's Unicode 7.0 case tables and compare upper-case images.
// Capacities count characters including the terminator. A null text reads as
// an empty one.
#pragma once

#include "kzlibrary/core/kztypes.h"

// Pass as a maximum length to mean the whole text.
constexpr int KZSTRING_WHOLE_TEXT = 0x7FFFFFFF;

// Lengths, copies and appends.
int KZString_WideLength(const kzwchar* text);
// Bytes including the terminator.
int KZString_WideSizeBytes(const kzwchar* text);
// min(length, capacity - 1); 0 for a capacity below 1.
int KZString_WideLengthN(const kzwchar* text, int capacity);
int KZString_NarrowLengthN(const char* text, int capacity);
// Copies the text and its terminator; returns the length copied.
int KZString_WideCopy(kzwchar* destination, const kzwchar* source);
// Copies at most capacity - 1 characters and always terminates (a capacity
// below 1 writes nothing); returns the characters copied.
int KZString_WideCopyN(kzwchar* destination, const kzwchar* source, int capacity);
// Returns the new length of the destination.
int KZString_WideAppend(kzwchar* destination, const kzwchar* source);
// Appends only when the whole source, terminator included, fits; always
// terminated; an existing text longer than capacity - 1 is cut to fit.
int KZString_WideAppendN(kzwchar* destination, const kzwchar* source, int capacity);

// Equality: 1 or 0.
int KZString_WideEqual(const kzwchar* a, const kzwchar* b);
int KZString_NarrowEqual(const char* a, const char* b);
// The first n characters agree (stopping at a common terminator); n <= 0 is equal.
int KZString_WideEqualN(const kzwchar* a, const kzwchar* b, int n);
int KZString_NarrowEqualN(const char* a, const char* b, int n);
int KZString_WideEqualNoCase(const kzwchar* a, const kzwchar* b);
int KZString_NarrowEqualNoCase(const char* a, const char* b);
int KZString_WideEqualNoCaseN(const kzwchar* a, const kzwchar* b, int n);
int KZString_NarrowEqualNoCaseN(const char* a, const char* b, int n);
// The two agree up to the end of the shorter one.
int KZString_NarrowEqualPrefix(const char* a, const char* b);

// Ordering: negative, 0 or positive.
int KZString_NarrowCompareNoCase(const char* a, const char* b);
// Natural order: runs of digits compare as numbers (file2 < file10, a01 < a1).
int KZString_WideCompareNaturalN(const kzwchar* a, const kzwchar* b, int n);
int KZString_WideCompareNaturalNoCaseN(const kzwchar* a, const kzwchar* b, int n);
int KZString_NarrowCompareNaturalNoCaseN(const char* a, const char* b, int n);
int KZString_WideCompareNatural(const kzwchar* a, const kzwchar* b);
int KZString_WideCompareNaturalNoCase(const kzwchar* a, const kzwchar* b);
int KZString_NarrowCompareNaturalNoCase(const char* a, const char* b);

// Searches: a pointer into the searched text, or null. Searching for the
// character 0 finds the terminator; an empty sub-text is never found forwards
// and finds the terminator backwards.
const kzwchar* KZString_WideFindChar(const kzwchar* text, kzwchar c);
const char* KZString_NarrowFindChar(const char* text, char c);
const kzwchar* KZString_WideFindCharNoCase(const kzwchar* text, kzwchar c);
const kzwchar* KZString_WideFindLastChar(const kzwchar* text, kzwchar c);
const char* KZString_NarrowFindLastChar(const char* text, char c);
const kzwchar* KZString_WideFindLastCharNoCase(const kzwchar* text, kzwchar c);
const kzwchar* KZString_WideFind(const kzwchar* text, const kzwchar* sub);
const char* KZString_NarrowFind(const char* text, const char* sub);
const kzwchar* KZString_WideFindNoCase(const kzwchar* text, const kzwchar* sub);
const char* KZString_NarrowFindNoCase(const char* text, const char* sub);
const kzwchar* KZString_WideFindLast(const kzwchar* text, const kzwchar* sub);
const char* KZString_NarrowFindLast(const char* text, const char* sub);
const kzwchar* KZString_WideFindLastNoCase(const kzwchar* text, const kzwchar* sub);
const char* KZString_NarrowFindLastNoCase(const char* text, const char* sub);

// The same searches on writable text, answering writable pointers.
#define KZSTRING_MUTABLE_FIND(NAME, CHAR, KEY) \
    inline CHAR* NAME(CHAR* text, KEY key) { return const_cast<CHAR*>(NAME(static_cast<const CHAR*>(text), key)); }
KZSTRING_MUTABLE_FIND(KZString_WideFindChar, kzwchar, kzwchar)
KZSTRING_MUTABLE_FIND(KZString_NarrowFindChar, char, char)
KZSTRING_MUTABLE_FIND(KZString_WideFindCharNoCase, kzwchar, kzwchar)
KZSTRING_MUTABLE_FIND(KZString_WideFindLastChar, kzwchar, kzwchar)
KZSTRING_MUTABLE_FIND(KZString_NarrowFindLastChar, char, char)
KZSTRING_MUTABLE_FIND(KZString_WideFindLastCharNoCase, kzwchar, kzwchar)
KZSTRING_MUTABLE_FIND(KZString_WideFind, kzwchar, const kzwchar*)
KZSTRING_MUTABLE_FIND(KZString_NarrowFind, char, const char*)
KZSTRING_MUTABLE_FIND(KZString_WideFindNoCase, kzwchar, const kzwchar*)
KZSTRING_MUTABLE_FIND(KZString_NarrowFindNoCase, char, const char*)
KZSTRING_MUTABLE_FIND(KZString_WideFindLast, kzwchar, const kzwchar*)
KZSTRING_MUTABLE_FIND(KZString_NarrowFindLast, char, const char*)
KZSTRING_MUTABLE_FIND(KZString_WideFindLastNoCase, kzwchar, const kzwchar*)
KZSTRING_MUTABLE_FIND(KZString_NarrowFindLastNoCase, char, const char*)
#undef KZSTRING_MUTABLE_FIND

// Case folding in place: wide text through the case tables, narrow text of
// the ASCII letters only.
void KZString_WideToUpperInPlace(kzwchar* text);
void KZString_WideToLowerInPlace(kzwchar* text);
void KZString_NarrowToUpperInPlace(char* text);
void KZString_NarrowToLowerInPlace(char* text);

// Folds one code point: ASCII by rule, the Basic Multilingual Plane through
// the case tables, anything above unchanged.
uint32_t KZString_CodePointToUpper(uint32_t code_point);
uint32_t KZString_CodePointToLower(uint32_t code_point);

// Decodes one UTF-8 sequence at the cursor and stores the position after it in
// *next (when next is not null). No validation, except that a sequence cut
// short by a zero byte ends before it; with join_surrogates, a high and a low surrogate encoded one
// after the other become one code point.
uint32_t KZString_DecodeUtf8Char(const char* cursor, const char** next, int join_surrogates);
// Writes 1 to 6 bytes and returns the position after them. Surrogates are
// written like any other value.
char* KZString_EncodeUtf8Char(char* buffer, uint32_t code_point);
// Room for the longest sequence KZString_EncodeUtf8Char writes.
constexpr int KZSTRING_UTF8_MAX_BYTES = 6;

// The character composed of a and b (in either order), or 0. With
// try_spacing_forms, a spacing accent or a look-alike typed in place of a
// combining mark also composes (dead keys).
kzwchar KZString_ComposeCharacters(kzwchar a, kzwchar b, int try_spacing_forms);
