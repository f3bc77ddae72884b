// UI lighting: up to four spot lights and the shading parameters that lit
// UI scenes, models and texts use, uploaded as shader constants before each
// lit draw.
#pragma once

#include <cstdint>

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

struct KZUILIGHTING {
    KZUILIGHT lights[KZUILIGHTING_LIGHTS];
    int32_t count = 0;

    // The defaults: light 0 enabled above the origin, the others off.
    KZUILIGHTING* Init();
    // Copies a light into slot index (0-3; others ignored), keeping the count
    // of enabled lights and the light's cached position and direction.
    void SetLight(const KZUILIGHT& light, int32_t index);
    void GetLight(KZUILIGHT* out, int32_t index) const;
    // The shader constants of the record: four registers per light.
    void Pack(float registers[KZUILIGHTING_REGISTERS][4]) const;
};

// The wrap term of a light: 1 / (wrap + 1), kept just under 1 (the float
// 0x3F7FDF77) where it would reach it.
float KZUILighting_WrapTerm(float wrap);
