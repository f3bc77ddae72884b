// Input devices over SDL2: what the window pump hands over (keys, typed text,
// mouse, focus, device arrivals) and the game controllers read on the calling
// thread.
//
// Threads: the window pump (render thread) calls Input_HandleSdlEvent or
// Input_Submit for every event; the main thread drains the rings and reads the
// snapshots. The rings and snapshots are guarded by one lock. Pads and
// joysticks are opened, updated and read on the thread that calls
// Input_UpdateDevices (the main thread); SDL's automatic joystick updates are
// switched off so nothing else touches them.
//
// Windows accessibility shortcuts (sticky, toggle and filter keys) have no
// meaning here and are not modelled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// ---------------------------------------------------------------- events

enum class InputEventKind : uint8_t {
    KeyDown,          // scan_code
    KeyUp,            // scan_code
    Text,             // character (one UTF-32 code point per event)
    MouseMotion,      // x, y: relative motion; pointer_x, pointer_y: window position
    MouseButtonDown,  // button 0-7 (0 left, 1 right, 2 middle, 3, 4 side buttons)
    MouseButtonUp,    // button
    MouseWheel,       // y: wheel motion in units of 120 per notch, up positive
    MouseEnter,       // the pointer entered the window's client area
    MouseLeave,       // the pointer left it
    FocusGained,
    FocusLost,
    DeviceChanged,    // a joystick or game controller came or went
    ClientSize,       // x, y: the client area's size in pixels
};

// One event in plain terms. Scan codes are set-1 codes 0-255 (extended keys
// 0x80 and above), the numbering the engine's key tables use.
struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    uint32_t scan_code = 0;
    uint32_t character = 0;
    int32_t button = 0;
    int32_t x = 0, y = 0;
    int32_t pointer_x = 0, pointer_y = 0;
    // Lock-key states carried by key events (bit 0 caps, 1 num, 2 scroll lock).
    uint32_t lock_keys = 0;
};
constexpr uint32_t kLockCaps = 1, kLockNum = 2, kLockScroll = 4;

// The entry point of the window pump: records one event. Safe from any thread.
void Input_Submit(const InputEvent& event);
// Translates one SDL_Event (passed as a pointer to it) and records it; returns
// false for events that are not input (the pump handles those itself). Keyboard,
// text, mouse, window focus/enter/leave/size and joystick or controller
// add/remove events are taken.
bool Input_HandleSdlEvent(const void* sdl_event);

// Set-1 scan code of an SDL scan code (0 for keys the table does not know).
uint32_t Input_ScanCodeFromSdl(int sdl_scancode);
// The SDL scan code of a set-1 scan code (0 when none), for tests and key names.
int Input_SdlFromScanCode(uint32_t scan_code);

// ---------------------------------------------------------------- keyboard

constexpr size_t kKeyRingCapacity = 1024;

struct KeyEvent {
    uint32_t scan_code;
    bool down;
};
// Takes up to max key events in arrival order. overflowed is set when events
// were lost since the last read (the ring was full); the flag is then cleared.
size_t Input_ReadKeyEvents(KeyEvent* out, size_t max, bool* overflowed);
// The down state of every scan code, as of the events recorded so far.
void Input_GetKeyState(uint8_t out[256]);
// The lock keys (kLockCaps | kLockNum | kLockScroll) as last reported.
uint32_t Input_GetLockKeys();

constexpr size_t kTextRingCapacity = 256;
// Takes up to max typed code points (from the system's own text input).
size_t Input_ReadText(uint32_t* out, size_t max);

// ---------------------------------------------------------------- mouse

constexpr size_t kMouseRingCapacity = 256;

struct MouseEvent {
    enum Kind : uint8_t { Motion, Button, Wheel } kind;
    int32_t dx, dy;   // Motion
    int32_t wheel;    // Wheel, 120 per notch
    int32_t button;   // Button 0-7
    bool down;        // Button
};
size_t Input_ReadMouseEvents(MouseEvent* out, size_t max, bool* overflowed);

