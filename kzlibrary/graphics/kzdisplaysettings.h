// Display settings: the window, swap chain and render-target sizes every module
// reads, how a new set is applied while the game runs, and where the game image
// lands inside the window.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// Window modes.
constexpr uint32_t KZSCREEN_WINDOWMODE_FULLSCREEN = 0;
constexpr uint32_t KZSCREEN_WINDOWMODE_WINDOWED = 1;
constexpr uint32_t KZSCREEN_WINDOWMODE_BORDERLESS = 2;
// A window position that means "none given".
constexpr int32_t KZSCREEN_NO_POSITION = INT32_MIN;

// Compared and copied as a whole (byte for byte), so records are always made
// through KZScreen_DefaultSettings, which clears every byte first.
struct KZSCREEN_SETTINGS {
    uint32_t width;   // window (swap chain) size; 0 = not yet chosen
    uint32_t height;
    int32_t render_width;  // the game's colour target
    int32_t render_height;
    uint32_t colour_bits;
    uint32_t alpha_bits;
    uint32_t depth_bits;
    uint32_t stencil_bits;  // above 0: back-buffer clears also clear stencil
    float refresh_rate;     // Hz
    int32_t buffer_count;
    uint32_t unread_words[4];  // not read by the screen
    uint32_t sample_count;
    uint32_t sample_quality;
    uint64_t unread_word;  // not read by the screen
    uint32_t window_mode;
    float cursor_idle_time;
    float vibration;
    uint32_t adapter;
    int32_t output;
    int32_t window_x;  // KZSCREEN_NO_POSITION = none
    int32_t window_y;
    uint8_t dynamic_vsync;
    uint8_t use_d3d11;
    uint8_t allow_opengl;
    uint8_t letterbox;
    uint8_t create_shaders_on_first_draw;
    uint8_t dynamic_environment_map;
    uint8_t driver_threading;
    uint8_t gpu_texture_conversion;
    uint8_t reflections;
    uint8_t colour_correction;
    uint8_t depth_of_field;
    uint8_t ambient_occlusion;
    uint8_t bloom;
    uint8_t volumetric_effects;
    uint8_t vsync;
    uint8_t process_priority;
    uint8_t supersample;  // 1-8
    uint8_t max_anisotropy;
    uint8_t texture_detail;
    uint8_t player_detail;
    uint8_t crowd_detail;
    uint8_t effect_detail;
    uint8_t shader_detail;
    uint8_t hair_detail;
    uint8_t reserved[4];  // named so no byte of the record is padding
};
static_assert(sizeof(KZSCREEN_SETTINGS) == 128, "no padding: settings are compared byte for byte");

