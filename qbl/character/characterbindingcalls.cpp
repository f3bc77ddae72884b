#include <memory>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kztexture.h"
#include "qbl/character/characterbinding.h"

using namespace CHARACTER_BINDING;

namespace {

constexpr string_crc kStringSinkType = 0x52D92B09u;
constexpr string_crc kMaterialType = 0x8D685712u;
constexpr string_crc kColourType = KZStringCrcConst("COLOR");
constexpr string_crc kPlayerDataType = KZStringCrcConst("PLAYERDATA");
constexpr string_crc kNameHashType = KZStringCrcConst("string_crc");
// Scenes carry no class record; their class id is the hash of the class name.
constexpr string_crc kSceneType = KZStringCrcConst("KZSCENE");

const uint32_t* SectionEntry(const CHARACTER_BINDING_DATA* data, int section, uint32_t index, uint32_t words) {
    const CHARACTER_BINDING_SECTION& table = data->sections[section];
    if (index - table.base >= table.count || !table.words) return nullptr;
    return table.words + static_cast<uint64_t>(index - table.base) * words;
}

string_crc NameAt(const CHARACTER_BINDING_DATA* data, uint32_t index) {
    const uint32_t* name = SectionEntry(data, CHARACTER_BINDING_NAMES, index, 1);
    return name ? *name : 0;
}

uint32_t ParameterCount(const CHARACTER_BINDING_RECORD* record) { return record->words[1]; }

// The value source of a parameter's type over the caller's value; null for a
// type the bindings do not know (the parameter stays unbound).
std::unique_ptr<VALUE_SOURCE> MakeSource(string_crc type, uint64_t value) {
    void* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
    if (type == kStringSinkType) return std::make_unique<STRING_SINK>(pointer);
    if (type == KZTEXTURE::ClassId) return std::make_unique<CONSTANT_SOURCE>(5, value);
    if (type == kMaterialType) return std::make_unique<MATERIAL_DICTIONARY>(pointer);
    if (type == kColourType) return std::make_unique<CONSTANT_SOURCE>(6, value);
    if (type == kPlayerDataType) return std::make_unique<PLAYERDATA_DICTIONARY>(pointer);
    if (type == kNameHashType) return std::make_unique<CONSTANT_SOURCE>(1, value);
    if (type == kSceneType) return std::make_unique<SCENE_DICTIONARY>(pointer);
    return nullptr;
}

// Publishes the local dictionary as "local" around the record's run and
// restores whatever "local" named before.
int32_t RunWithLocal(const CHARACTER_BINDING_RECORD* record, STATIC_DICTIONARY* local) {
    STATIC_DICTIONARY& global = CharacterBinding_GetStatic()->dictionaries;
    global.Insert({CharacterBinding_LocalName(), local});
    const int32_t result = CharacterBinding_RunRecord(record);
    global.Remove(CharacterBinding_LocalName());
    return result;
}

// What a call changes in the global object, restored when it ends.
class SAVED_BINDING_STATE {
public:
    explicit SAVED_BINDING_STATE(CHARACTER_INSTANCE* instance) : object_(CharacterBinding_GetStatic()) {
        previous_local_ = object_->dictionaries.Find(CharacterBinding_LocalName());
        object_->dictionaries.Remove(CharacterBinding_LocalName());
        previous_instance_ = object_->instance;
        previous_data_ = object_->binding_data;
        object_->instance = instance;
    }
    ~SAVED_BINDING_STATE() {
        object_->binding_data = previous_data_;
        object_->instance = previous_instance_;
        if (previous_local_) object_->dictionaries.Insert({CharacterBinding_LocalName(), previous_local_});
    }
    SAVED_BINDING_STATE(const SAVED_BINDING_STATE&) = delete;
    SAVED_BINDING_STATE& operator=(const SAVED_BINDING_STATE&) = delete;

private:
    CHARACTER_BINDING_STATIC* object_;
    VALUE_SOURCE* previous_local_;
    CHARACTER_INSTANCE* previous_instance_;
    CHARACTER_BINDING_DATA* previous_data_;
};

int32_t LockedCall(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance, string_crc record_name,
                   CHARACTER_BINDING_ARGUMENTS* arguments, bool instance_pass) {
    CHARACTER_BINDING_STATIC* object = CharacterBinding_GetStatic();
    std::lock_guard<std::recursive_mutex> guard(object->lock);
    const int32_t previous_pass = object->instance_pass;
    if (instance_pass) object->instance_pass = 1;
    if (arguments) arguments->first_word = 0;
    const int32_t result = CharacterBinding_CallTyped(data, instance, record_name, arguments);
    if (arguments) arguments->first_word = 0;
    object->instance_pass = previous_pass;
    return result;
}

}  // namespace