struct MouseState {
    uint32_t buttons;          // bit i while button i is down
    int32_t pointer_x, pointer_y;  // client coordinates of the last known position
    bool inside;               // the pointer is over the client area
    int32_t client_width, client_height;
};
MouseState Input_GetMouseState();

// ---------------------------------------------------------------- focus, devices

// True while the window has the input focus (true until a pump reports otherwise).
bool Input_HasFocus();
// Grows by one for every device arrival or removal the pump reported.
uint32_t Input_DeviceChangeCount();

// Clears every ring, snapshot and flag (focus back to true); for tests and restarts.
void Input_ResetEvents();

// ---------------------------------------------------------------- game controllers

// Starts SDL's joystick and game-controller subsystems with automatic updates
// off. Returns false when SDL cannot start them (no controllers then).
bool Input_InitDevices();
void Input_ShutdownDevices();
// Updates SDL's joystick state, opens newly attached devices and closes
// removed ones. Pads (game controllers of the Xbox kind) go to pad ports 0-3,
// every other joystick to the joystick list.
void Input_UpdateDevices();

constexpr int kPadPorts = 4;
constexpr int kPadNotConnected = 1167;

// The capabilities of a pad in the pad interface's terms.
struct PadCapabilities {
    uint8_t sub_type;   // 1 gamepad, 2 wheel, 3 arcade stick, 4 flight stick, 5 dance pad, 6 guitar, 8 drum kit, 0 other
    uint16_t buttons;   // button bits the pad has (pad state layout)
    uint8_t left_trigger, right_trigger;  // nonzero when present
    int16_t thumb_lx, thumb_ly, thumb_rx, thumb_ry;  // nonzero when present
};
// Pad state layout: up 0x1, down 0x2, left 0x4, right 0x8, start 0x10, back 0x20,
// left thumb 0x40, right thumb 0x80, left shoulder 0x100, right shoulder 0x200,
// A 0x1000, B 0x2000, X 0x4000, Y 0x8000; triggers 0-255; thumbs -32767..32767, up positive.
struct PadState {
    uint32_t packet;
    uint16_t buttons;
    uint8_t left_trigger, right_trigger;
    int16_t thumb_lx, thumb_ly, thumb_rx, thumb_ry;
};
// 0 with the record filled, kPadNotConnected when no pad is on the port.
int Pad_GetCapabilities(int port, PadCapabilities* out);
int Pad_GetState(int port, PadState* out);
// Motor speeds 0-65535; they hold until changed (0, 0 stops).
int Pad_SetState(int port, uint16_t left, uint16_t right);

// Joysticks that are not pads.
struct JoystickInfo {
    int32_t instance_id;
    uint16_t vendor, product;
    uint8_t guid[16];
    char name[261];
};
// The attached joysticks that are not pads, in attachment order; returns the count.
int Joystick_Enumerate(JoystickInfo* out, int max);
// Whether the vendor/product pair belongs to a pad (a game controller of the Xbox kind)
// seen so far.
bool Joystick_IsPadProduct(uint16_t vendor, uint16_t product);

struct JoystickCapabilities {
    int32_t buttons;         // 0-32
    int32_t hats;            // 0-2
    int32_t axes;            // axes the device reports, in the order below
};
// Joystick state in the extended joystick layout: axes[0..5] X, Y, Z, X/Y/Z rotation,
// axes[6..7] sliders, axes[8..31] further values, each 0..65535 (centre 32768 where
// the device has no such axis); hats in hundredths of degrees clockwise from up,
// 0xFFFFFFFF centred; buttons: bit 7 set while down.
struct JoystickState {
    int32_t axes[32];
    uint32_t hats[2];
    uint8_t buttons[32];
};
enum class JoystickStatus { Ok, Unplugged, NotFocused, Invalid };
// Reads a joystick by instance id. Unplugged once it has gone; NotFocused while
// the window lacks the focus (state untouched).
JoystickStatus Joystick_Read(int32_t instance_id, JoystickState* out);
bool Joystick_GetCapabilities(int32_t instance_id, JoystickCapabilities* out);

// SDL hat bits to hundredths of degrees (0xFFFFFFFF centred).
uint32_t Joystick_HatToDegrees(uint8_t sdl_hat);

}  // namespace plat
