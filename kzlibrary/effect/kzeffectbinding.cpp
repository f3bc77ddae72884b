// Effect bindings: creation from packages (at once or when the device
// starts), in-place initialisation, clones and copies, resolving named
// references, release, lookups and annotations.
#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_internal.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/thread/kzcriticalsection.h"

using namespace kzeffect_internal;

namespace {

// The files of an effect package, by name.
class PACKAGE_FILES : public KZEFFECT_FILES {
public:
    explicit PACKAGE_FILES(KZSCENE_BINARY* binary) : binary_(binary) {}
    const void* GetFile(const char* name, uint64_t* size) override {
        return binary_->GetFile(KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT), size);
    }

private:
    KZSCENE_BINARY* binary_;
};

// An effect made from a package for a binding: the effect itself (first, so
// the record serves as the effect), the open package, and what to build.
struct EXTERN_FX {
    KZEFFECT effect;
    KZSCENE_BINARY package;
    KZEFFECT_BINDING* binding = nullptr;
    const void* bytes = nullptr;
    uint32_t size = 0;
    EXTERN_FX* next_pending = nullptr;
    EXTERN_FX* next_made = nullptr;
};

struct REGISTRY {
    EXTERN_FX* pending = nullptr;  // last pushed first
    EXTERN_FX* made = nullptr;     // every record, for shutdown
    bool started = false;
    void (*release_device_object)(void*) = nullptr;
    void (*shutdown_hooks[8])() = {};
};
REGISTRY g_registry;

// Builds the record's effect and its binding's data block; the binding keeps
// no effect when the package is bad.
void BuildExternFx(EXTERN_FX* fx) {
    KZEFFECT_BINDING* binding = fx->binding;
    if (!fx->package.Open(fx->bytes, fx->size, nullptr)) return;
    const JSON_VALUE_NODE* metadata = fx->package.GetMetadata();
    const JSON_VALUE_NODE* node = metadata && metadata->GetType() == JSON_VALUE_NODE::OBJECT && metadata->GetChildCount()
                                      ? metadata->GetChild(0)
                                      : nullptr;
    PACKAGE_FILES files(&fx->package);
    if (!node || !fx->effect.Create(node, &files, nullptr, nullptr)) return;
    KZEFFECT* effects[1] = {&fx->effect};
    const JSON_VALUE_NODE* nodes[1] = {node};
    const KZEFFECT_LIST list{effects, 1, nodes};
    KZEFFECT_BINDING built{};
    if (!KZEffectBinding_InitFromDescription(&built, node, nullptr, &list)) return;
    const uint8_t settings = built.flags & KZEFFECT_BINDING_CREATION_FLAG;
    KZEffectBinding_InitInPlace(binding, 0, fx->effect.name_hash, &fx->effect, built.data, nullptr,
                                settings ? 1u : 0u);
    binding->technique_mask = built.technique_mask;
    binding->heap = built.heap;
    // Static bindings always draw from per-frame snapshots.
    binding->flags &= static_cast<uint8_t>(~KZEFFECT_BINDING_IN_PLACE);
}

}  // namespace

// ---------------------------------------------------------------- registry

void KZEffect_InitModule() { KZTexture_GetBindingLock(); }

bool KZEffect_HasDeviceStarted() { return g_registry.started; }

void KZEffect_CreateDeviceObjects() {
    if (g_registry.started) return;
    g_registry.started = true;
    KZEffect_TakeDefaultsOfWaitingSlots();
    while (EXTERN_FX* fx = g_registry.pending) {
        g_registry.pending = fx->next_pending;
        BuildExternFx(fx);
    }
}

bool KZEffect_AddShutdownHook(void (*release_bindings)()) {
    for (auto& hook : g_registry.shutdown_hooks) {
        if (hook == release_bindings) return true;
        if (!hook) {
            hook = release_bindings;
            return true;
        }
    }
    return false;
}

void KZEffect_ShutdownModule() {
    for (auto* hook : g_registry.shutdown_hooks)
        if (hook) hook();
    while (EXTERN_FX* fx = g_registry.made) {
        g_registry.made = fx->next_made;
        fx->~EXTERN_FX();
        KZHeap_Free(fx);
    }
    g_registry.pending = nullptr;
    g_registry.started = false;
}

