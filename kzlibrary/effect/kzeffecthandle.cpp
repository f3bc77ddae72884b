// Parameter values of effect bindings: setters and getters by handle and by
// name, copies, shared parameter lists and external sources.
#include "kzlibrary/effect/kzeffecthandle.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_internal.h"

using namespace kzeffect_internal;

namespace {

constexpr string_crc kFloatType = KZStringCrcConst("float");

bool Usable(const KZEFFECT_HANDLE* handle) {
    return handle && handle->entry && handle->binding && handle->binding->data;
}

uint32_t VectorComponents(const KZEFFECT_PARAMETER* parameter) {
    return std::max<uint32_t>(parameter->rows, parameter->columns);
}

unsigned char* ElementAt(const KZEFFECT_HANDLE* handle, int32_t element) {
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
    return handle->binding->data + parameter->offset + static_cast<int64_t>(element) * parameter->array_stride;
}

// After a write: record the change, and dirty the expressions it drives.
int Record(KZEFFECT_BINDING* binding, const KZEFFECT_PARAMETER* parameter, bool changed) {
    if (changed) {
        binding->values_changed = 1;
        if (parameter->flags & KZEFFECT_PARAMETER_EXPRESSION_DRIVEN)
            binding->flags |= KZEFFECT_BINDING_EXPRESSIONS_DIRTY;
    }
    return changed ? 1 : 0;
}

// The vector form: max(rows, columns) consecutive components per element,
// each converted from the caller's form by `read`.
template <typename SOURCE, typename READ>
int SetVectors(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count, const SOURCE* values,
               int32_t stride, READ read) {
    if (!Usable(handle) || !values) return 0;
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
    if (!parameter->element_size) return 0;
    const uint32_t components = VectorComponents(parameter);
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        unsigned char* element = ElementAt(handle, first_element + i);
        const SOURCE* source = values + static_cast<int64_t>(i) * stride;
        for (uint32_t k = 0; k < components; ++k)
            changed |= KZEffect_WriteElement(parameter, element + k * parameter->element_size, read(source[k]));
    }
    return Record(handle->binding, parameter, changed);
}

double FromFloat(float value) { return value; }
double FromInt(int32_t value) { return value; }
double FromBool(int32_t value) { return value ? 1.0 : 0.0; }

void ColourToFloats(uint32_t colour, float* out) {
    for (int k = 0; k < 4; ++k) out[k] = static_cast<float>((colour >> (8 * k)) & 0xFF) * 0.003921569f;
}

