// Script strings: narrow texts whose characters live in 2048-byte blocks of a
// compacting heap carved from the script heap, so that the constant string
// traffic of screen scripts neither fragments the script heap nor touches
// the global heap. Every chunk records the string that owns it, because
// compaction moves texts.
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;
class asIScriptEngine;

// The script engine keeps value objects on its stack at 4-byte alignment, so
// the record asks for no more.
#pragma pack(push, 4)
struct SCRIPT_STRING {
    char* text;
    int32_t length;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(SCRIPT_STRING) == 16);

struct SCRIPT_STRING_BLOCK {
    struct SCRIPT_STRING_CHUNK* first;
    struct SCRIPT_STRING_CHUNK* tail;
    SCRIPT_STRING_BLOCK* previous;
    SCRIPT_STRING_BLOCK* next;
    uint32_t total;
    uint32_t free;
    uint32_t tail_free;
    uint32_t reserved;
};
static_assert(sizeof(SCRIPT_STRING_BLOCK) == 48);

struct SCRIPT_STRING_CHUNK {
    SCRIPT_STRING* owner;
    uint32_t previous;  // bits 0-29 size of the chunk before, bit 30 first chunk
    uint32_t size;      // bits 0-29 size with the header, bit 30 last chunk
};
static_assert(sizeof(SCRIPT_STRING_CHUNK) == 16);

constexpr uint32_t SCRIPT_STRING_BLOCK_SIZE = 2048;
// The longest text one block can hold (its terminator and header fill the rest).
constexpr int32_t SCRIPT_STRING_MAX_LENGTH = SCRIPT_STRING_BLOCK_SIZE - 16 - 1;

// Where the blocks come from (null: the global heap).
void ScriptStringHeap_SetHeap(KZHEAPINTERFACE* heap);
// n bytes for owner's text; null when n does not fit in one block.
char* ScriptStringHeap_Allocate(uint32_t bytes, SCRIPT_STRING* owner);
// False when the text lies in no block.
bool ScriptStringHeap_Free(char* text);
void ScriptStringHeap_CompactBlock(SCRIPT_STRING_BLOCK* block);
void ScriptStringHeap_CompactAll();
// The first block of the list (null when none), for tests and reports.
SCRIPT_STRING_BLOCK* ScriptStringHeap_FirstBlock();
int32_t ScriptStringHeap_BlockCount();

// Replaces the string's text with up to length characters (stopping at a
// zero); a text too long for a block leaves the string empty.
void ScriptString_Assign(SCRIPT_STRING* string, const char* characters, int32_t length);
void ScriptString_Release(SCRIPT_STRING* string);

// Registers "string", "string_crc", "void Print(string &in)" and
// "void CompactStrings()".
void ScriptString_Register(asIScriptEngine* engine);
