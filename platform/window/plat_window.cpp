#include "platform/window/plat_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <pthread.h>

namespace plat::window {
namespace {

// The thread that started video; 0 while video is not running.
std::atomic<pthread_t> g_video_thread{};
std::atomic<bool> g_video_running{false};

std::mutex g_sink_lock;
InputSink g_sink = nullptr;
void* g_sink_context = nullptr;

std::atomic<uint32_t> g_device_changes{0};

void NoteDeviceChange() {
    uint32_t count = g_device_changes.load(std::memory_order_relaxed);
    while (!g_device_changes.compare_exchange_weak(count, (count + 1) | 1u)) {
    }
}

void DeliverToSink(const SDL_Event& event) {
    std::lock_guard<std::mutex> hold(g_sink_lock);
    if (g_sink) g_sink(event, g_sink_context);
}

uint32_t FlagsOf(SDL_Window* window) { return window ? SDL_GetWindowFlags(window) : 0; }

bool TranslateWindowEvent(const SDL_WindowEvent& w, Event* out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: out->kind = EventKind::Close; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out->kind = EventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out->kind = EventKind::FocusLost; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out->kind = EventKind::Minimised; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: out->kind = EventKind::Maximised; return true;
        case SDL_WINDOWEVENT_RESTORED: out->kind = EventKind::Restored; return true;
        case SDL_WINDOWEVENT_EXPOSED: out->kind = EventKind::Exposed; return true;
        case SDL_WINDOWEVENT_ENTER: out->kind = EventKind::MouseEnter; return true;
        case SDL_WINDOWEVENT_LEAVE: out->kind = EventKind::MouseLeave; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out->kind = EventKind::SizeChanged;
            out->a = w.data1;
            out->b = w.data2;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out->kind = EventKind::Moved;
            out->a = w.data1;
            out->b = w.data2;
            return true;
        default: return false;
    }
}

}  // namespace

bool IsVideoThread() {
    return g_video_running.load(std::memory_order_acquire) &&
           pthread_equal(g_video_thread.load(std::memory_order_relaxed), pthread_self());
}

bool VideoInit(std::string* error) {
    if (g_video_running.load(std::memory_order_acquire)) {
        if (IsVideoThread()) return true;
        if (error) *error = "video already runs on another thread";
        return false;
    }
    // Game devices are the input layer's: it starts the joystick subsystem, and
    // from then on their arrivals come through this pump too.
    // Through EGL on X11 too (as on Wayland): the device's loading threads get
    // contexts sharing the window's, which GLX through SDL cannot give. The
    // environment may still ask for GLX.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    g_video_thread.store(pthread_self(), std::memory_order_relaxed);
    g_video_running.store(true, std::memory_order_release);
    return true;
}

