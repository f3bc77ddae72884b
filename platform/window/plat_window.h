// The game window and its event pump over SDL2 video.
//
// The video system, the window and its pump belong to one thread, the one that
// called VideoInit (the render thread in the game): SDL requires its video calls
// on the thread that initialised it, so every call here from another thread is
// refused (false, or nothing done). Plain types only; the engine's window code
// turns window events into its own state and display events.
//
// Keyboard, text, mouse and game-device events are not interpreted here: the
// pump hands each one to the input sink that the input layer installs, on the
// pump's thread, and the input layer copies what it needs for the main thread.
//
// Windows-only knobs with no meaning here (window class styles, sticky-key,
// toggle-key and filter-key shortcuts, power broadcasts) are not offered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace plat::window {

// Window modes as the settings number them.
enum class Mode : uint32_t {
    Fullscreen = 0,  // exclusive: the display switches to the window's mode
    Windowed = 1,    // decorated window at a position
    Borderless = 2,  // undecorated, covering its display
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    float refresh_hz = 0.0f;  // 0 when the driver does not know it
    uint32_t bits_per_pixel = 0;
};

// Starts the video system on the calling thread, which becomes the video thread.
// A second call from the same thread answers true; false (with SDL's text in
// *error) when SDL cannot start or another thread already owns video.
bool VideoInit(std::string* error);
// Stops it again (only from the video thread); windows must be destroyed first.
void VideoQuit();
bool IsVideoThread();
// The name of the SDL video driver in use ("x11", "offscreen", ...), or "".
std::string VideoDriverName();

// Displays (monitors) in SDL's order; the first is the primary.
int DisplayCount();
bool DisplayBounds(int display, Rect* bounds);
bool DesktopMode(int display, DisplayMode* mode);
// The desktop's bits per pixel, asked from any thread before the video
// thread exists (the video system is started for the question and stopped
// again); false when it cannot be asked (no display, or video already runs
// on another thread).
bool DesktopBitsPerPixel(int display, uint32_t* bits);
// Every mode the display lists, largest first as SDL gives them.
std::vector<DisplayMode> DisplayModes(int display);

// What a window reports through the pump.
enum class EventKind : uint32_t {
    Quit,            // the application is asked to end (last window closed, signal)
    Close,           // the user asked to close this window
    FocusGained,
    FocusLost,
    Minimised,
    Maximised,
    Restored,
    SizeChanged,     // a, b: new client width and height
    Moved,           // a, b: new position
    Exposed,         // the client area needs painting
    EnterSizeMove,   // never sent by SDL2; kept so engine code can stay mode-agnostic
    ExitSizeMove,
    DeviceAdded,     // a game device arrived; a: SDL device index
    DeviceRemoved,   // a game device left; a: SDL instance id
    MouseEnter,
    MouseLeave,
    Suspend,         // the system is about to sleep (rarely reported on Linux)
    Resume,
};

struct Event {
    EventKind kind = EventKind::Quit;
    int32_t a = 0;
    int32_t b = 0;
};

// Receives every keyboard, text, mouse and game-device event the pump meets,
// and the window's focus, pointer enter/leave and size events, on the pump's
// thread; window events and device arrivals are also reported to the pump's
// handler afterwards.
using InputSink = void (*)(const SDL_Event& event, void* context);
// Installs the sink (null removes it). Safe from any thread.
void SetInputSink(InputSink sink, void* context);

// Counts game-device arrivals and removals seen by the pump: each one moves it
// to (count + 1) | 1, so it is never 0 once a change was seen.
uint32_t DeviceChangeCount();

struct WindowDesc {
    std::string title;
    int32_t x = 0;        // position of the client area; ignored with centred
    int32_t y = 0;
    bool centred = true;
    int32_t width = 640;  // client size
    int32_t height = 480;
    Mode mode = Mode::Windowed;
    int display = 0;      // display for modes 0 and 2
    bool opengl = true;   // the window carries a GL drawable
    bool hidden = false;  // created without showing
};

// One top-level window. Every call is refused off the video thread.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Create(const WindowDesc& desc, std::string* error);
    void Destroy();
    bool IsOpen() const { return window_ != nullptr; }
    SDL_Window* Native() const { return window_; }
    uint32_t Id() const;

    // Sets the mode and the client size (each raised to at least the minimum
    // below); modes 0 and 2 also move the window onto the display.
    bool ApplyMode(Mode mode, int32_t width, int32_t height, int display);
    bool SetClientSize(int32_t width, int32_t height);
    // Enters or leaves exclusive full screen in the current size.
    bool SetFullscreen(bool on);
    Rect ClientRect() const;  // position and size of the client area on the desktop
    bool Move(int32_t x, int32_t y);
    // Top and left size of the decorations around the client area (0 when unknown).
    void FrameExtents(int32_t* left, int32_t* top) const;
    void SetTitle(const std::string& title);
    // A straight RGBA picture (width * height * 4 bytes, rows top-down).
    bool SetIcon(const uint8_t* rgba, int32_t width, int32_t height);
    // Shows a straight RGBA picture across the client area without the GL
    // drawable (before anything is drawn with GL); a picture of another size
    // than the area is stretched. False when the window cannot take it.
    bool PaintClient(const uint8_t* rgba, int32_t width, int32_t height);

    void Show();
    void Hide();
    void Minimise();
    void Maximise();
    void Restore();
    void Raise();
    bool IsMinimised() const;
    bool IsMaximised() const;
    bool IsFullscreen() const;
    bool IsBorderless() const;
    bool HasInputFocus() const;
    bool HasMouseFocus() const;
    Mode CurrentMode() const { return mode_; }

    // Pointer position in client coordinates.
    void MousePosition(int32_t* x, int32_t* y) const;

    // The display the window's centre lies on (0 when unknown).
    int DisplayIndex() const;

private:
    SDL_Window* window_ = nullptr;
    Mode mode_ = Mode::Windowed;
};

// The smallest client size a window is given.
constexpr int32_t kMinClientWidth = 640;
constexpr int32_t kMinClientHeight = 480;

// Takes every queued event on the video thread: window events of any window go
// to the handler, input events to the input sink. Answers how many events were
// taken; off the video thread it returns 0 at once without touching the queue.
using EventHandler = void (*)(const Event& event, uint32_t window_id, void* context);
int PumpEvents(EventHandler handler, void* context);

// Translates one SDL event into a window event; false when it is none.
bool TranslateEvent(const SDL_Event& event, Event* out, uint32_t* window_id);
// True for the events the input sink receives.
bool IsInputEvent(const SDL_Event& event);

// Puts an event into SDL's queue (tests and the single-instance hand-off use
// it; safe from any thread once video runs).
bool PushEvent(const SDL_Event& event);

// Pointer and screensaver.
void ShowCursor(bool shown);
bool IsCursorShown();
void EnableScreenSaver(bool enabled);

// Shows a modal error box over the window (or the desktop); false when no
// display can show one, so callers fall back to the console.
bool ShowErrorBox(const char* title, const char* message, const Window* parent);

}  // namespace plat::window
