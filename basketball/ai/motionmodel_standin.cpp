// Stand-in until the motion request and the motion model exist: the desired
// speed and direction follow the stick as given.
#include "basketball/ai/motionmodel.h"

#include "basketball/ai/mvs_state.h"
#include "basketball/ai/physics_math.h"
#include "kzlibrary/math/kzmath.h"

void Mvs_UpdateMotionRequest(AI_ACTOR* actor, float stick_speed, unsigned stick_direction) {
    if (!actor->motion_data) return;
    actor->motion_data->desired_speed = stick_speed;
    actor->motion_data->desired_direction = stick_direction & 0xffffu;
}

// A full stick moves the actor at a run along the desired direction, which
// the actor then faces.
void Mvs_StepMotionModel(AI_ACTOR* actor, float dt) {
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data || data->desired_speed <= 0.0f) return;
    constexpr float kRunSpeed = 600.0f;
    float cosine = 0.0f;
    const float sine = KZMath_SinCosQuarterTurns(static_cast<float>(data->desired_direction) / 16384.0f, &cosine);
    const float distance = kRunSpeed * data->desired_speed * dt;
    const int32_t turn = static_cast<int16_t>(static_cast<uint16_t>(data->desired_direction - actor->direction));
    AnimActor_MoveBy(actor, Vec(sine * distance, 0, cosine * distance), turn);
}
