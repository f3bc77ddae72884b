#include "basketball/ai/collision_spheres.h"

#include <algorithm>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"

namespace {

// Centre (x, y, z) in the frame of the body part, radius, body part.
COL_SPHERE g_default_spheres[COL_SPHERE_COUNT] = {
    {{0, -4, 2, 1}, 18, 1},       {{-2, -22, 0, 1}, 13, 7},     {{0, 0, -2, 1}, 9, 8},       {{0, -13, -4, 1}, 8.2f, 8},
    {{0, -28, -6, 1}, 7, 8},      {{0, 2, 0, 1}, 9, 9},         {{4, -7, 14, 1}, 8, 9},      {{0, 6, 1, 1}, 18, 2},
    {{2, -22, 0, 1}, 13, 4},      {{0, 0, -2, 1}, 9, 5},        {{0, -13, -4, 1}, 8.2f, 5},  {{0, -28, -6, 1}, 7, 5},
    {{0, 2, 0, 1}, 9, 6},         {{-4, -7, 14, 1}, 8, 6},      {{0, 3, 3, 1}, 12.5f, 3},    {{0, -3, -0.5f, 1}, 9, 15},
    {{12, -8, 3, 1}, 7, 15},      {{-2, 0, 0, 1}, 6, 16},       {{5, -4, 4, 1}, 6, 16},      {{12, -8, 7, 1}, 6, 16},
    {{-1, 1, -1, 1}, 5, 17},      {{9, -7.5f, 7.5f, 1}, 7.8f, 17}, {{0, -3, -0.5f, 1}, 9, 11}, {{-12, -8, 3, 1}, 7, 11},
    {{2, 0, 0, 1}, 6, 12},        {{-5, -4, 4, 1}, 6, 12},      {{-12, -8, 7, 1}, 6, 12},    {{1, 1, -1, 1}, 5, 13},
    {{-9, -7.5f, 7.5f, 1}, 7.8f, 13},
};
const COL_SPHERE_SET g_default_template{COL_SPHERE_COUNT, g_default_spheres};

COL_SPHERE g_catch_spheres[COL_SPHERE_COUNT] = {};
COL_SPHERE_SET g_catch_template{0, nullptr};
bool g_catch_built = false;

constexpr int32_t kPartCapsuleKinds[COL_BODY_PART_COUNT] = {11, 11, 11, 2, 11, 4, 10, 11, 3, 9,
                                                             11, 1, 6, 8, 11, 0, 5, 7, 4};

// Sphere A, radius A, sphere B, radius B (radii at body scale 1).
struct COL_CAPSULE_ROW {
    int32_t sphere_a;
    float radius_a;
    int32_t sphere_b;
    float radius_b;
};
constexpr COL_CAPSULE_ROW kCapsuleRows[COL_BODY_CAPSULE_COUNT] = {
    {14, 11, 14, 11}, {0, 16, 0, 16}, {22, 11, 22, 11}, {15, 11, 15, 11}, {7, 17, 7, 17},
    {2, 7, 5, 6},     {1, 9, 2, 7},   {9, 7, 12, 6},    {8, 9, 9, 7},     {15, 8, 17, 6},
    {17, 6, 20, 5},   {22, 8, 24, 6}, {24, 6, 27, 5},
};

uint32_t CollisionSpheres_PartBit(int32_t part) {
    return part >= 0 && part < 32 ? 1u << part : 0u;
}

}  // namespace

const COL_SPHERE_SET* Col_GetDefaultSphereTemplate() { return &g_default_template; }

const COL_SPHERE_SET* Col_GetCatchSphereTemplate() { return g_catch_built ? &g_catch_template : nullptr; }

void Col_BuildCatchSphereTemplate() {
    g_catch_template = g_default_template;
    g_catch_template.spheres = g_catch_spheres;
    std::copy(g_default_spheres, g_default_spheres + COL_SPHERE_COUNT, g_catch_spheres);
    g_catch_spheres[COL_CATCH_SPHERE_A].radius = COL_CATCH_HAND_RADIUS;
    g_catch_spheres[COL_CATCH_SPHERE_B].radius = COL_CATCH_HAND_RADIUS;
    g_catch_built = true;
}

void Col_InitCustomSphereTemplate(COL_SPHERE_SET* storage, COL_SPHERE* spheres) {
    if (!storage || !spheres) return;
    *storage = g_default_template;
    storage->spheres = spheres;
    std::copy(g_default_spheres, g_default_spheres + COL_SPHERE_COUNT, spheres);
}

void Col_SetSphereTemplate(AI_QBL_ACTOR* actor, const COL_SPHERE_SET* sphere_template) {
    if (actor && actor->collision && sphere_template) actor->collision->sphere_template = sphere_template;
}

void Col_UseDefaultSphereTemplate(AI_QBL_ACTOR* actor) { Col_SetSphereTemplate(actor, &g_default_template); }

void Col_UseCatchSphereTemplate(AI_QBL_ACTOR* actor) {
    const COL_SPHERE_SET* catching = Col_GetCatchSphereTemplate();
    Col_SetSphereTemplate(actor, catching ? catching : &g_default_template);
}

void Col_SnapshotSphereCentres(COL_ACTOR_DATA* record) {
    if (!record) return;
    for (int32_t j = 0; j < COL_SPHERE_COUNT; ++j) record->centre_snapshot[j] = record->placed[j].centre;
}

void Col_InitPartReactions(COL_ACTOR_DATA* record) {
    for (COL_PART_REACTION& reaction : record->reactions) reaction = {0.0f, 0.5f, {0, 0, 0, 1}};
}

void Col_ResetPartReactions(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->collision) return;
    for (COL_PART_REACTION& reaction : actor->collision->reactions) reaction = {0.0f, 0.0f, {0, 0, 0, 1}};
}

int32_t Col_GetPartCapsuleKind(int32_t part) {
    return part >= 0 && part < COL_BODY_PART_COUNT ? kPartCapsuleKinds[part] : COL_NO_CAPSULE_KIND;
}

void Col_BuildBodyCapsules(const COL_ACTOR_DATA* record, const KZVECTOR4* positions, float scale, COL_CAPSULE_SET* out) {
    if (!record || !positions || !out) return;
    for (int32_t i = 0; i < COL_BODY_CAPSULE_COUNT; ++i) {
        const COL_CAPSULE_ROW& row = kCapsuleRows[i];
        const int32_t part_a = record->placed[row.sphere_a].part;
        const int32_t part_b = record->placed[row.sphere_b].part;
        COL_BODY_CAPSULE& capsule = out->capsules[i];
        capsule.end_a = positions[row.sphere_a];
        capsule.radius_a = row.radius_a * scale;
        capsule.extremity_a = (CollisionSpheres_PartBit(part_a) & COL_EXTREMITY_PARTS) ? 1 : 0;
        capsule.end_b = positions[row.sphere_b];
        capsule.radius_b = row.radius_b * scale;
        capsule.extremity_b = (CollisionSpheres_PartBit(part_b) & COL_EXTREMITY_PARTS) ? 1 : 0;
        capsule.part_mask = CollisionSpheres_PartBit(part_a) | CollisionSpheres_PartBit(part_b);
        capsule.kind_a = Col_GetPartCapsuleKind(part_a);
        capsule.kind_b = Col_GetPartCapsuleKind(part_b);
    }
}
