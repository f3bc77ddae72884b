#include "basketball/ai/collision_registry.h"

#include "basketball/ai/collision_data.h"

#include <cstring>

#include "basketball/ai/collision_resource.h"
#include "common/main/loadingthread.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

struct REGISTERED_RESOURCE {
    const uint8_t* resource = nullptr;
    const KZMATRIX* transform = nullptr;
};

struct DYNAMIC_SPHERE {
    KZVECTOR4 centre{};
    float radius = 0.0f;
    bool active = false;
};

struct DYNAMIC_BOX {
    KZVECTOR4 corners[2]{};
    bool active = false;
};

struct COLLISION_REGISTRY {
    const uint8_t* fixed[COL_FIXED_RESOURCE_COUNT] = {};
    REGISTERED_RESOURCE registered[COL_REGISTERED_RESOURCE_COUNT];
    DYNAMIC_SPHERE spheres[COL_DYNAMIC_SHAPE_COUNT];
    DYNAMIC_BOX boxes[COL_DYNAMIC_SHAPE_COUNT];
};

COLLISION_REGISTRY g_registry;

// The query's position among the dynamic shapes: which family and slot it
// stands on once the resources are walked.
constexpr int32_t kPhaseResources = 0;
constexpr int32_t kPhaseSpheres = 1;
constexpr int32_t kPhaseBoxes = 2;

bool IsDynamicSlot(int32_t slot) { return slot >= 0 && slot < COL_DYNAMIC_SHAPE_COUNT; }

// The first occupied registered slot at or after `from`.
bool SeekRegistered(COLLISION_RESOURCE_ITERATOR* iterator, int32_t from) {
    for (int32_t i = from; i < COL_REGISTERED_RESOURCE_COUNT; ++i) {
        if (!g_registry.registered[i].resource) continue;
        *iterator = {g_registry.registered[i].resource, g_registry.registered[i].transform, 1, i};
        return true;
    }
    *iterator = {};
    return false;
}

// The first fixed slot at or after `from`, then the registry from its start.
bool SeekFixed(COLLISION_RESOURCE_ITERATOR* iterator, int32_t from) {
    for (int32_t i = from; i < COL_FIXED_RESOURCE_COUNT; ++i) {
        if (!g_registry.fixed[i]) continue;
        *iterator = {g_registry.fixed[i], nullptr, 0, i};
        return true;
    }
    return SeekRegistered(iterator, 0);
}

// The first primitive of the iterator's resource at or after `from` whose
// kind the mask selects, walking on through the later resources.
bool SeekPrimitive(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask, int32_t from, bool have_resource) {
    for (bool more = have_resource; more; more = Col_NextCollisionResource(&query->iterator)) {
        const uint8_t* resource = query->iterator.resource;
        for (int32_t n = from; n < CollisionResource_GetPrimitiveCount(resource); ++n) {
            const uint8_t* primitive = CollisionResource_GetPrimitive(resource, n);
            uint32_t kind = 0;
            std::memcpy(&kind, primitive, sizeof(kind));
            kind &= 31u;
            if (!(mask & (1u << kind))) continue;
            query->kind = COLLISION_QUERY_PRIMITIVE;
            query->primitive = primitive;
            query->transform = query->iterator.transform;
            query->index = n;
            return true;
        }
        from = 0;
    }
    return false;
}

bool SeekSphere(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask, int32_t from) {
    if (!(mask & COL_QUERY_DYNAMIC_SPHERES)) return false;
    for (int32_t slot = from; slot < COL_DYNAMIC_SHAPE_COUNT; ++slot) {
        const DYNAMIC_SPHERE& sphere = g_registry.spheres[slot];
        if (!sphere.active) continue;
        query->kind = COLLISION_QUERY_SPHERE;
        query->centre = sphere.centre;
        query->radius = sphere.radius;
        query->index = slot;
        return true;
    }
    return false;
}

