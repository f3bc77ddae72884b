#include "kzlibrary/graphics/kzdisplayadapters.h"

#include <algorithm>
#include <cmath>
#include <cpuid.h>
#include <cstring>
#include <functional>

#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "platform/window/plat_window.h"

namespace {

// The window system gives no rate under some drivers (Xvfb, offscreen); the
// game is designed for 60.
constexpr float kFallbackRate = 60.0f;
constexpr float kRateTolerance = 1.1920929e-7f;
// Frame allowance of a decorated window around its client area.
constexpr int32_t kFrameSide = 3;
constexpr int32_t kFrameTop = 25;

int64_t Square(int64_t v) { return v * v; }

bool SameModes(const KZSCREEN_OUTPUT& a, const KZSCREEN_OUTPUT& b) {
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) return false;
    if (a.modes.size() != b.modes.size()) return false;
    for (size_t i = 0; i < a.modes.size(); ++i) {
        if (std::memcmp(&a.modes[i], &b.modes[i], sizeof(KZSCREEN_DISPLAY_MODE)) != 0) return false;
    }
    return true;
}

bool SameAdapter(const KZSCREEN_ADAPTER& a, const KZSCREEN_ADAPTER& b) {
    if (std::memcmp(a.description, b.description, sizeof(a.description)) != 0) return false;
    if (a.outputs.size() != b.outputs.size()) return false;
    for (size_t i = 0; i < a.outputs.size(); ++i) {
        if (!SameModes(a.outputs[i], b.outputs[i])) return false;
    }
    return true;
}

// The first adapter whose vendor passes the test, or -1.
int FirstOf(const std::vector<KZSCREEN_ADAPTER>& adapters, const std::function<bool(uint32_t)>& test) {
    for (size_t i = 0; i < adapters.size(); ++i) {
        if (test(adapters[i].vendor_id)) return static_cast<int>(i);
    }
    return -1;
}

KZSCREEN_OUTPUT OutputOfDisplay(int display) {
    KZSCREEN_OUTPUT output{};
    plat::window::Rect bounds;
    if (!plat::window::DisplayBounds(display, &bounds)) bounds = {0, 0, 1920, 1080};
    output.x = bounds.x;
    output.y = bounds.y;
    output.width = bounds.width;
    output.height = bounds.height;
    plat::window::DisplayMode desktop;
    float desktop_rate = plat::window::DesktopMode(display, &desktop) && desktop.refresh_hz > 0.0f
                             ? desktop.refresh_hz
                             : kFallbackRate;
    for (const plat::window::DisplayMode& mode : plat::window::DisplayModes(display)) {
        output.AddModeRate(mode.width, static_cast<uint32_t>(mode.height),
                           mode.refresh_hz > 0.0f ? mode.refresh_hz : kFallbackRate);
    }
    if (output.modes.empty() && output.width > 0 && output.height > 0) {
        output.AddModeRate(output.width, static_cast<uint32_t>(output.height), desktop_rate);
    }
    output.SortRates();
    output.refresh_rate = desktop_rate;
    if (!output.modes.empty()) {
        int32_t w = output.width, h = output.height;
        output.refresh_rate = output.modes[output.FindMode(&w, &h, false, true)].rates[0];
    }
    return output;
}

}  // namespace

void KZSCREEN_OUTPUT::AddModeRate(int32_t mode_width, uint32_t mode_height, float rate) {
    if (mode_width == 0 || mode_height == 0) return;
    for (KZSCREEN_DISPLAY_MODE& mode : modes) {
        if (mode.width != mode_width || mode.height != mode_height) continue;
        for (int i = 0; i < mode.rate_count; ++i) {
            if (std::fabs(mode.rates[i] - rate) <= kRateTolerance) return;
        }
        if (mode.rate_count < KZSCREEN_MAX_RATES) mode.rates[mode.rate_count++] = rate;
        return;
    }
    KZSCREEN_DISPLAY_MODE mode{};
    mode.width = mode_width;
    mode.height = mode_height;
    mode.rate_count = 1;
    mode.rates[0] = rate;
    modes.push_back(mode);
}

