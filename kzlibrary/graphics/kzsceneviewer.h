// The scene viewer: a development tool that shows a loaded scene through a
// free orbit camera and browses contexts, scenes, materials and objects from
// an on-screen menu. This holds the viewer's state and its rules: the
// camera, the scene-time scrubbing, the grid and axis-cross geometry, and
// the menu's opening and value stepping.
#pragma once

#include <cstdint>

// Activity: the window procedure flips it on F2 while the debug client is connected.
int32_t SceneViewer_IsActive();
void SceneViewer_SetActive(int32_t active);

// The largest-magnitude analog value of a slot over the present controllers.
float SceneViewer_StickValue(int32_t slot);

// The orbit camera. Angles in 16-bit units (65536 a turn).
constexpr int32_t SCENEVIEWER_PITCH_LIMIT = 16020;
constexpr float SCENEVIEWER_MIN_DISTANCE = 1.0f;
constexpr float SCENEVIEWER_MAX_DISTANCE = 100000.0f;
struct SCENEVIEWER_CAMERA {
    float focus[3];
    float eye[3];
    int32_t yaw;
    int32_t pitch;
    float distance;
    float smoothed_eye[3];
    float smoothed_focus[3];
    int32_t snap;           // the next smoothing step jumps to the goal
    int32_t smoothing_off;  // the mouse camera follows at once
};
SCENEVIEWER_CAMERA* SceneViewer_GetCamera();
void SceneViewer_ResetCamera();

// The controllers as the pad camera reads them.
struct SCENEVIEWER_PAD_INPUT {
    uint32_t held;  // logical button word held on any controller
    float stick_x, stick_y;
};
void SceneViewer_PadCamera(const SCENEVIEWER_PAD_INPUT& input, float dt);
// The mouse as the mouse camera reads it.
struct SCENEVIEWER_MOUSE_INPUT {
    float dx, dy;       // pixels since the last frame
    float wheel_change;
    int32_t left_button;
    uint32_t modifiers;  // 1/0x10 Ctrl, 2/0x20 Shift, 4/0x40 Alt
};
void SceneViewer_MouseCamera(const SCENEVIEWER_MOUSE_INPUT& input);
// The eye from focus, angles and distance, then the smoothing toward it.
void SceneViewer_UpdateEye(float dt);

// Scene time over an animation's range.
struct SCENEVIEWER_ANIMATION {
    float start, end, current;
    int32_t held_by_owner;
};
struct SCENEVIEWER_TIME_INPUT {
    int32_t a_pressed, a_held;
    float stick_x;
    float left_trigger, right_trigger;
};
void SceneViewer_UpdateTime(SCENEVIEWER_ANIMATION* animation, const SCENEVIEWER_TIME_INPUT& input, float a, float dt,
                            uint64_t now_ticks, uint64_t ticks_per_second);
int32_t SceneViewer_IsPlaying();
void SceneViewer_SetPlaying(int32_t playing);

// Geometry: grid lines (2 x (columns + rows) points, rebuilt only for a new
// spacing) and the axis cross (6 points, 10 with the ground lines).
struct SCENEVIEWER_POINT {
    float x, y, z;
    uint32_t colour;
};
int32_t SceneViewer_BuildGrid(int32_t columns, int32_t rows, float spacing);
const SCENEVIEWER_POINT* SceneViewer_GetGrid(int32_t* count);
int32_t SceneViewer_AxesPoints(const float position[3], SCENEVIEWER_POINT* out);
void SceneViewer_SetGroundLines(int32_t on);

// The menu: Y (or the right mouse button) opens it, goes up a level, or
// closes it at the root; the left stick's press thresholds follow (0.7 open,
// 2 closed: a stick only).
int32_t SceneViewer_IsMenuOpen();
int32_t SceneViewer_GetMenuDepth();
void SceneViewer_PushMenuLevel();
void SceneViewer_MenuBack();
void SceneViewer_ResetMenu();
// An integer entry's page step: max(1, (max - min + 3) / 4).
int32_t SceneViewer_IntegerPageStep(int32_t minimum, int32_t maximum);
// "Antialiasing Levels" moved from old to requested: the supported sample
// count reached (upward from min(request, largest) or downward, 1 at least).
using SCENEVIEWER_SAMPLES_SUPPORTED = bool (*)(uint32_t count);
bool SceneViewer_DeviceSupportsSamples(uint32_t count);
uint32_t SceneViewer_StepSampleCount(uint32_t old_value, uint32_t requested, SCENEVIEWER_SAMPLES_SUPPORTED supported);
