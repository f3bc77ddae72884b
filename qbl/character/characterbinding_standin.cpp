#include "qbl/character/characterbinding.h"

#include "common/module/standin.h"

// The characters' binding machinery is not built yet: the global object
// holds what the calls publish, an instance answers the binding data it was
// given, and running a record only counts the call (stand-in until the
// characters exist).
namespace {
CHARACTER_BINDING_RUNNER g_runner = nullptr;
}  // namespace

CHARACTER_BINDING_STATIC* CharacterBinding_GetStatic() {
    static CHARACTER_BINDING_STATIC object;
    return &object;
}

CHARACTER_BINDING_DATA* Character_QueryBindingData(CHARACTER_INSTANCE* instance, string_crc query, string_crc) {
    return instance && query == CHARACTER_QUERY_BINDING_DATA ? instance->binding_data : nullptr;
}

int32_t CharacterBinding_RunRecord(const CHARACTER_BINDING_RECORD* record) {
    StandIn_NoteCall("CharacterBinding_RunRecord");
    return g_runner ? g_runner(record) : 1;
}

void CharacterBinding_SetRecordRunner(CHARACTER_BINDING_RUNNER runner) { g_runner = runner; }
