#include "kzlibrary/resource/kzsceneresourcehandler.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzsceneresource.h"

namespace {

// The record's "PTR" cell, or null when it has none.
void** FindCell(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) {
    if (!record || !package || !record->slots_are_addresses) return nullptr;
    for (int32_t s = 0; s < record->slot_count && s < package->GetSectionCount(); ++s)
        if (package->GetSection(s)->lookup_hash == KZRESOURCE_SECTION::PTR && record->Slots()[s])
            return reinterpret_cast<void**>(record->Slots()[s]);
    return nullptr;
}

KZHEAPINTERFACE* FindHeapIn(KZRESOURCEALLOCATOR_SENTINEL* list, string_crc section) {
    KZRESOURCEALLOCATOR* allocator = list ? list->Find(section) : nullptr;
    return allocator ? allocator->GetHeap() : nullptr;
}

// The context's heap for the section, then for its fallback, else the
// process-wide heap.
KZHEAPINTERFACE* ResolveHeap(KZRESOURCECONTEXT* context, const char* name, const char* fallback) {
    for (const char* section : {name, fallback}) {
        const string_crc hash = KZString_CrcNarrow(section, KZSTRING_WHOLE_TEXT);
        if (KZHEAPINTERFACE* heap = FindHeapIn(context ? context->local_allocators : nullptr, hash)) return heap;
        if (KZHEAPINTERFACE* heap = FindHeapIn(context ? context->global_allocators : nullptr, hash)) return heap;
    }
    return KZHeap_GetGlobalHeap();
}

}  // namespace

int KZBINARY_RESOURCEHANDLER::InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                            KZRESOURCECONTEXT* context, int, int) {
    void** cell = FindCell(record, package);
    if (!cell) return 0;
    KZHEAPINTERFACE* dram = ResolveHeap(context, "DRAM", "DRAM_HIGH");
    KZHEAPINTERFACE* vram = ResolveHeap(context, "VRAM", "VRAM_HIGH");
    KZHEAPINTERFACE* temp = ResolveHeap(context, "TEMP", "TEMP_HIGH");
    KZRESOURCE_BINARY binary;
    if (!binary.Open(record, context, temp)) return 0;
    *cell = nullptr;
    if (!factory || !factory->create) return 0;
    const string_crc file_hash = context ? context->allocation_file_hash : 0;
    const int32_t line = context ? static_cast<int32_t>(context->allocation_line) : 0;
    *cell = factory->create(&binary, dram, vram, file_hash, line);
    return *cell ? 1 : 0;
}

int KZBINARY_RESOURCEHANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                     KZRESOURCECONTEXT* context) {
    void** cell = FindCell(record, package);
    if (!cell) return 0;
    if (!*cell) return 1;
    const bool asynchronous = context && KZ_Cast<KZASYNCCONTEXT>(context);
    if (asynchronous && factory && factory->is_in_use && factory->is_in_use(*cell)) return 0;
    if (factory && factory->destroy) factory->destroy(*cell);
    *cell = nullptr;
    return 1;
}

void KZBINARY_RESOURCEHANDLER::Describe(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION*, int32_t, int32_t,
                                        KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) {
    void* object = package ? package->FindSectionData(record, KZRESOURCE_SECTION::DRAM) : nullptr;
    if (object && report && factory && factory->describe) factory->describe(object, report);
}

void KZSCENE_RESOURCEHANDLER::Describe(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION*, int32_t, int32_t,
                                       KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) {
    const auto* scene =
        static_cast<const KZSCENE*>(package ? package->FindSectionData(record, KZRESOURCE_SECTION::DRAM) : nullptr);
    const KZRESOURCE_OBJECT_FACTORY* textures = KZTextureResourceHandler_Get()->factory;
    if (!report || !textures || !textures->describe) return;
    const int32_t count = KZSceneResource_TextureCount(scene);
    for (int32_t i = 0; i < count; ++i)
        if (scene->textures[i]) textures->describe(scene->textures[i], report);
}

int32_t KZSceneResource_TextureCount(const KZSCENE* scene) {
    return scene && scene->textures && scene->texture_count > 0 ? scene->texture_count : 0;
}

KZSCENE_RESOURCEHANDLER_INSTANCE::KZSCENE_RESOURCEHANDLER_INSTANCE(string_crc type, KZRESOURCEHANDLER_SENTINEL* list_value)
    : handler(type), list(list_value) {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 0);
}

KZSCENE_RESOURCEHANDLER_INSTANCE::~KZSCENE_RESOURCEHANDLER_INSTANCE() { handler.Unlink(); }

void KZSCENE_RESOURCEHANDLER_INSTANCE::Init() { (list ? list : KZResource_GetGlobal())->LinkBack(&handler); }

// ---------------------------------------------------------------------------

namespace {

KZTEXTURE_RESOURCEHANDLER_INSTANCE& TextureInstance() {
    static KZTEXTURE_RESOURCEHANDLER_INSTANCE instance;
    return instance;
}
// Scenes and fonts are built by the scene layer's factory from the start.
KZSCENE_RESOURCEHANDLER_INSTANCE& SceneInstance() {
    static KZSCENE_RESOURCEHANDLER_INSTANCE instance;
    static const bool factory_set = (instance.handler.factory = KZScene_GetResourceFactory(), true);
    (void)factory_set;
    return instance;
}
KZFONT_RESOURCEHANDLER_INSTANCE& FontInstance() {
    static KZFONT_RESOURCEHANDLER_INSTANCE instance;
    static const bool factory_set = (instance.handler.factory = KZScene_GetResourceFactory(), true);
    (void)factory_set;
    return instance;
}

// Built during static initialisation so the init list knows them before it runs.
[[maybe_unused]] const bool g_instances_built = (TextureInstance(), SceneInstance(), FontInstance(), true);

}  // namespace

KZTEXTURE_RESOURCEHANDLER* KZTextureResourceHandler_Get() { return &TextureInstance().handler; }
KZSCENE_RESOURCEHANDLER* KZSceneResourceHandler_Get() { return &SceneInstance().handler; }
KZFONT_RESOURCEHANDLER* KZFontResourceHandler_Get() { return &FontInstance().handler; }

void KZResourceHandlers_SetTextureFactory(const KZRESOURCE_OBJECT_FACTORY* factory) {
    KZTextureResourceHandler_Get()->factory = factory;
}

void KZResourceHandlers_SetSceneFactory(const KZRESOURCE_OBJECT_FACTORY* factory) {
    KZSceneResourceHandler_Get()->factory = factory;
    KZFontResourceHandler_Get()->factory = factory;
}