void KZSCREEN_OUTPUT::SortRates() {
    for (KZSCREEN_DISPLAY_MODE& mode : modes) {
        std::stable_sort(mode.rates, mode.rates + mode.rate_count, [](float a, float b) { return a > b; });
    }
}

// With fit_aspect a size flatter than 16:9 is widened to 16:9, the width
// snaps to the nearest mode width and the height follows the desktop's aspect.
// Then the nearest mode by squared distance wins (first on ties), among the
// modes not larger than the size unless larger ones are allowed.
int KZSCREEN_OUTPUT::FindMode(int32_t* width, int32_t* height, bool fit_aspect, bool allow_larger) const {
    if (fit_aspect) {
        if (*height < std::lround(*width * 9.0 / 16.0)) *width = static_cast<int32_t>(std::lround(*height * 16.0 / 9.0));
        int32_t snapped = this->width;
        int64_t best = -1;
        for (const KZSCREEN_DISPLAY_MODE& mode : modes) {
            int64_t d = Square(int64_t(mode.width) - *width);
            if (best < 0 || d < best) {
                best = d;
                snapped = mode.width;
            }
        }
        *width = snapped;
        if (this->width > 0) *height = static_cast<int32_t>(std::lround(double(this->height) * snapped / this->width));
    }
    int found = -1;
    int64_t best = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        const KZSCREEN_DISPLAY_MODE& mode = modes[i];
        if (!allow_larger && (mode.width > *width || int64_t(mode.height) > *height)) continue;
        int64_t d = Square(int64_t(mode.width) - *width) + Square(int64_t(mode.height) - *height);
        if (found < 0 || d < best) {
            found = static_cast<int>(i);
            best = d;
        }
    }
    if (found < 0) return modes.empty() ? 0 : static_cast<int>(modes.size()) - 1;
    return found;
}

bool KZScreen_IsAmdVendor(uint32_t vendor) { return vendor == 0x1002 || vendor == 0x1022; }
bool KZScreen_IsIntelVendor(uint32_t vendor) { return vendor == 0x163c || vendor == 0x8086 || vendor == 0x8087; }

std::vector<KZSCREEN_ADAPTER>& KZScreen_GetAdapters() {
    static std::vector<KZSCREEN_ADAPTER> adapters;
    return adapters;
}

int KZScreen_GetAdapterCount() { return static_cast<int>(KZScreen_GetAdapters().size()); }

bool KZScreen_InstallAdapters(std::vector<KZSCREEN_ADAPTER> adapters) {
    std::vector<KZSCREEN_ADAPTER>& current = KZScreen_GetAdapters();
    bool same = adapters.size() == current.size();
    for (size_t i = 0; same && i < adapters.size(); ++i) same = SameAdapter(adapters[i], current[i]);
    if (same) return false;
    current = std::move(adapters);
    return true;
}

bool KZScreen_RefreshAdapters(const kzwchar* description, uint64_t video_memory, uint32_t vendor_id) {
    // An exclusive full-screen game keeps its table: asking the displays now
    // would describe the game's own mode instead of the desktop.
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    if (display->has_window && display->settings.window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN) return false;
    KZSCREEN_ADAPTER adapter{};
    for (int i = 0; description && description[i] && i < 127; ++i) adapter.description[i] = description[i];
    adapter.dedicated_video_memory = video_memory;
    adapter.vendor_id = vendor_id;
    int count = plat::window::DisplayCount();
    for (int i = 0; i < count; ++i) adapter.outputs.push_back(OutputOfDisplay(i));
    std::vector<KZSCREEN_ADAPTER> table;
    table.push_back(std::move(adapter));
    return KZScreen_InstallAdapters(std::move(table));
}

