// Rigid bodies. A body lives in at most one physics world, which links it
// into its body list, integrates it, detects its contacts and raises events
// about it. Solvers copy live bodies into private flight worlds, so copying
// and constructing a body is cheap and never touches the template's world.
#pragma once

#include "basketball/ai/physics_math.h"
#include "common/ai/ai_object.h"

struct COLLISION_DESCRIPTION;
struct BALL_CONTACT_MATERIAL;
class PHYSICS_WORLD;
class PHYSICS_BODY;

// The state of one body at one instant.
struct PHYSICS_BODY_STATE {
    KZVECTOR4 position;
    KZQUAT orientation;
    KZVECTOR4 linear_velocity;
    KZVECTOR4 angular_velocity;
};

// While set on a body, the controller, not the integrator, decides the
// body's next state.
class PHYSICS_BODY_CONTROLLER : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("PHYSICS_BODY_CONTROLLER", AI_REFERENCE_COUNTED_OBJECT)
    virtual void ComputeState(PHYSICS_BODY_STATE* out, PHYSICS_BODY* body, float dt) = 0;
};

// The part of a body that a world links into its body list.
class PHYSICS_OBJECT : public KZBASECLASS {
    KZ_CLASS("PHYSICS_OBJECT", KZBASECLASS)

    PHYSICS_OBJECT() = default;
    ~PHYSICS_OBJECT() override;
    PHYSICS_OBJECT(const PHYSICS_OBJECT&) = delete;
    PHYSICS_OBJECT& operator=(const PHYSICS_OBJECT&) = delete;

    const COLLISION_DESCRIPTION* collision = nullptr;
    PHYSICS_OBJECT* previous_body = nullptr;
    PHYSICS_OBJECT* next_body = nullptr;
    PHYSICS_WORLD* world = nullptr;

    // The body part of a listed object, or null for other objects.
    virtual PHYSICS_BODY* AsBody() { return nullptr; }
};

// Leaves the world the object is in, if any.
void PhysicsObject_Destroy(PHYSICS_OBJECT* object);

class PHYSICS_BODY : public PHYSICS_OBJECT, public AI_DYNAMICALLY_ALLOCATED_OBJECT {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("PHYSICS_BODY");
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    // The object part for the body's own ids and the root, the second base
    // part for AI_DYNAMICALLY_ALLOCATED_OBJECT.
    KZBASECLASS* IsKindOf(KZCLASSID id) override;
    PHYSICS_BODY* AsBody() override { return this; }

    // Static until given mass properties: infinite mass, zero inverse mass.
    PHYSICS_BODY();
    // State and mass properties of the template; free, without a controller.
    PHYSICS_BODY(const PHYSICS_BODY& body_template);
    // Copies the state; keeps the target's world links; drops its controller.
    PHYSICS_BODY& operator=(const PHYSICS_BODY& source);
    ~PHYSICS_BODY() override;

    // Normalises and stores the orientation and rebuilds the matrices and the
    // world inertia tensors from it.
    void SetOrientation(const KZQUAT& orientation);
    void SetMassProperties(const KZVECTOR4& mass_properties);
    float GetMass() const { return mass_properties.w; }
    float GetInverseMass() const { return inverse_mass_properties.w; }
    void SetController(PHYSICS_BODY_CONTROLLER* controller);
    PHYSICS_BODY_STATE GetState() const;
    // Mass times a velocity and world inertia times a spin; zero for an
    // immovable body, whose infinite mass would otherwise give NaN.
    KZVECTOR4 MomentumOf(const KZVECTOR4& velocity) const;
    KZVECTOR4 AngularMomentumOf(const KZVECTOR4& spin) const;
    // The ball meeting a surface of normal n during a step that started in
    // the before state: placed at the contact (fraction b of the step) after
    // a seconds of free flight and, unless already separating, bounced with
    // an approach speed of at least c times the material's scale.
    void Bounce(const PHYSICS_BODY& before, float a, float b, float c, const KZVECTOR4& n,
                const BALL_CONTACT_MATERIAL& material, bool always_damp);

    KZVECTOR4 position{0, 0, 0, 1};
    KZQUAT orientation{0, 0, 0, 1};
    KZVECTOR4 linear_momentum{};
    KZVECTOR4 angular_momentum{};
    KZMATRIX rotation{};
    KZMATRIX rotation_transposed{};
    KZMATRIX world_inertia{};
    KZMATRIX world_inverse_inertia{};
    KZVECTOR4 linear_velocity{};
    KZVECTOR4 angular_velocity{};
    // Body-space principal moments and the mass in the fourth lane.
    KZVECTOR4 mass_properties{};
    KZVECTOR4 inverse_mass_properties{};
    AI_REF_PTR<PHYSICS_BODY_CONTROLLER> controller;

private:
    void CopyStateFrom(const PHYSICS_BODY& source);
    void RebuildTensors();
};

// Places a body: position, orientation, velocities and both momenta.
void PhysicsBody_SetState(PHYSICS_BODY* body, const PHYSICS_BODY_STATE& state);
