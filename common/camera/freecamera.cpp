#include "common/camera/freecamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/lockstep/lockstep.h"

namespace {

const FREECAMERA_TUNING kDefaultTuning{};
const FREECAMERA_CONTROLS kDefaultControls{};

constexpr int32_t kTriggerAxis = 14;
constexpr int32_t kMouseXAxis = 12;
constexpr int32_t kMouseYAxis = 13;
constexpr int32_t kKeyboardAndMouse = 3;
constexpr uint32_t kMouseTurnButton = 1u << 28;
constexpr uint32_t kMousePanButton = 1u << 29;

constexpr float kRadiansPerAngleUnit = 6.283185307179586f / 65536.0f;

float AngleSin(int32_t angle) { return std::sin(static_cast<float>(angle) * kRadiansPerAngleUnit); }
float AngleCos(int32_t angle) { return std::cos(static_cast<float>(angle) * kRadiansPerAngleUnit); }

void SetMode(FREECAMERA* camera, uint32_t mode) {
    camera->flags = (camera->flags & ~FREECAMERA_MODE_MASK) | mode;
}

void MoveToward(float* value, float goal, float fraction) { *value += (goal - *value) * fraction; }

// The stick, pan and button moves of one input step.
struct TARGET_MOVE {
    float x = 0, height = 0, z = 0;  // from the move buttons, before normalising
    float pan_x = 0, pan_z = 0;      // added as they are
    bool Any() const { return x != 0 || height != 0 || z != 0 || pan_x != 0 || pan_z != 0; }
};

void ApplyZoom(FREECAMERA* camera, float dt, uint32_t acting, bool ignored, int32_t slot) {
    const FREECAMERA_TUNING& tuning = *camera->tuning;
    if (acting & camera->controls->zoom_closer_buttons) camera->distance *= 1.0f - dt * tuning.zoom_rate;
    if (acting & camera->controls->zoom_away_buttons) camera->distance *= 1.0f + dt * tuning.zoom_rate;
    if (!ignored) {
        const float trigger = Lockstep_GetSlotAxis(slot, kTriggerAxis);
        camera->distance += camera->distance * dt * (-4.0f * trigger) * tuning.zoom_rate;
    }
}

void ApplyStick(FREECAMERA* camera, float dt, uint32_t acting, bool ignored, int32_t slot, TARGET_MOVE* move) {
    const FREECAMERA_TUNING& tuning = *camera->tuning;
    const FREECAMERA_CONTROLS& controls = *camera->controls;
    const float x = ignored ? 0.0f : Lockstep_GetSlotAxis(slot, controls.stick_x_axis);
    const float y = ignored ? 0.0f : Lockstep_GetSlotAxis(slot, controls.stick_y_axis);
    if (std::sqrt(x * x + y * y) <= controls.dead_zone) {
        camera->flags &= ~FREECAMERA_FLAG_WAIT_FOR_RELEASE;
        return;
    }
    if (camera->flags & FREECAMERA_FLAG_WAIT_FOR_RELEASE) return;
    if (acting & controls.stick_pans_mask) {
        move->pan_x += y * dt * tuning.pan_rate;
        move->pan_z += -x * dt * tuning.pan_rate;
        return;
    }
    const float weight = std::clamp(tuning.distance_weight * camera->distance * 0.0001f, 0.8f, 1.3f);
    camera->yaw += static_cast<int32_t>(x * dt * weight * tuning.yaw_rate);
    camera->pitch += static_cast<int32_t>(y * dt * weight * tuning.pitch_rate);
}

void ApplyMouse(FREECAMERA* camera, float dt, uint32_t acting, bool ignored, int32_t slot, TARGET_MOVE* move) {
    if (ignored || Lockstep_GetSlotInputState(slot) != kKeyboardAndMouse) return;
    const FREECAMERA_TUNING& tuning = *camera->tuning;
    const float dx = Lockstep_GetSlotAxis(slot, kMouseXAxis);
    const float dy = Lockstep_GetSlotAxis(slot, kMouseYAxis);
    if (acting & kMousePanButton) {
        move->pan_x += dx * dt * tuning.pan_rate;
        move->pan_z += dy * dt * tuning.pan_rate;
    }
    if (acting & kMouseTurnButton) {
        camera->yaw -= static_cast<int32_t>(dx * 100.0f * tuning.yaw_rate);
        camera->pitch += static_cast<int32_t>(dy * 100.0f * tuning.pitch_rate);
    }
}

void ReadMoveButtons(const FREECAMERA_CONTROLS& controls, uint32_t acting, TARGET_MOVE* move) {
    if (acting & controls.move_x_plus) move->x += 1;
    if (acting & controls.move_x_minus) move->x -= 1;
    if (acting & controls.move_up) move->height += 1;
    if (acting & controls.move_down) move->height -= 1;
    if (acting & controls.move_z_plus) move->z += 1;
    if (acting & controls.move_z_minus) move->z -= 1;
}

// Moves the target by the buttons (turned by the yaw, at the distance's speed)
// and the pans; a moved target leaves its track.
void MoveTarget(FREECAMERA* camera, float dt, const TARGET_MOVE& move) {
    const uint32_t mode = FreeCamera_GetMode(camera);
    if (mode == FREECAMERA_MODE_ATTACHED) camera->target.y = camera->tuning->reset_height;
    if (mode == FREECAMERA_MODE_ROAMING || mode == FREECAMERA_MODE_ATTACHED) SetMode(camera, FREECAMERA_MODE_FREE);

    const FREECAMERA_TUNING& tuning = *camera->tuning;
    const float speed = std::clamp(camera->distance * tuning.speed_factor, tuning.min_speed, tuning.max_speed);
    const float length = std::sqrt(move.x * move.x + move.height * move.height + move.z * move.z);
    if (length > 0) {
        const float x = move.x / length;
        const float z = move.z / length;
        const float s = AngleSin(camera->yaw);
        const float c = AngleCos(camera->yaw);
        camera->target.x += (x * c + z * s) * speed * dt;
        camera->target.z += (z * c - x * s) * speed * dt;
        camera->target.y += move.height / length * speed * dt;
    }
    camera->target.x += move.pan_x;
    camera->target.z += move.pan_z;
}

void FollowTrack(FREECAMERA* camera, const FREECAMERA_POINT* points, int32_t point_count) {
    const int32_t index = camera->point_index;
    if (!points || index < 0 || index >= point_count) return;
    const FREECAMERA_POINT& point = points[index];
    camera->target.x = point.x;
    camera->target.z = point.z;
    // A height the user set is kept until the track's own height changes.
    if (point.y != camera->point_snapshot.y) camera->target.y = point.y;
    camera->point_snapshot = point;
}

}  // namespace

