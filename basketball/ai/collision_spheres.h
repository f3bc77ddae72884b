// The spheres an actor's body collides with: a template of 29 spheres, each
// in the frame of one skeleton body part, placed in the world once per frame,
// and the 13 body capsules the collision pass builds between them. The
// default template fits every body; catching states widen the hands.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct COL_ACTOR_DATA;

constexpr int32_t COL_SPHERE_COUNT = 29;
constexpr int32_t COL_BODY_PART_COUNT = 19;
constexpr int32_t COL_REACTION_PART_COUNT = 18;
constexpr int32_t COL_BODY_CAPSULE_COUNT = 13;
constexpr int32_t COL_CAPSULE_KIND_COUNT = 11;
// Parts 6, 9, 13 and 17: the hands and the feet.
constexpr uint32_t COL_EXTREMITY_PARTS = 0x22240u;
// The capsule kind of a part that has none.
constexpr int32_t COL_NO_CAPSULE_KIND = 11;
// The spheres the catching template widens (the two hands) and their radius.
constexpr int32_t COL_CATCH_SPHERE_A = 21;
constexpr int32_t COL_CATCH_SPHERE_B = 28;
constexpr float COL_CATCH_HAND_RADIUS = 10.0f;

struct COL_SPHERE {
    KZVECTOR4 centre;
    float radius;
    int32_t part;
};

struct COL_SPHERE_SET {
    int32_t count;
    COL_SPHERE* spheres;
};

struct COL_PART_REACTION {
    float strength;
    float blend;
    KZQUAT rotation;
};

struct COL_BODY_CAPSULE {
    KZVECTOR4 end_a;
    float radius_a;
    int32_t extremity_a;
    KZVECTOR4 end_b;
    float radius_b;
    int32_t extremity_b;
    uint32_t part_mask;
    int32_t kind_a;
    int32_t kind_b;
};

struct COL_CAPSULE_SET {
    COL_BODY_CAPSULE capsules[COL_BODY_CAPSULE_COUNT];
};

const COL_SPHERE_SET* Col_GetDefaultSphereTemplate();
// Null until the catching template was built (each game start).
const COL_SPHERE_SET* Col_GetCatchSphereTemplate();
void Col_BuildCatchSphereTemplate();
// Copies the default template into the caller's storage (29 spheres), for the
// caller to edit and install.
void Col_InitCustomSphereTemplate(COL_SPHERE_SET* storage, COL_SPHERE* spheres);

class AI_QBL_ACTOR;
// A change takes effect at the next placement of the spheres.
void Col_SetSphereTemplate(AI_QBL_ACTOR* actor, const COL_SPHERE_SET* sphere_template);
void Col_UseDefaultSphereTemplate(AI_QBL_ACTOR* actor);
// Falls back to the default until the catching template is built.
void Col_UseCatchSphereTemplate(AI_QBL_ACTOR* actor);

// The placed centres as they stood before the next placement.
void Col_SnapshotSphereCentres(COL_ACTOR_DATA* record);
// Every part reaction back to rest: strength 0, blend 0.5 (the reset of a
// fresh record) or 0 (a reaction cleared in play), rotation identity.
void Col_InitPartReactions(COL_ACTOR_DATA* record);
void Col_ResetPartReactions(AI_QBL_ACTOR* actor);

// The capsule kind of a body part (COL_NO_CAPSULE_KIND outside 0..18).
int32_t Col_GetPartCapsuleKind(int32_t part);
// Builds the 13 body capsules from the sphere centres the pass works with
// (29 points) at the body scale; each end takes its part from the record's
// placed sphere of the same index.
void Col_BuildBodyCapsules(const COL_ACTOR_DATA* record, const KZVECTOR4* positions, float scale, COL_CAPSULE_SET* out);
