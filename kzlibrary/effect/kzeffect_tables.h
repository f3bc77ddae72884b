// Names of the effect description: enumerated values and state keys.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct JSON_VALUE_NODE;

struct KZEFFECT_NAME_VALUE {
    const char* name;       // null: the entry is given by its upper-case hash
    string_crc upper_hash;  // used when name is null
    uint32_t value;
};

struct KZEFFECT_NAME_LIST {
    const KZEFFECT_NAME_VALUE* entries;
    int count;
};

// The value of the node's text in the list (compared by upper-case hash).
bool KZEffect_LookupName(const JSON_VALUE_NODE* value, const KZEFFECT_NAME_LIST& list, uint32_t* out);

extern const KZEFFECT_NAME_LIST KZEFFECT_DIMENSIONS;
extern const KZEFFECT_NAME_LIST KZEFFECT_GEOMETRY_TYPES;
extern const KZEFFECT_NAME_LIST KZEFFECT_BASE_TYPES;  // value: element size

// How a state's JSON value becomes its 32-bit word.
enum KZEFFECT_STATE_KIND : uint8_t {
    KZEFFECT_STATE_BOOL,
    KZEFFECT_STATE_INT,
    KZEFFECT_STATE_FLOAT,
    KZEFFECT_STATE_COLOR,
    KZEFFECT_STATE_ADDRESS,
    KZEFFECT_STATE_FILTER,
    KZEFFECT_STATE_BLEND_OP,
    KZEFFECT_STATE_BLEND_FACTOR,
    KZEFFECT_STATE_FILL,
    KZEFFECT_STATE_CULL,
    KZEFFECT_STATE_COMPARE_A,
    KZEFFECT_STATE_COMPARE_B,
    KZEFFECT_STATE_STENCIL_OP,
};

struct KZEFFECT_STATE_KEY {
    string_crc key_hash;
    uint16_t slot;
    KZEFFECT_STATE_KIND kind;
};

// Sampler-state keys in bit order (16 entries).
const KZEFFECT_STATE_KEY* KZEffect_GetSamplerStateKeys();
// Render-state keys (107 entries, by slot).
const KZEFFECT_STATE_KEY* KZEffect_GetRenderStateKeys();
// The state word for the value; false when the value leaves the state alone.
bool KZEffect_StateValue(const JSON_VALUE_NODE* value, KZEFFECT_STATE_KIND kind, uint32_t* out);
