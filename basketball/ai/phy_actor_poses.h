// The actors' pose step of a frame: after the motion states have chosen
// what everyone does, the poses are brought up to date and the signals other
// systems read off them (the leg spread and whether it settled, the limb
// proximity that narrows the collision capsules) are kept.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_GENERIC_PROP;
class PHYSICS_BODY;

constexpr int32_t PHY_JOINT_COUNT = 22;
constexpr uint32_t PHY_JOINT_MASK_ALL = 2047;
constexpr uint32_t PHY_JOINT_MASK_LIMBS_CLOSE = 487;

// The frame's step over the court players' poses.
void Phy_UpdateActorPoses(float dt);
void Phy_UpdatePlayerPoses(float dt);

// World rotations of the 22 joints: the root turned by the facing, every
// other joint its parent's rotation times its own.
void Phy_BuildJointRotations(KZQUAT out[PHY_JOINT_COUNT], const KZQUAT local[PHY_JOINT_COUNT], int32_t facing);
// How far joint 24 leads joint 36 along the actor's motion (his facing
// while he barely moves).
float Phy_GetJointSpread(AI_ACTOR* actor);
// The next joint mask for a limb separation e and the separation's
// reference projection: 2047 drops to 487 below 12 cm (when e is also below
// the projection), 487 holds below 18 cm.
uint32_t Phy_NextLimbProximityMask(uint32_t mask, float separation, float reference_projection);
void Phy_UpdateLimbProximityMask(AI_ACTOR* actor, const KZVECTOR4& reference);
// The bit the pose corrections add to the frame's mask when they moved the
// actor.
constexpr int32_t PHY_POSE_MASK_MOVED = 0x40;
// The corrections of one actor's pose after animation: its lean, its
// movement damping and the foot lock; the mask bits of what moved (the bone
// matrices are rebuilt then).
int32_t Phy_ApplyPoseCorrections(AI_ACTOR* actor, float dt);
// Steps 8-9 of a player's pose pass: the pose-change flag from the new
// spread, then the spread and its change are remembered.
void Phy_UpdatePoseChange(AI_ACTOR* actor, float spread);

// Generic props 0..9 by their scene callback, their carrier's animation or
// left as they are; then the reporter's hand-held prop.
void Phy_PlaceGenericProps();
// The carrier's current prop channel taken into the world; without one, his
// hand joint with no turn.
void Phy_PlacePropFromAnimation(AI_GENERIC_PROP* prop, PHYSICS_BODY* body);
