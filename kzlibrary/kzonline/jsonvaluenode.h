// A parsed description tree: objects whose children are keyed by name hashes
// (case kept), arrays, texts, numbers and booleans. Readers answer a default
// when the key is absent or holds another kind of value.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct SCENE_DESC_NODE {
    enum KIND : uint8_t { NONE, OBJECT, ARRAY, TEXT, NUMBER, BOOLEAN };

    string_crc key = 0;          // the name hash of the node's key
    const char* name = nullptr;  // the key as written, when kept
    KIND kind = NONE;
    double number = 0;
    bool boolean = false;
    const char* text = nullptr;
    const SCENE_DESC_NODE* children = nullptr;
    int32_t child_count = 0;

    // The index of the first child with the key, or -1.
    int32_t FindChildIndex(string_crc child_key) const;
    const SCENE_DESC_NODE* FindChild(string_crc child_key) const;

    // Numbers are converted; booleans read as 0 or 1.
    uint32_t GetUInt32ByKey(string_crc child_key, uint32_t fallback) const;
    int32_t GetIntByKey(string_crc child_key, int32_t fallback) const;
    float GetFloatByKey(string_crc child_key, float fallback) const;
    bool GetBoolByKey(string_crc child_key, bool fallback) const;
    // An array of up to four numbers; missing components keep the fallback's.
    void GetVectorByKey(string_crc child_key, float out[4], const float fallback[4]) const;
    const char* GetTextByKey(string_crc child_key, const char* fallback) const;
};
