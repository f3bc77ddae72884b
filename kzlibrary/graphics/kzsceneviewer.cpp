#include "kzlibrary/graphics/kzsceneviewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/input/kzcontroller.h"

namespace {

int32_t g_active = 0;
SCENEVIEWER_CAMERA g_camera;
int32_t g_playing = 0;
uint64_t g_a_pressed_tick = 0;

constexpr float kAngleUnitsPerTurn = 65536.0f;
constexpr float kPi = 3.14159265358979f;
float Radians(int32_t units) { return float(units) * 2.0f * kPi / kAngleUnitsPerTurn; }

void ClampCamera() {
    g_camera.pitch = std::clamp(g_camera.pitch, -SCENEVIEWER_PITCH_LIMIT, SCENEVIEWER_PITCH_LIMIT);
    if (!(g_camera.distance >= SCENEVIEWER_MIN_DISTANCE)) g_camera.distance = SCENEVIEWER_MIN_DISTANCE;
    g_camera.distance = std::min(g_camera.distance, SCENEVIEWER_MAX_DISTANCE);
}

// Whole 16-bit units: a fractional turn rounds toward zero, and an
// infinite input cannot overflow the angle.
int32_t AngleStep(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -65536.0f, 65536.0f));
}

}  // namespace

int32_t SceneViewer_IsActive() { return g_active; }
void SceneViewer_SetActive(int32_t active) { g_active = active; }

float SceneViewer_StickValue(int32_t slot) {
    float best = 0.0f;
    for (int32_t controller = 0; controller < KZCONTROLLER_MAX; ++controller) {
        if (!KZController_IsPresent(controller)) continue;
        const float value = KZController_GetAnalogValue(controller, slot);
        if (std::fabs(value) > std::fabs(best)) best = value;
    }
    return best;
}

SCENEVIEWER_CAMERA* SceneViewer_GetCamera() { return &g_camera; }

void SceneViewer_ResetCamera() {
    g_camera = SCENEVIEWER_CAMERA{};
    g_camera.distance = 1000.0f;
    g_camera.snap = 1;
}

void SceneViewer_PadCamera(const SCENEVIEWER_PAD_INPUT& input, float dt) {
    g_camera.smoothing_off = 0;
    if (input.held & KZBUTTON_X) g_camera.distance -= g_camera.distance * dt;
    if (input.held & KZBUTTON_B) g_camera.distance += g_camera.distance * dt;
    ClampCamera();
    const bool a_held = (input.held & KZBUTTON_A) != 0;
    const float x = a_held ? 0.0f : input.stick_x, y = a_held ? 0.0f : input.stick_y;
    if (x * x + y * y > 0.09f) {
        g_camera.yaw += AngleStep(x * dt * 16384.0f);
        g_camera.pitch += AngleStep(y * dt * 16384.0f);
    }
    ClampCamera();
    float m[3] = {float((input.held & KZBUTTON_DPAD_LEFT) != 0) - float((input.held & KZBUTTON_DPAD_RIGHT) != 0),
                  float((input.held & KZBUTTON_LEFT_SHOULDER) != 0) - float((input.held & KZBUTTON_RIGHT_SHOULDER) != 0),
                  float((input.held & KZBUTTON_DPAD_UP) != 0) - float((input.held & KZBUTTON_DPAD_DOWN) != 0)};
    const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    if (length == 0.0f) return;
    for (float& c : m) c /= length;
    const float yaw = Radians(g_camera.yaw);
    const float rx = m[0] * std::cos(yaw) + m[2] * std::sin(yaw);
    const float rz = -m[0] * std::sin(yaw) + m[2] * std::cos(yaw);
    const float scale = g_camera.distance * 400.0f / 600.0f * dt;
    g_camera.focus[0] += rx * scale;
    g_camera.focus[1] += m[1] * scale;
    g_camera.focus[2] += rz * scale;
}

