// Until poses are sampled, every actor stands in the same pose: each foot
// node sits at ankle height above the actor's position, turned with the
// actor's heading.
#include "basketball/ai/anim_nodes.h"

#include <cmath>

#include "basketball/ai/animation_actor.h"

namespace {
constexpr float kAnkleHeight = 8.0f;
constexpr float kAngleUnitsToRadians = 6.28318530718f / 65536.0f;
}  // namespace

KZVECTOR4 AnimActor_GetNodeWorldPoint(const ANIMATION_ACTOR* actor, int32_t node, const KZVECTOR4& local) {
    (void)node;
    const float angle = static_cast<float>(actor->direction & 0xffffu) * kAngleUnitsToRadians;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Heading 0 looks along +z, 16384 along +x; local x is the node's right.
    const float x = local.x * c + local.z * s;
    const float z = -local.x * s + local.z * c;
    return {actor->position.x + x, actor->position.y + kAnkleHeight + local.y, actor->position.z + z, 1.0f};
}