bool SeekBox(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask, int32_t from) {
    if (!(mask & COL_QUERY_DYNAMIC_BOXES)) return false;
    for (int32_t slot = from; slot < COL_DYNAMIC_SHAPE_COUNT; ++slot) {
        const DYNAMIC_BOX& box = g_registry.boxes[slot];
        if (!box.active) continue;
        query->kind = COLLISION_QUERY_BOX;
        query->corners[0] = box.corners[0];
        query->corners[1] = box.corners[1];
        query->index = slot;
        return true;
    }
    return false;
}

bool SeekFrom(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask, int32_t phase, int32_t from) {
    const int32_t kind = query->kind;
    query->kind = COLLISION_QUERY_NONE;
    if (phase == kPhaseResources) {
        const bool have = kind == COLLISION_QUERY_PRIMITIVE ? query->iterator.resource != nullptr
                                                            : Col_FirstCollisionResource(&query->iterator);
        if (SeekPrimitive(query, mask, from, have)) return true;
        from = 0;
        phase = kPhaseSpheres;
    }
    if (phase == kPhaseSpheres) {
        if (SeekSphere(query, mask, from)) return true;
        from = 0;
    }
    if (SeekBox(query, mask, from)) return true;
    query->kind = COLLISION_QUERY_NONE;
    query->primitive = nullptr;
    query->transform = nullptr;
    return false;
}

KZVECTOR4 FloorPoint(float x, float z) { return {x, 0.0f, z, 1.0f}; }

// The four boxes beside the benches that keep bodies off the scorer's
// tables, as floor rectangles (x from, x to, z from, z to).
constexpr float kBenchBoxes[COL_DYNAMIC_SHAPE_COUNT][4] = {
    {228.6f, 335.28f, 1066.8f, 1310.64f},
    {228.6f, 335.28f, -1310.64f, -975.36f},
    {-335.28f, -228.6f, 975.36f, 1310.64f},
    {-335.28f, -228.6f, -1310.64f, -1066.8f},
};

KZSTATICCONTEXT g_arena_context;
bool g_arena_loaded = false;

void OnArenaLoaded(int32_t result, void* loaded) { *static_cast<bool*>(loaded) = result == 0; }

// The arena package's collision resource, relocated by the handler, or null.
const uint8_t* FindArenaResource() {
    KZRESOURCECONTEXT* holder = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = g_arena_context.FindResourceSimple(0, COLLISION_RESOURCE_TYPE, &holder);
    if (!record || !record->initialised) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(
        ResourceContext_FindByType(record, holder ? holder : &g_arena_context, COLLISION_RESOURCE_ITEM));
    return bytes && CollisionResource_IsRelocated(bytes) ? bytes : nullptr;
}

// Links the handler into the global list before anything can load a package.
[[maybe_unused]] const bool g_handler_registered = (CollisionResourceHandler_Register(), true);

}  // namespace

COLLISION_RESOURCE_HANDLER::COLLISION_RESOURCE_HANDLER() : KZRESOURCEHANDLER(COLLISION_RESOURCE_TYPE) {}

int COLLISION_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                     KZRESOURCECONTEXT* context) {
    auto* bytes = static_cast<uint8_t*>(context ? ResourceContext_FindByType(record, context, COLLISION_RESOURCE_ITEM)
                                                : ResourceContext_FindByType(record, package, COLLISION_RESOURCE_ITEM));
    if (!bytes) return 0;
    // Relocated once: asked again, the resource is ready as it is.
    if (record->initialised || CollisionResource_IsRelocated(bytes)) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(bytes, COLLISION_HEADER_SIZE, package, context, &begin, &end)) return 0;
    const auto size = static_cast<uint64_t>(static_cast<const uint8_t*>(end) - bytes);
    return CollisionResource_Relocate(bytes, size) ? 1 : 0;
}

COLLISION_RESOURCE_HANDLER* CollisionResourceHandler_Get() {
    static COLLISION_RESOURCE_HANDLER handler;
    return &handler;
}

void CollisionResourceHandler_Register() { KZResource_GetGlobal()->RegisterHandler(CollisionResourceHandler_Get()); }

