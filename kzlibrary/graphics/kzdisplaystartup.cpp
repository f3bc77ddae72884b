#include "kzlibrary/graphics/kzdisplaystartup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzglstartup.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzvideosettings.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/window/plat_window.h"

namespace {

// The feature level the GL 4.5 path stands in for: compute, texture views and
// image copies are all there.
constexpr uint32_t kFeatureLevel11_0 = 0xb000;
// Mesa's software rasteriser and other drivers without a PCI vendor.
constexpr uint32_t kUnknownVendor = 0xffffffff;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr uint32_t kColourFormat = 28;  // R8G8B8A8_UNORM
constexpr uint32_t kMaxSamples = 8;
constexpr int32_t kMaxBuffers = 16;
constexpr float kLowestRefresh = 50.0f;

std::unique_ptr<plat::rhi::Device> g_device;
std::unique_ptr<plat::rhi::SwapChain> g_swap_chain;
// Bit n set: the device renders the colour format with n samples.
uint32_t g_sample_counts = 1u << 1;

void FindSampleCounts() {
    g_sample_counts = 1u << 1;
    for (uint32_t count = 2; count <= kMaxSamples; ++count) {
        uint32_t levels = 0;
        if (g_device->CheckMultisampleQualityLevels(kColourFormat, count, &levels) == plat::rhi::Status::kOk &&
            levels > 0) {
            g_sample_counts |= 1u << count;
        }
    }
}

// The device and the swap chain whose buffer 0 receives the game image; the
// window (when there is one) shows it at each present. Failures are fatal.
void CreateDeviceAndSwapChain(KZSCREEN_SETTINGS* s) {
    if (!KZScreen_GLMakeCurrent()) KZScreen_FatalError("%s", "Unable to create SwapChain when no window or D3D11 device is present");
    plat::rhi::DeviceOptions options;
    if (plat::rhi::CreateDevice(plat::rhi::Backend::kOpenGL, options, &g_device) != plat::rhi::Status::kOk) {
        KZScreen_GLReleaseCurrent();
        KZScreen_FatalError("D3D11CreateDevice() failed\nwith error code 0x%lx", 0ul);
    }
    FindSampleCounts();
    KZScreen_SetMultisampleCheck(&KZScreen_CheckMultisampleFromDevice);
    KZScreen_CheckMultisample(&s->sample_count, &s->sample_quality);
    if (s->refresh_rate < kLowestRefresh) s->refresh_rate = 60.0f;
    plat::rhi::SwapChainDesc desc;
    desc.width = s->width;
    desc.height = s->height;
    const KZSCREEN_RATIONAL refresh = KZScreen_RefreshRational(s->refresh_rate);
    desc.refresh_numerator = refresh.numerator;
    desc.refresh_denominator = refresh.denominator;
    desc.buffer_count = uint32_t(KZScreen_SwapChainBufferCount(s->buffer_count));
    desc.windowed = s->window_mode != KZSCREEN_WINDOWMODE_FULLSCREEN;
    desc.window = KZScreen_GetWindow() ? KZScreen_GetGLContext() : nullptr;
    const plat::rhi::Status status = g_device->CreateSwapChain(desc, &g_swap_chain);
    if (status != plat::rhi::Status::kOk) {
        KZScreen_GLReleaseCurrent();
        KZScreen_FatalError("CreateSwapChain() failed\nwith error code 0x%lx", static_cast<unsigned long>(status));
    }
    KZScreen_ReadSwapChainMode(s, g_swap_chain.get(), nullptr, nullptr);
    KZScreen_GLReleaseCurrent();
    KZGraphics_SetDevice(g_device.get());
}

// The renderer's name becomes the adapter description once a context exists.
void DescribeAdapterFromContext() {
    plat::gl::Context* context = KZScreen_GetGLContext();
    KZSCREEN_ADAPTER* adapter = KZScreen_GetAdapterAt(0);
    if (!context || !adapter || !context->MakeCurrent().ok()) return;
    auto get_string = reinterpret_cast<const unsigned char* (*)(unsigned)>(context->ProcAddress("glGetString"));
    const unsigned char* renderer = get_string ? get_string(kGlRenderer) : nullptr;
    if (renderer) {
        int i = 0;
        for (; renderer[i] && i < 127; ++i) adapter->description[i] = renderer[i];
        adapter->description[i] = 0;
    }
    context->ReleaseCurrent();
}

void ClampIndices(KZSCREEN_SETTINGS* s) {
    if (s->adapter >= uint32_t(KZScreen_GetAdapterCount())) s->adapter = 0;
    const KZSCREEN_ADAPTER* adapter = KZScreen_GetAdapterAt(s->adapter);
    const int32_t outputs = adapter ? int32_t(adapter->outputs.size()) : 0;
    if (s->output < 0 || s->output >= outputs) s->output = 0;
}

// The first output whose desktop starts at the origin: the primary monitor.
int32_t PrimaryOutput(const KZSCREEN_SETTINGS& s) {
    const KZSCREEN_ADAPTER* adapter = KZScreen_GetAdapterAt(s.adapter);
    for (size_t i = 0; adapter && i < adapter->outputs.size(); ++i) {
        if (adapter->outputs[i].x == 0 && adapter->outputs[i].y == 0) return int32_t(i);
    }
    return 0;
}

}  // namespace

