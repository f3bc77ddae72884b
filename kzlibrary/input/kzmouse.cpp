#include "kzlibrary/input/kzmouse.h"

#include <cstring>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/input/kzcontroller.h"
#include "platform/input/plat_input.h"

namespace {

alignas(KZMOUSE) unsigned char g_mouse_storage[sizeof(KZMOUSE)];
KZMOUSE* g_mouse = nullptr;

struct VIEWPORT {
    int32_t left, top, width, height;
    bool set;
};
VIEWPORT g_viewport = {0, 0, 0, 0, false};
float g_cursor_idle_seconds = 0.0f;
void (*g_cursor_handler)(int) = nullptr;
int g_cursor_hidden = 0;

KZMOUSE_INIT g_mouse_init;
KZMOUSE_UPDATE g_mouse_update;

// Non-exclusive, foreground: presses count only inside the client area.
constexpr int32_t kMouseCooperativeLevel = 6;
constexpr int32_t kExclusive = 0x1;
// The buttons the platform reports (left, right, middle and two side buttons).
constexpr uint32_t kButtonCapabilities = 0x1F;

void QueueEvent(KZMOUSE* m, float motion_x, float motion_y, int32_t wheel, uint32_t button) {
    KZSCOPEDLOCK hold(&m->event_lock);
    if (m->free_list.next == &m->free_list) return;  // full: dropped
    KZMOUSE_EVENT* e = m->free_list.next;
    KZRing_Unlink(e);
    e->pointer_x = m->state.pointer_x;
    e->pointer_y = m->state.pointer_y;
    e->motion_x = motion_x;
    e->motion_y = motion_y;
    e->wheel = wheel;
    e->button = button;
    KZRing_LinkBefore(e, &m->queued);
}

void UpdateCursorPosition(KZMOUSE* m) {
    plat::MouseState ms = plat::Input_GetMouseState();
    m->outside = ms.inside ? 0 : 1;
    if (ms.pointer_x == m->last_cursor_x && ms.pointer_y == m->last_cursor_y) return;
    m->last_cursor_x = ms.pointer_x;
    m->last_cursor_y = ms.pointer_y;
    VIEWPORT v = g_viewport.set ? g_viewport : VIEWPORT{0, 0, ms.client_width, ms.client_height, true};
    float x = v.width > 0 ? static_cast<float>(ms.pointer_x - v.left) / static_cast<float>(v.width) : 0.0f;
    float y = v.height > 0 ? static_cast<float>(ms.pointer_y - v.top) / static_cast<float>(v.height) : 0.0f;
    m->last_motion_x = x - m->last_pointer_x;
    m->last_motion_y = y - m->last_pointer_y;
    m->last_pointer_x = x;
    m->last_pointer_y = y;
    m->state.pointer_x = x;
    m->state.pointer_y = y;
    QueueEvent(m, m->last_motion_x, m->last_motion_y, 0, 0);
}

void ButtonStep(KZMOUSE* m, int32_t button, bool down) {
    if (button < 0 || button > 7) return;
    if (down && !(m->state.cooperative_level & kExclusive) && m->outside) down = false;
    uint32_t bit = 1u << button;
    if (down == ((m->state.buttons & bit) != 0)) return;
    m->state.buttons = down ? (m->state.buttons | bit) : (m->state.buttons & ~bit);
    if (down && !m->outside) QueueEvent(m, m->last_motion_x, m->last_motion_y, 0, bit);
}

void Read(KZMOUSE* m) {
    m->state.motion_x = m->state.motion_y = m->state.wheel = 0;
    m->state.pointer_x = m->last_pointer_x;
    m->state.pointer_y = m->last_pointer_y;
    UpdateCursorPosition(m);
    for (;;) {
        plat::MouseEvent events[16];
        bool overflowed = false;
        size_t n = plat::Input_ReadMouseEvents(events, 16, &overflowed);
        for (size_t i = 0; i < n; ++i) {
            const plat::MouseEvent& e = events[i];
            switch (e.kind) {
                case plat::MouseEvent::Motion:
                    m->state.motion_x += e.dx;
                    m->state.motion_y += e.dy;
                    break;
                case plat::MouseEvent::Wheel:
                    m->state.wheel += e.wheel;
                    if (e.wheel && !m->outside) QueueEvent(m, m->last_motion_x, m->last_motion_y, e.wheel, 0);
                    break;
                case plat::MouseEvent::Button: ButtonStep(m, e.button, e.down); break;
            }
        }
        if (overflowed) {
            // What was lost cannot be replayed: drop the rest and read on next time.
            while (plat::Input_ReadMouseEvents(events, 16, nullptr) > 0) {
            }
            break;
        }
        if (n == 0) break;
    }
    // The immediate state only settles the buttons: motion and wheel were
    // counted from the events already.
    uint32_t buttons = plat::Input_GetMouseState().buttons;
    for (int32_t i = 0; i < 8; ++i) ButtonStep(m, i, (buttons >> i) & 1u);
}

void PublishMouse(KZMOUSE* m) {
    bool changed = m->state.motion_x || m->state.motion_y || m->state.wheel || m->present != m->device ||
                   m->input_lost != m->state.input_lost || m->buttons != m->state.buttons ||
                   m->pointer_x != m->state.pointer_x || m->pointer_y != m->state.pointer_y;
    m->motion_x_total += m->state.motion_x;
    m->motion_y_total += m->state.motion_y;
    m->wheel_total += m->state.wheel;
    m->present = m->device;
    m->input_lost = m->state.input_lost;
    m->buttons = m->state.buttons;
    m->pointer_x = m->state.pointer_x;
    m->pointer_y = m->state.pointer_y;
    uint64_t now = KZInput_GetTicks();
    if (changed) m->last_change = now;
    if (g_cursor_idle_seconds > 0.0f && g_cursor_handler) {
        int hidden = now - m->last_change > KZInput_SecondsToTicks(g_cursor_idle_seconds) ? 1 : 0;
        if (hidden != g_cursor_hidden) {
            g_cursor_hidden = hidden;
            g_cursor_handler(hidden);
        }
    }
}

}  // namespace