uint32_t PackComponent(float value) {
    const float scaled = value * 255.0f + 0.5f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled > 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

template <typename SETTER, typename... ARGS>
int ByName(KZEFFECT_BINDING* binding, string_crc name_hash, SETTER setter, ARGS... arguments) {
    KZEFFECT_HANDLE handle;
    if (!KZEffectBinding_FindParameter(binding, name_hash, &handle)) return 0;
    setter(&handle, arguments...);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- setters

int KZEffectHandle_SetValues(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             const float* values, int32_t stride) {
    return SetVectors(handle, first_element, count, values, stride, FromFloat);
}

int KZEffectHandle_SetBools(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                            const int32_t* values, int32_t stride) {
    return SetVectors(handle, first_element, count, values, stride, FromBool);
}

int KZEffectHandle_SetInts(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                           const int32_t* values, int32_t stride) {
    return SetVectors(handle, first_element, count, values, stride, FromInt);
}

int KZEffectHandle_SetElement(const KZEFFECT_HANDLE* handle, double value, int32_t row, int32_t column,
                              int32_t element) {
    if (!Usable(handle)) return 0;
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
    uint32_t offset = 0;
    if (row < 0 || column < 0 || element < 0 ||
        !KZEffect_GetElementOffset(parameter, static_cast<uint32_t>(row), static_cast<uint32_t>(column),
                                   static_cast<uint32_t>(element), &offset))
        return 0;
    return Record(handle->binding, parameter,
                  KZEffect_WriteElement(parameter, handle->binding->data + parameter->offset + offset, value));
}

int KZEffectHandle_SetColors(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             const uint32_t* colours) {
    if (!Usable(handle) || !colours) return 0;
    int changed = 0;
    for (int32_t i = 0; i < count; ++i) {
        float components[4];
        ColourToFloats(colours[i], components);
        changed |= KZEffectHandle_SetValues(handle, first_element + i, 1, components, 4);
    }
    return changed;
}

int KZEffectHandle_SetMatrices(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                               const float* matrices) {
    if (!Usable(handle) || !matrices) return 0;
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        const float* matrix = matrices + 16 * static_cast<int64_t>(i);
        for (uint32_t r = 0; r < parameter->rows && r < 4; ++r)
            for (uint32_t c = 0; c < parameter->columns && c < 4; ++c) {
                uint32_t offset = 0;
                if (!KZEffect_GetElementOffset(parameter, r, c, static_cast<uint32_t>(first_element + i), &offset))
                    continue;
                changed |= KZEffect_WriteElement(parameter, handle->binding->data + parameter->offset + offset,
                                                 matrix[r * 4 + c]);
            }
    }
    return Record(handle->binding, parameter, changed);
}

int KZEffectBinding_SetParameterBoolsByName(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                            int32_t count, const int32_t* values, int32_t stride) {
    return ByName(binding, name_hash, KZEffectHandle_SetBools, first_element, count, values, stride);
}

int KZEffectBinding_WriteParameter(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                   int32_t count, const int32_t* values, int32_t stride) {
    return ByName(binding, name_hash, KZEffectHandle_SetInts, first_element, count, values, stride);
}

int KZEffectBinding_SetParameterInt(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                    int32_t count, const int32_t* values, int32_t stride) {
    return KZEffectBinding_WriteParameter(binding, name_hash, first_element, count, values, stride);
}

int KZEffectBinding_SetParameterByName(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                       int32_t count, const float* values, int32_t stride) {
    return ByName(binding, name_hash, KZEffectHandle_SetValues, first_element, count, values, stride);
}

int KZEffectBinding_SetParameterMatricesByName(KZEFFECT_BINDING* binding, string_crc name_hash,
                                               int32_t first_element, int32_t count, const float* matrices) {
    return ByName(binding, name_hash, KZEffectHandle_SetMatrices, first_element, count, matrices);
}

int KZEffectBinding_SetParameterWords(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                      int32_t count, const uint32_t* colours) {
    return ByName(binding, name_hash, KZEffectHandle_SetColors, first_element, count, colours);
}

// ---------------------------------------------------------------- getters

int KZEffectHandle_GetValues(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count, float* values,
                             int32_t stride) {
    if (!Usable(handle) || !values) return 0;
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
    if (!parameter->element_size) return 1;
    const uint32_t components = VectorComponents(parameter);
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char* element = ElementAt(handle, first_element + i);
        for (uint32_t k = 0; k < components; ++k)
            values[static_cast<int64_t>(i) * stride + k] =
                static_cast<float>(KZEffect_ReadElement(parameter, element + k * parameter->element_size));
    }
    return 1;
}

int KZEffectHandle_GetColors(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             uint32_t* colours) {
    if (!Usable(handle) || !colours) return 0;
    const uint32_t components = VectorComponents(handle->Parameter());
    for (int32_t i = 0; i < count; ++i) {
        // At most four components fit the caller's floats; the rest read as 0.
        float read[16] = {};
        KZEffectHandle_GetValues(handle, first_element + i, 1, read, 0);
        uint32_t packed = 0;
        for (uint32_t k = 0; k < 4; ++k) packed |= PackComponent(k < components ? read[k] : 0.0f) << (8 * k);
        colours[i] = packed;
    }
    return 1;
}

// ---------------------------------------------------------------- copies

