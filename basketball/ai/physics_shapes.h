// Collision shapes, materials and the pair dispatch. Every body that can
// collide carries one shape and one material; for an ordered pair of bodies
// the dispatch picks the pair test. Only pairs with a sphere first do work:
// the moving bodies of the game all carry the ball's sphere.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"

enum COLLISION_SHAPE_KIND : int32_t {
    COLLISION_SHAPE_TORUS = 0,
    COLLISION_SHAPE_STADIUM = 1,
    COLLISION_SHAPE_SPHERE = 2,
    COLLISION_SHAPE_PLANE = 3,
    COLLISION_SHAPE_CYLINDER = 4,
    COLLISION_SHAPE_BOX = 5,
    COLLISION_SHAPE_KIND_COUNT = 6,
};

struct COLLISION_SHAPE {
    COLLISION_SHAPE_KIND kind;
    // Sphere: radius. Torus: tube radius, ring radius (around the local y
    // axis). Box: half extents. Plane: through the position, normal local y.
    float radius;
    float ring_radius;
    KZVECTOR4 half_extents;
};

// Restitution of a pair: the smaller; friction and rolling: the larger.
struct PHYSICS_MATERIAL {
    string_crc name;
    const float* values;  // restitution, friction, rolling resistance
    float Restitution() const { return values[0]; }
    float Friction() const { return values[1]; }
    float Rolling() const { return values[2]; }
};

struct COLLISION_DESCRIPTION {
    const COLLISION_SHAPE* shape;
    const PHYSICS_MATERIAL* material;
};

constexpr string_crc PHY_MATERIAL_BALL = KZStringCrcConst("Ball");
constexpr string_crc PHY_MATERIAL_FLOOR = KZStringCrcConst("Floor");
constexpr string_crc PHY_MATERIAL_BACKBOARD = KZStringCrcConst("Backboard");
constexpr string_crc PHY_MATERIAL_RIM = KZStringCrcConst("Rim");
constexpr string_crc PHY_MATERIAL_ACTORS = 0x35FCC013u;

constexpr float PHY_BALL_RADIUS = 11.92548f;
constexpr float PHY_BALL_MASS = 0.6237f;
constexpr float PHY_BALL_MOMENT = 59.13386f;
constexpr float PHY_RIM_CENTRE_HEIGHT = 304.165f;
constexpr float PHY_BACKBOARD_CENTRE_HEIGHT = 337.82f;

const COLLISION_DESCRIPTION* Phy_GetBallCollision();
const COLLISION_DESCRIPTION* Phy_GetFloorCollision();
const COLLISION_DESCRIPTION* Phy_GetBackboardCollision();
const COLLISION_DESCRIPTION* Phy_GetRimCollision();
const COLLISION_DESCRIPTION* Phy_GetActorsCollision();

// The material of a body, or null for a body without a description.
const PHYSICS_MATERIAL* Phy_GetBodyMaterial(const PHYSICS_OBJECT* body);

// Gives a body the ball's sphere, material and mass properties.
void Phy_MakeBallBody(PHYSICS_BODY* body);
// Prepares six default bodies as the court scenery (floor, both backboards,
// both rims, the actors' body) and adds them to the world in that order.
void Phy_AddCourtBodies(PHYSICS_WORLD* world, PHYSICS_BODY* bodies);

struct PHYSICS_CONTACT_DATA;

// Receives the contacts a pair test finds; takes over each reference.
class PHYSICS_CONTACT_CALLBACK {
public:
    virtual ~PHYSICS_CONTACT_CALLBACK() = default;
    virtual void AddContact(AI_REF_PTR<PHYSICS_CONTACT_DATA> contact, float fraction) = 0;
};

// The test of one ordered pair, named PHYSICS_COLLISION_<FIRST>_<SECOND>.
class PHYSICS_COLLISION_ALGORITHM : public AI_REFERENCE_COUNTED_OBJECT {
public:
    PHYSICS_COLLISION_ALGORITHM(PHYSICS_BODY* first, PHYSICS_BODY* second);
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    KZBASECLASS* IsKindOf(KZCLASSID id) override;

    // Both answer nonzero when they reported at least one contact.
    int32_t CollideBothMoving(PHYSICS_CONTACT_CALLBACK* callback, const PHYSICS_BODY_STATE& first_end,
                              const PHYSICS_BODY_STATE& second_end);
    int32_t CollideFirstMoving(PHYSICS_CONTACT_CALLBACK* callback, const PHYSICS_BODY_STATE& first_end);

    PHYSICS_BODY* first_body;
    PHYSICS_BODY* second_body;
    COLLISION_SHAPE_KIND first_kind;
    COLLISION_SHAPE_KIND second_kind;
};

// The class id of the pair class for two shape kinds.
KZCLASSID Phy_GetPairClassId(COLLISION_SHAPE_KIND first, COLLISION_SHAPE_KIND second);
// The pair test with the first body's shape first; null when either body
// has no description.
AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM> Phy_CreatePairAlgorithm(PHYSICS_BODY* first, PHYSICS_BODY* second);