string_crc CharacterBinding_LocalName() { return KZStringCrcConst("local"); }

const CHARACTER_BINDING_RECORD* CharacterBinding_FindRecord(string_crc name) {
    const CHARACTER_BINDING_DATA* data = CharacterBinding_GetStatic()->binding_data;
    if (!data) return nullptr;
    for (int32_t i = 0; i < data->record_count; ++i) {
        const uint32_t* words = data->records[i].words;
        const uint32_t* record_name = words ? SectionEntry(data, CHARACTER_BINDING_NAMES, words[0], 1) : nullptr;
        if (record_name && *record_name == name) return &data->records[i];
    }
    return nullptr;
}

int32_t CharacterBinding_CallWithConstants(string_crc record_name, CONSTANT_SOURCE* const* sources, int32_t count) {
    CHARACTER_BINDING_STATIC* object = CharacterBinding_GetStatic();
    SAVED_BINDING_STATE saved(object->instance);
    const CHARACTER_BINDING_RECORD* record = CharacterBinding_FindRecord(record_name);
    if (!record || count < 0 || ParameterCount(record) != static_cast<uint32_t>(count)) return 0;
    STATIC_DICTIONARY local;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t* parameter =
            SectionEntry(object->binding_data, CHARACTER_BINDING_PARAMETERS, record->words[3 + i], 2);
        if (parameter && sources[i]) local.Insert({NameAt(object->binding_data, parameter[1]), sources[i]});
    }
    return RunWithLocal(record, &local);
}

int32_t CharacterBinding_CallTyped(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance, string_crc record_name,
                                   CHARACTER_BINDING_ARGUMENTS* arguments) {
    SAVED_BINDING_STATE saved(instance);
    CHARACTER_BINDING_STATIC* object = CharacterBinding_GetStatic();
    if (!data) data = Character_QueryBindingData(instance, CHARACTER_QUERY_BINDING_DATA, record_name);
    if (!data) return 0;
    object->binding_data = data;
    const CHARACTER_BINDING_RECORD* record = CharacterBinding_FindRecord(record_name);
    const int32_t count = arguments ? arguments->count : 0;
    if (!record || count < 0 || count > CHARACTER_BINDING_MAX_ARGUMENTS ||
        ParameterCount(record) != static_cast<uint32_t>(count))
        return 0;
    STATIC_DICTIONARY local;
    std::vector<std::unique_ptr<VALUE_SOURCE>> sources;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t* parameter = SectionEntry(data, CHARACTER_BINDING_PARAMETERS, record->words[3 + i], 2);
        if (!parameter) continue;
        std::unique_ptr<VALUE_SOURCE> source = MakeSource(NameAt(data, parameter[0]), arguments->values[i]);
        if (!source) continue;
        local.Insert({NameAt(data, parameter[1]), source.get()});
        sources.push_back(std::move(source));
    }
    return RunWithLocal(record, &local);
}

int32_t CharacterBinding_Call(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance, string_crc record_name,
                              CHARACTER_BINDING_ARGUMENTS* arguments) {
    return LockedCall(data, instance, record_name, arguments, false);
}

int32_t CharacterBinding_CallInstancePass(CHARACTER_BINDING_DATA* data, CHARACTER_INSTANCE* instance,
                                          string_crc record_name, CHARACTER_BINDING_ARGUMENTS* arguments) {
    return LockedCall(data, instance, record_name, arguments, true);
}
