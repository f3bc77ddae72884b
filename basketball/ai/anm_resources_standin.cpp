// Stand-in of the AI world's animation resource handler: only the
// single-actor records, prepared by the animation record code.
#include "basketball/ai/anm_resources.h"

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

// Where a resource's item in a section ends: at the next item of that
// section, or at the section's end.
uint64_t ItemSize(const KZSTATICCONTEXT_FILE* package, const KZSTATICCONTEXT_RESOURCE* record, int32_t section) {
    const uint64_t start = record->Slots()[section];
    const KZSTATICCONTEXT_SECTION* block = package->GetSection(section);
    uint64_t end = block->memory_block + block->size;
    if (start < block->memory_block || start >= end) return 0;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        const KZSTATICCONTEXT_RESOURCE* other = package->GetResource(j);
        if (section >= other->slot_count) continue;
        const uint64_t slot = other->Slots()[section];
        if (slot > start && slot < end && slot != KZSTATICCONTEXT_ABSENT_SLOT) end = slot;
    }
    return end - start;
}

}  // namespace

void* AnmResource_FindItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size) {
    *size = 0;
    KZSTATICCONTEXT_FILE* package = context ? context->package : nullptr;
    if (!package || !record || !record->slots_are_addresses) return nullptr;
    for (int32_t s = 0; s < record->slot_count && s < package->GetSectionCount(); ++s) {
        const uint64_t slot = record->Slots()[s];
        if (package->GetSection(s)->lookup_hash != KZRESOURCE_SECTION::DRAM || !slot ||
            slot == KZSTATICCONTEXT_ABSENT_SLOT)
            continue;
        *size = ItemSize(package, record, s);
        return reinterpret_cast<void*>(slot);
    }
    return nullptr;
}

namespace {

ANM_ANIMATION* FindItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size) {
    return static_cast<ANM_ANIMATION*>(AnmResource_FindItem(record, context, size));
}

struct LOOKUP {
    KZRESOURCECONTEXT* context;
};

// A companion is prepared first when its own turn has not come yet.
ANM_ANIMATION* FindCompanion(string_crc name, void* user) {
    KZRESOURCECONTEXT* context = static_cast<LOOKUP*>(user)->context;
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResource(name, ANM_ANIMATION_TYPE, &holder, &index);
    uint64_t size = 0;
    ANM_ANIMATION* anim = record ? FindItem(record, holder, &size) : nullptr;
    if (!anim || !anim->data) return nullptr;
    if (record->initialised) return anim;
    if (!Anm_ValidateAnimation(anim, size) || !Anm_RelocateAnimation(anim, nullptr, nullptr)) return nullptr;
    // Prepared here: the handler pass must not take it again.
    record->initialised = 1;
    return anim;
}

}  // namespace

int ANM_RESOURCE_SINGLE_ACTOR_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                            KZRESOURCECONTEXT* context) {
    (void)package;
    uint64_t size = 0;
    ANM_ANIMATION* anim = FindItem(record, context, &size);
    LOOKUP lookup{context};
    if (!anim || !Anm_ValidateAnimation(anim, size) || !Anm_RelocateAnimation(anim, FindCompanion, &lookup)) {
        ++refused;
        return 0;
    }
    return 1;
}

int ANM_RESOURCE_SINGLE_ACTOR_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) {
    return 1;
}

ANM_RESOURCE_SINGLE_ACTOR_HANDLER* Anm_GetSingleActorHandler() {
    static ANM_RESOURCE_SINGLE_ACTOR_HANDLER handler;
    return &handler;
}

void Anm_RegisterResourceHandlers() { KZResource_GetGlobal()->RegisterHandler(Anm_GetSingleActorHandler()); }

KZ_REGISTER_INIT_FUNCTION(Anm_RegisterResourceHandlers, 0);

const ANM_ANIMATION* Anm_FindSingleActorAnimation(KZRESOURCECONTEXT* context, string_crc name) {
    if (!context || name == ANM_NULL_NAME) return nullptr;
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResource(name, ANM_ANIMATION_TYPE, &holder, &index);
    if (!record || !record->initialised) return nullptr;
    uint64_t size = 0;
    const ANM_ANIMATION* anim = FindItem(record, holder, &size);
    return anim && Anm_GetData(anim) ? anim : nullptr;
}

const ANM_ANIMATION* Anm_FindAnimation(KZRESOURCECONTEXT* context, string_crc name, int no_default) {
    if (name == ANM_NULL_NAME) return nullptr;
    const ANM_ANIMATION* found = Anm_FindSingleActorAnimation(context, name);
    return found || no_default ? found : Anm_FindSingleActorAnimation(context, 0);
}
