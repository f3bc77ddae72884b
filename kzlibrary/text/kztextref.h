// Text references: a localised text id, a string, or a text with parameters
// (which may be text references themselves), kept as one 64-bit value and
// turned into characters only when drawn. Nodes live in a fixed pool and are
// shared by reference count, so copying a reference copies no text.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSTRINGBUFFER;

// 0 empty; bit 0 set: a text id in bits 32-63; otherwise a TEXT_NODE pointer.
using TEXT_REFERENCE = uint64_t;

enum TEXT_NODE_TYPE : uint8_t {
    TEXT_NODE_EMPTY = 1,
    TEXT_NODE_NESTED = 2,
    TEXT_NODE_TEXT_ID = 3,
    TEXT_NODE_STRING = 4,
    TEXT_NODE_FLOAT = 5,
    TEXT_NODE_DOUBLE = 6,
    TEXT_NODE_INT32 = 7,
    TEXT_NODE_UINT32 = 8,
    TEXT_NODE_TIME = 13,
    TEXT_NODE_TEXT_ID_B = 16,
};

struct TEXT_NODE {
    TEXT_NODE* first;  // a text's first parameter; a parameter's next one
    uint64_t value;
    uint8_t type;
    uint8_t reference_count;
    int16_t count;  // string length, or bits 32-47 of a time stamp
    uint32_t spare;
};
static_assert(sizeof(TEXT_NODE) == 24);

constexpr int32_t TEXTREF_POOL_NODES = 1024;
// A count that reached this stays there: the node is never freed rather
// than freed while still in use.
constexpr uint8_t TEXTREF_SATURATED = 255;

// Builds the pool (once; nodes come from the parent heap, or the process
// heap without one) and checks it with one node.
void TextRef_InitPool(int32_t node_count, KZHEAPINTERFACE* parent);
int32_t TextRef_GetFreeNodeCount();
// References whose count saturated (each is reported once).
int32_t TextRef_GetSaturatedCount();

inline TEXT_REFERENCE TextRef_FromTextId(uint32_t text_id) {
    return text_id ? (uint64_t{text_id} << 32) | 1u : 0;
}

// One parameter of TextRef_Create: the adder appends a parameter node for
// the value to the text node, answering false when it cannot.
using TEXTREF_ADDER = bool (*)(TEXT_NODE* text, const void* value);
struct TEXTREF_PARAMETER {
    const void* value;
    TEXTREF_ADDER adder;
};
struct TEXTREF_PARAMETERS {
    int32_t count;
    const TEXTREF_PARAMETER* entries;
};
bool TextRef_AddReferenceParameter(TEXT_NODE* text, const void* reference);  // value: a TEXT_REFERENCE
bool TextRef_AddTextIdParameter(TEXT_NODE* text, const void* text_id);      // value: a uint32_t
bool TextRef_AddIntegerParameter(TEXT_NODE* text, const void* number);      // value: an int32_t
bool TextRef_AddStringParameter(TEXT_NODE* text, const void* string);       // value: a const kzwchar*

// A new text from a source (a node or a text id; empty gives empty) and its
// parameters; a parameter without value or adder, or whose adder fails,
// becomes an empty one so the numbers after it stay in place.
void TextRef_Create(TEXT_REFERENCE* out, TEXT_REFERENCE source, const TEXTREF_PARAMETERS* parameters);
// The same, releasing what the reference held before.
void TextRef_Assign(TEXT_REFERENCE* reference, TEXT_REFERENCE source, const TEXTREF_PARAMETERS* parameters);
void TextRef_Copy(TEXT_REFERENCE* destination, TEXT_REFERENCE source, bool release_old);
// A string node pointing at the caller's text (the length measured when negative).
void TextRef_FromString(TEXT_REFERENCE* out, const kzwchar* string, int32_t length);
// Releases the tree and clears the reference.
void GameText_ReleaseTreeRef(TEXT_REFERENCE* reference);

// Renders into the buffer (cleared first): a text id as its text; a node
// evaluated with its parameters, then its case markers ("|UPPER_CASE",
// "|MAKE_LOWERCASE") applied.
void TextRef_Render(TEXT_REFERENCE reference, KZSTRINGBUFFER* buffer);
void GameText_ProcessCaseTag(KZSTRINGBUFFER* buffer, TEXT_REFERENCE reference);
// Applies the case markers of a rendered text in place (length updated).
int32_t TextRef_ApplyCaseMarkers(kzwchar* text, int32_t length);

// Case conversion of Latin-1 letters, copying tags (from a bar to the next)
// unchanged; the result is terminated. Answers the length.
int32_t TextRef_UpperCase(kzwchar* destination, const kzwchar* source);
int32_t TextRef_LowerCase(kzwchar* destination, const kzwchar* source);