void FreeCamera_Init(FREECAMERA* camera, int32_t point_index, float distance, int32_t yaw, int32_t pitch,
                     const FREECAMERA_TUNING* tuning, const FREECAMERA_CONTROLS* controls) {
    camera->marker = nullptr;  // no scene carries a marker node yet
    const KZVECTOR4 origin{0, 0, 0, 1};
    camera->target = camera->smoothed_target = camera->smoothed_eye = origin;
    camera->eye[0] = camera->eye[1] = camera->eye[2] = 0;
    camera->released_buttons = 0;
    camera->distance = distance;
    camera->yaw = yaw;
    camera->pitch = pitch;
    camera->tuning = tuning ? tuning : &kDefaultTuning;
    camera->controls = controls ? controls : &kDefaultControls;
    camera->point_index = std::max(point_index, 0);
    camera->flags = (point_index >= 0 ? FREECAMERA_MODE_ATTACHED : FREECAMERA_MODE_FREE) | FREECAMERA_FLAG_SNAP |
                    FREECAMERA_FLAG_WAIT_FOR_RELEASE;
    FreeCamera_UpdateView(camera, 0.0f, true);
}

void FreeCamera_Update(FREECAMERA* camera, float frame_time, int32_t input_slot, const FREECAMERA_POINT* points,
                       int32_t point_count) {
    const bool snap = (camera->flags & FREECAMERA_FLAG_SNAP) != 0;
    camera->flags &= ~FREECAMERA_FLAG_SNAP;
    FreeCamera_HandleInput(camera, frame_time, input_slot, points, point_count);
    FreeCamera_UpdateView(camera, frame_time, snap);
}

void FreeCamera_Clear(FREECAMERA* camera) { std::memset(static_cast<void*>(camera), 0, sizeof(*camera)); }

void FreeCamera_PlaceMarker(FREECAMERA* camera) {
    // The marker is a scene node; scenes carry none yet, so there is nothing to place.
    (void)camera;
}

void FreeCamera_SetControls(FREECAMERA* camera, const FREECAMERA_CONTROLS* controls) {
    camera->controls = controls ? controls : &kDefaultControls;
}

void FreeCamera_Refresh(FREECAMERA* camera) { FreeCamera_UpdateView(camera, 0.0f, true); }

