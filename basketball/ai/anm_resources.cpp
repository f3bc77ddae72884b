// The AI world's animation resource handlers: single-actor records, pose
// tables (ordinary records addressed by pose index) and multi-actor records,
// each checked against its item and relocated by the animation record code.
#include "basketball/ai/anm_resources.h"

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

void* AnmResource_FindItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size) {
    return KZStaticContext_FindItem(context ? context->package : nullptr, record, KZRESOURCE_SECTION::DRAM, size);
}

namespace {

ANM_ANIMATION* FindItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size) {
    return static_cast<ANM_ANIMATION*>(AnmResource_FindItem(record, context, size));
}

struct LOOKUP {
    KZRESOURCECONTEXT* context;
    string_crc type;
};

// A companion is prepared first when its own turn has not come yet.
ANM_ANIMATION* FindCompanion(string_crc name, void* user) {
    const LOOKUP* lookup = static_cast<LOOKUP*>(user);
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = lookup->context->FindResource(name, lookup->type, &holder, &index);
    uint64_t size = 0;
    ANM_ANIMATION* anim = record ? FindItem(record, holder, &size) : nullptr;
    if (!anim || !anim->data) return nullptr;
    if (record->initialised) return anim;
    if (!Anm_ValidateAnimation(anim, size) || !Anm_RelocateAnimation(anim, nullptr, nullptr)) return nullptr;
    // Prepared here: the handler pass must not take it again.
    record->initialised = 1;
    return anim;
}

// Checks and relocates one record of a type; a header-only record borrows
// the data of its companion of the same type.
bool PrepareRecord(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, string_crc type) {
    uint64_t size = 0;
    ANM_ANIMATION* anim = FindItem(record, context, &size);
    LOOKUP lookup{context, type};
    return anim && Anm_ValidateAnimation(anim, size) && Anm_RelocateAnimation(anim, FindCompanion, &lookup);
}

ANM_MULTI_ANIMATION* FindMultiItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size) {
    return static_cast<ANM_MULTI_ANIMATION*>(AnmResource_FindItem(record, context, size));
}

// The multi-actor record whose participants' data a record borrows,
// prepared first when its turn has not come yet.
ANM_MULTI_ANIMATION* FindMultiCompanion(string_crc name, void* user) {
    KZRESOURCECONTEXT* context = static_cast<LOOKUP*>(user)->context;
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResource(name, ANM_MULTI_ANIMATION_TYPE, &holder, &index);
    uint64_t size = 0;
    ANM_MULTI_ANIMATION* multi = record ? FindMultiItem(record, holder, &size) : nullptr;
    if (!multi) return nullptr;
    if (record->initialised) return multi;
    LOOKUP inner{holder, ANM_MULTI_ANIMATION_TYPE};
    if (!Anm_ValidateMultiAnimation(multi, size) || !Anm_RelocateMultiAnimation(multi, nullptr, &inner)) return nullptr;
    record->initialised = 1;
    return multi;
}

}  // namespace

int ANM_RESOURCE_SINGLE_ACTOR_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                            KZRESOURCECONTEXT* context) {
    if (PrepareRecord(record, context, ANM_ANIMATION_TYPE)) return 1;
    ++refused;
    return 0;
}

int ANM_RESOURCE_SINGLE_ACTOR_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) {
    return 1;
}

int ANM_RESOURCE_POSE_TABLE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                          KZRESOURCECONTEXT* context) {
    if (PrepareRecord(record, context, ANM_POSE_TABLE_TYPE)) return 1;
    ++refused;
    return 0;
}

int ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                              KZRESOURCECONTEXT* context) {
    uint64_t size = 0;
    ANM_MULTI_ANIMATION* multi = FindMultiItem(record, context, &size);
    LOOKUP lookup{context, ANM_MULTI_ANIMATION_TYPE};
    if (multi && Anm_ValidateMultiAnimation(multi, size) &&
        Anm_RelocateMultiAnimation(multi, FindMultiCompanion, &lookup))
        return 1;
    ++refused;
    return 0;
}

ANM_RESOURCE_SINGLE_ACTOR_HANDLER* Anm_GetSingleActorHandler() {
    static ANM_RESOURCE_SINGLE_ACTOR_HANDLER handler;
    return &handler;
}

ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER* Anm_GetMultipleActorHandler() {
    static ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER handler;
    return &handler;
}

ANM_RESOURCE_POSE_TABLE_HANDLER* Anm_GetPoseTableHandler() {
    static ANM_RESOURCE_POSE_TABLE_HANDLER handler;
    return &handler;
}

void Anm_RegisterResourceHandlers() {
    KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
    directory->RegisterHandler(Anm_GetSingleActorHandler());
    directory->RegisterHandler(Anm_GetMultipleActorHandler());
    directory->RegisterHandler(Anm_GetPoseTableHandler());
}

void Anm_UnregisterResourceHandlers() {
    Anm_GetSingleActorHandler()->Unlink();
    Anm_GetMultipleActorHandler()->Unlink();
    Anm_GetPoseTableHandler()->Unlink();
}

KZ_REGISTER_INIT_FUNCTION(Anm_RegisterResourceHandlers, 0);

namespace {

// The prepared item of a record by name and type; null when absent, refused
// or not prepared yet.
void* FindPreparedItem(KZRESOURCECONTEXT* context, string_crc name, string_crc type) {
    if (!context || name == ANM_NULL_NAME) return nullptr;
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResource(name, type, &holder, &index);
    if (!record || !record->initialised) return nullptr;
    uint64_t size = 0;
    return AnmResource_FindItem(record, holder, &size);
}

const ANM_ANIMATION* WithData(const void* item) {
    const auto* anim = static_cast<const ANM_ANIMATION*>(item);
    return anim && Anm_GetData(anim) ? anim : nullptr;
}

}  // namespace

const ANM_ANIMATION* Anm_FindSingleActorAnimation(KZRESOURCECONTEXT* context, string_crc name) {
    return WithData(FindPreparedItem(context, name, ANM_ANIMATION_TYPE));
}

const ANM_ANIMATION* Anm_FindAnimation(KZRESOURCECONTEXT* context, string_crc name, int no_default) {
    if (name == ANM_NULL_NAME) return nullptr;
    const ANM_ANIMATION* found = Anm_FindSingleActorAnimation(context, name);
    return found || no_default ? found : Anm_FindSingleActorAnimation(context, 0);
}

ANM_MULTI_ANIMATION* Anm_FindMultiActorAnimation(KZRESOURCECONTEXT* context, string_crc name) {
    return static_cast<ANM_MULTI_ANIMATION*>(FindPreparedItem(context, name, ANM_MULTI_ANIMATION_TYPE));
}

const ANM_ANIMATION* Anm_FindPoseTable(KZRESOURCECONTEXT* context, string_crc name) {
    return WithData(FindPreparedItem(context, name, ANM_POSE_TABLE_TYPE));
}