void Col_SetFixedCollisionResource(int32_t n, const uint8_t* resource) {
    if (n >= 0 && n < COL_FIXED_RESOURCE_COUNT) g_registry.fixed[n] = resource;
}

void Col_ClearFixedCollisionResource(int32_t n) { Col_SetFixedCollisionResource(n, nullptr); }

void Col_RegisterCollisionResource(const uint8_t* resource, const KZMATRIX* transform) {
    if (!resource || !transform) return;
    REGISTERED_RESOURCE* free_slot = nullptr;
    for (REGISTERED_RESOURCE& slot : g_registry.registered) {
        if (slot.resource == resource && slot.transform == transform) return;
        if (!slot.resource && !free_slot) free_slot = &slot;
    }
    if (free_slot) *free_slot = {resource, transform};
}

void Col_UnregisterCollisionResource(const uint8_t* resource, const KZMATRIX* transform) {
    if (!resource || !transform) return;
    for (REGISTERED_RESOURCE& slot : g_registry.registered) {
        if (slot.resource != resource || slot.transform != transform) continue;
        slot = {};
        return;
    }
}

void Col_ResetCollisionResources() { g_registry = {}; }

void Col_SetDynamicSphere(int32_t slot, const KZVECTOR4& centre, float radius, bool active) {
    if (IsDynamicSlot(slot)) g_registry.spheres[slot] = {centre, radius, active};
}

void Col_SetDynamicBox(int32_t slot, float min_x, float min_z, float max_x, float max_z, bool active) {
    if (IsDynamicSlot(slot)) g_registry.boxes[slot] = {{FloorPoint(min_x, min_z), FloorPoint(max_x, max_z)}, active};
}

bool Col_FirstCollisionResource(COLLISION_RESOURCE_ITERATOR* iterator) { return SeekFixed(iterator, 0); }

bool Col_NextCollisionResource(COLLISION_RESOURCE_ITERATOR* iterator) {
    if (iterator->from_registry) return SeekRegistered(iterator, iterator->index + 1);
    return SeekFixed(iterator, iterator->index + 1);
}

bool Col_FirstCollisionPrimitive(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask) {
    *query = {};
    return SeekFrom(query, mask, kPhaseResources, 0);
}

bool Col_NextCollisionPrimitive(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask) {
    switch (query->kind) {
        case COLLISION_QUERY_PRIMITIVE: return SeekFrom(query, mask, kPhaseResources, query->index + 1);
        case COLLISION_QUERY_SPHERE: return SeekFrom(query, mask, kPhaseSpheres, query->index + 1);
        case COLLISION_QUERY_BOX: return SeekFrom(query, mask, kPhaseBoxes, query->index + 1);
        default: return false;
    }
}

bool Col_StartGameCollision() {
    Col_BuildCatchSphereTemplate();
    Col_InitSidelineBand();
    for (int32_t slot = 0; slot < COL_DYNAMIC_SHAPE_COUNT; ++slot) {
        const float* box = kBenchBoxes[slot];
        Col_SetDynamicBox(slot, box[0], box[2], box[1], box[3], true);
    }
    LOADING_THREAD* loader = LoadingThread_Get();
    if (g_arena_loaded || !loader->IsStarted()) return false;
    CollisionResourceHandler_Register();
    bool loaded = false;
    if (!loader->LoadContext(&g_arena_context, KZStringCrcConst("COLLISION"), COL_ARENA_PACKAGE, nullptr,
                             &OnArenaLoaded, &loaded, nullptr)) {
        return false;
    }
    loader->WaitUntilDone();
    g_arena_loaded = loaded;
    const uint8_t* resource = loaded ? FindArenaResource() : nullptr;
    Col_SetFixedCollisionResource(0, resource);
    return resource != nullptr;
}

void Col_EndGameCollision() {
    Col_ResetCollisionResources();
    if (!g_arena_loaded) return;
    LoadingThread_Get()->UnloadContext(&g_arena_context, nullptr, nullptr);
    g_arena_loaded = false;
}