void KZEffect_SetDeviceObjectRelease(void (*release)(void*)) { g_registry.release_device_object = release; }

// ---------------------------------------------------------------- creation

KZEFFECT_BINDING* KZEffectBinding_Init(KZEFFECT_BINDING* binding, const void* package, uint32_t package_size,
                                       string_crc source_file_hash, int source_line) {
    if (!binding) return nullptr;
    std::memset(binding, 0, sizeof *binding);
    binding->flags = KZEFFECT_BINDING_IN_PLACE;
    binding->technique_mask = -1;
    if (!package || !package_size) return binding;
    void* storage = KZHeap_Allocate(sizeof(EXTERN_FX), source_file_hash, source_line, alignof(EXTERN_FX), 1);
    if (!storage) return binding;
    auto* fx = new (storage) EXTERN_FX;
    fx->binding = binding;
    fx->bytes = package;
    fx->size = package_size;
    fx->next_made = g_registry.made;
    g_registry.made = fx;
    if (g_registry.started) {
        BuildExternFx(fx);
    } else {
        fx->next_pending = g_registry.pending;
        g_registry.pending = fx;
    }
    return binding;
}

KZEFFECT_BINDING* KZEffectBinding_InitInPlace(KZEFFECT_BINDING* binding, string_crc id, string_crc effect_name,
                                              KZEFFECT* effect, unsigned char* data,
                                              KZEFFECT_ANNOTATIONS* annotations, uint32_t creation_flag) {
    binding->id = id;
    binding->reserved_word = 0;
    binding->effect_name = effect_name;
    binding->effect = effect;
    binding->data = data;
    binding->annotations = annotations;
    binding->active_passes = nullptr;
    binding->frame_stamp = 0;
    binding->snapshot_offset = 0;
    binding->device_object = nullptr;
    binding->flags = static_cast<uint8_t>(KZEFFECT_BINDING_IN_PLACE |
                                          ((creation_flag & 1) ? KZEFFECT_BINDING_CREATION_FLAG : 0));
    binding->low_technique = binding->high_technique = 0;
    binding->samplers_changed = binding->states_changed = binding->values_changed = 1;
    binding->technique_mask = -1;
    if (effect && data) {
        KZEffect_AttachDataBlock(effect, binding);
        KZEffectBinding_RebuildActivePasses(binding);
    }
    return binding;
}

void KZEffect_AttachDataBlock(KZEFFECT* effect, KZEFFECT_BINDING* binding) {
    unsigned char* data = binding->data;
    if (!effect || !data) return;
    if (effect->technique_count == 0 || effect->techniques[0].enable_offset) SetOwner(data, binding);
    for (int32_t p = 0; p < effect->parameter_count; ++p)
        if (KZEFFECT_PARAMETER_LINK* link = LinkOf(data, &effect->parameters[p])) {
            link->next = link->previous = nullptr;
            link->parameter = &effect->parameters[p];
        }
    KZSCOPEDLOCK lock(KZTexture_GetBindingLock());
    for (int32_t s = 0; s < effect->slot_count; ++s)
        InitSlot(SlotOf(data, &effect->slots[s]), &effect->slots[s], binding);
}

void KZEffectBinding_Clone(const KZEFFECT_BINDING* source, KZEFFECT_BINDING* target, unsigned char* data) {
    *target = *source;
    target->data = data;
    KZEFFECT* effect = source->effect;
    if (effect && data && source->data) {
        std::memcpy(data, source->data, effect->block_size);
        SetOwner(data, target);
        KZEffectBinding_RebuildActivePasses(target);
        for (int32_t p = 0; p < effect->parameter_count; ++p) {
            KZEFFECT_PARAMETER_LINK* mine = LinkOf(data, &effect->parameters[p]);
            KZEFFECT_PARAMETER_LINK* theirs = LinkOf(source->data, &effect->parameters[p]);
            if (!mine) continue;
            mine->next = mine->previous = nullptr;
            if (InList(theirs)) JoinBefore(mine, NodeOf(theirs));
        }
        KZSCOPEDLOCK lock(KZTexture_GetBindingLock());
        for (int32_t s = 0; s < effect->slot_count; ++s) {
            KZEFFECT_SAMPLER_SLOT* slot = SlotOf(data, &effect->slots[s]);
            KZTEXTURE* texture = slot->texture;
            InitSlot(slot, &effect->slots[s], target);
            if (texture) SetSlotTexture(slot, texture, target);
        }
    }
    target->frame_stamp = 0;
    target->snapshot_offset = 0;
    target->samplers_changed = target->states_changed = target->values_changed = 1;
    if (effect && effect->expression_count) target->flags |= KZEFFECT_BINDING_EXPRESSIONS_DIRTY;
    if (KZGraphics_GetDevice()) target->device_object = nullptr;
}

