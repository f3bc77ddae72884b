#include "kzlibrary/graphics/kzwindow.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <unistd.h>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/png/kzpng.h"
#include "platform/input/plat_input.h"
#include "platform/process/plat_process.h"
#include "platform/sync/plat_debugtrap.h"
#include "platform/window/plat_window.h"

namespace {

const char kOpenGLRequirement[] =
    "%s\nThis application requires OpenGL 3.3\nrunning a GPU with Direct3D 10.0 feature set or greater,\n"
    "and a CPU with SSE3 or greater.\n";
const char kDirect3DRequirement[] =
    "%s\nThis application requires Direct3D 11 installed,\nrunning a GPU with Direct3D 10.0 feature set or "
    "greater,\nand a CPU with SSE3 or greater.\n";

// Device-change codes the input layer filters on: arrival and removal.
constexpr uint64_t kDeviceArrival = 0x8000;
constexpr uint64_t kDeviceRemoval = 0x8004;

constexpr uint32_t kInitialStyles[8] = {0x06ca0000, 0x00040100, 0, 0, 0x86080000, 0x00040008, 0, 0};

KZSCREEN_WINDOW_STATE g_window_state;
std::atomic<bool> g_guard{false};
std::unique_ptr<plat::window::Window> g_window;
KZSCREEN_WINDOW_SERVICES g_services{};
bool g_quit_seen = false;

void InitialState(KZSCREEN_WINDOW_STATE* state) {
    std::memset(state, 0, sizeof(*state));
    state->cursor_enabled = 1;
    state->hide_cursor_request = 1;
    state->exit_on_quit = 1;
    state->cursor_shown = 1;
    state->window_mode = KZSCREEN_WINDOWMODE_WINDOWED;
    std::memcpy(state->style_table, kInitialStyles, sizeof(kInitialStyles));
}

[[maybe_unused]] const bool g_initialised = (InitialState(&g_window_state), true);

void SendEvent(int event, const void* argument) {
    if (g_services.send_event) g_services.send_event(event, argument, g_services.context);
}

void TellKeyboard(bool windowed) {
    if (g_services.keyboard_windowed) g_services.keyboard_windowed(windowed, g_services.context);
}

[[noreturn]] void ExitProcess(int code) {
    if (g_services.exit_process) g_services.exit_process(code, g_services.context);
    std::fflush(nullptr);
    _exit(code);
}

const KZSCREEN_SETTINGS& Settings() { return KZScreen_GetDisplay()->settings; }

// A scoped set of the window state guard, so the messages our own change
// causes do not start a second one.
struct Guard {
    Guard() { g_guard.store(true); }
    ~Guard() { g_guard.store(false); }
};

void Restore() {
    g_window_state.last_size_request = 0;
    if (g_window_state.minimised && !g_guard.load()) KZScreen_SetMinimised(false);
}

void RecordClientSize() {
    if (!g_window || !g_window->IsOpen()) return;
    plat::window::Rect r = g_window->ClientRect();
    if (r.width > 0 && r.height > 0) {
        g_window_state.client_size = (uint32_t(r.height) << 16) | (uint32_t(r.width) & 0xFFFF);
        KZScreen_GetDisplay()->client_size = g_window_state.client_size;
    }
}

// Deactivation in windowed mode (and borderless under a debugger with a
// second monitor, when asked) keeps the window; everywhere else it minimises.
bool KeepWindowOnDeactivation() {
    if (g_window_state.window_mode == KZSCREEN_WINDOWMODE_WINDOWED) return true;
    if (g_window_state.window_mode != KZSCREEN_WINDOWMODE_BORDERLESS || !g_window_state.keep_borderless_under_debugger) return false;
    const KZSCREEN_ADAPTER* adapter = KZScreen_GetCurrentAdapter();
    return plat::IsDebuggerAttached() && adapter && adapter->outputs.size() >= 2;
}

void ForwardToInput(const SDL_Event& event, void*) { plat::Input_HandleSdlEvent(&event); }

void HandleEventThunk(const plat::window::Event& event, uint32_t, void*) { KZScreen_HandleWindowEvent(event); }

bool MessageBoxAllowed() {
    const char* sink = std::getenv("KZPLAT_MESSAGEBOX");
    if (sink && std::strcmp(sink, "stderr") == 0) return false;
    const std::string driver = plat::window::VideoDriverName();
    return driver != "offscreen" && driver != "dummy";
}

}  // namespace

