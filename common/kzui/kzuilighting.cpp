#include "common/kzui/kzuilighting.h"

#include <cmath>
#include <cstring>

namespace {
float JustUnderOne() {
    const uint32_t bits = 0x3F7FDF77u;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
}  // namespace

float KZUILighting_WrapTerm(float wrap) {
    const float term = 1.0f / (wrap + 1.0f);
    return term > 0.999f ? JustUnderOne() : term;
}

KZUILIGHTING* KZUILIGHTING::Init() {
    *this = KZUILIGHTING{};
    KZUILIGHT first;
    first.enabled = 1;
    const float position[4] = {0, 1000, 0, 1}, target[4] = {0, 0, 0, 1}, colour[4] = {1, 1, 1, 0};
    std::memcpy(first.position, position, sizeof position);
    std::memcpy(first.target, target, sizeof target);
    std::memcpy(first.colour, colour, sizeof colour);
    first.intensity = 3.0f;
    first.inner_angle = first.outer_angle = 2.0f;
    SetLight(first, 0);
    return this;
}

void KZUILIGHTING::SetLight(const KZUILIGHT& light, int32_t index) {
    if (index < 0 || index >= KZUILIGHTING_LIGHTS) return;
    const bool was = lights[index].enabled != 0;
    lights[index] = light;
    const bool now = light.enabled != 0;
    if (now && !was) ++count;
    if (!now && was) --count;
    KZUILIGHT& stored = lights[index];
    float d[3];
    for (int i = 0; i < 3; ++i) {
        stored.cached_position[i] = light.position[i];
        d[i] = light.target[i] - light.position[i];
    }
    stored.cached_position[3] = 1.0f;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) stored.cached_direction[i] = length > 0.0f ? d[i] / length : 0.0f;
    stored.cached_direction[3] = 0.0f;
}

void KZUILIGHTING::GetLight(KZUILIGHT* out, int32_t index) const {
    if (index >= 0 && index < KZUILIGHTING_LIGHTS) *out = lights[index];
}

void KZUILIGHTING::Pack(float registers[KZUILIGHTING_REGISTERS][4]) const {
    std::memset(registers, 0, sizeof(float) * KZUILIGHTING_REGISTERS * 4);
    for (int32_t i = 0; i < KZUILIGHTING_LIGHTS; ++i) {
        const KZUILIGHT& light = lights[i];
        float* reg = registers[4 * i];
        const float c_out = std::cos(light.outer_angle * 0.5f);
        for (int k = 0; k < 3; ++k) {
            registers[4 * i][k] = light.cached_position[k];
            registers[4 * i + 1][k] = light.cached_direction[k];
            registers[4 * i + 2][k] = light.enabled ? light.colour[k] * light.intensity : 0.0f;
        }
        reg[3] = 1.0f;
        registers[4 * i + 1][3] = c_out;
        registers[4 * i + 2][3] = light.enabled ? light.colour[3] : 0.0f;
        registers[4 * i + 3][0] = KZUILighting_WrapTerm(light.wrap);
    }
    const KZUILIGHT& first = lights[0];
    for (int k = 0; k < 3; ++k) registers[33][k] = first.enabled ? first.colour[k] : 1.0f;
}
