// The game window: created and pumped by the render thread, in one of three
// modes (0 exclusive full screen, 1 captioned window, 2 borderless over its
// output), minimised and restored on focus changes, and the fatal error dialog
// every start-up failure ends in.
#pragma once

#include <cstdint>

namespace plat::window {
class Window;
struct Event;
}

// Window state the screen keeps (bytes unless stated).
struct KZSCREEN_WINDOW_STATE {
    uint8_t fullscreen;          // as last set or observed
    uint8_t application_active;
    uint8_t in_size_move;
    uint8_t last_size_request;   // 1 after a minimise, else 0
    uint8_t maximised;
    uint8_t minimised;           // while set the render thread sleeps
    uint8_t cursor_shown;
    uint8_t cursor_enabled;      // initial 1
    uint8_t hide_cursor_request; // initial 1
    uint8_t exit_on_quit;        // initial 1
    uint8_t keep_borderless_under_debugger;
    uint8_t quit_posted;         // the window asked to close
    uint32_t client_size;        // height << 16 | width
    uint32_t window_mode;
    // Style words: set and extended set for windowed mode, clear pair for it,
    // then set, extended set and clear pair for the other modes.
    uint32_t style_table[8];
    uint32_t style;
    uint32_t extended_style;
};

KZSCREEN_WINDOW_STATE* KZScreen_GetWindowState();
// Back to the initial state (tests).
void KZScreen_ResetWindowState();
// The process-wide guard set while the code itself minimises or restores.
bool KZScreen_IsWindowStateGuarded();

// The new style word for a mode: (current & ~windowed set & ~other set &
// ~mode's clear) | mode's set; extended selects the extended words.
uint32_t KZScreen_StyleForMode(const KZSCREEN_WINDOW_STATE& state, uint32_t current, uint32_t mode, bool extended);

// The program's base name from a command line: the first token (quoted, or up
// to the first blank) without folders and extension, at most 255 characters,
// "test" when nothing is left.
void KZScreen_ProgramNameFromCommandLine(const char* command_line, char name[256]);
const char* KZScreen_GetProgramName();
// The caption of the window; null (the default) means the program name. Set
// before the window exists it is used when it is made; later it changes the
// caption when called on the render thread.
void KZScreen_SetWindowTitle(const char* title);
// The caption the window gets: the title set, else the program name.
const char* KZScreen_GetWindowTitle();

// The window's icon: a straight RGBA picture (width * height * 4 bytes, rows
// top-down), copied. Set before the window exists it is given to the window
// when it is made; later it changes the icon at once on the render thread.
// A missing, empty or oversized picture is refused (false) and leaves the icon
// as it was, so the window keeps the system's default icon.
bool KZScreen_SetWindowIcon(const uint8_t* rgba, int32_t width, int32_t height);
// True once the window shows the icon that was set (false: the default icon).
bool KZScreen_IsWindowIconShown();
// Forgets the icon (tests).
void KZScreen_ResetWindowIcon();
constexpr int32_t KZSCREEN_LARGEST_ICON = 1024;

// The start-up picture the screen paints the window with once it opens, so
// the window is not blank before the device draws its first frame. The
// source is asked once per window; null from it (or no source) paints nothing.
class KZPNG_IMAGE;
using KZSCREEN_STARTUP_IMAGE_SOURCE = KZPNG_IMAGE* (*)();
void KZScreen_SetStartupImageSource(KZSCREEN_STARTUP_IMAGE_SOURCE source);
// Paints the source's picture stretched over the client area; false when
// nothing was painted (no window, no picture, a picture that does not decode).
bool KZScreen_PaintStartupImage();
// Nearest-pixel stretch of a straight RGBA picture onto another size, each
// target pixel taking the source pixel under its centre.
void KZScreen_StretchPicture(const uint8_t* source, uint32_t source_width, uint32_t source_height,
                             uint8_t* target, uint32_t target_width, uint32_t target_height);

// The requirement text around a failure message, chosen by the renderer
// settings (OpenGL allowed and Direct3D 11 not used: the OpenGL text), at most
// 256 characters.
void KZScreen_FormatRequirementText(char out[257], const char* message, bool opengl_text);
// Formats the message, wraps it in the requirement text of the settings and
// shows the dialog; never returns.
[[noreturn]] void KZScreen_FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the requirement text chosen by the caller.
[[noreturn]] void KZScreen_FatalErrorText(bool opengl_text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// True when the settings allow OpenGL and do not use Direct3D 11.
bool KZScreen_UsesOpenGLText();
[[noreturn]] void KZScreen_DisplayErrorDialogAndTerminate(const char* message);

// The one window (null before KZScreen_CreateWindow).
plat::window::Window* KZScreen_GetWindow();
// Creates the window on the calling (render) thread in its mode; failure is
// fatal. The splash picture is drawn into the first frames by the device
// layer, so the argument only says whether there is one.
void KZScreen_CreateWindow(int32_t width, int32_t height, int32_t x, int32_t y, uint32_t window_mode,
                           const void* splash_pixels);
void KZScreen_DestroyWindow();
void KZScreen_ApplyWindowMode(int32_t width, int32_t height, uint32_t window_mode, bool show);
void KZScreen_SetClientSize(int32_t width, int32_t height, uint32_t window_mode);
void KZScreen_PlaceWindow();
void KZScreen_SetFullscreen(bool on);
void KZScreen_SetMinimised(bool minimise);
void KZScreen_SetCursorHidden(bool hidden);
// Pumps the window's events (window thread only; elsewhere returns at once).
void KZScreen_PumpMessages();
// Handles one window event as the window procedure does.
void KZScreen_HandleWindowEvent(const plat::window::Event& event);

// Services of the screen the window calls: display events to listeners,
// painting a frame, ending the process, suspend/resume, telling the keyboard
// whether the window is windowed. Each may be null. exit_process is meant not
// to return; a pointer cannot carry [[noreturn]], so should it return the
// window ends the process itself.
struct KZSCREEN_WINDOW_SERVICES {
    void (*send_event)(int event, const void* argument, void* context);
    void (*paint)(void* context);
    void (*exit_process)(int code, void* context);
    void (*suspend)(bool suspend, void* context);
    void (*keyboard_windowed)(bool windowed, void* context);
    void* context;
};
void KZScreen_SetWindowServices(const KZSCREEN_WINDOW_SERVICES* services);

// Display events.
constexpr int KZSCREEN_EVENT_DEVICE_CHANGE = 0;
constexpr int KZSCREEN_EVENT_WINDOW_CREATED = 1;
constexpr int KZSCREEN_EVENT_SWAP_CHAIN_CREATED = 2;
constexpr int KZSCREEN_EVENT_EXIT = 3;
constexpr int KZSCREEN_EVENT_MESSAGES_PUMPED = 6;