KZMOUSE_INIT::KZMOUSE_INIT() { KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 0); }
KZMOUSE_INIT::~KZMOUSE_INIT() {
    KZMouse_Shutdown();
    Unlink();
}
void KZMOUSE_INIT::Init() { KZMouse_Create(); }

KZMOUSE_UPDATE::KZMOUSE_UPDATE() { KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), this, 0); }
void KZMOUSE_UPDATE::Update() {
    if (g_mouse) KZMouse_Update(g_mouse);
}

KZMOUSE* KZMouse_Create() {
    if (g_mouse) return g_mouse;
    KZMOUSE* m = new (g_mouse_storage) KZMOUSE();
    std::memset(static_cast<void*>(m), 0, sizeof *m);
    KZCriticalSection_Init(&m->event_lock);
    KZCriticalSection_Init(&m->update_lock);
    m->queued.previous = m->queued.next = &m->queued;
    m->free_list.previous = m->free_list.next = &m->free_list;
    for (KZMOUSE_EVENT& e : m->events) KZRing_LinkBefore(&e, &m->free_list);
    m->cooperative_level = kMouseCooperativeLevel;
    g_mouse = m;
    return m;
}

void KZMouse_Shutdown() {
    if (!g_mouse) return;
    KZCriticalSection_Delete(&g_mouse->event_lock);
    KZCriticalSection_Delete(&g_mouse->update_lock);
    g_mouse->~KZMOUSE();
    g_mouse = nullptr;
    g_cursor_hidden = 0;
}

KZMOUSE* KZMouse_GetDevice() { return g_mouse; }

void KZMouse_Update(KZMOUSE* m) {
    KZSCOPEDLOCK hold(&m->update_lock);
    if (!m->device) {
        // The platform's pointer source always exists once the module runs.
        m->device = 1;
        m->state = {};
        m->state.cooperative_level = m->cooperative_level;
        m->button_capabilities = kButtonCapabilities;
        m->has_wheel = 1;
        m->read_failures = 0;
    }
    m->state.input_lost = plat::Input_HasFocus() ? 0 : 1;
    m->state.cooperative_level = m->cooperative_level;
    Read(m);
    PublishMouse(m);
}

int KZMouse_ReadEvent(KZMOUSE* m, float* pointer_x, float* pointer_y, float* motion_x, float* motion_y,
                      int32_t* wheel, uint32_t* button, int peek) {
    if (!m) return 0;
    KZSCOPEDLOCK hold(&m->event_lock);
    if (m->queued.next == &m->queued) return 0;
    KZMOUSE_EVENT* e = m->queued.next;
    if (pointer_x) *pointer_x = e->pointer_x;
    if (pointer_y) *pointer_y = e->pointer_y;
    if (motion_x) *motion_x = e->motion_x;
    if (motion_y) *motion_y = e->motion_y;
    if (wheel) *wheel = e->wheel;
    if (button) *button = e->button;
    if (!peek) {
        KZRing_Unlink(e);
        KZRing_LinkBefore(e, &m->free_list);
    }
    return 1;
}

void KZMouse_ClearEvents(KZMOUSE* m) {
    if (!m) return;
    KZSCOPEDLOCK hold(&m->event_lock);
    while (m->queued.next != &m->queued) {
        KZMOUSE_EVENT* e = m->queued.next;
        KZRing_Unlink(e);
        KZRing_LinkBefore(e, &m->free_list);
    }
}

int32_t KZMouse_TakeWheelNotches(int32_t wheel_total, int32_t* consumed) {
    int32_t notches = (wheel_total - *consumed) / KZMOUSE_WHEEL_NOTCH;
    *consumed += notches * KZMOUSE_WHEEL_NOTCH;
    return notches;
}

void KZMouse_SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) {
    g_viewport = {left, top, width, height, width > 0 && height > 0};
}

void KZMouse_SetCursorIdleTime(float seconds) { g_cursor_idle_seconds = seconds; }

void KZMouse_SetCursorHiddenHandler(void (*handler)(int hidden)) { g_cursor_handler = handler; }
