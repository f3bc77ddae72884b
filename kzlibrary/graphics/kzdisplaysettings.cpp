#include "kzlibrary/graphics/kzdisplaysettings.h"

#include "kzlibrary/graphics/kzscreenhooks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzscreenrecord.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "platform/rhi/plat_rhi.h"

namespace {

// Dedicated video memory above which the default size is full HD.
constexpr uint64_t kLargeVideoMemory = 1503238528;  // 1.4 GiB
constexpr int32_t kSnapPixels = 4;
constexpr uint8_t kMaxSupersample = 8;

KZSCREEN_MULTISAMPLE_CHECK g_multisample_check = nullptr;
KZSCREEN_MODE_CHANGE_HOOKS g_hooks{};

// The display part of the screen record.
KZSCREEN_DISPLAY& Display() { return KZScreen_Get()->display; }

bool Complete(uint32_t width, uint32_t height) { return width != 0 && height != 0; }

void RunResetOnRenderThread(void* argument) {
    auto* display = static_cast<KZSCREEN_DISPLAY*>(argument);
    display->mode_change = 1;
    if (g_hooks.reset_swap_chain) g_hooks.reset_swap_chain(display, g_hooks.context);
    KZScreen_UpdateViewport(display->settings);
    display->mode_change = 0;
}

}  // namespace

void KZScreen_DefaultSettings(KZSCREEN_SETTINGS* s) {
    std::memset(s, 0, sizeof(*s));
    s->colour_bits = 24;
    s->alpha_bits = 8;
    s->depth_bits = 24;
    s->stencil_bits = 8;
    s->refresh_rate = 60.0f;
    s->buffer_count = 3;
    s->unread_words[0] = 1;
    s->unread_words[3] = 1;
    s->sample_count = 4;
    s->window_mode = KZSCREEN_WINDOWMODE_WINDOWED;
    s->vibration = 1.0f;
    s->window_x = KZSCREEN_NO_POSITION;
    s->window_y = KZSCREEN_NO_POSITION;
    s->use_d3d11 = 1;
    s->letterbox = 1;
    s->dynamic_environment_map = 1;
    s->driver_threading = 1;
    s->reflections = 1;
    s->colour_correction = 1;
    s->depth_of_field = 1;
    s->ambient_occlusion = 1;
    s->bloom = 1;
    s->volumetric_effects = 1;
    s->vsync = 1;
    s->process_priority = 1;
    s->supersample = 1;
    s->max_anisotropy = 16;
    s->hair_detail = 1;
}

bool KZScreen_SettingsEqual(const KZSCREEN_SETTINGS& a, const KZSCREEN_SETTINGS& b) {
    return std::memcmp(&a, &b, sizeof(KZSCREEN_SETTINGS)) == 0;
}

KZSCREEN_VIEWPORT KZScreen_ComputeViewport(const KZSCREEN_SETTINGS& s) {
    const int64_t window_width = s.width, window_height = s.height;
    int64_t width = window_width, height = window_height;
    if (s.letterbox && s.render_width > 0 && s.render_height > 0) {
        height = std::llround(double(s.render_height) * double(width) / s.render_width);
        if (height > window_height) {
            height = window_height;
            width = std::min<int64_t>(std::llround(double(s.render_width) * double(height) / s.render_height),
                                      window_width);
        }
    }
    if (std::llabs(width - s.render_width) <= kSnapPixels) width = s.render_width;
    if (std::llabs(height - s.render_height) <= kSnapPixels) height = s.render_height;
    KZSCREEN_VIEWPORT viewport;
    viewport.x = static_cast<int32_t>(std::max<int64_t>(0, (window_width - width) / 2));
    viewport.y = static_cast<int32_t>(std::max<int64_t>(0, (window_height - height) / 2));
    viewport.width = static_cast<int32_t>(width);
    viewport.height = static_cast<int32_t>(height);
    return viewport;
}

uint32_t KZScreen_ColourTargetMips(uint32_t supersample, uint32_t sample_count) {
    if (sample_count > 1 || supersample <= 2) return 1;
    return static_cast<uint32_t>(std::bit_width(supersample - 1) - 1) + 2;
}

