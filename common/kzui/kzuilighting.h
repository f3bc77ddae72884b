// UI lighting: up to four spot lights and the shading parameters that lit
// UI scenes, models and texts use, uploaded as shader constants before each
// lit draw.
#pragma once

#include <cstdint>

struct KZSCENE;

struct KZUILIGHT {
    int32_t enabled = 0;
    float position[4] = {};
    float target[4] = {};
    float colour[4] = {};  // r, g, b, then the switch value (2.0 or 0.0)
    float intensity = 0.0f;
    float inner_angle = 0.0f;
    float outer_angle = 0.0f;
    float wrap = 0.0f;
    const void* source = nullptr;
    float cached_position[4] = {};
    float cached_direction[4] = {};
};

constexpr int32_t KZUILIGHTING_LIGHTS = 4;
constexpr int32_t KZUILIGHTING_REGISTERS = 50;
// The constant block an upload writes: 64 registers of four floats.
constexpr int32_t KZUILIGHTING_UPLOAD_REGISTERS = 64;

constexpr int32_t KZUILIGHTING_PRESETS = 7;
// Where preset rigs are found: the scene of that name in the global context
// (null when it is not loaded).
using KZUILIGHTING_RIG_LOOKUP = const KZSCENE* (*)(uint32_t scene_name);
void KZUILighting_SetRigLookup(KZUILIGHTING_RIG_LOOKUP lookup);

struct KZUILIGHTING {
    KZUILIGHT lights[KZUILIGHTING_LIGHTS];
    int32_t count = 0;
    const KZSCENE* rig = nullptr;
    int32_t switch_a = 1;
    float register39 = 1.0f;
    float register32 = 1.0f;
    int32_t camera_relative = 0;
    float camera_offset[4] = {0, 0, 0, 1};
    float registers38_36_37[3] = {};
    int32_t switch42 = 1;
    float registers45_44_40_46_41_48_49[7] = {0.0f, 0.0f, 0.8f, 15.0f, 0.5f, 0.75f, 3.0f};
    int32_t matrix_switch = 0;
    int32_t environment = 0;
    float light_matrix[16] = {};

    KZUILIGHTING() = default;
    // The defaults, then the preset rig.
    explicit KZUILIGHTING(int32_t preset);

    // The defaults: light 0 enabled above the origin, the others off.
    KZUILIGHTING* Init();
    // Copies a light into slot index (0-3; others ignored), keeping the count
    // of enabled lights and the light's cached position and direction.
    void SetLight(const KZUILIGHT& light, int32_t index);
    void GetLight(KZUILIGHT* out, int32_t index) const;
    static void CopyDefaults(KZUILIGHTING* destination);
    // Takes the in-game spot lights of the scene (at most four); null changes nothing.
    void SetRig(const KZSCENE* scene);
    // Preset 0 switches every light off; 1-6 take their rig scene when it is
    // loaded. Every preset sets the camera-relative switch and offset.
    void SetRigPreset(int32_t preset);
    const KZSCENE* GetRig() const { return rig; }
    // The shader constants of the record: four registers per light (position
    // and direction carry the cone's falloff scale), then the shading
    // parameters in registers 32-49. With the matrix switch on, the lights'
    // cached position and direction are placed by the light matrix first.
    void Pack(float registers[KZUILIGHTING_REGISTERS][4]);
    // The whole constant block of a lit draw. Camera-relative lights (when
    // the light matrix does not place them) are turned by the camera's axes
    // (a 4 x 4 frame, rows x, y, z, position; null: no turn) and moved by the
    // camera-relative offset first.
    void Upload(const float* camera_frame, float registers[KZUILIGHTING_UPLOAD_REGISTERS][4]);
};

// The wrap term of a light: 1 / (wrap + 1), kept just under 1 (the float
// 0x3F7FDF77) where it would reach it.
float KZUILighting_WrapTerm(float wrap);
