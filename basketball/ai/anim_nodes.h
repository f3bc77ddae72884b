// Where a node of an actor's posed skeleton is in the world.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class ANIMATION_ACTOR;

// The foot nodes the court-line tests read.
constexpr int32_t ANIM_NODE_LEFT_FOOT = 9;
constexpr int32_t ANIM_NODE_RIGHT_FOOT = 6;

// A point given in the node's frame, placed in the world by the pose.
KZVECTOR4 AnimActor_GetNodeWorldPoint(const ANIMATION_ACTOR* actor, int32_t node, const KZVECTOR4& local);
