// Parameter handles: one parameter of one effect binding, for code that
// writes parameter values by name.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct KZEFFECT_BINDING;
struct KZEFFECT_PARAMETER;

struct KZEFFECT_HANDLE {
    KZEFFECT_PARAMETER* parameter;
    KZEFFECT_BINDING* binding;
};

// False (and an empty handle) when the binding's effect has no such parameter.
bool KZEffectBinding_FindParameter(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out);
// True when the parameter takes its value from a shared list (its binding
// record names an object to read it from) rather than from the binding.
bool KZEffectHandle_IsShared(const KZEFFECT_HANDLE* handle);
// Writes count array elements from first_element on, each of `components`
// values (as many as the parameter holds), converted to its element type, and
// marks the binding changed. Elements past the parameter are not written.
void KZEffectHandle_SetValues(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                              const float* values, uint32_t components);
// The same through the raw writer: each value's 32-bit pattern is stored as
// it is, whatever the element type.
void KZEffectHandle_SetValuesAlternate(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                       const float* values, uint32_t components);