KZSCREEN_ADAPTER* KZScreen_GetAdapterAt(uint32_t index) {
    std::vector<KZSCREEN_ADAPTER>& adapters = KZScreen_GetAdapters();
    return index < adapters.size() ? &adapters[index] : nullptr;
}

KZSCREEN_ADAPTER* KZScreen_GetCurrentAdapter() { return KZScreen_GetAdapterAt(KZScreen_GetDisplay()->settings.adapter); }

KZSCREEN_ADAPTER* KZScreen_FindAdapter(int32_t adapter) {
    std::vector<KZSCREEN_ADAPTER>& adapters = KZScreen_GetAdapters();
    if (adapters.empty()) return nullptr;
    return adapter >= 0 && size_t(adapter) < adapters.size() ? &adapters[adapter] : &adapters[0];
}

KZSCREEN_OUTPUT* KZScreen_FindOutput(int32_t adapter, int32_t monitor) {
    KZSCREEN_ADAPTER* entry = KZScreen_FindAdapter(adapter);
    if (!entry || entry->outputs.empty()) return nullptr;
    return monitor >= 0 && size_t(monitor) < entry->outputs.size() ? &entry->outputs[monitor] : &entry->outputs[0];
}

uint32_t KZScreen_ChooseAdapter(const std::vector<KZSCREEN_ADAPTER>& adapters) {
    int choice = FirstOf(adapters, [](uint32_t v) { return v == KZSCREEN_VENDOR_NVIDIA; });
    if (choice < 0) choice = FirstOf(adapters, KZScreen_IsAmdVendor);
    if (choice < 0) {
        choice = FirstOf(adapters, [](uint32_t v) {
            return v != KZSCREEN_VENDOR_NVIDIA && !KZScreen_IsAmdVendor(v) && !KZScreen_IsIntelVendor(v);
        });
    }
    if (choice < 0) choice = FirstOf(adapters, KZScreen_IsIntelVendor);
    return choice < 0 ? 0 : static_cast<uint32_t>(choice);
}

void KZScreen_PlaceWindowedPosition(KZSCREEN_SETTINGS* settings, const KZSCREEN_ADAPTER& adapter) {
    if (settings->window_mode != KZSCREEN_WINDOWMODE_WINDOWED) return;
    if (settings->window_x != KZSCREEN_NO_POSITION && settings->window_y != KZSCREEN_NO_POSITION) {
        // The window's frame may hang over an edge: only the part inside the
        // allowance must meet an output.
        const int64_t left = int64_t(settings->window_x) + kFrameSide;
        const int64_t right = int64_t(settings->window_x) + settings->width - kFrameSide;
        const int64_t top = int64_t(settings->window_y) + kFrameTop;
        const int64_t bottom = int64_t(settings->window_y) + settings->height - kFrameSide;
        for (const KZSCREEN_OUTPUT& output : adapter.outputs) {
            if (std::min<int64_t>(right, int64_t(output.x) + output.width) > std::max<int64_t>(left, output.x) &&
                std::min<int64_t>(bottom, int64_t(output.y) + output.height) > std::max<int64_t>(top, output.y)) {
                return;
            }
        }
    }
    settings->window_x = KZSCREEN_NO_POSITION;
    settings->window_y = KZSCREEN_NO_POSITION;
}

void KZScreen_CentredWindowPosition(const KZSCREEN_SETTINGS& settings, const KZSCREEN_OUTPUT& output, int32_t* x,
                                    int32_t* y) {
    *x = output.x + output.width / 2 - int32_t(settings.width) / 2 - kFrameSide;
    *y = output.y + output.height / 2 - int32_t(settings.height) / 2 - kFrameTop;
}

bool KZScreen_HasSSE3(uint32_t ecx, uint32_t edx) {
    return (edx & (1u << 25)) && (edx & (1u << 26)) && (ecx & 1u);
}

bool KZScreen_ProcessorHasSSE3() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return KZScreen_HasSSE3(ecx, edx);
}