int KZScreen_InitDisplay(bool create_window) {
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    KZSCREEN_SETTINGS& s = display->settings;
    const bool use_file = create_window && display->use_config_file && !(s.width != 0 && s.height != 0);

    if (create_window) {
        std::string error;
        if (!plat::window::VideoInit(&error)) KZScreen_FatalError("%s", error.c_str());
    }
    KZSCREEN_CONFIG config;
    if (use_file) {
        KZScreen_ReadConfig(&config);
        KZScreen_ConfigToSettings(&s, &config, 1);
        // Process priority stays as it is: raising it needs privileges a
        // player does not have, and a game at high priority starves the desktop.
    }
    KZScreen_RefreshAdapters(u"OpenGL", 0, kUnknownVendor);
    ClampIndices(&s);
    bool second_read = false;
    if (use_file) {
        second_read = KZScreen_ReadConfig(&config) == 1;
        KZScreen_ConfigToSettings(&s, &config, 1);
        ClampIndices(&s);
        if (!second_read) {
            s.window_mode = KZSCREEN_WINDOWMODE_FULLSCREEN;
            s.output = PrimaryOutput(s);
        }
    }
    if (s.width == 0 || s.height == 0) s.width = KZScreen_GetDefaultSize(s, &s.height);
    KZScreen_FillRenderSize(&s);
    if (use_file) {
        // Round trip through the file's record so the size snaps to a mode.
        KZScreen_SettingsToConfig(&config, &s);
        KZScreen_ConfigToSettings(&s, &config, 1);
        s.width = uint32_t(config.width);
        s.height = uint32_t(config.height);
    }
    if (const KZSCREEN_ADAPTER* adapter = KZScreen_GetAdapterAt(s.adapter)) KZScreen_PlaceWindowedPosition(&s, *adapter);

    display->mode_change = 1;
    if (create_window && !KZScreen_GetWindow()) {
        KZScreen_CreateWindow(int32_t(s.width), int32_t(s.height), s.window_x, s.window_y, s.window_mode, nullptr);
        KZScreen_PlaceWindow();
    }
    KZScreen_CreateGLContext(1, 0);
    DescribeAdapterFromContext();
    if (!g_device) CreateDeviceAndSwapChain(&s);
    display->feature_level = kFeatureLevel11_0;
    KZScreen_UpdateViewport(s);
    display->mode_change = 0;
    if (use_file) {
        KZScreen_SettingsToConfig(&config, &s);
        KZScreen_WriteConfig(&config);
    }
    ++display->startup_count;
    return 1;
}

plat::rhi::SwapChain* KZScreen_GetSwapChain() { return g_swap_chain.get(); }

int32_t KZScreen_SwapChainBufferCount(int32_t requested) {
    return requested <= 0 ? 3 : std::min(requested, kMaxBuffers);
}

void KZScreen_CheckMultisampleFromDevice(uint32_t* sample_count, uint32_t* sample_quality) {
    uint32_t count = std::min(*sample_count, kMaxSamples);
    while (count > 1 && !(g_sample_counts & (1u << count))) --count;
    *sample_count = count < 1 ? 1 : count;
    *sample_quality = 0;
}

void KZScreen_ShutdownDisplay() {
    // GL objects go with the context current.
    const bool current = KZScreen_GLMakeCurrent();
    KZGraphics_SetDevice(nullptr);
    KZScreen_SetMultisampleCheck(nullptr);
    g_swap_chain.reset();
    g_device.reset();
    if (current) KZScreen_GLReleaseCurrent();
    KZScreen_DestroyGLContext();
    KZScreen_DestroyWindow();
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    display->startup_count = 0;
    display->feature_level = 0;
}
