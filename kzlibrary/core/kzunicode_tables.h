// The engine's Unicode tables, generated at build time from the Unicode
// character database (characters assigned by version 7.0).
#pragma once

#include <cstdint>

// Simple upper- and lower-case images of every Basic Multilingual Plane code
// point; a code point without a mapping maps to itself. U+00DF goes up to U+1E9E.
extern const uint16_t kzUpperCaseTable[0x10000];
extern const uint16_t kzLowerCaseTable[0x10000];

// A character and the two characters it is composed of.
struct KZCOMPOSITION {
    uint16_t composed;
    uint16_t first;
    uint16_t second;
};

// Ascending by the composed character, ending with an all-zero entry that is
// not counted.
extern const KZCOMPOSITION kzCompositionTable[];
extern const int kzCompositionCount;
