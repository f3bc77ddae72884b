#include "platform/input/plat_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

// ---------------------------------------------------------------- scan codes

struct ScanPair {
    SDL_Scancode sdl;
    uint8_t set1;
};

// Set-1 codes of the keys the game knows; extended keys carry 0x80.
constexpr ScanPair kScanPairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},             {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},             {SDL_SCANCODE_4, 5},             {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},             {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},            {SDL_SCANCODE_0, 11},            {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},            {SDL_SCANCODE_W, 17},            {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},            {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},            {SDL_SCANCODE_I, 23},            {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26},  {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_LCTRL, 29},        {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},            {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},            {SDL_SCANCODE_H, 35},            {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},            {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},   {SDL_SCANCODE_GRAVE, 41},        {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_Z, 44},            {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},            {SDL_SCANCODE_V, 47},            {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},            {SDL_SCANCODE_M, 50},            {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},       {SDL_SCANCODE_SLASH, 53},        {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},  {SDL_SCANCODE_LALT, 56},         {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},     {SDL_SCANCODE_F1, 59},           {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},           {SDL_SCANCODE_F4, 62},           {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},           {SDL_SCANCODE_F7, 65},           {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},           {SDL_SCANCODE_F10, 68},          {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},   {SDL_SCANCODE_KP_7, 71},         {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},         {SDL_SCANCODE_KP_MINUS, 74},     {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},         {SDL_SCANCODE_KP_6, 77},         {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},         {SDL_SCANCODE_KP_2, 80},         {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},         {SDL_SCANCODE_KP_PERIOD, 83},    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},          {SDL_SCANCODE_F12, 88},          {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},         {SDL_SCANCODE_F15, 102},         {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_ENTER, 156},    {SDL_SCANCODE_RCTRL, 157},       {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181},   {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},        {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},      {SDL_SCANCODE_LEFT, 203},        {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},        {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},      {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},        {SDL_SCANCODE_APPLICATION, 221},
};

// ---------------------------------------------------------------- rings

template <class T, size_t N>
struct Ring {
    T items[N];
    size_t head = 0, count = 0;
    bool overflowed = false;

    void Push(const T& item) {
        if (count == N) {
            overflowed = true;
            return;
        }
        items[(head + count) % N] = item;
        ++count;
    }
    size_t Take(T* out, size_t max) {
        size_t n = std::min(max, count);
        for (size_t i = 0; i < n; ++i) out[i] = items[(head + i) % N];
        head = (head + n) % N;
        count -= n;
        return n;
    }
    void Clear() {
        head = count = 0;
        overflowed = false;
    }
};

struct EventState {
    std::mutex lock;
    Ring<KeyEvent, kKeyRingCapacity> keys;
    Ring<uint32_t, kTextRingCapacity> text;
    Ring<MouseEvent, kMouseRingCapacity> mouse;
    uint8_t key_down[256] = {};
    uint32_t lock_keys = 0;
    MouseState mouse_state = {0, 0, 0, false, 0, 0};
    bool focus = true;
};

EventState& Events() {
    static EventState state;
    return state;
}

std::atomic<uint32_t> g_device_changes{0};

uint32_t LockKeysOf(uint16_t mod) {
    uint32_t locks = 0;
    if (mod & KMOD_CAPS) locks |= kLockCaps;
    if (mod & KMOD_NUM) locks |= kLockNum;
    if (mod & KMOD_SCROLL) locks |= kLockScroll;
    return locks;
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right, 4 and 5 side; the game
// numbers them 0 left, 1 right, 2 middle, 3 and 4 side.
int32_t ButtonFromSdl(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Appends the code points of a UTF-8 text; malformed bytes are skipped.
void SubmitUtf8(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t c = *s;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++s;
            continue;
        }
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (s[i] & 0x3F);
        }
        if (!ok) {
            ++s;
            continue;
        }
        s += extra + 1;
        InputEvent event;
        event.kind = InputEventKind::Text;
        event.character = c;
        Input_Submit(event);
    }
}

}  // namespace

uint32_t Input_ScanCodeFromSdl(int sdl_scancode) {
    for (const ScanPair& pair : kScanPairs)
        if (pair.sdl == sdl_scancode) return pair.set1;
    return 0;
}

int Input_SdlFromScanCode(uint32_t scan_code) {
    for (const ScanPair& pair : kScanPairs)
        if (pair.set1 == scan_code) return pair.sdl;
    return 0;
}

