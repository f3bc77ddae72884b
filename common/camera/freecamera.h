// The user-steered camera of instant replays and story scenes: it orbits a
// target point at a distance with yaw and pitch; the target can be moved with
// the controller, or attached to a track of points (one recorded position per
// replay frame) which it then follows. Angles are 16-bit angle units (65,536
// to the turn), distances centimetres, y is height.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct FREECAMERA_TUNING {
    float smoothing_rate = 8.0f;
    float min_distance = 50.0f;
    float max_distance = 10000.0f;
    float zoom_rate = 1.0f;
    int32_t min_pitch = -16020;  // about -88 degrees
    int32_t max_pitch = 16020;
    float yaw_rate = 16384.0f;    // angle units a second at full stick
    float pitch_rate = 16384.0f;
    float speed_factor = 0.7344f;  // target speed = distance x factor, clamped below
    float min_speed = 367.0f;
    float max_speed = 1591.0f;
    float pan_rate = 60.0f;
    float snap_radius = 100.0f;  // a still target this close to a track point attaches to it
    float target_min[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    float target_max[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    float reset_height = 0.0f;  // the target's height when it leaves a track
    float eye_min_x = -3.4028235e38f;
    float eye_max_x = 3.4028235e38f;
    float eye_min_z = -3.4028235e38f;
    float eye_max_z = 3.4028235e38f;
    float min_height = -3.4028235e38f;
    float max_height = 3.4028235e38f;
    // Above this eye height the x and z eye bounds widen by (height - start) x factor.
    float widen_start_height = 3.4028235e38f;
    float widen_factor_x = 0.0f;
    float widen_factor_z = 0.0f;
    // Stick rates are scaled by clamp(weight x distance x 0.0001, 0.8, 1.3).
    float distance_weight = 8.5f;
};

struct FREECAMERA_CONTROLS {
    float dead_zone = 0.35f;
    uint32_t zoom_closer_buttons = 0x10;
    uint32_t zoom_away_buttons = 0x08;
    int32_t stick_x_axis = 0;
    int32_t stick_y_axis = 1;
    uint32_t move_x_plus = 0x2000;
    uint32_t move_x_minus = 0x1000;
    uint32_t move_up = 0x0400;
    uint32_t move_down = 0x0800;
    uint32_t move_z_plus = 0x40;
    uint32_t move_z_minus = 0x80;
    uint32_t stick_pans_mask = 0;  // with one of these held the stick moves the target
};

constexpr uint32_t FREECAMERA_MODE_MASK = 3;
constexpr uint32_t FREECAMERA_MODE_ROAMING = 1;
constexpr uint32_t FREECAMERA_MODE_FREE = 2;  // free and ready to attach
constexpr uint32_t FREECAMERA_MODE_ATTACHED = 3;
constexpr uint32_t FREECAMERA_FLAG_SNAP = 1u << 2;
constexpr uint32_t FREECAMERA_FLAG_IGNORE_INPUT = 1u << 3;
constexpr uint32_t FREECAMERA_FLAG_WAIT_FOR_RELEASE = 1u << 4;

struct KZSCENE_NODE;

struct FREECAMERA {
    KZVECTOR4 target;
    float eye[3];  // x, height, z
    KZVECTOR4 smoothed_target;
    KZVECTOR4 smoothed_eye;
    KZVECTOR4 previous_target;
    float previous_eye[3];
    KZVECTOR4 point_snapshot;  // the attached point as last seen
    int32_t point_index;
    uint32_t flags;
    float distance;
    int32_t yaw;
    int32_t pitch;
    uint32_t released_buttons;  // buttons act only after having been seen released
    const FREECAMERA_TUNING* tuning;
    const FREECAMERA_CONTROLS* controls;
    KZSCENE_NODE* marker;
};

// A track point: x, y (height), z, w.
using FREECAMERA_POINT = KZVECTOR4;

void FreeCamera_Init(FREECAMERA* camera, int32_t point_index, float distance, int32_t yaw, int32_t pitch,
                     const FREECAMERA_TUNING* tuning, const FREECAMERA_CONTROLS* controls);
void FreeCamera_Update(FREECAMERA* camera, float frame_time, int32_t input_slot, const FREECAMERA_POINT* points,
                       int32_t point_count);
void FreeCamera_Clear(FREECAMERA* camera);
void FreeCamera_PlaceMarker(FREECAMERA* camera);
void FreeCamera_SetControls(FREECAMERA* camera, const FREECAMERA_CONTROLS* controls);
// Re-applies the limits and recomputes the eye at once: no input, no smoothing.
void FreeCamera_Refresh(FREECAMERA* camera);

void FreeCamera_HandleInput(FREECAMERA* camera, float frame_time, int32_t input_slot,
                            const FREECAMERA_POINT* points, int32_t point_count);
void FreeCamera_UpdateView(FREECAMERA* camera, float frame_time, bool snap);
// The first point nearest the target in the ground plane; true when it lies
// within the snap radius.
bool FreeCamera_FindNearestPoint(const FREECAMERA* camera, int32_t point_count, const FREECAMERA_POINT* points,
                                 int32_t* index);

inline uint32_t FreeCamera_GetMode(const FREECAMERA* camera) { return camera->flags & FREECAMERA_MODE_MASK; }
