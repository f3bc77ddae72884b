// Effect bindings by name and by handle: creation and lifetime, lookups,
// parameter values, shared parameter lists and external sources, samplers and
// textures, technique and pass selection, pass render states, annotations.
//
// Everything runs on the game thread. Setters report whether a stored bit
// changed and record the change in the binding, so that an unchanged binding
// costs the display list nothing.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZTEXTURE;
class KZDISPLAYLIST_COMMON;
class KZEFFECT;
struct KZEFFECT_ANNOTATION;
struct KZEFFECT_ANNOTATIONS;
struct KZEFFECT_BINDING;
struct KZEFFECT_PARAMETER;
struct KZEFFECT_PASS;
struct KZEFFECT_SAMPLER_SLOT;
struct KZEFFECT_TECHNIQUE;
struct KZEFFECT_TEXTURE_SLOT;

// {entry, binding}: a parameter, sampler, technique or pass entry (null when
// the lookup failed) and the binding whose data block the operations touch.
struct KZEFFECT_HANDLE {
    void* entry;
    KZEFFECT_BINDING* binding;

    KZEFFECT_PARAMETER* Parameter() const { return static_cast<KZEFFECT_PARAMETER*>(entry); }
    KZEFFECT_TEXTURE_SLOT* Sampler() const { return static_cast<KZEFFECT_TEXTURE_SLOT*>(entry); }
    KZEFFECT_TECHNIQUE* Technique() const { return static_cast<KZEFFECT_TECHNIQUE*>(entry); }
    KZEFFECT_PASS* Pass() const { return static_cast<KZEFFECT_PASS*>(entry); }
};

// A shared parameter list: a circular head, pointing at itself when empty.
struct KZEFFECT_PARAMETER_LIST {
    KZEFFECT_PARAMETER_LIST* next;
    KZEFFECT_PARAMETER_LIST* previous;
};
void KZEffectParameterList_Init(KZEFFECT_PARAMETER_LIST* list);

// ---- creation, copies and lifetime

// Starts the effect registry (pending effects, waiting sampler slots).
void KZEffect_InitModule();
// Builds the effects of every binding made before the device started (last
// made first); afterwards new bindings build their effect at once.
void KZEffect_CreateDeviceObjects();
// Whether KZEffect_CreateDeviceObjects has run.
bool KZEffect_HasDeviceStarted();
// Frees every effect the registry built and forgets it started (tests and
// shutdown; bindings over those effects must be gone). The shutdown hook runs
// first, while the effects still live.
void KZEffect_ShutdownModule();
// Owners of bindings that live as long as the program (the built-in effects,
// the game's own materials) release them here before their effects are
// freed, and make them again when next asked for. Adding a hook twice keeps
// one; false when no room is left.
bool KZEffect_AddShutdownHook(void (*release_bindings)());

// A binding over an effect package in memory (a ZIP archive holding
// "metadata.json" and the files it names). The package must stay while the
// effect lives.
KZEFFECT_BINDING* KZEffectBinding_Init(KZEFFECT_BINDING* binding, const void* package, uint32_t package_size,
                                       string_crc source_file_hash, int source_line);
KZEFFECT_BINDING* KZEffectBinding_InitInPlace(KZEFFECT_BINDING* binding, string_crc id, string_crc effect_name,
                                              KZEFFECT* effect, unsigned char* data,
                                              KZEFFECT_ANNOTATIONS* annotations, uint32_t creation_flag);
// Points every link, slot and the owner word of a data block at the binding.
void KZEffect_AttachDataBlock(KZEFFECT* effect, KZEFFECT_BINDING* binding);
void KZEffectBinding_Clone(const KZEFFECT_BINDING* source, KZEFFECT_BINDING* target, unsigned char* data);
void KZEffectBinding_CopyFrom(KZEFFECT_BINDING* target, const KZEFFECT_BINDING* source, int skip_source_excluded,
                              int skip_target_excluded, int copy_values, int copy_samplers, int copy_techniques);
// Asked for (type hash, name hash, second key, context); answers an object or null.
using KZEFFECT_RESOLVER = void* (*)(string_crc type_hash, string_crc name_hash, string_crc second_key,
                                    void* context);
void KZEffectBinding_ResolveReferences(KZEFFECT_BINDING* binding, KZEFFECT_RESOLVER resolver, void* context);
void KZEffectBinding_Reset(KZEFFECT_BINDING* binding);
void KZEffectBinding_Release(KZEFFECT_BINDING* binding);
void KZEffectBinding_ForgetDeviceObject(KZEFFECT_BINDING* binding, int flag);
// How DeviceObject is released (set by the module that makes it).
void KZEffect_SetDeviceObjectRelease(void (*release)(void* device_object));