KZSCREEN_TARGET_PLAN KZScreen_PlanRenderTargets(const KZSCREEN_SETTINGS& s, uint32_t swap_chain_samples,
                                                uint32_t swap_chain_quality) {
    KZSCREEN_TARGET_PLAN plan{};
    const bool same_size = int64_t(s.render_width) == int64_t(s.width) && int64_t(s.render_height) == int64_t(s.height);
    plan.own_colour_target =
        !same_size || swap_chain_samples != s.sample_count || swap_chain_quality != s.sample_quality;
    if (plan.own_colour_target) {
        plan.colour_width = s.render_width;
        plan.colour_height = s.render_height;
        plan.colour_samples = s.sample_count;
        plan.colour_quality = s.sample_quality;
        plan.colour_mips = KZScreen_ColourTargetMips(s.supersample, s.sample_count);
        plan.resolve_target = s.sample_count > 1 && swap_chain_samples <= 1 && !same_size;
    } else {
        plan.colour_width = static_cast<int32_t>(s.width);
        plan.colour_height = static_cast<int32_t>(s.height);
        plan.colour_samples = swap_chain_samples;
        plan.colour_quality = swap_chain_quality;
        plan.colour_mips = 1;
    }
    plan.depth_width = s.render_width;
    plan.depth_height = s.render_height;
    plan.depth_samples = s.sample_count;
    plan.depth_quality = s.sample_quality;
    return plan;
}

KZSCREEN_RATIONAL KZScreen_RefreshRational(float refresh_rate) {
    constexpr uint32_t kDenominator = 1001;
    if (!(refresh_rate > 0.0f) || !std::isfinite(refresh_rate)) return {0, 1};
    const double scaled = std::round(double(refresh_rate) * kDenominator);
    if (scaled >= double(UINT32_MAX)) return {UINT32_MAX / kDenominator, 1};
    const uint32_t numerator = static_cast<uint32_t>(scaled);
    if (numerator % kDenominator == 0) return {numerator / kDenominator, 1};
    return {numerator, kDenominator};
}

KZSCREEN_SWAP_CHAIN_MODE KZScreen_FillSwapChainMode(const KZSCREEN_SETTINGS& s, const KZSCREEN_OUTPUT* output) {
    constexpr uint32_t kFormatRgba8 = 28;
    float refresh = s.refresh_rate;
    if (s.window_mode != KZSCREEN_WINDOWMODE_FULLSCREEN && output) refresh = output->refresh_rate;
    KZSCREEN_SWAP_CHAIN_MODE mode{s.width, s.height, KZScreen_RefreshRational(refresh), kFormatRgba8, 0,
                                  KZSCREEN_SCALING_STRETCHED};
    if (s.window_mode == KZSCREEN_WINDOWMODE_WINDOWED || !output) return mode;
    if (uint32_t(output->width) == s.width && uint32_t(output->height) == s.height) {
        mode.scaling = KZSCREEN_SCALING_UNSPECIFIED;
    }
    // Listed modes carry no scaling of their own: they count as unspecified.
    double best = -1.0;
    for (const KZSCREEN_DISPLAY_MODE& listed : output->modes) {
        for (int i = 0; i < listed.rate_count; ++i) {
            const double dw = double(listed.width) - double(s.width);
            const double dh = double(listed.height) - double(s.height);
            const double dr = (double(listed.rates[i]) - double(refresh)) / 60.0;
            const double dscaling = double(mode.scaling);
            const double distance = dw * dw + dh * dh + dr * dr + dscaling * dscaling;
            if (best >= 0.0 && distance >= best) continue;
            best = distance;
            mode.width = uint32_t(listed.width);
            mode.height = listed.height;
            mode.refresh = KZScreen_RefreshRational(listed.rates[i]);
        }
    }
    if (best >= 0.0) mode.scaling = KZSCREEN_SCALING_UNSPECIFIED;
    return mode;
}

void KZScreen_SetMultisampleCheck(KZSCREEN_MULTISAMPLE_CHECK check) { g_multisample_check = check; }

void KZScreen_CheckMultisample(uint32_t* sample_count, uint32_t* sample_quality) {
    if (g_multisample_check) g_multisample_check(sample_count, sample_quality);
}

float KZScreen_ReadSwapChainMode(KZSCREEN_SETTINGS* s, const plat::rhi::SwapChain* chain, uint32_t* sample_count,
                                 uint32_t* sample_quality) {
    uint32_t width = s->width, height = s->height;
    int32_t buffers = s->buffer_count;
    float refresh = s->refresh_rate;
    uint32_t samples = s->sample_count, quality = s->sample_quality;
    KZScreen_CheckMultisample(&samples, &quality);
    if (chain) {
        const plat::rhi::SwapChainDesc desc = chain->GetDesc();
        width = desc.width;
        height = desc.height;
        buffers = int32_t(desc.buffer_count);
        refresh = float(desc.refresh_numerator) / float(desc.refresh_denominator ? desc.refresh_denominator : 1);
    }
    if (width == 0 || height == 0) {
        width = 1920;
        height = 1080;
    }
    // A rate of 0 would make the period infinite; the game is paced for 60.
    if (!(refresh > 0.0f)) refresh = 60.0f;
    s->refresh_rate = refresh;
    s->width = width;
    s->height = height;
    s->sample_count = samples;
    s->sample_quality = quality;
    s->buffer_count = buffers;
    KZScreen_FillRenderSize(s);
    if (sample_count) *sample_count = samples;
    if (sample_quality) *sample_quality = quality;
    const float period = 1.0f / refresh;
    Display().refresh_period = period;
    return period;
}

