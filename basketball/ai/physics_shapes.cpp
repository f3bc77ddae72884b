#include "basketball/ai/physics_shapes.h"

#include "basketball/ai/actorcollision.h"
#include "basketball/ai/physics_world.h"
#include "basketball/ai/sphere_tests.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_report.h"

namespace {

const float kBallValues[3] = {0.85f, 0.55f, 0.01f};
const float kFloorValues[3] = {0.8f, 0.55f, 0.01f};
const float kBackboardValues[3] = {0.65f, 0.55f, 0.01f};
const float kRimValues[3] = {0.55f, 0.55f, 0.01f};
const float kActorsValues[3] = {0.45f, 0.55f, 0.01f};

const PHYSICS_MATERIAL kBallMaterial{PHY_MATERIAL_BALL, kBallValues};
const PHYSICS_MATERIAL kFloorMaterial{PHY_MATERIAL_FLOOR, kFloorValues};
const PHYSICS_MATERIAL kBackboardMaterial{PHY_MATERIAL_BACKBOARD, kBackboardValues};
const PHYSICS_MATERIAL kRimMaterial{PHY_MATERIAL_RIM, kRimValues};
const PHYSICS_MATERIAL kActorsMaterial{PHY_MATERIAL_ACTORS, kActorsValues};

const COLLISION_SHAPE kBallShape{COLLISION_SHAPE_SPHERE, PHY_BALL_RADIUS, 0.0f, {}};
const COLLISION_SHAPE kFloorShape{COLLISION_SHAPE_PLANE, 0.0f, 0.0f, {}};
const COLLISION_SHAPE kBackboardShape{COLLISION_SHAPE_BOX, 0.0f, 0.0f, {91.44f, 53.34f, 2.54f, 1.0f}};
const COLLISION_SHAPE kRimShape{COLLISION_SHAPE_TORUS, 0.635f, 23.495f, {}};
const COLLISION_SHAPE kActorsShape{COLLISION_SHAPE_STADIUM, 0.0f, 0.0f, {}};

// The static records are constants: built before any caller can ask, the
// same record for every call.
const COLLISION_DESCRIPTION kBall{&kBallShape, &kBallMaterial};
const COLLISION_DESCRIPTION kFloor{&kFloorShape, &kFloorMaterial};
const COLLISION_DESCRIPTION kBackboard{&kBackboardShape, &kBackboardMaterial};
const COLLISION_DESCRIPTION kRim{&kRimShape, &kRimMaterial};
const COLLISION_DESCRIPTION kActors{&kActorsShape, &kActorsMaterial};

constexpr const char* kShapeNames[COLLISION_SHAPE_KIND_COUNT] = {"TORUS", "STADIUM",  "SPHERE",
                                                                 "PLANE", "CYLINDER", "BOX"};

constexpr KZCLASSID PairId(int first, int second) {
    char text[64] = "PHYSICS_COLLISION_";
    int length = 18;
    for (const char* c = kShapeNames[first]; *c; ++c) text[length++] = *c;
    text[length++] = '_';
    for (const char* c = kShapeNames[second]; *c; ++c) text[length++] = *c;
    text[length] = 0;
    return KZStringCrcConst(text);
}

struct PAIR_IDS {
    KZCLASSID ids[COLLISION_SHAPE_KIND_COUNT][COLLISION_SHAPE_KIND_COUNT];
};

constexpr PAIR_IDS MakePairIds() {
    PAIR_IDS table{};
    for (int first = 0; first < COLLISION_SHAPE_KIND_COUNT; ++first)
        for (int second = 0; second < COLLISION_SHAPE_KIND_COUNT; ++second)
            table.ids[first][second] = PairId(first, second);
    return table;
}

constexpr PAIR_IDS kPairIds = MakePairIds();
static_assert(kPairIds.ids[COLLISION_SHAPE_SPHERE][COLLISION_SHAPE_PLANE] ==
              KZStringCrcConst("PHYSICS_COLLISION_SPHERE_PLANE"));

KZVECTOR4 LocalY(const PHYSICS_BODY& body) {
    return Vec(body.rotation.m[0][1], body.rotation.m[1][1], body.rotation.m[2][1]);
}

int32_t Report(PHYSICS_CONTACT_CALLBACK* callback, PHYSICS_BODY* first, PHYSICS_BODY* second,
               const PHY_SPHERE_CONTACT* found, int32_t count) {
    int32_t reported = 0;
    for (int32_t i = 0; i < count; ++i) {
        PHYSICS_CONTACT_DATA* contact = AI_New<PHYSICS_CONTACT_DATA>();
        if (!contact) {
            AI_Report(u"A contact was lost: the AI heap has no room");
            continue;
        }
        contact->first_body = first;
        contact->second_body = second;
        contact->point = found[i].point;
        contact->normal = found[i].normal;
        contact->depth = found[i].depth;
        callback->AddContact(AI_REF_PTR<PHYSICS_CONTACT_DATA>(contact), found[i].time);
        ++reported;
    }
    return reported;
}

}  // namespace