void KZEffectBinding_CopyFrom(KZEFFECT_BINDING* target, const KZEFFECT_BINDING* source, int skip_source_excluded,
                              int skip_target_excluded, int copy_values, int copy_samplers, int copy_techniques) {
    constexpr uint8_t kCarried = KZEFFECT_BINDING_IN_PLACE | KZEFFECT_BINDING_SCENE_FLAG;
    target->flags = static_cast<uint8_t>((target->flags & ~kCarried) | (source->flags & kCarried));
    target->technique_mask = source->technique_mask;
    target->annotations = source->annotations;
    KZEFFECT* effect = target->effect;
    if (!effect || !target->data) return;
    auto* from = const_cast<KZEFFECT_BINDING*>(source);
    constexpr uint32_t kExcludedParameter = 0x40;
    if (copy_values && effect->parameter_count) {
        for (int32_t p = 0; p < effect->parameter_count; ++p) {
            const KZEFFECT_PARAMETER* mine = &effect->parameters[p];
            if (skip_target_excluded && (mine->flags & kExcludedParameter)) continue;
            KZEFFECT_HANDLE theirs = KZEffectBinding_GetParameterHandle(from, mine->name_hash);
            if (!theirs.entry || (skip_source_excluded && (theirs.Parameter()->flags & kExcludedParameter))) continue;
            CopyValue(target, mine, from, theirs.Parameter());
        }
    }
    if (copy_samplers) {
        for (int32_t s = 0; s < effect->slot_count; ++s) {
            KZEFFECT_TEXTURE_SLOT* mine = &effect->slots[s];
            if (skip_target_excluded && (mine->packed & 1)) continue;
            KZEFFECT_HANDLE theirs = KZEffectBinding_GetSamplerHandle(from, mine->name_hash);
            if (!theirs.entry || (skip_source_excluded && (theirs.Sampler()->packed & 1))) continue;
            const KZEFFECT_HANDLE target_handle{mine, target};
            CopySampler(&target_handle, &theirs, skip_source_excluded, skip_target_excluded);
        }
    }
    if (copy_techniques && source->effect && source->data) {
        for (int32_t t = 0; t < effect->technique_count; ++t) {
            const KZEFFECT_TECHNIQUE& mine = effect->techniques[t];
            KZEFFECT_HANDLE theirs;
            if (!KZEffectBinding_FindTechnique(from, mine.name_hash, &theirs)) continue;
            WriteWord(target->data, mine.enable_offset, ReadWord(source->data, theirs.Technique()->enable_offset));
            for (int32_t p = 0; p < mine.pass_count; ++p) {
                KZEFFECT_HANDLE their_pass;
                if (!KZEffectTechniqueHandle_FindPass(&theirs, mine.passes[p].name_hash, &their_pass)) continue;
                std::memcpy(AreaOf(target->data, &mine.passes[p]), AreaOf(source->data, their_pass.Pass()),
                            sizeof(KZEFFECT_PASS_DATA));
            }
        }
    }
    KZEffectBinding_RebuildActivePasses(target);
}