void SceneViewer_MouseCamera(const SCENEVIEWER_MOUSE_INPUT& input) {
    g_camera.smoothing_off = 1;
    if (std::isfinite(input.wheel_change)) g_camera.distance -= g_camera.distance * input.wheel_change * 0.001f;
    if (input.left_button) {
        const bool shift = (input.modifiers & (0x2 | 0x20)) != 0;
        const bool alt = (input.modifiers & (0x4 | 0x40)) != 0;
        if (shift) {
            const float yaw = Radians(g_camera.yaw), pitch = Radians(g_camera.pitch);
            const float k = 0.001f * g_camera.distance;
            g_camera.focus[0] += (-input.dx * std::cos(yaw) - input.dy * std::sin(pitch) * std::sin(yaw)) * k;
            g_camera.focus[1] += input.dy * std::cos(pitch) * k;
            g_camera.focus[2] += (input.dx * std::sin(yaw) - input.dy * std::sin(pitch) * std::cos(yaw)) * k;
        } else if (alt) {
            g_camera.yaw -= AngleStep(input.dx * 0.01f * 16384.0f);
            g_camera.pitch += AngleStep(input.dy * 0.01f * 16384.0f);
        }
    }
    ClampCamera();
}

void SceneViewer_UpdateEye(float dt) {
    constexpr float kLimit = 3.4028235e38f;
    const float pitch = Radians(g_camera.pitch), yaw = Radians(g_camera.yaw);
    const float radius = g_camera.distance * std::cos(pitch);
    float eye[3] = {g_camera.focus[0] - radius * std::sin(yaw), g_camera.focus[1] + g_camera.distance * std::sin(pitch),
                    g_camera.focus[2] - radius * std::cos(yaw)};
    for (float& c : eye) c = std::clamp(c, -kLimit, kLimit);
    std::copy(eye, eye + 3, g_camera.eye);
    const bool jump = g_camera.smoothing_off || g_camera.snap;
    for (int i = 0; i < 3; ++i) {
        g_camera.smoothed_eye[i] = jump ? eye[i] : g_camera.smoothed_eye[i] + (eye[i] - g_camera.smoothed_eye[i]) * 8.0f * dt;
        g_camera.smoothed_focus[i] = jump ? g_camera.focus[i]
                                          : g_camera.smoothed_focus[i] + (g_camera.focus[i] - g_camera.smoothed_focus[i]) * 8.0f * dt;
    }
    g_camera.snap = 0;
}

// ---------------------------------------------------------------------------
// Scene time

int32_t SceneViewer_IsPlaying() { return g_playing; }
void SceneViewer_SetPlaying(int32_t playing) { g_playing = playing; }

void SceneViewer_UpdateTime(SCENEVIEWER_ANIMATION* animation, const SCENEVIEWER_TIME_INPUT& input, float a, float dt,
                            uint64_t now, uint64_t ticks_per_second) {
    if (!animation) return;
    const float start = animation->start;
    const float end = animation->end == start ? start + 10000.0f : animation->end;
    const int32_t was_playing = g_playing;
    if (a > 0.0f && input.a_pressed) {
        g_playing = !g_playing;
        g_a_pressed_tick = now;
    }
    float s = input.stick_x;
    float step = 0.0f;
    if (input.a_held) {
        if (now - g_a_pressed_tick > ticks_per_second) g_playing = 0;
    } else {
        step = was_playing ? a : 0.0f;
        s = 0.0f;
    }
    if (std::fabs(s) > 0.05f) {
        g_playing = 0;
        step = dt * 4.0f * s * s * s;
    }
    if (input.right_trigger > 0.05f) {
        g_playing = 0;
        step = dt * 4.0f * input.right_trigger * input.right_trigger * input.right_trigger;
    }
    bool wrap = g_playing != 0;
    if (input.left_trigger > 0.05f) {
        g_playing = 0;
        step = -dt * 4.0f * input.left_trigger * input.left_trigger * input.left_trigger;
        wrap = false;
    }
    const float range = end - start;
    float time = range != 0.0f ? animation->current + step : animation->current;
    if (wrap && range > 0.0f) {
        while (time > end) time -= range;
        while (time < start) time += range;
    }
    time = std::clamp(time, start, end);
    if (!animation->held_by_owner && time != animation->current) animation->current = time;
}

// ---------------------------------------------------------------------------
// Geometry

namespace {
std::vector<SCENEVIEWER_POINT> g_grid;
float g_grid_spacing = 1e10f;
int32_t g_ground_lines = 1;
constexpr float kAxisLength = 20.0f;
constexpr uint32_t kAxisColours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF404040u};
}  // namespace

