// Parsed JSON documents: a tree of nodes whose keys are kept as name hashes.
//
// The parser is lenient in the ways the game's own files need: commas
// between members and elements may be left out, and a document may be a
// single keyed member ("name": { ... }) without enclosing braces, which then
// becomes the root node with that key.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

struct JSON_VALUE_NODE {
    enum TYPE : uint32_t { NONE = 0, OBJECT = 1, ARRAY = 2, STRING = 3, NUMBER = 4 };
    // Documents nest no deeper than this; deeper text fails to parse.
    static constexpr int MaximumDepth = 128;

    // Null when the parse did not keep key texts.
    char* key;
    string_crc key_hash;
    // The type in the low 4 bits, the child count times 16 above them.
    uint32_t type_and_count;
    union {
        JSON_VALUE_NODE* children;
        char* text;
        double number;
    };
    KZHEAPINTERFACE* heap;

    TYPE GetType() const { return static_cast<TYPE>(type_and_count & 0xF); }
    int32_t GetChildCount() const { return static_cast<int32_t>(type_and_count >> 4); }
    JSON_VALUE_NODE* GetChild(int32_t index) const;

    // Parses one value (or one keyed member) into the node, releasing what it
    // held first; children come from the heap (null: the global heap).
    // Returns the position after the value, or null when the text is not
    // JSON (the node is then empty).
    static const char* Parse(JSON_VALUE_NODE* node, const char* text, KZHEAPINTERFACE* heap, int keep_keys);
    // Frees the children or the text; without keep_key also the key.
    void Release(int keep_key);

    // The index of the first child with the key, or -1.
    int32_t FindChildIndex(string_crc key_hash) const;
    JSON_VALUE_NODE* FindChild(string_crc key_hash) const;
    // The text of a string child, else the default.
    const char* GetStringByKey(string_crc key_hash, const char* default_value) const;
    // Booleans are numbers (true 1, false 0); strings are converted.
    bool GetBoolByKey(string_crc key_hash, bool default_value) const;
    float GetFloatByKey(string_crc key_hash, float default_value) const;
    double GetNumber(double default_value) const;
    // The name hash of the text of a string child, else the default.
    string_crc* GetHashByKey(string_crc* out, string_crc key_hash, string_crc default_value) const;
    // The number rounded half away from zero (clamped to 32 bits).
    int32_t GetIntByKey(string_crc key_hash, int32_t default_value) const;
    // A number truncated toward zero and saturated (negative gives 0); an
    // array gives its first two elements as the low and high 32-bit halves.
    uint64_t GetUInt64(uint64_t default_value) const;
    uint64_t GetUInt64ByKey(string_crc key_hash, uint64_t default_value) const;
    // Up to four numbers of an array or object, or a number in the first lane.
    void GetVector4(float out[4], const float default_value[4]) const;
    // GetVector4 of the child; a null default reads as all zero.
    void GetVectorByKey(string_crc key_hash, float out[4], const float default_value[4]) const;
};

// An empty node (type NONE, no key).
void JsonNode_Init(JSON_VALUE_NODE* node);