const COLLISION_DESCRIPTION* Phy_GetBallCollision() { return &kBall; }
const COLLISION_DESCRIPTION* Phy_GetFloorCollision() { return &kFloor; }
const COLLISION_DESCRIPTION* Phy_GetBackboardCollision() { return &kBackboard; }
const COLLISION_DESCRIPTION* Phy_GetRimCollision() { return &kRim; }
const COLLISION_DESCRIPTION* Phy_GetActorsCollision() { return &kActors; }

const PHYSICS_MATERIAL* Phy_GetBodyMaterial(const PHYSICS_OBJECT* body) {
    return body && body->collision ? body->collision->material : nullptr;
}

void Phy_MakeBallBody(PHYSICS_BODY* body) {
    body->collision = Phy_GetBallCollision();
    body->SetMassProperties(Vec(PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MASS));
}

void Phy_AddCourtBodies(PHYSICS_WORLD* world, PHYSICS_BODY* bodies) {
    if (!bodies) return;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float board_z = court->BoardMiddleZ;
    const float basket_z = court->BasketZ;
    const struct {
        const COLLISION_DESCRIPTION* description;
        KZVECTOR4 position;
    } layout[6] = {
        {&kFloor, Vec(0, 0, 0, 1)},
        {&kBackboard, Vec(0, PHY_BACKBOARD_CENTRE_HEIGHT, board_z, 1)},
        {&kBackboard, Vec(0, PHY_BACKBOARD_CENTRE_HEIGHT, -board_z, 1)},
        {&kRim, Vec(0, PHY_RIM_CENTRE_HEIGHT, basket_z, 1)},
        {&kRim, Vec(0, PHY_RIM_CENTRE_HEIGHT, -basket_z, 1)},
        {&kActors, Vec(0, 0, 0, 1)},
    };
    for (int i = 0; i < 6; ++i) {
        bodies[i].collision = layout[i].description;
        bodies[i].position = layout[i].position;
        world->AddBody(&bodies[i]);
    }
}

KZCLASSID Phy_GetPairClassId(COLLISION_SHAPE_KIND first, COLLISION_SHAPE_KIND second) {
    return kPairIds.ids[first][second];
}

PHYSICS_COLLISION_ALGORITHM::PHYSICS_COLLISION_ALGORITHM(PHYSICS_BODY* first, PHYSICS_BODY* second)
    : first_body(first),
      second_body(second),
      first_kind(first->collision->shape->kind),
      second_kind(second->collision->shape->kind) {}

KZCLASSID* PHYSICS_COLLISION_ALGORITHM::GetClassId(KZCLASSID* out) const {
    *out = Phy_GetPairClassId(first_kind, second_kind);
    return out;
}

KZBASECLASS* PHYSICS_COLLISION_ALGORITHM::IsKindOf(KZCLASSID id) {
    if (id == Phy_GetPairClassId(first_kind, second_kind)) return this;
    if (id == KZStringCrcConst("PHYSICS_COLLISION_ALGORITHM")) return this;
    return AI_REFERENCE_COUNTED_OBJECT::IsKindOf(id);
}