KZSCREEN_WINDOW_STATE* KZScreen_GetWindowState() { return &g_window_state; }
void KZScreen_ResetWindowState() {
    InitialState(&g_window_state);
    g_guard.store(false);
    g_quit_seen = false;
}
bool KZScreen_IsWindowStateGuarded() { return g_guard.load(); }

void KZScreen_SetWindowServices(const KZSCREEN_WINDOW_SERVICES* services) {
    g_services = services ? *services : KZSCREEN_WINDOW_SERVICES{};
}

uint32_t KZScreen_StyleForMode(const KZSCREEN_WINDOW_STATE& state, uint32_t current, uint32_t mode, bool extended) {
    const int e = extended ? 1 : 0;
    const bool windowed = mode == KZSCREEN_WINDOWMODE_WINDOWED;
    const uint32_t windowed_set = state.style_table[0 + e];
    const uint32_t other_set = state.style_table[4 + e];
    const uint32_t mode_set = windowed ? windowed_set : other_set;
    const uint32_t mode_clear = state.style_table[(windowed ? 2 : 6) + e];
    return (current & ~windowed_set & ~other_set & ~mode_clear) | mode_set;
}

void KZScreen_ProgramNameFromCommandLine(const char* command_line, char name[256]) {
    const char* p = command_line ? command_line : "";
    while (*p == ' ' || *p == '\t') ++p;
    std::string token;
    if (*p == '"') {
        const char* end = std::strchr(p + 1, '"');
        token.assign(p + 1, end ? size_t(end - p - 1) : std::strlen(p + 1));
    } else {
        token.assign(p, std::strcspn(p, " \t"));
    }
    size_t base = token.find_last_of(":/\\");
    if (base != std::string::npos) token.erase(0, base + 1);
    size_t dot = token.rfind('.');
    if (dot != std::string::npos) token.erase(dot);
    if (token.empty()) token = "test";
    if (token.size() > 255) token.resize(255);
    std::memcpy(name, token.c_str(), token.size() + 1);
}

const char* KZScreen_GetProgramName() {
    static char name[256] = {};
    static const bool computed = [] {
        // Appended piece by piece: GCC 12 warns falsely about operator+ here.
        std::string path(1, '"');
        path += plat::ExecutablePath();
        path += '"';
        KZScreen_ProgramNameFromCommandLine(path.c_str(), name);
        return true;
    }();
    (void)computed;
    return name;
}

namespace {
// Written by the main thread before the render thread makes the window; a
// fixed buffer so a caption handed out stays valid when the title changes.
std::mutex g_title_lock;
char g_title[256] = {};
bool g_has_title = false;
}  // namespace

void KZScreen_SetWindowTitle(const char* title) {
    {
        std::lock_guard<std::mutex> lock(g_title_lock);
        g_has_title = title != nullptr;
        std::snprintf(g_title, sizeof g_title, "%s", title ? title : "");
    }
    if (g_window) g_window->SetTitle(KZScreen_GetWindowTitle());
}

const char* KZScreen_GetWindowTitle() {
    std::lock_guard<std::mutex> lock(g_title_lock);
    return g_has_title ? g_title : KZScreen_GetProgramName();
}

namespace {
// Kept under the title's lock: set by the main thread, given to the window by
// the render thread.
std::vector<uint8_t> g_icon;
int32_t g_icon_width = 0;
int32_t g_icon_height = 0;
bool g_icon_shown = false;

void ApplyIcon() {
    if (!g_window || !g_window->IsOpen() || !plat::window::IsVideoThread()) return;
    std::lock_guard<std::mutex> lock(g_title_lock);
    if (g_icon.empty()) return;
    g_icon_shown = g_window->SetIcon(g_icon.data(), g_icon_width, g_icon_height);
}
}  // namespace

bool KZScreen_SetWindowIcon(const uint8_t* rgba, int32_t width, int32_t height) {
    if (!rgba || width <= 0 || height <= 0 || width > KZSCREEN_LARGEST_ICON || height > KZSCREEN_LARGEST_ICON)
        return false;
    {
        std::lock_guard<std::mutex> lock(g_title_lock);
        g_icon.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
        g_icon_width = width;
        g_icon_height = height;
    }
    ApplyIcon();
    return true;
}

bool KZScreen_IsWindowIconShown() {
    std::lock_guard<std::mutex> lock(g_title_lock);
    return g_icon_shown && g_window != nullptr;
}

void KZScreen_ResetWindowIcon() {
    std::lock_guard<std::mutex> lock(g_title_lock);
    g_icon.clear();
    g_icon_width = g_icon_height = 0;
    g_icon_shown = false;
}