void FreeCamera_HandleInput(FREECAMERA* camera, float frame_time, int32_t input_slot,
                            const FREECAMERA_POINT* points, int32_t point_count) {
    camera->previous_target = camera->target;
    std::memcpy(camera->previous_eye, camera->eye, sizeof(camera->eye));
    const bool ignored = (camera->flags & FREECAMERA_FLAG_IGNORE_INPUT) != 0;
    const uint32_t held = ignored ? 0 : Lockstep_GetSlotHeldButtons(input_slot);
    camera->released_buttons |= ~held;
    const uint32_t acting = held & camera->released_buttons;

    ApplyZoom(camera, frame_time, acting, ignored, input_slot);
    TARGET_MOVE move;
    ApplyStick(camera, frame_time, acting, ignored, input_slot, &move);
    ApplyMouse(camera, frame_time, acting, ignored, input_slot, &move);
    ReadMoveButtons(*camera->controls, acting, &move);

    if (move.Any()) {
        MoveTarget(camera, frame_time, move);
    } else if (FreeCamera_GetMode(camera) == FREECAMERA_MODE_FREE) {
        int32_t nearest = -1;
        if (FreeCamera_FindNearestPoint(camera, point_count, points, &nearest)) {
            SetMode(camera, FREECAMERA_MODE_ATTACHED);
            camera->point_index = nearest;
            camera->target.x = points[nearest].x;
            camera->target.y = points[nearest].y;
            camera->target.z = points[nearest].z;
        } else {
            SetMode(camera, FREECAMERA_MODE_ROAMING);
        }
    }
    if (FreeCamera_GetMode(camera) == FREECAMERA_MODE_ATTACHED) FollowTrack(camera, points, point_count);
}

bool FreeCamera_FindNearestPoint(const FREECAMERA* camera, int32_t point_count, const FREECAMERA_POINT* points,
                                 int32_t* index) {
    if (!points || point_count <= 0) return false;
    int32_t best = 0;
    float best_squared = 0;
    for (int32_t i = 0; i < point_count; ++i) {
        const float dx = points[i].x - camera->target.x;
        const float dz = points[i].z - camera->target.z;
        const float squared = dx * dx + dz * dz;
        if (i == 0 || squared < best_squared) {
            best = i;
            best_squared = squared;
        }
    }
    if (index) *index = best;
    const float radius = camera->tuning->snap_radius;
    return best_squared <= radius * radius;
}

void FreeCamera_UpdateView(FREECAMERA* camera, float frame_time, bool snap) {
    const FREECAMERA_TUNING& tuning = *camera->tuning;
    camera->distance = std::clamp(camera->distance, tuning.min_distance, tuning.max_distance);
    camera->pitch = std::clamp(camera->pitch, tuning.min_pitch, tuning.max_pitch);
    camera->target.x = std::clamp(camera->target.x, tuning.target_min[0], tuning.target_max[0]);
    camera->target.y = std::clamp(camera->target.y, tuning.target_min[1], tuning.target_max[1]);
    camera->target.z = std::clamp(camera->target.z, tuning.target_min[2], tuning.target_max[2]);

    float height = AngleSin(camera->pitch) * camera->distance + camera->target.y;
    if (height < tuning.min_height || height > tuning.max_height) {
        height = std::clamp(height, tuning.min_height, tuning.max_height);
        const float sine = std::clamp((height - camera->target.y) / camera->distance, -1.0f, 1.0f);
        camera->pitch = static_cast<int32_t>(std::asin(sine) / kRadiansPerAngleUnit);
    }
    const float horizontal = AngleCos(camera->pitch) * camera->distance;
    float widen_x = 0;
    float widen_z = 0;
    if (height > tuning.widen_start_height) {
        widen_x = (height - tuning.widen_start_height) * tuning.widen_factor_x;
        widen_z = (height - tuning.widen_start_height) * tuning.widen_factor_z;
    }
    camera->eye[0] = std::clamp(camera->target.x - horizontal * AngleSin(camera->yaw), tuning.eye_min_x - widen_x,
                                tuning.eye_max_x + widen_x);
    camera->eye[1] = height;
    camera->eye[2] = std::clamp(camera->target.z - horizontal * AngleCos(camera->yaw), tuning.eye_min_z - widen_z,
                                tuning.eye_max_z + widen_z);

    if (snap) {
        camera->smoothed_target = camera->target;
        camera->smoothed_eye = KZVECTOR4{camera->eye[0], camera->eye[1], camera->eye[2], 1.0f};
        return;
    }
    // A long frame would carry the smoothed view past its goal; it stops there.
    const float fraction = std::min(frame_time * tuning.smoothing_rate, 1.0f);
    MoveToward(&camera->smoothed_target.x, camera->target.x, fraction);
    MoveToward(&camera->smoothed_target.y, camera->target.y, fraction);
    MoveToward(&camera->smoothed_target.z, camera->target.z, fraction);
    MoveToward(&camera->smoothed_eye.x, camera->eye[0], fraction);
    MoveToward(&camera->smoothed_eye.y, camera->eye[1], fraction);
    MoveToward(&camera->smoothed_eye.z, camera->eye[2], fraction);
}