KZSCREEN_DISPLAY* KZScreen_GetDisplay() { return &Display(); }

void KZScreen_ResetDisplay() {
    KZSCREEN_DISPLAY& d = Display();
    std::memset(&d, 0, sizeof(d));
    KZScreen_DefaultSettings(&d.settings);
}

uint32_t KZScreen_GetDefaultSize(const KZSCREEN_SETTINGS&, uint32_t* height) {
    const KZSCREEN_DISPLAY& d = Display();
    uint32_t w = d.settings.width, h = d.settings.height;
    if (!Complete(w, h)) {
        w = d.settings.render_width > 0 ? uint32_t(d.settings.render_width) : 0;
        h = d.settings.render_height > 0 ? uint32_t(d.settings.render_height) : 0;
    }
    if (!Complete(w, h) && d.has_window) {
        w = d.client_size & 0xFFFF;
        h = d.client_size >> 16;
    }
    if (!Complete(w, h)) {
        KZSCREEN_ADAPTER* adapter = KZScreen_GetCurrentAdapter();
        KZSCREEN_OUTPUT* output = adapter ? KZScreen_FindOutput(int32_t(d.settings.adapter), d.settings.output) : nullptr;
        if (output) {
            const bool large = adapter->dedicated_video_memory > kLargeVideoMemory;
            int32_t mw = large ? 1920 : 1280, mh = large ? 1080 : 720;
            if (output->modes.empty()) {
                w = uint32_t(output->width);
                h = uint32_t(output->height);
            } else {
                int index = output->FindMode(&mw, &mh, true, false);
                w = uint32_t(output->modes[index].width);
                h = output->modes[index].height;
            }
        }
    }
    if (!Complete(w, h)) {
        // No window, adapter or settings to ask (a headless run): the smaller
        // of the two preferred sizes, so the swap chain is never empty.
        w = 1280;
        h = 720;
    }
    *height = h;
    return w;
}

void KZScreen_FillRenderSize(KZSCREEN_SETTINGS* s) {
    if (s->render_width > 0 && s->render_height > 0) return;
    s->render_width = int32_t(s->width);
    s->render_height = int32_t(s->height);
}

void KZScreen_SetModeChangeHooks(const KZSCREEN_MODE_CHANGE_HOOKS* hooks) {
    g_hooks = hooks ? *hooks : KZSCREEN_MODE_CHANGE_HOOKS{};
}

void KZScreen_UpdateViewport(const KZSCREEN_SETTINGS& settings) { Display().viewport = KZScreen_ComputeViewport(settings); }

int KZScreen_ApplySettings(const KZSCREEN_SETTINGS* requested) {
    if (!requested) return 0;
    KZSCREEN_DISPLAY& d = Display();
    if (d.startup_count == 0) {
        d.settings = *requested;
        // A caller that names a size has chosen the mode itself.
        if (requested->width != 0) d.use_config_file = 0;
        return 1;
    }
    KZSCREEN_SETTINGS s = *requested;
    if (!Complete(s.width, s.height)) s.width = KZScreen_GetDefaultSize(s, &s.height);
    KZScreen_FillRenderSize(&s);
    KZScreen_CheckMultisample(&s.sample_count, &s.sample_quality);
    s.supersample = std::clamp<uint8_t>(s.supersample, 1, kMaxSupersample);
    s.adapter = d.settings.adapter;
    s.texture_detail = d.settings.texture_detail;
    if (KZScreen_SettingsEqual(s, d.settings)) return 1;
    KZScreen_EnterCriticalWork();
    d.settings = s;
    if (g_hooks.wait_idle) g_hooks.wait_idle(g_hooks.context);
    if (g_hooks.run_on_render_thread) {
        g_hooks.run_on_render_thread(&RunResetOnRenderThread, &d, g_hooks.context);
    } else {
        RunResetOnRenderThread(&d);
    }
    if (g_hooks.mode_changed) g_hooks.mode_changed(g_hooks.context);
    KZScreen_LeaveCriticalWork();
    return 1;
}

void KZScreen_ResizeToClient(uint32_t client_width, uint32_t client_height) {
    KZSCREEN_DISPLAY& d = Display();
    d.mode_change = 1;
    if (Complete(client_width, client_height) &&
        (client_width != d.settings.width || client_height != d.settings.height)) {
        d.settings.width = client_width;
        d.settings.height = client_height;
        d.settings.render_width = int32_t(client_width);
        d.settings.render_height = int32_t(client_height);
        RunResetOnRenderThread(&d);
    }
    KZScreen_UpdateViewport(d.settings);
    d.client_size = (client_height << 16) | (client_width & 0xFFFF);
    d.mode_change = 0;
}
