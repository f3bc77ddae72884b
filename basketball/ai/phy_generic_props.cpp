// The frame's placement of the generic props: a prop handed to a scene is
// placed by the scene's callback, a prop carried by an actor follows his
// animation, any other prop keeps where it is; the reporter's hand-held
// prop follows the first active sideline reporter's hand.
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_body_ik.h"
#include "basketball/ai/anm_ik_solver.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/phy_actor_poses.h"
#include "basketball/ai/sideline_actors.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr int32_t kGenericPropsPlaced = 10;
constexpr int32_t kGenericPropHandHeld = 39;
constexpr int32_t kGenericPropHandJoint = 17;
// Where the reporter's hand holds the prop, in the hand joint's frame (cm
// at scale 1), and how the prop is turned in the hand.
constexpr KZVECTOR4 kGenericPropHandOffset{5.5f, -7.0f, -5.5f, 0.0f};
constexpr KZQUAT kGenericPropHandTurn{0.657916069f, -0.0360553265f, 0.0315626375f, 0.751565158f};

KZVECTOR4 GenericPropJointPosition(const AI_ACTOR* actor, int32_t joint) {
    if (!actor->world_matrices || !actor->skeleton || joint >= actor->skeleton->bone_count) return actor->position;
    const float* row = actor->world_matrices[joint].m[3];
    return {row[0], row[1], row[2], 1.0f};
}

KZQUAT GenericPropJointOrientation(const AI_ACTOR* actor, int32_t joint) {
    KZQUAT orientation{0, 0, 0, 1};
    if (actor->world_matrices && actor->skeleton && joint < actor->skeleton->bone_count)
        KZQuat_FromScaledMatrix(&orientation, actor->world_matrices[joint]);
    return orientation;
}

void PlaceHandHeldProp() {
    AI_GENERIC_PROP* prop = AI_GetGenericProp(kGenericPropHandHeld);
    AI_QBL_ACTOR* reporter = AI_GetFirstOfKind(AI_KIND_SIDEREP, 0);
    if (!prop || !reporter || !reporter->animator) return;
    reporter->animator->UpdatePose(0, 0);
    const KZQUAT hand = GenericPropJointOrientation(reporter, kGenericPropHandJoint);
    const float scale = reporter->animator->scale_factor;
    const KZVECTOR4 offset = KZQuat_RotateVector(
        hand, {kGenericPropHandOffset.x * scale, kGenericPropHandOffset.y * scale, kGenericPropHandOffset.z * scale, 0});
    const KZVECTOR4 joint = GenericPropJointPosition(reporter, kGenericPropHandJoint);
    prop->body.position = {joint.x + offset.x, joint.y + offset.y, joint.z + offset.z, 1.0f};
    prop->body.SetOrientation(KZQuat_Multiply(hand, kGenericPropHandTurn));
}

}  // namespace

void Phy_PlacePropFromAnimation(AI_GENERIC_PROP* prop, PHYSICS_BODY* body) {
    AI_ACTOR* actor = prop ? prop->owner : nullptr;
    if (!actor || !body) return;
    ANIM_IK_TRANSFORM placed{};
    if (AnimActor_GetPropChannelTransform(actor, &placed, 0)) {
        body->position = placed.position;
        body->position.w = 1.0f;
        body->SetOrientation(placed.rotation);
        return;
    }
    // Without a prop channel the prop sits at the hand joint, unturned.
    body->position = GenericPropJointPosition(actor, kGenericPropHandJoint);
    body->SetOrientation(KZQUAT{0, 0, 0, 1});
}

void Phy_PlaceGenericProps() {
    for (int32_t n = 0; n < kGenericPropsPlaced; ++n) {
        AI_GENERIC_PROP* prop = AI_GetGenericProp(n);
        if (!prop) continue;
        if (prop->placement) {
            PHYSICS_BODY placed;
            prop->placement(prop, &placed);
            prop->body = placed;
        } else if (prop->owner) {
            Phy_PlacePropFromAnimation(prop, &prop->body);
        }
        // A prop neither handed to a scene nor carried keeps its body.
    }
    PlaceHandHeldProp();
}