void VideoQuit() {
    if (!IsVideoThread()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_video_running.store(false, std::memory_order_release);
}

std::string VideoDriverName() {
    const char* name = g_video_running.load(std::memory_order_acquire) ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

int DisplayCount() {
    if (!IsVideoThread()) return 0;
    return std::max(0, SDL_GetNumVideoDisplays());
}

bool DisplayBounds(int display, Rect* bounds) {
    SDL_Rect r;
    if (!IsVideoThread() || SDL_GetDisplayBounds(display, &r) != 0) return false;
    *bounds = Rect{r.x, r.y, r.w, r.h};
    return true;
}

static DisplayMode FromSdl(const SDL_DisplayMode& m) {
    return DisplayMode{m.w, m.h, static_cast<float>(m.refresh_rate), SDL_BITSPERPIXEL(m.format)};
}

bool DesktopMode(int display, DisplayMode* mode) {
    SDL_DisplayMode m;
    if (!IsVideoThread() || SDL_GetDesktopDisplayMode(display, &m) != 0) return false;
    *mode = FromSdl(m);
    return true;
}

bool DesktopBitsPerPixel(int display, uint32_t* bits) {
    DisplayMode mode;
    if (IsVideoThread()) {
        if (!DesktopMode(display, &mode)) return false;
        *bits = mode.bits_per_pixel;
        return true;
    }
    if (g_video_running.load(std::memory_order_acquire)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode m;
    const bool known = SDL_GetDesktopDisplayMode(display, &m) == 0;
    if (known) *bits = FromSdl(m).bits_per_pixel;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

std::vector<DisplayMode> DisplayModes(int display) {
    std::vector<DisplayMode> modes;
    if (!IsVideoThread()) return modes;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back(FromSdl(m));
    }
    return modes;
}

void SetInputSink(InputSink sink, void* context) {
    std::lock_guard<std::mutex> hold(g_sink_lock);
    g_sink = sink;
    g_sink_context = context;
}

uint32_t DeviceChangeCount() { return g_device_changes.load(std::memory_order_relaxed); }

bool IsInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT:
        case SDL_KEYMAPCHANGED:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        // The input layer follows focus (input is suspended without it), the
        // pointer's presence and the client size for pointer positions.
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

bool TranslateEvent(const SDL_Event& event, Event* out, uint32_t* window_id) {
    *out = Event{};
    *window_id = 0;
    switch (event.type) {
        case SDL_QUIT: out->kind = EventKind::Quit; return true;
        case SDL_WINDOWEVENT:
            *window_id = event.window.windowID;
            return TranslateWindowEvent(event.window, out);
        // Controllers also arrive as joysticks; counting both would report one
        // device change twice.
        case SDL_JOYDEVICEADDED:
            out->kind = EventKind::DeviceAdded;
            out->a = event.jdevice.which;
            return true;
        case SDL_JOYDEVICEREMOVED:
            out->kind = EventKind::DeviceRemoved;
            out->a = event.jdevice.which;
            return true;
        case SDL_APP_WILLENTERBACKGROUND: out->kind = EventKind::Suspend; return true;
        case SDL_APP_DIDENTERFOREGROUND: out->kind = EventKind::Resume; return true;
        default: return false;
    }
}

int PumpEvents(EventHandler handler, void* context) {
    if (!IsVideoThread()) return 0;
    SDL_PumpEvents();
    int taken = 0;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        ++taken;
        if (IsInputEvent(event)) DeliverToSink(event);
        Event translated;
        uint32_t window_id = 0;
        if (!TranslateEvent(event, &translated, &window_id)) continue;
        if (translated.kind == EventKind::DeviceAdded || translated.kind == EventKind::DeviceRemoved) {
            NoteDeviceChange();
        }
        if (handler) handler(translated, window_id, context);
    }
    return taken;
}

bool PushEvent(const SDL_Event& event) {
    SDL_Event copy = event;
    return g_video_running.load(std::memory_order_acquire) && SDL_PushEvent(&copy) == 1;
}

void ShowCursor(bool shown) {
    if (IsVideoThread()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown() { return IsVideoThread() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void EnableScreenSaver(bool enabled) {
    if (!IsVideoThread()) return;
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

bool ShowErrorBox(const char* title, const char* message, const Window* parent) {
    SDL_Window* owner = parent && IsVideoThread() ? parent->Native() : nullptr;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, owner) == 0;
}

// ---------------------------------------------------------------------------

Window::~Window() { Destroy(); }

bool Window::Create(const WindowDesc& desc, std::string* error) {
    if (!IsVideoThread()) {
        if (error) *error = "windows are made only on the video thread";
        return false;
    }
    if (window_) {
        if (error) *error = "the window already exists";
        return false;
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.opengl) flags |= SDL_WINDOW_OPENGL;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int32_t x = desc.centred ? SDL_WINDOWPOS_CENTERED_DISPLAY(desc.display) : desc.x;
    int32_t y = desc.centred ? SDL_WINDOWPOS_CENTERED_DISPLAY(desc.display) : desc.y;
    if (desc.opengl) {
        // SDL unloads the GL driver with the last GL window, and Mesa's drivers
        // do not free everything when unloaded: one extra reference keeps the
        // driver for the life of the video system.
        static const bool driver_pinned = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)driver_pinned;
    }
    window_ = SDL_CreateWindow(desc.title.c_str(), x, y, std::max(desc.width, kMinClientWidth),
                               std::max(desc.height, kMinClientHeight), flags);
    if (!window_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (desc.mode != Mode::Windowed) ApplyMode(desc.mode, desc.width, desc.height, desc.display);
    mode_ = desc.mode;
    return true;
}

void Window::Destroy() {
    if (!window_ || !IsVideoThread()) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

uint32_t Window::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

bool Window::ApplyMode(Mode mode, int32_t width, int32_t height, int display) {
    if (!window_ || !IsVideoThread()) return false;
    width = std::max(width, kMinClientWidth);
    height = std::max(height, kMinClientHeight);
    mode_ = mode;
    if (mode == Mode::Windowed) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    Rect bounds;
    if (!DisplayBounds(display, &bounds)) DisplayBounds(0, &bounds);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    if (mode == Mode::Borderless) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, bounds.width > 0 ? bounds.width : width, bounds.height > 0 ? bounds.height : height);
        return true;
    }
    // Exclusive: the display takes the closest mode to the window's size.
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
    SDL_SetWindowSize(window_, width, height);
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
}

bool Window::SetClientSize(int32_t width, int32_t height) {
    if (!window_ || !IsVideoThread()) return false;
    SDL_SetWindowSize(window_, std::max(width, kMinClientWidth), std::max(height, kMinClientHeight));
    return true;
}

bool Window::SetFullscreen(bool on) {
    if (!window_ || !IsVideoThread()) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN : 0) == 0;
}

Rect Window::ClientRect() const {
    Rect r;
    if (!window_ || !IsVideoThread()) return r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
}

bool Window::Move(int32_t x, int32_t y) {
    if (!window_ || !IsVideoThread()) return false;
    SDL_SetWindowPosition(window_, x, y);
    return true;
}

void Window::FrameExtents(int32_t* left, int32_t* top) const {
    int t = 0, l = 0, b = 0, r = 0;
    if (window_ && IsVideoThread() && SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) != 0) t = l = 0;
    *left = l;
    *top = t;
}

void Window::SetTitle(const std::string& title) {
    if (window_ && IsVideoThread()) SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::SetIcon(const uint8_t* rgba, int32_t width, int32_t height) {
    if (!window_ || !IsVideoThread() || !rgba || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool Window::PaintClient(const uint8_t* rgba, int32_t width, int32_t height) {
    if (!window_ || !IsVideoThread() || !rgba || width <= 0 || height <= 0) return false;
    // The window's own framebuffer, not one drawn through a renderer: a
    // renderer would make a second GL context on the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return false;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return false;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    const bool painted = SDL_BlitScaled(picture, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window_) == 0;
    SDL_FreeSurface(picture);
    return painted;
}

void Window::Show() {
    if (window_ && IsVideoThread()) SDL_ShowWindow(window_);
}
void Window::Hide() {
    if (window_ && IsVideoThread()) SDL_HideWindow(window_);
}
void Window::Minimise() {
    if (window_ && IsVideoThread()) SDL_MinimizeWindow(window_);
}
void Window::Maximise() {
    if (window_ && IsVideoThread()) SDL_MaximizeWindow(window_);
}
void Window::Restore() {
    if (window_ && IsVideoThread()) SDL_RestoreWindow(window_);
}
void Window::Raise() {
    if (window_ && IsVideoThread()) SDL_RaiseWindow(window_);
}

bool Window::IsMinimised() const { return FlagsOf(window_) & SDL_WINDOW_MINIMIZED; }
bool Window::IsMaximised() const { return FlagsOf(window_) & SDL_WINDOW_MAXIMIZED; }
bool Window::IsFullscreen() const {
    return (FlagsOf(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}
bool Window::IsBorderless() const { return FlagsOf(window_) & SDL_WINDOW_BORDERLESS; }
bool Window::HasInputFocus() const { return FlagsOf(window_) & SDL_WINDOW_INPUT_FOCUS; }
bool Window::HasMouseFocus() const { return FlagsOf(window_) & SDL_WINDOW_MOUSE_FOCUS; }

void Window::MousePosition(int32_t* x, int32_t* y) const {
    int mx = 0, my = 0;
    if (window_ && IsVideoThread()) SDL_GetMouseState(&mx, &my);
    *x = mx;
    *y = my;
}

int Window::DisplayIndex() const {
    int index = window_ && IsVideoThread() ? SDL_GetWindowDisplayIndex(window_) : 0;
    return index < 0 ? 0 : index;
}

}  // namespace plat::window