namespace {
std::atomic<KZSCREEN_STARTUP_IMAGE_SOURCE> g_startup_image_source{nullptr};
// A start-up picture larger than this is not worth decoding for one paint.
constexpr uint64_t kLargestStartupPixels = 8192ull * 8192ull;
}  // namespace

void KZScreen_SetStartupImageSource(KZSCREEN_STARTUP_IMAGE_SOURCE source) { g_startup_image_source.store(source); }

void KZScreen_StretchPicture(const uint8_t* source, uint32_t source_width, uint32_t source_height,
                             uint8_t* target, uint32_t target_width, uint32_t target_height) {
    if (!source || !target || source_width == 0 || source_height == 0) return;
    for (uint32_t y = 0; y < target_height; ++y) {
        const uint64_t sy = (uint64_t{2} * y + 1) * source_height / (uint64_t{2} * target_height);
        const uint8_t* row = source + sy * source_width * 4;
        uint8_t* out = target + uint64_t{y} * target_width * 4;
        for (uint32_t x = 0; x < target_width; ++x) {
            const uint64_t sx = (uint64_t{2} * x + 1) * source_width / (uint64_t{2} * target_width);
            std::memcpy(out + uint64_t{x} * 4, row + sx * 4, 4);
        }
    }
}

bool KZScreen_PaintStartupImage() {
    if (!g_window || !g_window->IsOpen()) return false;
    const KZSCREEN_STARTUP_IMAGE_SOURCE source = g_startup_image_source.load();
    KZPNG_IMAGE* image = source ? source() : nullptr;
    if (!image) return false;
    const uint32_t width = image->GetWidth(), height = image->GetHeight();
    if (width == 0 || height == 0 || uint64_t{width} * height > kLargestStartupPixels) return false;
    std::vector<uint8_t> picture(size_t{width} * height * 4);
    if (!image->DecodeRgba8(picture.data(), uint64_t{width} * 4)) return false;
    const plat::window::Rect client = g_window->ClientRect();
    if (client.width <= 0 || client.height <= 0) return false;
    std::vector<uint8_t> stretched(size_t(client.width) * size_t(client.height) * 4);
    KZScreen_StretchPicture(picture.data(), width, height, stretched.data(), uint32_t(client.width),
                            uint32_t(client.height));
    return g_window->PaintClient(stretched.data(), client.width, client.height);
}

void KZScreen_FormatRequirementText(char out[257], const char* message, bool opengl_text) {
    std::snprintf(out, 257, opengl_text ? kOpenGLRequirement : kDirect3DRequirement, message ? message : "");
}

bool KZScreen_UsesOpenGLText() { return Settings().allow_opengl && !Settings().use_d3d11; }

[[noreturn]] static void FatalV(bool opengl_text, const char* format, va_list args) {
    char message[1024];
    std::vsnprintf(message, sizeof(message), format, args);
    char text[257];
    KZScreen_FormatRequirementText(text, message, opengl_text);
    KZScreen_DisplayErrorDialogAndTerminate(text);
}

void KZScreen_FatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FatalV(KZScreen_UsesOpenGLText(), format, args);
}

void KZScreen_FatalErrorText(bool opengl_text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FatalV(opengl_text, format, args);
}

void KZScreen_DisplayErrorDialogAndTerminate(const char* message) {
    if (g_window && plat::window::IsVideoThread()) {
        g_window->SetFullscreen(false);
        g_window->Destroy();
    }
    // The console always gets the text: a machine without a display shows no box.
    std::fprintf(stderr, "%s: %s", KZScreen_GetProgramName(), message);
    std::fflush(stderr);
    if (MessageBoxAllowed()) plat::window::ShowErrorBox(KZScreen_GetProgramName(), message, nullptr);
    ExitProcess(1);
}

plat::window::Window* KZScreen_GetWindow() { return g_window.get(); }

void KZScreen_CreateWindow(int32_t width, int32_t height, int32_t x, int32_t y, uint32_t window_mode,
                           const void* splash_pixels) {
    (void)splash_pixels;
    auto window = std::make_unique<plat::window::Window>();
    plat::window::WindowDesc desc;
    desc.title = KZScreen_GetWindowTitle();
    desc.centred = x == KZSCREEN_NO_POSITION || y == KZSCREEN_NO_POSITION;
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    desc.display = std::max(0, Settings().output);
    std::string error;
    if (!window->Create(desc, &error)) KZScreen_FatalError("CreateWindowEx() failed\nwith error code 0x%lx", 0ul);
    g_window = std::move(window);
    ApplyIcon();
    KZScreen_GetDisplay()->has_window = 1;
    // From now on the pump feeds the input devices the main thread reads.
    plat::window::SetInputSink(&ForwardToInput, nullptr);
    KZScreen_ApplyWindowMode(width, height, window_mode, true);
    KZScreen_PaintStartupImage();
    SendEvent(KZSCREEN_EVENT_WINDOW_CREATED, nullptr);
}

