#include "kzlibrary/effect/kzeffecthandle.h"

#include <cstring>

#include "kzlibrary/effect/kzeffect.h"

namespace {

using ELEMENT_WRITER = void (*)(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value);

void WriteConverted(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value) {
    KZEffect_WriteElement(parameter, at, value);
}

void WriteRaw(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value) {
    if (parameter->element_size >= sizeof value) std::memcpy(at, &value, sizeof value);
}

void SetValues(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count, const float* values,
               uint32_t components, ELEMENT_WRITER write) {
    if (!handle || !handle->parameter || !handle->binding || !handle->binding->data || !values) return;
    const KZEFFECT_PARAMETER* parameter = handle->parameter;
    const uint32_t columns = parameter->columns ? parameter->columns : 1;
    const uint32_t held = static_cast<uint32_t>(parameter->rows) * columns;
    for (uint32_t k = 0; k < count; ++k) {
        for (uint32_t i = 0; i < components && i < held; ++i) {
            uint32_t offset = 0;
            if (!KZEffect_GetElementOffset(parameter, i / columns, i % columns, first_element + k, &offset)) return;
            write(parameter, handle->binding->data + parameter->offset + offset, values[k * components + i]);
        }
    }
    handle->binding->values_changed = 1;
}

}  // namespace

bool KZEffectBinding_FindParameter(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out) {
    *out = {nullptr, binding};
    if (!binding || !binding->effect) return false;
    out->parameter = binding->effect->FindParameter(name_hash);
    return out->parameter != nullptr;
}

bool KZEffectHandle_IsShared(const KZEFFECT_HANDLE* handle) {
    if (!handle || !handle->parameter || !handle->binding || !handle->binding->data) return false;
    if (!handle->parameter->binding_offset) return false;
    KZEFFECT_PARAMETER_LINK link;
    std::memcpy(&link, handle->binding->data + handle->parameter->binding_offset, sizeof link);
    return link.references[0] != 0 || link.next != nullptr;
}

void KZEffectHandle_SetValues(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                              const float* values, uint32_t components) {
    SetValues(handle, first_element, count, values, components, WriteConverted);
}

void KZEffectHandle_SetValuesAlternate(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                       const float* values, uint32_t components) {
    SetValues(handle, first_element, count, values, components, WriteRaw);
}