// The rectangle of the swap chain's buffer that receives the game image.
struct KZSCREEN_VIEWPORT {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Every byte cleared, then the defaults.
void KZScreen_DefaultSettings(KZSCREEN_SETTINGS* settings);
bool KZScreen_SettingsEqual(const KZSCREEN_SETTINGS& a, const KZSCREEN_SETTINGS& b);

// Where the render size lands in the window: letterboxed to the render aspect
// when asked, snapped to the render size within 4 pixels, centred.
KZSCREEN_VIEWPORT KZScreen_ComputeViewport(const KZSCREEN_SETTINGS& settings);

// Mip levels of the screen's own colour target: 1 when multisampled or for a
// supersample factor up to 2, floor(log2(factor - 1)) + 2 above, so the scaled
// copy to the window can read a smaller level.
uint32_t KZScreen_ColourTargetMips(uint32_t supersample, uint32_t sample_count);

// What the screen's render targets are to be, given the swap chain's buffer.
struct KZSCREEN_TARGET_PLAN {
    bool own_colour_target;  // otherwise the swap chain's buffer is the colour target
    int32_t colour_width;
    int32_t colour_height;
    uint32_t colour_mips;
    uint32_t colour_samples;
    uint32_t colour_quality;
    bool resolve_target;  // single-sampled copy of a multisampled colour target
    int32_t depth_width;
    int32_t depth_height;
    uint32_t depth_samples;
    uint32_t depth_quality;
};
KZSCREEN_TARGET_PLAN KZScreen_PlanRenderTargets(const KZSCREEN_SETTINGS& settings, uint32_t swap_chain_samples,
                                                uint32_t swap_chain_quality);

// A refresh rate as the swap chain describes it: denominator 1001, numerator
// round(rate x 1001), reduced to n / 1 when divisible (59.94 -> 60000/1001).
struct KZSCREEN_RATIONAL {
    uint32_t numerator;
    uint32_t denominator;
};
KZSCREEN_RATIONAL KZScreen_RefreshRational(float refresh_rate);

// The mode the swap chain is asked for.
constexpr uint32_t KZSCREEN_SCALING_UNSPECIFIED = 0;
constexpr uint32_t KZSCREEN_SCALING_STRETCHED = 2;
struct KZSCREEN_SWAP_CHAIN_MODE {
    uint32_t width;
    uint32_t height;
    KZSCREEN_RATIONAL refresh;
    uint32_t format;          // 28, R8G8B8A8_UNORM
    uint32_t scanline_order;  // 0, unspecified
    uint32_t scaling;
};
struct KZSCREEN_OUTPUT;
// The settings' size and refresh (the output's own refresh in window modes 1
// and 2), stretched; in modes 0 and 2 the output's listed mode nearest to that
// by the squared differences of width, height, refresh / 60 and scaling.
KZSCREEN_SWAP_CHAIN_MODE KZScreen_FillSwapChainMode(const KZSCREEN_SETTINGS& settings, const KZSCREEN_OUTPUT* output);

namespace plat::rhi {
class SwapChain;
}
// Reads the swap chain's mode back into the settings (size, buffer count,
// refresh; a zero size becomes 1920 x 1080; a zero render size the window
// size) and writes the colour target's sample count and quality: the
// settings' values reduced to what the device supports, since the swap chain
// itself is never multisampled. Sets the screen's refresh period; answers it.
float KZScreen_ReadSwapChainMode(KZSCREEN_SETTINGS* settings, const plat::rhi::SwapChain* chain,
                                 uint32_t* sample_count, uint32_t* sample_quality);

// Supported multisampling for the colour target's format: lowers a sample
// count (and quality) to what the device offers. The device layer installs it;
// without one, every request is kept.
using KZSCREEN_MULTISAMPLE_CHECK = void (*)(uint32_t* sample_count, uint32_t* sample_quality);
void KZScreen_SetMultisampleCheck(KZSCREEN_MULTISAMPLE_CHECK check);
void KZScreen_CheckMultisample(uint32_t* sample_count, uint32_t* sample_quality);

// What the Parts keep of the display in the screen record.
struct KZSCREEN_DISPLAY {
    KZSCREEN_SETTINGS settings;
    KZSCREEN_VIEWPORT viewport;
    float refresh_period;  // seconds
    uint32_t startup_count;  // 0 until the device exists
    uint32_t feature_level;  // the device's, 0xb000 = 11.0; 0 before it exists
    uint8_t mode_change;     // a mode change runs on the render thread
    uint8_t has_window;
    uint8_t use_config_file;  // the video-settings file decides the mode
    uint32_t client_size;  // height in the high 16 bits, width in the low
};
// The process's display record (zeroed, default settings, on first use).
KZSCREEN_DISPLAY* KZScreen_GetDisplay();
// Back to the first-use state (tests and shutdown).
void KZScreen_ResetDisplay();

// Fills a missing window size: the current window size, else the render size,
// else the client size, else the current output's mode nearest 1280 x 720
// (1920 x 1080 with more than 1.4 GiB of video memory), else its desktop size.
// Answers the width and writes the height.
uint32_t KZScreen_GetDefaultSize(const KZSCREEN_SETTINGS& settings, uint32_t* height);

// A missing render size becomes the window size.
void KZScreen_FillRenderSize(KZSCREEN_SETTINGS* settings);

// The render-thread halves of a mode change; the device layer installs them.
// Without them a change only stores the settings and recomputes the viewport.
struct KZSCREEN_MODE_CHANGE_HOOKS {
    // Waits until every submitted display list has run.
    void (*wait_idle)(void* context);
    // Runs the call on the render thread and waits for it.
    void (*run_on_render_thread)(void (*call)(void*), void* argument, void* context);
    // Re-creates the swap chain and targets for the screen's settings.
    void (*reset_swap_chain)(KZSCREEN_DISPLAY* display, void* context);
    // Tells the mode-change listeners.
    void (*mode_changed)(void* context);
    void* context;
};
void KZScreen_SetModeChangeHooks(const KZSCREEN_MODE_CHANGE_HOOKS* hooks);

// Applies a whole settings record (main thread). Answers 1.
int KZScreen_ApplySettings(const KZSCREEN_SETTINGS* settings);
inline int KZScreen_ApplyDisplaySettings(const KZSCREEN_SETTINGS* settings) { return KZScreen_ApplySettings(settings); }
// Follows a changed client size: the window and render size become the client
// size (no 16:9 rule). Render thread.
void KZScreen_ResizeToClient(uint32_t client_width, uint32_t client_height);
void KZScreen_UpdateViewport(const KZSCREEN_SETTINGS& settings);