void KZScreen_DestroyWindow() {
    plat::window::SetInputSink(nullptr, nullptr);
    g_window.reset();
    {
        std::lock_guard<std::mutex> lock(g_title_lock);
        g_icon_shown = false;
    }
    KZScreen_GetDisplay()->has_window = 0;
}

void KZScreen_ApplyWindowMode(int32_t width, int32_t height, uint32_t window_mode, bool show) {
    if (!g_window || !g_window->IsOpen()) return;
    TellKeyboard(window_mode == KZSCREEN_WINDOWMODE_WINDOWED);
    KZScreen_PumpMessages();
    g_window_state.style = KZScreen_StyleForMode(g_window_state, g_window_state.style, window_mode, false);
    g_window_state.extended_style = KZScreen_StyleForMode(g_window_state, g_window_state.extended_style, window_mode, true);
    g_window_state.window_mode = window_mode;
    const auto mode = static_cast<plat::window::Mode>(std::min<uint32_t>(window_mode, 2));
    g_window->ApplyMode(mode, std::max(width, plat::window::kMinClientWidth),
                        std::max(height, plat::window::kMinClientHeight), std::max(0, Settings().output));
    g_window_state.fullscreen = window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN && g_window->IsFullscreen();
    if (show) {
        g_window->Show();
        g_window->Raise();
    }
    KZScreen_PumpMessages();
    RecordClientSize();
}

void KZScreen_SetClientSize(int32_t width, int32_t height, uint32_t window_mode) {
    if (!g_window) return;
    g_window->SetClientSize(width, height);
    if (window_mode != KZSCREEN_WINDOWMODE_WINDOWED) {
        const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(int32_t(Settings().adapter), Settings().output);
        g_window->Move(output ? output->x : 0, output ? output->y : 0);
    }
}

void KZScreen_PlaceWindow() {
    const KZSCREEN_SETTINGS& s = Settings();
    if (!g_window || !KZScreen_GetDisplay()->use_config_file) return;
    const bool positioned = s.window_x != KZSCREEN_NO_POSITION || s.window_y != KZSCREEN_NO_POSITION;
    if (s.window_mode == KZSCREEN_WINDOWMODE_WINDOWED && positioned) return;
    const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(int32_t(s.adapter), s.output);
    if (!output) return;
    if (s.window_mode != KZSCREEN_WINDOWMODE_WINDOWED) {
        g_window->Move(output->x, output->y);
        return;
    }
    // Positions here are those of the client area: the frame is the window
    // manager's.
    plat::window::Rect client = g_window->ClientRect();
    g_window->Move(output->x + output->width / 2 - client.width / 2, output->y + output->height / 2 - client.height / 2);
}

void KZScreen_SetFullscreen(bool on) {
    if (!g_window || !g_window->IsOpen()) on = false;
    if (g_window && g_window->IsOpen()) g_window->SetFullscreen(on);
    g_window_state.fullscreen = on;
    if (on) g_window->Raise();
    TellKeyboard(!on);
}

void KZScreen_SetMinimised(bool minimise) {
    if (g_guard.load() || bool(g_window_state.minimised) == minimise) return;
    Guard guard;
    if (minimise) {
        if (g_window_state.fullscreen) KZScreen_SetFullscreen(false);
        if (g_window && g_window_state.window_mode != KZSCREEN_WINDOWMODE_WINDOWED) g_window->Minimise();
        g_window_state.minimised = 1;
        return;
    }
    if (g_window && g_window_state.window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN) {
        g_window->Restore();
        KZScreen_ApplyWindowMode(int32_t(Settings().width), int32_t(Settings().height),
                                 KZSCREEN_WINDOWMODE_FULLSCREEN, true);
        KZScreen_SetFullscreen(true);
        KZScreen_PlaceWindow();
    } else if (g_window && g_window_state.window_mode == KZSCREEN_WINDOWMODE_BORDERLESS) {
        g_window->Restore();
        g_window->Show();
    }
    g_window_state.minimised = 0;
}

