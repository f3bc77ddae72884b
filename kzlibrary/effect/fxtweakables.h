// Effect tweakables: resources that override effect parameter values for
// particular objects. An entry is chosen by three keys (name hashes picked by
// the code that applies it) and carries parameter records; every loaded set
// sits in one global list while its package is loaded. Colours are authored
// in sRGB and applied in linear light.
//
// Stored set: next set (8 bytes, the list link), entry count (s32), entries
// (a self-relative offset in an 8-byte field: the field's address + v - 1, 0
// for none). Entry (48 bytes): keys 0, 1, 2 at 0, 4, 8; record count (s32)
// at 16; records (self-relative) at 24. Record: header word (kind in bits
// 0-2, component count n in bits 3-5), parameter name hash, record name hash,
// three reserved words, then 3 x n value words of which the first n are used.
#pragma once

#include "kzlibrary/resource/kzresourcehandler.h"

struct KZEFFECT_BINDING;

constexpr string_crc FXTWEAKABLES_TYPE = 0xB69815A5u;
// The keys of the entry FxTweakables_ApplyToList uses.
constexpr string_crc FXTWEAKABLES_LIST_KEY0 = 0x01563991u;
constexpr string_crc FXTWEAKABLES_LIST_KEY2 = 0xE3B2F767u;

constexpr uint32_t FXTWEAKABLES_SET_SIZE = 24;
constexpr uint32_t FXTWEAKABLES_ENTRY_SIZE = 48;
constexpr uint32_t FXTWEAKABLES_RECORD_HEADER_WORDS = 6;

class FXTWEAKABLES_RESOURCE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("FXTWEAKABLES_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    FXTWEAKABLES_RESOURCE_HANDLER() : KZRESOURCEHANDLER(FXTWEAKABLES_TYPE) {}
    // Turns the set's offsets into pointers and puts it at the head of the
    // list; 0 without data or for a set whose offsets leave its data.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    // Takes the set out of the list and turns its pointers back into offsets.
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

// Once: links the handler into the global handler list, empties the list of
// sets and switches the module on.
void FxTweakables_InitModule();
FXTWEAKABLES_RESOURCE_HANDLER* FxTweakables_GetHandler();
int32_t FxTweakables_GetSetCount();

// Whether any loaded set has an entry with exactly these keys.
bool FxTweakables_Exists(string_crc key1, string_crc key0, string_crc key2);
// Writes the matching entry's values into the binding (the earliest-loaded
// set's entry when several match); 1 when an entry was found, 0 before the
// module starts or without one.
int FxTweakables_Apply(KZEFFECT_BINDING* binding, string_crc key1, string_crc key0, string_crc key2);
// The last record with that name in the set's matching entry, or null.
const uint32_t* FxTweakables_FindParameter(const void* set, string_crc key1, string_crc key0, string_crc key2,
                                           string_crc record_name);

struct FXTWEAKABLES_TARGET {
    string_crc name_hash;
    float* values;  // room for 3
};
// Applies the entry (FXTWEAKABLES_LIST_KEY0, key1, FXTWEAKABLES_LIST_KEY2):
// each record with 1 or 3 components goes to the first target of its record
// name. Whether the entry was found.
bool FxTweakables_ApplyToList(string_crc key1, FXTWEAKABLES_TARGET* targets, int32_t target_count);

float FxTweakables_SrgbToLinear(float c);
