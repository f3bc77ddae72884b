// Character bindings connect character values to render state through named
// binding records of the characters' binding data. This header holds the
// global binding object, its dictionaries and value sources, and the running
// of one record.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "kzlibrary/core/kztypes.h"

namespace CHARACTER_BINDING {

// What a binding record reads a named value from.
class VALUE_SOURCE {
public:
    virtual ~VALUE_SOURCE() = default;
};

// A constant of a kind (1 a name hash, 5 a texture, 6 a colour) over a value.
class CONSTANT_SOURCE : public VALUE_SOURCE {
public:
    CONSTANT_SOURCE(int32_t kind_value, uint64_t value_value) : kind(kind_value), value(value_value) {}
    int32_t kind;
    uint64_t value;
};

// Dictionaries over an object whose fields the record reads by name.
class OBJECT_DICTIONARY : public VALUE_SOURCE {
public:
    explicit OBJECT_DICTIONARY(void* object_value) : object(object_value) {}
    void* object;
};
class MATERIAL_DICTIONARY : public OBJECT_DICTIONARY {
public:
    using OBJECT_DICTIONARY::OBJECT_DICTIONARY;
};
class PLAYERDATA_DICTIONARY : public OBJECT_DICTIONARY {
public:
    using OBJECT_DICTIONARY::OBJECT_DICTIONARY;
};
class SCENE_DICTIONARY : public OBJECT_DICTIONARY {
public:
    using OBJECT_DICTIONARY::OBJECT_DICTIONARY;
};
// Writes the record's text result into the caller's buffer.
class STRING_SINK : public VALUE_SOURCE {
public:
    explicit STRING_SINK(void* target_value) : target(target_value) {}
    void* target;
};

// Named sources; entries do not own their sources.
class STATIC_DICTIONARY : public VALUE_SOURCE {
public:
    struct ENTRY {
        string_crc name;
        VALUE_SOURCE* source;
    };
    void Insert(const ENTRY& entry) { entries_[entry.name] = entry.source; }
    void Remove(string_crc name) { entries_.erase(name); }
    VALUE_SOURCE* Find(string_crc name) const {
        auto found = entries_.find(name);
        return found == entries_.end() ? nullptr : found->second;
    }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

private:
    std::map<string_crc, VALUE_SOURCE*> entries_;
};

}  // namespace CHARACTER_BINDING

// Binding data: sectioned tables. Section 0 holds name hashes; section 18
// the parameter records (type name index, parameter name index) into
// section 0. An index is valid when index minus the section's base is below
// its count.
constexpr int CHARACTER_BINDING_SECTION_COUNT = 19;
constexpr int CHARACTER_BINDING_NAMES = 0;
constexpr int CHARACTER_BINDING_PARAMETERS = 18;
struct CHARACTER_BINDING_SECTION {
    uint32_t base;
    uint32_t count;
    const uint32_t* words;  // one word per name; two per parameter record
};
// A record's words: name index, parameter count, one further word, then the
// parameter record indices.
struct CHARACTER_BINDING_RECORD {
    const uint32_t* words;
};
struct CHARACTER_BINDING_DATA {
    CHARACTER_BINDING_SECTION sections[CHARACTER_BINDING_SECTION_COUNT];
    const CHARACTER_BINDING_RECORD* records;
    int32_t record_count;
};

// A character instance as the bindings see it: it answers its binding data.
constexpr string_crc CHARACTER_QUERY_BINDING_DATA = 0xC4B09663u;
struct CHARACTER_INSTANCE {
    CHARACTER_BINDING_DATA* binding_data;
};
CHARACTER_BINDING_DATA* Character_QueryBindingData(CHARACTER_INSTANCE* instance, string_crc query, string_crc record);

// The process's binding object.
struct CHARACTER_BINDING_STATIC {
    CHARACTER_BINDING_DATA* binding_data = nullptr;
    CHARACTER_INSTANCE* instance = nullptr;
    CHARACTER_BINDING::STATIC_DICTIONARY dictionaries;
    std::recursive_mutex lock;
    int32_t instance_pass = 0;
};
CHARACTER_BINDING_STATIC* CharacterBinding_GetStatic();

// Runs a record against the object's current dictionaries; its result.
int32_t CharacterBinding_RunRecord(const CHARACTER_BINDING_RECORD* record);
// Tests: what running a record does (null: a record runs and answers 1).
using CHARACTER_BINDING_RUNNER = int32_t (*)(const CHARACTER_BINDING_RECORD* record);
void CharacterBinding_SetRecordRunner(CHARACTER_BINDING_RUNNER runner);

// --- calls with local values ---

constexpr int CHARACTER_BINDING_MAX_ARGUMENTS = 16;
// The values of a call: the first word is cleared around the call.
struct CHARACTER_BINDING_ARGUMENTS {
    uint32_t first_word;
    int32_t count;
    uint64_t values[CHARACTER_BINDING_MAX_ARGUMENTS];
};
// The name the local dictionary is published under ("local").
string_crc CharacterBinding_LocalName();

const CHARACTER_BINDING_RECORD* CharacterBinding_FindRecord(string_crc name);
int32_t CharacterBinding_CallWithConstants(string_crc record_name, CHARACTER_BINDING::CONSTANT_SOURCE* const* sources,
                                           int32_t count);
int32_t CharacterBinding_CallTyped(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance, string_crc record_name,
                                   CHARACTER_BINDING_ARGUMENTS* arguments);
int32_t CharacterBinding_Call(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance, string_crc record_name,
                              CHARACTER_BINDING_ARGUMENTS* arguments);
int32_t CharacterBinding_CallInstancePass(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance,
                                          string_crc record_name, CHARACTER_BINDING_ARGUMENTS* arguments);