void KZEffectBinding_ResolveReferences(KZEFFECT_BINDING* binding, KZEFFECT_RESOLVER resolver, void* context) {
    if (!binding || !resolver) return;
    auto* found = static_cast<KZEFFECT*>(resolver(KZEFFECT::ClassId, binding->effect_name, 0, context));
    if (found && found != binding->effect) {
        binding->effect = found;
        KZEffect_AttachDataBlock(found, binding);
        KZEffectBinding_RebuildActivePasses(binding);
    }
    KZEFFECT* effect = binding->effect;
    if (!effect || !binding->data) return;
    for (int32_t p = 0; p < effect->parameter_count; ++p) {
        const KZEFFECT_PARAMETER* parameter = &effect->parameters[p];
        KZEFFECT_PARAMETER_LINK* link = LinkOf(binding->data, parameter);
        if (!link) continue;
        const string_crc first = link->references[0] ? link->references[0] : parameter->default_reference_hash;
        const string_crc second = link->references[1];
        if (!first && !second) continue;
        void* source = resolver(parameter->resolver_type_hash, first, second, context);
        if (!source) continue;
        link->source = source;
        binding->flags |= KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES;
        if (parameter->flags & KZEFFECT_PARAMETER_EXPRESSION_DRIVEN)
            binding->flags |= KZEFFECT_BINDING_SOURCES_DRIVE_EXPRESSIONS;
    }
    for (int32_t s = 0; s < effect->slot_count; ++s) {
        KZEFFECT_SAMPLER_SLOT* slot = SlotOf(binding->data, &effect->slots[s]);
        if (slot->texture_hash && !slot->texture) {
            auto* texture = static_cast<KZTEXTURE*>(resolver(KZTEXTURE::ClassId, slot->texture_hash, 0, context));
            if (texture) KZEffect_SetSamplerTexture(&effect->slots[s], binding->data, texture);
        }
        if (!slot->texture_hash || !slot->texture) KZEffect_SetSamplerTexture(&effect->slots[s], binding->data, nullptr);
    }
}

// ---------------------------------------------------------------- release

namespace {

void WaitAndReleaseDeviceObject(KZEFFECT_BINDING* binding) {
    if (binding->frame_stamp) KZScreen_WaitForFence(binding->frame_stamp);
    if (binding->effect && KZGraphics_GetDevice() && binding->device_object) {
        if (g_registry.release_device_object) g_registry.release_device_object(binding->device_object);
        binding->device_object = nullptr;
    }
}

void FreeAnnotations(KZEFFECT_ANNOTATIONS* annotations) {
    if (!annotations) return;
    for (int32_t i = 0; i < annotations->count; ++i)
        if (annotations->entries[i].kind == KZEFFECT_ANNOTATION_TEXT && annotations->entries[i].value.text)
            KZHeap_Free(annotations->entries[i].value.text);
    KZHeap_Free(annotations);
}

}  // namespace

void KZEffectBinding_Reset(KZEFFECT_BINDING* binding) {
    if (!binding) return;
    WaitAndReleaseDeviceObject(binding);
    DetachSlotsAndLinks(binding);
    std::memset(binding, 0, sizeof *binding);
}

void KZEffectBinding_Release(KZEFFECT_BINDING* binding) {
    if (!binding) return;
    WaitAndReleaseDeviceObject(binding);
    DetachSlotsAndLinks(binding);
    if (binding->data) SetOwner(binding->data, nullptr);
    if (!(binding->flags & KZEFFECT_BINDING_BORROWED_STORAGE)) {
        if (binding->data) binding->heap ? binding->heap->Free(binding->data, KZ_FILE_HASH, __LINE__)
                                         : KZHeap_Free(binding->data);
        FreeAnnotations(binding->annotations);
        // Forgetting what was freed makes a second release harmless.
        binding->data = nullptr;
        binding->annotations = nullptr;
        binding->active_passes = nullptr;
    }
}

void KZEffectBinding_ForgetDeviceObject(KZEFFECT_BINDING* binding, int flag) {
    if (binding && flag && binding->effect && KZGraphics_GetDevice()) binding->device_object = nullptr;
}

// ---------------------------------------------------------------- lookups

namespace {

bool Ready(const KZEFFECT_BINDING* binding) { return binding && binding->effect; }

}  // namespace

KZEFFECT_HANDLE KZEffectBinding_GetParameterHandleByIndex(KZEFFECT_BINDING* binding, int32_t index) {
    return {&binding->effect->parameters[index], binding};
}