// ---- lookups
KZEFFECT_HANDLE KZEffectBinding_GetParameterHandleByIndex(KZEFFECT_BINDING* binding, int32_t index);
KZEFFECT_HANDLE KZEffectBinding_GetParameterHandle(KZEFFECT_BINDING* binding, string_crc name_hash);
int KZEffectBinding_FindParameter(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out);
KZEFFECT_HANDLE KZEffectBinding_GetSamplerHandleByIndex(KZEFFECT_BINDING* binding, int32_t index);
KZEFFECT_HANDLE KZEffectBinding_GetSamplerHandle(KZEFFECT_BINDING* binding, string_crc name_hash);
int KZEffectBinding_FindSampler(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out);
KZEFFECT_HANDLE KZEffectBinding_GetTechniqueHandleByIndex(KZEFFECT_BINDING* binding, int32_t index);
int KZEffectBinding_FindTechnique(KZEFFECT_BINDING* binding, string_crc id_hash, KZEFFECT_HANDLE* out);
KZEFFECT_HANDLE KZEffectTechniqueHandle_GetPassHandleByIndex(const KZEFFECT_HANDLE* technique, int32_t index);
int KZEffectTechniqueHandle_FindPass(const KZEFFECT_HANDLE* technique, string_crc id_hash, KZEFFECT_HANDLE* out);
KZEFFECT_HANDLE KZEffectBinding_GetCurrentTechniqueHandle(KZEFFECT_BINDING* binding);
KZEFFECT_ANNOTATION* KZEffectBinding_FindAnnotation(const KZEFFECT_BINDING* binding, string_crc name_hash);
// The pass to draw in the list (null list: the first active pass), or null.
const KZEFFECT_PASS* KZEffectBinding_SelectPass(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list);
KZEFFECT_HANDLE KZEffectBinding_GetPassHandleForDisplayList(KZEFFECT_BINDING* binding,
                                                            const KZDISPLAYLIST_COMMON* list);
const KZEFFECT_PASS* KZEffectBinding_GetPass(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list);

// ---- parameter values (stride: 4-byte units between the caller's elements)
int KZEffectHandle_SetValues(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             const float* values, int32_t stride);
int KZEffectHandle_SetBools(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                            const int32_t* values, int32_t stride);
int KZEffectHandle_SetInts(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                           const int32_t* values, int32_t stride);
int KZEffectHandle_SetElement(const KZEFFECT_HANDLE* handle, double value, int32_t row, int32_t column,
                              int32_t element);
int KZEffectHandle_SetColors(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             const uint32_t* colours);
int KZEffectHandle_SetMatrices(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                               const float* matrices);
int KZEffectBinding_SetParameterBoolsByName(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                            int32_t count, const int32_t* values, int32_t stride);
int KZEffectBinding_WriteParameter(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                   int32_t count, const int32_t* values, int32_t stride);
int KZEffectBinding_SetParameterInt(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                    int32_t count, const int32_t* values, int32_t stride);
int KZEffectBinding_SetParameterByName(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                       int32_t count, const float* values, int32_t stride);
int KZEffectBinding_SetParameterMatricesByName(KZEFFECT_BINDING* binding, string_crc name_hash,
                                               int32_t first_element, int32_t count, const float* matrices);
int KZEffectBinding_SetParameterWords(KZEFFECT_BINDING* binding, string_crc name_hash, int32_t first_element,
                                      int32_t count, const uint32_t* colours);
int KZEffectHandle_GetValues(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count, float* values,
                             int32_t stride);
int KZEffectHandle_GetColors(const KZEFFECT_HANDLE* handle, int32_t first_element, int32_t count,
                             uint32_t* colours);
void KZEffectHandle_CopyValue(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source);
// Writes the first `components` values of one element set each, leaving the
// parameter's further components as they were (tweakable values).
void KZEffectHandle_SetComponents(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                  const float* values, uint32_t components);
// The same through the raw writer: each value's 32-bit pattern is stored as
// it is, whatever the element type.
void KZEffectHandle_SetValuesAlternate(const KZEFFECT_HANDLE* handle, uint32_t first_element, uint32_t count,
                                       const float* values, uint32_t components);
