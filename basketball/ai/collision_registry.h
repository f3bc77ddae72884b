// The static collision geometry the actor-collision pass tests bodies
// against: up to three fixed resources (the arena's, set when a game starts),
// 45 placed resources registered by scenes and events, four dynamic spheres
// and four dynamic floor boxes; an iterator over the resources and a query
// that walks their primitives, then the dynamic shapes. Also the resource
// handler that relocates collision resources as their package is set up, and
// the arena's collision package itself.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/resource/kzresourcehandler.h"

constexpr int32_t COL_FIXED_RESOURCE_COUNT = 3;
constexpr int32_t COL_REGISTERED_RESOURCE_COUNT = 45;
constexpr int32_t COL_DYNAMIC_SHAPE_COUNT = 4;
// Query mask bits that also select the dynamic shapes.
constexpr uint32_t COL_QUERY_DYNAMIC_SPHERES = 0x80u;
constexpr uint32_t COL_QUERY_DYNAMIC_BOXES = 0x100u;
// The package file holding the arena's collision resource.
constexpr const char* COL_ARENA_PACKAGE = "collision.iff";

struct COLLISION_RESOURCE_ITERATOR {
    const uint8_t* resource = nullptr;
    const KZMATRIX* transform = nullptr;  // null for a fixed resource
    int32_t from_registry = 0;
    int32_t index = 0;
};

enum COLLISION_QUERY_KIND : int32_t {
    COLLISION_QUERY_NONE = 0,
    COLLISION_QUERY_PRIMITIVE = 1,
    COLLISION_QUERY_SPHERE = 2,
    COLLISION_QUERY_BOX = 3,
};

struct COLLISION_PRIMITIVE_QUERY {
    int32_t kind = COLLISION_QUERY_NONE;
    // Kind 1.
    const uint8_t* primitive = nullptr;
    const KZMATRIX* transform = nullptr;
    // Kind 2: centre and radius; kind 3: the two corners (smaller x and z first).
    KZVECTOR4 centre{};
    float radius = 0.0f;
    KZVECTOR4 corners[2]{};
    COLLISION_RESOURCE_ITERATOR iterator;
    // The primitive's number in its resource, or the dynamic slot.
    int32_t index = 0;
};

// Relocates a collision resource's data item when its package is set up.
class COLLISION_RESOURCE_HANDLER final : public KZRESOURCEHANDLER {
    KZ_CLASS("COLLISION_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    COLLISION_RESOURCE_HANDLER();
    // 0 when the resource has no collision item or the item is damaged; the
    // resource then stays unusable.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

COLLISION_RESOURCE_HANDLER* CollisionResourceHandler_Get();
// Links the handler into the global handler list (done at start-up).
void CollisionResourceHandler_Register();

void Col_SetFixedCollisionResource(int32_t n, const uint8_t* resource);
void Col_ClearFixedCollisionResource(int32_t n);
// Both ignore null arguments; a pair is held once, and a full registry drops it.
void Col_RegisterCollisionResource(const uint8_t* resource, const KZMATRIX* transform);
void Col_UnregisterCollisionResource(const uint8_t* resource, const KZMATRIX* transform);
void Col_ResetCollisionResources();
// Slot 0..3; inactive when active is false.
void Col_SetDynamicSphere(int32_t slot, const KZVECTOR4& centre, float radius, bool active);
void Col_SetDynamicBox(int32_t slot, float min_x, float min_z, float max_x, float max_z, bool active);

bool Col_FirstCollisionResource(COLLISION_RESOURCE_ITERATOR* iterator);
bool Col_NextCollisionResource(COLLISION_RESOURCE_ITERATOR* iterator);
// The first (next) primitive whose kind k has bit k in the mask, then the
// dynamic spheres and boxes as the mask asks; false after the last.
bool Col_FirstCollisionPrimitive(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask);
bool Col_NextCollisionPrimitive(COLLISION_PRIMITIVE_QUERY* query, uint32_t mask);

// Loads the arena's collision package and makes its resource fixed resource
// 0, and places the four dynamic boxes beside the benches. Without the
// package (or a loader) the game runs without static collision: false.
bool Col_StartGameCollision();
// Unloads the package and resets the registry.
void Col_EndGameCollision();
