#include "common/frontendscreens/menublur.h"

#include <cmath>

namespace {
MENUBLUR g_blur = {};
}  // namespace

MENUBLUR* MenuBlur_Get() { return &g_blur; }

void MenuBlur_Reset() { g_blur = MENUBLUR{}; }

void MenuBlur_Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f || !std::isfinite(g_blur.rate) || g_blur.rate <= 0.0f) return;
    const float step = g_blur.rate * dt;
    const float gap = g_blur.target - g_blur.level;
    if (std::fabs(gap) <= step)
        g_blur.level = g_blur.target;
    else
        g_blur.level += gap > 0.0f ? step : -step;
}