// True when the parameter takes its value from elsewhere: a shared list or a
// named reference.
bool KZEffectHandle_IsShared(const KZEFFECT_HANDLE* handle);

// ---- shared lists and external sources
int KZEffectHandle_AttachToList(const KZEFFECT_HANDLE* handle, KZEFFECT_PARAMETER_LIST* list);
int KZEffectBinding_AttachParameterToList(KZEFFECT_BINDING* binding, string_crc name_hash,
                                          KZEFFECT_PARAMETER_LIST* list);
int KZEffectParameterList_SetValues(KZEFFECT_PARAMETER_LIST* list, int32_t first_element, int32_t count,
                                    const float* values, int32_t stride);
void KZEffectParameterList_Clear(KZEFFECT_PARAMETER_LIST* list);
int KZEffectHandle_SetExternalSource(const KZEFFECT_HANDLE* handle, const void* source);
const void* KZEffectHandle_GetExternalSource(const KZEFFECT_HANDLE* handle);
// Re-reads element 0 of every externally sourced parameter; 1 when a value changed.
int KZEffect_ReadExternalSources(KZEFFECT_BINDING* binding);
// Runs the effect's expression programs over the data block; 1 when a value changed.
int KZEffect_RunExpressions(KZEFFECT_BINDING* binding);

// ---- samplers and textures
int KZEffect_SetSamplerTexture(const KZEFFECT_TEXTURE_SLOT* sampler, unsigned char* data, KZTEXTURE* texture);
int KZEffectBinding_SetTextureByName(KZEFFECT_BINDING* binding, string_crc name_hash, KZTEXTURE* texture);
int KZEffectSamplerHandle_SetState(const KZEFFECT_HANDLE* sampler, uint32_t state, uint32_t value);
int KZEffectSamplerHandle_SetMagFilter(const KZEFFECT_HANDLE* sampler, uint32_t value);
int KZEffectSamplerHandle_SetMinFilter(const KZEFFECT_HANDLE* sampler, uint32_t value);
int KZEffectSampler_SetProperty(const KZEFFECT_HANDLE* sampler, uint32_t state, uint32_t value);
int KZEffectBinding_SetMinMipLevelByName(KZEFFECT_BINDING* binding, string_crc name_hash, uint32_t value);
int KZEffectBinding_SetMaxMipLevelByName(KZEFFECT_BINDING* binding, string_crc name_hash, uint32_t value);
int KZEffectBinding_SetSamplerStateAll(KZEFFECT_BINDING* binding, uint32_t state, uint32_t value);
uint32_t KZEffectSamplerHandle_GetState(const KZEFFECT_HANDLE* sampler, uint32_t state);
void KZEffectSamplerHandle_CopyFrom(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source,
                                    int exclude_source_declared, int exclude_target_declared);
// Texture side (called by the texture module under the texture-binding lock):
// the slot loses its texture, or its owner learns the texture's defaults changed.
void KZEffectBindingNode_DropTexture(KZEFFECT_SAMPLER_SLOT* slot, KZTEXTURE* texture);
void KZEffectBindingNode_MarkChanged(KZEFFECT_SAMPLER_SLOT* slot);
// The next slot in the texture's ring of user slots.
KZEFFECT_SAMPLER_SLOT* KZEffectBindingNode_Next(const KZEFFECT_SAMPLER_SLOT* slot);

// ---- techniques, passes and render states
void KZEffectBinding_SelectTechnique(KZEFFECT_BINDING* binding, string_crc id_hash);
void KZEffectBinding_SelectTechniqueByIndex(KZEFFECT_BINDING* binding, int32_t index);
void KZEffectTechniqueHandle_SelectPass(const KZEFFECT_HANDLE* technique, string_crc id_hash);
void KZEffectBinding_RebuildActivePasses(KZEFFECT_BINDING* binding);
int KZEffectPassHandle_SetState(const KZEFFECT_HANDLE* pass, uint32_t state, uint32_t value);
uint32_t KZEffectPassHandle_GetState(const KZEFFECT_HANDLE* pass, uint32_t state, int* flag);
int KZEffectPassHandle_SetBlendMode(const KZEFFECT_HANDLE* pass, int32_t mode);
int KZEffectBinding_SetStateAll(KZEFFECT_BINDING* binding, uint32_t state, uint32_t value);
int KZEffectBinding_SetBlendPresetAll(KZEFFECT_BINDING* binding, int32_t mode);
int KZEffectBinding_SetColorWriteAll(KZEFFECT_BINDING* binding, int32_t channel, int enable);