int kzeffect_internal::CopyValue(KZEFFECT_BINDING* target_binding, const KZEFFECT_PARAMETER* target,
                                 KZEFFECT_BINDING* source_binding, const KZEFFECT_PARAMETER* source) {
    KZEFFECT_PARAMETER_LINK* target_link = LinkOf(target_binding->data, target);
    KZEFFECT_PARAMETER_LINK* source_link = LinkOf(source_binding->data, source);
    if (target_link && source_link) {
        LeaveList(target_link);
        std::memcpy(target_link->references, source_link->references, sizeof target_link->references);
        target_link->source = source_link->source;
        if (InList(source_link)) JoinBefore(target_link, NodeOf(source_link));
    }
    const uint32_t elements = static_cast<uint32_t>(std::min(target->array_count, source->array_count));
    const uint32_t rows = std::min(target->rows, source->rows);
    const uint32_t columns = std::min(target->columns, source->columns);
    const uint32_t size = 1u << target->log2_element_size;
    bool changed = false;
    for (uint32_t e = 0; e < elements; ++e)
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c) {
                uint32_t to = 0, from = 0;
                if (!KZEffect_GetElementOffset(target, r, c, e, &to) || !KZEffect_GetElementOffset(source, r, c, e, &from))
                    continue;
                unsigned char* at = target_binding->data + target->offset + to;
                const unsigned char* value = source_binding->data + source->offset + from;
                if (std::memcmp(at, value, size) == 0) continue;
                std::memmove(at, value, size);
                changed = true;
            }
    return Record(target_binding, target, changed);
}

void KZEffectHandle_CopyValue(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source) {
    if (!Usable(target) || !Usable(source)) return;
    CopyValue(target->binding, target->Parameter(), source->binding, source->Parameter());
}

// ---------------------------------------------------------------- tweakable writes