int32_t PHYSICS_COLLISION_ALGORITHM::CollideFirstMoving(PHYSICS_CONTACT_CALLBACK* callback,
                                                        const PHYSICS_BODY_STATE& first_end) {
    if (first_kind != COLLISION_SHAPE_SPHERE) return 0;
    const float r = first_body->collision->shape->radius;
    const KZVECTOR4 c0 = first_body->position;
    const KZVECTOR4 d = first_end.position - c0;
    const COLLISION_SHAPE& other = *second_body->collision->shape;
    PHY_SPHERE_CONTACT found[4];
    int32_t count = 0;
    switch (second_kind) {
        case COLLISION_SHAPE_PLANE:
            count = Phy_SpherePlaneContact(c0, d, r, second_body->position, LocalY(*second_body), found);
            break;
        case COLLISION_SHAPE_SPHERE:
            count = Phy_SphereSphereContacts(c0, d, r, second_body->position, other.radius, found);
            break;
        case COLLISION_SHAPE_TORUS:
            count = Phy_SphereTorusContacts(c0, d, r, second_body->position, LocalY(*second_body), other.radius,
                                            other.ring_radius, found);
            break;
        case COLLISION_SHAPE_BOX: {
            const KZVECTOR4 local_c0 = MatrixTimes(second_body->rotation_transposed, c0 - second_body->position);
            const KZVECTOR4 local_d = MatrixTimes(second_body->rotation_transposed, d);
            const KZVECTOR4 h = other.half_extents;
            count = Phy_SphereBoxContacts(local_c0, local_d, r, Vec(-h.x, -h.y, -h.z), Vec(h.x, h.y, h.z), found);
            for (int32_t i = 0; i < count; ++i) {
                found[i].point = MatrixTimes(second_body->rotation, found[i].point) + second_body->position;
                found[i].point.w = 0.0f;
                found[i].normal = MatrixTimes(second_body->rotation, found[i].normal);
            }
            break;
        }
        case COLLISION_SHAPE_STADIUM: {
            ACTOR_COLLISION_QUERY query{0, 254u, r,
                                        MatrixTimes(second_body->rotation_transposed, c0 - second_body->position),
                                        MatrixTimes(second_body->rotation_transposed, d)};
            ACTOR_COLLISION_RESULT hit{};
            if (!ActorCollision_SweepQuery(&query, &hit)) return 0;
            const KZVECTOR4 local_point = hit.centre - hit.normal * (r - hit.depth);
            found[0] = PHY_SPHERE_CONTACT{MatrixTimes(second_body->rotation, local_point) + second_body->position,
                                          MatrixTimes(second_body->rotation, hit.normal), hit.fraction, hit.depth};
            found[0].point.w = 0.0f;
            count = 1;
            break;
        }
        default:
            return 0;
    }
    return Report(callback, first_body, second_body, found, count) > 0;
}

int32_t PHYSICS_COLLISION_ALGORITHM::CollideBothMoving(PHYSICS_CONTACT_CALLBACK* callback,
                                                       const PHYSICS_BODY_STATE& first_end,
                                                       const PHYSICS_BODY_STATE& second_end) {
    if (first_kind != COLLISION_SHAPE_SPHERE || second_kind != COLLISION_SHAPE_SPHERE) return 0;
    const float r = first_body->collision->shape->radius;
    const KZVECTOR4 c0 = first_body->position;
    // The sweep of the relative motion against the second sphere held still.
    const KZVECTOR4 relative = (first_end.position - c0) - (second_end.position - second_body->position);
    PHY_SPHERE_CONTACT found[2];
    const int32_t count =
        Phy_SphereSphereContacts(c0, relative, r, second_body->position, second_body->collision->shape->radius, found);
    return Report(callback, first_body, second_body, found, count) > 0;
}

AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM> Phy_CreatePairAlgorithm(PHYSICS_BODY* first, PHYSICS_BODY* second) {
    if (!first->collision || !second->collision) return {};
    PHYSICS_COLLISION_ALGORITHM* algorithm = AI_New<PHYSICS_COLLISION_ALGORITHM>(first, second);
    if (!algorithm) {
        AI_Report(u"A pair test could not be made: the AI heap has no room");
        return {};
    }
    return AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM>(algorithm);
}
