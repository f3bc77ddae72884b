// Stand-in of the actor's foot points until the contact points are read from
// the pose.
#include <cmath>

#include "basketball/ai/animation_actor.h"

// Without a skeleton the feet stand in a fixed stance: 15 cm either side of
// the position, heels 8 cm behind and toes 12 cm ahead along the direction.
void AnimActor_GetFootPoints(const ANIMATION_ACTOR* actor, KZVECTOR4 points[4]) {
    const float angle = static_cast<float>(actor->direction & 0xFFFF) * 6.2831853f / 65536.0f;
    const float fx = std::sin(angle), fz = std::cos(angle);  // forward
    const float sx = fz, sz = -fx;                            // to the actor's left
    const float side[4] = {15.0f, 15.0f, -15.0f, -15.0f};
    const float along[4] = {-8.0f, 12.0f, -8.0f, 12.0f};
    for (int i = 0; i < 4; ++i) {
        points[i] = {actor->position.x + sx * side[i] + fx * along[i], 0.0f,
                     actor->position.z + sz * side[i] + fz * along[i], 1.0f};
    }
}