namespace {

using ELEMENT_WRITER = void (*)(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value);

void WriteConverted(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value) {
    KZEffect_WriteElement(parameter, at, value);
}

void WriteRaw(const KZEFFECT_PARAMETER* parameter, unsigned char* at, float value) {
    if (parameter->element_size >= sizeof value) std::memcpy(at, &value, sizeof value);
}

void SetComponents(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count, const float* values,
                   uint32_t components, ELEMENT_WRITER write) {
    if (!Usable(handle) || !values) return;
    const KZEFFECT_PARAMETER* parameter = handle->Parameter();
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

void KZEffectHandle_SetComponents(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                  const float* values, uint32_t components) {
    SetComponents(handle, first_element, count, values, components, WriteConverted);
}

void KZEffectHandle_SetValuesAlternate(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                       const float* values, uint32_t components) {
    SetComponents(handle, first_element, count, values, components, WriteRaw);
}

bool KZEffectHandle_IsShared(const KZEFFECT_HANDLE* handle) {
    if (!Usable(handle)) return false;
    const KZEFFECT_PARAMETER_LINK* link = LinkOf(handle->binding->data, handle->Parameter());
    return link && (link->references[0] != 0 || InList(link));
}

// ---------------------------------------------------------------- shared lists

void KZEffectParameterList_Init(KZEFFECT_PARAMETER_LIST* list) { list->next = list->previous = list; }

void kzeffect_internal::LeaveList(KZEFFECT_PARAMETER_LINK* link) {
    if (!InList(link)) return;
    KZEFFECT_PARAMETER_LIST* node = NodeOf(link);
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->next = node->previous = nullptr;
}

void kzeffect_internal::JoinBefore(KZEFFECT_PARAMETER_LINK* link, KZEFFECT_PARAMETER_LIST* at) {
    KZEFFECT_PARAMETER_LIST* node = NodeOf(link);
    node->next = at;
    node->previous = at->previous;
    at->previous->next = node;
    at->previous = node;
}

int KZEffectHandle_AttachToList(const KZEFFECT_HANDLE* handle, KZEFFECT_PARAMETER_LIST* list) {
    if (!Usable(handle)) return 0;
    KZEFFECT_PARAMETER_LINK* link = LinkOf(handle->binding->data, handle->Parameter());
    if (!link) return 1;
    LeaveList(link);
    link->references[0] = link->references[1] = 0;
    link->source = nullptr;
    if (list) {
        JoinBefore(link, list->next);  // the front
        link->source = handle->binding;
    }
    return 1;
}

int KZEffectBinding_AttachParameterToList(KZEFFECT_BINDING* binding, string_crc name_hash,
                                          KZEFFECT_PARAMETER_LIST* list) {
    return ByName(binding, name_hash, KZEffectHandle_AttachToList, list);
}

int KZEffectParameterList_SetValues(KZEFFECT_PARAMETER_LIST* list, int32_t first_element, int32_t count,
                                    const float* values, int32_t stride) {
    int changed = 0;
    // Members join at the front: the order they joined runs from the back.
    for (KZEFFECT_PARAMETER_LIST* node = list->previous; node != list; node = node->previous) {
        KZEFFECT_PARAMETER_LINK* link = LinkOfNode(node);
        auto* owner = static_cast<KZEFFECT_BINDING*>(link->source);
        const KZEFFECT_PARAMETER* parameter = link->parameter;
        // The member's data block starts where its link lies, less the link's offset.
        KZEFFECT_BINDING view = *owner;
        view.data = reinterpret_cast<unsigned char*>(link) - parameter->binding_offset;
        const KZEFFECT_HANDLE handle{const_cast<KZEFFECT_PARAMETER*>(parameter), &view};
        const int member_changed = KZEffectHandle_SetValues(&handle, first_element, count, values, stride);
        if (member_changed) {
            owner->values_changed = 1;
            if (parameter->flags & KZEFFECT_PARAMETER_EXPRESSION_DRIVEN)
                owner->flags |= KZEFFECT_BINDING_EXPRESSIONS_DIRTY;
        }
        changed |= member_changed;
    }
    return changed;
}

void KZEffectParameterList_Clear(KZEFFECT_PARAMETER_LIST* list) {
    while (list->next != list) {
        KZEFFECT_PARAMETER_LINK* link = LinkOfNode(list->next);
        LeaveList(link);
        link->source = nullptr;
    }
}

// ---------------------------------------------------------------- external sources

int KZEffectHandle_SetExternalSource(const KZEFFECT_HANDLE* handle, const void* source) {
    if (!Usable(handle)) return 0;
    KZEFFECT_PARAMETER_LINK* link = LinkOf(handle->binding->data, handle->Parameter());
    if (!link) return 1;
    LeaveList(link);
    link->references[0] = link->references[1] = 0;
    link->source = const_cast<void*>(source);
    handle->binding->flags |= KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES;
    return 1;
}

const void* KZEffectHandle_GetExternalSource(const KZEFFECT_HANDLE* handle) {
    if (!Usable(handle)) return nullptr;
    const KZEFFECT_PARAMETER_LINK* link = LinkOf(handle->binding->data, handle->Parameter());
    return link && !InList(link) ? link->source : nullptr;
}

int KZEffect_ReadExternalSources(KZEFFECT_BINDING* binding) {
    if (!binding || !binding->effect || !binding->data) return 0;
    int changed = 0;
    const KZEFFECT* effect = binding->effect;
    for (int32_t p = 0; p < effect->parameter_count; ++p) {
        KZEFFECT_PARAMETER* parameter = &effect->parameters[p];
        const KZEFFECT_PARAMETER_LINK* link = LinkOf(binding->data, parameter);
        if (!link || InList(link) || !link->source) continue;
        const KZEFFECT_HANDLE handle{parameter, binding};
        if (parameter->base_type_hash == kFloatType)
            changed |= KZEffectHandle_SetValues(&handle, 0, 1, static_cast<const float*>(link->source), 0);
        else
            changed |= KZEffectHandle_SetInts(&handle, 0, 1, static_cast<const int32_t*>(link->source), 0);
    }
    return changed;
}

int KZEffect_RunExpressions(KZEFFECT_BINDING* binding) { return KZEffectBinding_EvaluateExpressions(binding) ? 1 : 0; }