void Input_Submit(const InputEvent& event) {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    switch (event.kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: {
            state.lock_keys = event.lock_keys;
            if (event.scan_code == 0 || event.scan_code > 255) break;
            bool down = event.kind == InputEventKind::KeyDown;
            state.key_down[event.scan_code] = down ? 1 : 0;
            state.keys.Push({event.scan_code, down});
            break;
        }
        case InputEventKind::Text: state.text.Push(event.character); break;
        case InputEventKind::MouseMotion:
            state.mouse_state.pointer_x = event.pointer_x;
            state.mouse_state.pointer_y = event.pointer_y;
            state.mouse.Push({MouseEvent::Motion, event.x, event.y, 0, 0, false});
            break;
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp: {
            if (event.button < 0 || event.button > 7) break;
            bool down = event.kind == InputEventKind::MouseButtonDown;
            uint32_t bit = 1u << event.button;
            state.mouse_state.buttons = down ? (state.mouse_state.buttons | bit) : (state.mouse_state.buttons & ~bit);
            state.mouse.Push({MouseEvent::Button, 0, 0, 0, event.button, down});
            break;
        }
        case InputEventKind::MouseWheel: state.mouse.Push({MouseEvent::Wheel, 0, 0, event.y, 0, false}); break;
        case InputEventKind::MouseEnter: state.mouse_state.inside = true; break;
        case InputEventKind::MouseLeave: state.mouse_state.inside = false; break;
        case InputEventKind::FocusGained: state.focus = true; break;
        case InputEventKind::FocusLost:
            state.focus = false;
            // Keys released while another window has the focus never reach us.
            std::memset(state.key_down, 0, sizeof state.key_down);
            state.mouse_state.buttons = 0;
            break;
        case InputEventKind::DeviceChanged: g_device_changes.fetch_add(1, std::memory_order_relaxed); break;
        case InputEventKind::ClientSize:
            state.mouse_state.client_width = event.x;
            state.mouse_state.client_height = event.y;
            break;
    }
}

bool Input_HandleSdlEvent(const void* sdl_event) {
    if (!sdl_event) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    InputEvent event;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // System key repeats are ignored: the engine repeats keys itself.
            if (e.key.repeat) return true;
            event.kind = e.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
            event.scan_code = Input_ScanCodeFromSdl(e.key.keysym.scancode);
            event.lock_keys = LockKeysOf(e.key.keysym.mod);
            break;
        case SDL_TEXTINPUT: SubmitUtf8(e.text.text); return true;
        case SDL_MOUSEMOTION:
            event.kind = InputEventKind::MouseMotion;
            event.x = e.motion.xrel;
            event.y = e.motion.yrel;
            event.pointer_x = e.motion.x;
            event.pointer_y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseButtonDown : InputEventKind::MouseButtonUp;
            event.button = ButtonFromSdl(e.button.button);
            if (event.button < 0) return true;
            break;
        case SDL_MOUSEWHEEL: {
            int32_t y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            event.kind = InputEventKind::MouseWheel;
            event.y = y * 120;
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = InputEventKind::FocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = InputEventKind::FocusLost; break;
                case SDL_WINDOWEVENT_ENTER: event.kind = InputEventKind::MouseEnter; break;
                case SDL_WINDOWEVENT_LEAVE: event.kind = InputEventKind::MouseLeave; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    event.kind = InputEventKind::ClientSize;
                    event.x = e.window.data1;
                    event.y = e.window.data2;
                    break;
                default: return false;
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: event.kind = InputEventKind::DeviceChanged; break;
        default: return false;
    }
    Input_Submit(event);
    return true;
}

namespace {
// Takes events from a ring under the lock, reporting and clearing its overflow.
template <class T, size_t N>
size_t TakeEvents(Ring<T, N> EventState::*ring, T* out, size_t max, bool* overflowed) {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    Ring<T, N>& r = state.*ring;
    if (overflowed) *overflowed = r.overflowed;
    r.overflowed = false;
    return out ? r.Take(out, max) : 0;
}
}  // namespace

size_t Input_ReadKeyEvents(KeyEvent* out, size_t max, bool* overflowed) {
    return TakeEvents(&EventState::keys, out, max, overflowed);
}

void Input_GetKeyState(uint8_t out[256]) {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    std::memcpy(out, state.key_down, 256);
}

uint32_t Input_GetLockKeys() {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.lock_keys;
}

size_t Input_ReadText(uint32_t* out, size_t max) {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    return out ? state.text.Take(out, max) : 0;
}

size_t Input_ReadMouseEvents(MouseEvent* out, size_t max, bool* overflowed) {
    return TakeEvents(&EventState::mouse, out, max, overflowed);
}

MouseState Input_GetMouseState() {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.mouse_state;
}

bool Input_HasFocus() {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.focus;
}

uint32_t Input_DeviceChangeCount() { return g_device_changes.load(std::memory_order_relaxed); }

void Input_ResetEvents() {
    EventState& state = Events();
    std::lock_guard<std::mutex> hold(state.lock);
    state.keys.Clear();
    state.text.Clear();
    state.mouse.Clear();
    std::memset(state.key_down, 0, sizeof state.key_down);
    state.lock_keys = 0;
    state.mouse_state = {0, 0, 0, false, 0, 0};
    state.focus = true;
}

}  // namespace plat