int32_t SceneViewer_BuildGrid(int32_t columns, int32_t rows, float spacing) {
    if (spacing == g_grid_spacing && !g_grid.empty()) return 0;
    g_grid_spacing = spacing;
    g_grid.clear();
    const float half_x = float(columns - 1) * spacing * 0.5f;
    const float half_z = float(rows - 1) * spacing * 0.5f;
    for (int32_t c = 0; c < columns; ++c) {
        const float x = -half_x + float(c) * spacing;
        g_grid.push_back({x, 0.0f, -half_z, 0xFF808080u});
        g_grid.push_back({x, 0.0f, half_z, 0xFF808080u});
    }
    for (int32_t r = 0; r < rows; ++r) {
        const float z = -half_z + float(r) * spacing;
        g_grid.push_back({-half_x, 0.0f, z, 0xFF808080u});
        g_grid.push_back({half_x, 0.0f, z, 0xFF808080u});
    }
    return 1;
}

const SCENEVIEWER_POINT* SceneViewer_GetGrid(int32_t* count) {
    if (count) *count = static_cast<int32_t>(g_grid.size());
    return g_grid.data();
}

void SceneViewer_SetGroundLines(int32_t on) { g_ground_lines = on; }

int32_t SceneViewer_AxesPoints(const float p[3], SCENEVIEWER_POINT* out) {
    int32_t n = 0;
    for (int axis = 0; axis < 3; ++axis) {
        out[n++] = {p[0], p[1], p[2], kAxisColours[axis]};
        out[n++] = {p[0] + (axis == 0 ? kAxisLength : 0.0f), p[1] + (axis == 1 ? kAxisLength : 0.0f),
                    p[2] + (axis == 2 ? kAxisLength : 0.0f), kAxisColours[axis]};
    }
    if (!g_ground_lines) return n;
    for (int axis : {0, 2}) {
        out[n++] = {p[0], 0.0f, p[2], kAxisColours[3]};
        out[n++] = {p[0] + (axis == 0 ? kAxisLength : 0.0f), 0.0f, p[2] + (axis == 2 ? kAxisLength : 0.0f), kAxisColours[3]};
    }
    return n;
}

// ---------------------------------------------------------------------------
// Menu

namespace {
int32_t g_menu_open = 0;
int32_t g_menu_depth = 0;

void SetStickThresholds(float value) {
    for (int32_t slot : {0, 1}) {
        KZController_ResetPressThreshold(0, slot);
        KZController_SetPressThreshold(0, slot, value);
    }
}
}  // namespace

int32_t SceneViewer_IsMenuOpen() { return g_menu_open; }
int32_t SceneViewer_GetMenuDepth() { return g_menu_depth; }

void SceneViewer_PushMenuLevel() {
    if (g_menu_open && g_menu_depth < 7) ++g_menu_depth;
}

void SceneViewer_MenuBack() {
    if (!g_menu_open) {
        g_menu_open = 1;
        g_menu_depth = 0;
        SetStickThresholds(0.7f);  // the stick also steps through the menu
    } else if (g_menu_depth > 0) {
        --g_menu_depth;
    } else {
        g_menu_open = 0;
        SetStickThresholds(2.0f);  // out of reach: a stick only
    }
}

void SceneViewer_ResetMenu() {
    g_menu_open = 0;
    g_menu_depth = 0;
}

int32_t SceneViewer_IntegerPageStep(int32_t minimum, int32_t maximum) {
    return std::max<int32_t>(1, int32_t((int64_t(maximum) - minimum + 3) / 4));
}

bool SceneViewer_DeviceSupportsSamples(uint32_t count) {
    uint32_t quality = 0;
    constexpr uint32_t kRgba8Unorm = 28;
    return KZTexture_CheckMultisample(kRgba8Unorm, count, 0, &quality) == count;
}

uint32_t SceneViewer_StepSampleCount(uint32_t old_value, uint32_t requested, SCENEVIEWER_SAMPLES_SUPPORTED supported) {
    if (!supported) supported = SceneViewer_DeviceSupportsSamples;
    uint32_t largest = 1;
    for (uint32_t count = 64; count > 1; --count)
        if (supported(count)) {
            largest = count;
            break;
        }
    if (requested > old_value) {
        for (uint32_t count = std::min(requested, largest); count <= largest; ++count)
            if (supported(count)) return count;
        return largest;
    }
    for (uint32_t count = std::max(requested, 1u); count > 1; --count)
        if (supported(count)) return count;
    return 1;
}