void KZScreen_SetCursorHidden(bool hidden) { g_window_state.hide_cursor_request = hidden ? 1 : 0; }

void KZScreen_HandleWindowEvent(const plat::window::Event& event) {
    using plat::window::EventKind;
    switch (event.kind) {
        case EventKind::Maximised:
            g_window_state.maximised = 1;
            Restore();
            RecordClientSize();
            break;
        case EventKind::Restored:
            if (g_window_state.maximised) {
                g_window_state.maximised = 0;
            } else if (g_window_state.last_size_request) {
                g_window_state.last_size_request = 0;
            }
            Restore();
            RecordClientSize();
            break;
        case EventKind::SizeChanged:
            if (event.a > 0 && event.b > 0) {
                g_window_state.client_size = (uint32_t(event.b) << 16) | (uint32_t(event.a) & 0xFFFF);
                KZScreen_GetDisplay()->client_size = g_window_state.client_size;
            }
            break;
        case EventKind::Minimised:
            g_window_state.maximised = 0;
            g_window_state.last_size_request = 1;
            if (!g_guard.load() && !g_window_state.minimised) KZScreen_SetMinimised(true);
            break;
        case EventKind::Exposed: {
            const KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
            if (display->startup_count != 0 && !display->mode_change && g_services.paint) {
                g_services.paint(g_services.context);
            }
            break;
        }
        case EventKind::Close: g_window_state.quit_posted = 1; break;
        case EventKind::Quit: g_quit_seen = true; break;
        case EventKind::FocusGained:
            g_window_state.application_active = 1;
            if (g_window_state.window_mode != KZSCREEN_WINDOWMODE_WINDOWED && g_window_state.minimised && !g_guard.load()) {
                KZScreen_SetMinimised(false);
            }
            break;
        case EventKind::FocusLost:
            g_window_state.application_active = 0;
            if (KeepWindowOnDeactivation()) {
                if (g_window_state.fullscreen) KZScreen_SetFullscreen(false);
            } else if (!g_guard.load() && !g_window_state.minimised) {
                KZScreen_SetMinimised(true);
            }
            break;
        case EventKind::EnterSizeMove:
            g_window_state.in_size_move = 1;
            if (!g_guard.load() && !g_window_state.minimised) KZScreen_SetMinimised(true);
            break;
        case EventKind::ExitSizeMove:
            g_window_state.in_size_move = 0;
            if (g_window_state.minimised && !g_guard.load()) KZScreen_SetMinimised(false);
            break;
        case EventKind::DeviceAdded:
        case EventKind::DeviceRemoved: {
            const uint64_t record[3] = {event.kind == EventKind::DeviceAdded ? kDeviceArrival : kDeviceRemoval,
                                        uint64_t(uint32_t(event.a)), 0};
            SendEvent(KZSCREEN_EVENT_DEVICE_CHANGE, record);
            break;
        }
        case EventKind::Suspend:
        case EventKind::Resume:
            if (g_services.suspend) g_services.suspend(event.kind == EventKind::Suspend, g_services.context);
            break;
        default: break;
    }
}

void KZScreen_PumpMessages() {
    if (!plat::window::IsVideoThread()) return;
    plat::window::PumpEvents(&HandleEventThunk, nullptr);
    if (g_quit_seen || g_window_state.quit_posted) {
        g_quit_seen = false;
        g_window_state.quit_posted = 0;
        KZBoot_GetGlobalModuleData()->quit.store(1);
        if (g_window_state.exit_on_quit) ExitProcess(0);
        return;
    }
    const bool want_shown = g_window_state.cursor_enabled && !g_window_state.hide_cursor_request;
    if (want_shown != bool(g_window_state.cursor_shown)) {
        if (want_shown) {
            plat::window::ShowCursor(true);
            g_window_state.cursor_shown = 1;
        } else if (g_window && g_window->HasMouseFocus()) {
            plat::window::ShowCursor(false);
            g_window_state.cursor_shown = 0;
        }
    }
    if (g_window && g_window->IsOpen() && !KZScreen_GetDisplay()->mode_change) {
        const bool observed = g_window->IsFullscreen();
        if (observed != bool(g_window_state.fullscreen) && g_window_state.window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN) {
            g_window_state.fullscreen = observed;
            KZScreen_SetMinimised(!observed);
        }
    }
    RecordClientSize();
    SendEvent(KZSCREEN_EVENT_MESSAGES_PUMPED, nullptr);
}