KZEFFECT_HANDLE KZEffectBinding_GetParameterHandle(KZEFFECT_BINDING* binding, string_crc name_hash) {
    KZEFFECT_HANDLE handle{nullptr, binding};
    if (Ready(binding)) handle.entry = binding->effect->FindParameter(name_hash);
    return handle;
}

int KZEffectBinding_FindParameter(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out) {
    *out = KZEffectBinding_GetParameterHandle(binding, name_hash);
    return out->entry ? 1 : 0;
}

KZEFFECT_HANDLE KZEffectBinding_GetSamplerHandleByIndex(KZEFFECT_BINDING* binding, int32_t index) {
    return {&binding->effect->slots[index], binding};
}

KZEFFECT_HANDLE KZEffectBinding_GetSamplerHandle(KZEFFECT_BINDING* binding, string_crc name_hash) {
    KZEFFECT_HANDLE handle{nullptr, binding};
    if (!Ready(binding)) return handle;
    for (int32_t s = 0; s < binding->effect->slot_count && !handle.entry; ++s) {
        KZEFFECT_TEXTURE_SLOT& slot = binding->effect->slots[s];
        if (slot.name_hash == name_hash || slot.texture_hash == name_hash) handle.entry = &slot;
    }
    return handle;
}

int KZEffectBinding_FindSampler(KZEFFECT_BINDING* binding, string_crc name_hash, KZEFFECT_HANDLE* out) {
    *out = KZEffectBinding_GetSamplerHandle(binding, name_hash);
    return out->entry ? 1 : 0;
}

KZEFFECT_HANDLE KZEffectBinding_GetTechniqueHandleByIndex(KZEFFECT_BINDING* binding, int32_t index) {
    return {&binding->effect->techniques[index], binding};
}

int KZEffectBinding_FindTechnique(KZEFFECT_BINDING* binding, string_crc id_hash, KZEFFECT_HANDLE* out) {
    *out = {nullptr, binding};
    if (!Ready(binding)) return 0;
    for (int32_t t = 0; t < binding->effect->technique_count; ++t)
        if (binding->effect->techniques[t].name_hash == id_hash) {
            out->entry = &binding->effect->techniques[t];
            return 1;
        }
    return 0;
}

KZEFFECT_HANDLE KZEffectTechniqueHandle_GetPassHandleByIndex(const KZEFFECT_HANDLE* technique, int32_t index) {
    return {&technique->Technique()->passes[index], technique->binding};
}

int KZEffectTechniqueHandle_FindPass(const KZEFFECT_HANDLE* technique, string_crc id_hash, KZEFFECT_HANDLE* out) {
    *out = {nullptr, technique ? technique->binding : nullptr};
    if (!technique || !technique->entry) return 0;
    const KZEFFECT_TECHNIQUE* entry = technique->Technique();
    for (int32_t p = 0; p < entry->pass_count; ++p)
        if (entry->passes[p].name_hash == id_hash) {
            out->entry = &entry->passes[p];
            return 1;
        }
    return 0;
}

KZEFFECT_HANDLE KZEffectBinding_GetCurrentTechniqueHandle(KZEFFECT_BINDING* binding) {
    KZEFFECT_HANDLE handle{nullptr, binding};
    if (!Ready(binding) || !binding->data || !binding->effect->technique_count) return handle;
    const KZEFFECT* effect = binding->effect;
    for (int32_t t = binding->low_technique; t <= binding->high_technique && t < effect->technique_count; ++t)
        if (ReadWord(binding->data, effect->techniques[t].enable_offset)) {
            handle.entry = &effect->techniques[t];
            return handle;
        }
    handle.entry = &effect->techniques[0];
    return handle;
}

KZEFFECT_ANNOTATION* KZEffectBinding_FindAnnotation(const KZEFFECT_BINDING* binding, string_crc name_hash) {
    if (!binding || !binding->annotations) return nullptr;
    for (int32_t i = 0; i < binding->annotations->count; ++i)
        if (binding->annotations->entries[i].name_hash == name_hash) return &binding->annotations->entries[i];
    return nullptr;
}
