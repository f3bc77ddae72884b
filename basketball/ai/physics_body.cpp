#include "basketball/ai/physics_body.h"

#include <limits>

#include "basketball/ai/physics_world.h"

namespace {

// R * diag(d) * R^T, skipping the products whose rotation factor is zero so
// that an infinite moment on a static body gives no NaN.
KZMATRIX RotateDiagonal(const KZMATRIX& r, const KZVECTOR4& d) {
    const float diagonal[3] = {d.x, d.y, d.z};
    KZMATRIX m = MatrixIdentity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float factor = r.m[i][k] * r.m[j][k];
                if (factor != 0.0f) sum += factor * diagonal[k];
            }
            m.m[i][j] = sum;
        }
    }
    return m;
}

}  // namespace

PHYSICS_OBJECT::~PHYSICS_OBJECT() { PhysicsObject_Destroy(this); }

void PhysicsObject_Destroy(PHYSICS_OBJECT* object) {
    if (object->world) object->world->RemoveBody(object);
}

KZCLASSID* PHYSICS_BODY::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* PHYSICS_BODY::IsKindOf(KZCLASSID id) {
    if (id == ClassId || id == PHYSICS_OBJECT::ClassId || id == KZBASECLASS::ClassId) {
        return static_cast<PHYSICS_OBJECT*>(this);
    }
    if (id == AI_DYNAMICALLY_ALLOCATED_OBJECT::ClassId) return static_cast<AI_DYNAMICALLY_ALLOCATED_OBJECT*>(this);
    return nullptr;
}

PHYSICS_BODY::PHYSICS_BODY() {
    const float infinity = std::numeric_limits<float>::infinity();
    rotation = MatrixIdentity();
    rotation_transposed = MatrixIdentity();
    mass_properties = Vec(infinity, infinity, infinity, infinity);
    inverse_mass_properties = Vec(0, 0, 0, 0);
    RebuildTensors();
}

PHYSICS_BODY::PHYSICS_BODY(const PHYSICS_BODY& body_template) : PHYSICS_OBJECT(), AI_DYNAMICALLY_ALLOCATED_OBJECT() {
    CopyStateFrom(body_template);
}

PHYSICS_BODY& PHYSICS_BODY::operator=(const PHYSICS_BODY& source) {
    if (this == &source) return *this;
    CopyStateFrom(source);
    controller.Release();
    return *this;
}

PHYSICS_BODY::~PHYSICS_BODY() {
    controller.Release();
    // Leave the world while the body part still exists: the world drops the
    // resting contacts that name this body.
    PhysicsObject_Destroy(this);
}

void PHYSICS_BODY::CopyStateFrom(const PHYSICS_BODY& source) {
    collision = source.collision;
    position = source.position;
    orientation = source.orientation;
    linear_momentum = source.linear_momentum;
    angular_momentum = source.angular_momentum;
    rotation = source.rotation;
    rotation_transposed = source.rotation_transposed;
    world_inertia = source.world_inertia;
    world_inverse_inertia = source.world_inverse_inertia;
    linear_velocity = source.linear_velocity;
    angular_velocity = source.angular_velocity;
    mass_properties = source.mass_properties;
    inverse_mass_properties = source.inverse_mass_properties;
}

void PHYSICS_BODY::RebuildTensors() {
    world_inertia = RotateDiagonal(rotation, mass_properties);
    world_inverse_inertia = RotateDiagonal(rotation, inverse_mass_properties);
}

void PHYSICS_BODY::SetOrientation(const KZQUAT& new_orientation) {
    orientation = QuatNormalized(new_orientation);
    rotation = QuatToRotation(orientation);
    rotation_transposed = MatrixTranspose(rotation);
    RebuildTensors();
}

void PHYSICS_BODY::SetMassProperties(const KZVECTOR4& properties) {
    mass_properties = properties;
    auto inverse = [](float value) { return value == 0.0f || std::isinf(value) ? 0.0f : 1.0f / value; };
    inverse_mass_properties =
        Vec(inverse(properties.x), inverse(properties.y), inverse(properties.z), inverse(properties.w));
    RebuildTensors();
}

void PHYSICS_BODY::SetController(PHYSICS_BODY_CONTROLLER* new_controller) { controller.Assign(new_controller); }

PHYSICS_BODY_STATE PHYSICS_BODY::GetState() const {
    return PHYSICS_BODY_STATE{position, orientation, linear_velocity, angular_velocity};
}

KZVECTOR4 PHYSICS_BODY::MomentumOf(const KZVECTOR4& velocity) const {
    if (inverse_mass_properties.w == 0.0f) return Vec(0, 0, 0);
    return velocity * mass_properties.w;
}

KZVECTOR4 PHYSICS_BODY::AngularMomentumOf(const KZVECTOR4& spin) const {
    if (inverse_mass_properties.x == 0.0f && inverse_mass_properties.y == 0.0f && inverse_mass_properties.z == 0.0f) {
        return Vec(0, 0, 0);
    }
    return MatrixTimes(world_inertia, spin);
}

void PhysicsBody_SetState(PHYSICS_BODY* body, const PHYSICS_BODY_STATE& state) {
    body->position = state.position;
    body->SetOrientation(state.orientation);
    body->linear_velocity = state.linear_velocity;
    body->linear_momentum = body->MomentumOf(state.linear_velocity);
    body->angular_velocity = state.angular_velocity;
    body->angular_momentum = body->AngularMomentumOf(state.angular_velocity);
}
