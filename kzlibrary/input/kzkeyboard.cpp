#include "kzlibrary/input/kzkeyboard.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/input/kzcontroller.h"
#include "platform/input/plat_input.h"
#include "platform/input/plat_keylayout.h"

namespace {

alignas(KZKEYBOARD) unsigned char g_storage[sizeof(KZKEYBOARD)];
KZKEYBOARD* g_keyboard = nullptr;
std::unique_ptr<plat::KeyLayout> g_system_layout;
plat::KeyLayout* g_layout_override = nullptr;

KZKEYBOARD_INIT g_init;
KZKEYBOARD_UPDATE g_update;

// What the window thread leaves for the next update: the lock keys read
// after its last message pump (once it has pumped at all), and whether the
// system shortcuts were saved when the window opened.
std::atomic<uint32_t> g_window_lock_keys{0};
std::atomic<bool> g_window_pumped{false};
std::atomic<bool> g_shortcuts_saved{false};
std::atomic<int> g_shortcuts_allowed{-1};

void OnWindowEventNode(int event, const void* argument, KZWINDOW_EVENT_LISTENER*) {
    KZKeyboard_OnWindowEvent(event, argument);
}
KZWINDOW_EVENT_LISTENER g_window_listener{OnWindowEventNode, 0, nullptr, nullptr};

// Private codes of keys the layout gives no character (plain and shift tables).
uint32_t PlainFallback(uint32_t scan) {
    switch (scan) {
        case 1: return 0x1B;
        case 14: return 0x08;
        case 15: return 0x09;
        case 28: return 0x0D;
        case 58: return 0x9F;
        case 87: return 0x8B;
        case 88: return 0x8C;
        case 200: return 0x9E;
        case 203: return 0x9C;
        case 205: return 0x9B;
        case 208: return 0x9D;
        case 211: return 0x7F;
        default: break;
    }
    if (scan >= 59 && scan <= 68) return 0x81 + (scan - 59);
    if (scan >= 100 && scan <= 102) return 0x8D + (scan - 100);
    return 0;
}

uint32_t ControlFallback(uint32_t scan) {
    static const uint8_t row1[] = {0x12, 0x18, 0x05, 0x13, 0x15, 0x1A, 0x16, 0x09, 0x0F, 0x11};  // 16-25
    static const uint8_t row2[] = {0x01, 0x14, 0x04, 0x06, 0x07, 0x08, 0x0A, 0x0B, 0x0C};        // 30-38
    static const uint8_t row3[] = {0x1B, 0x19, 0x03, 0x17, 0x02, 0x0E, 0x0D};                    // 44-50
    if (scan >= 16 && scan <= 25) return row1[scan - 16];
    if (scan >= 30 && scan <= 38) return row2[scan - 30];
    if (scan >= 44 && scan <= 50) return row3[scan - 44];
    return 0;
}

// Keypad keys: digits and the decimal point only with num lock on; the
// operators, enter, equals and comma always.
bool KeypadCharacter(uint32_t scan, bool num_lock, uint32_t* out) {
    switch (scan) {
        case 55: *out = '*'; return true;
        case 74: *out = '-'; return true;
        case 78: *out = '+'; return true;
        case 141: *out = '='; return true;
        case 156: *out = 0x0D; return true;
        case 179: *out = ','; return true;
        case 181: *out = '/'; return true;
        default: break;
    }
    static const char digits[] = "789-456+1230.";  // scan codes 71-83
    if (scan >= 71 && scan <= 83) {
        *out = num_lock ? static_cast<uint32_t>(digits[scan - 71]) : 0;
        return true;
    }
    return false;
}

void ClearRepeat(KZKEYBOARD* kb) {
    kb->repeating_key = 0;
    kb->repeating = 0;
}

void ClearKeyFlags(KZKEYBOARD* kb) {
    std::memset(kb->state.key_flags, 0, 256);
    ClearRepeat(kb);
}

void SetLockFlags(KZKEYBOARD* kb) {
    kb->state.key_flags[257] = kb->state.caps_lock ? 1 : 0;
    kb->state.key_flags[258] = kb->state.num_lock ? 1 : 0;
    kb->state.key_flags[259] = kb->state.scroll_lock ? 1 : 0;
}

void PushKey(KZKEYBOARD* kb, uint32_t scan) {
    uint32_t flags = KZKeyboard_GetModifiers(kb->state.key_flags);
    int32_t dead = 0;
    uint32_t character = KZKeyboard_TranslateKey(scan, flags, &dead);
    KZKeyboard_Push(kb, character, scan, flags | (dead ? KZKEYBOARD_DEAD_KEY : 0));
}

// One batch of key events; returns the number read and reports an overflow.
size_t ReadBatch(KZKEYBOARD* kb, bool* overflowed) {
    plat::KeyEvent events[16];
    size_t n = plat::Input_ReadKeyEvents(events, 16, overflowed);
    uint8_t before[256];
    std::memcpy(before, kb->state.key_flags, 256);
    for (size_t i = 0; i < n; ++i) {
        uint32_t scan = events[i].scan_code;
        if (scan > 255) continue;
        uint8_t down = events[i].down ? 1 : 0;
        kb->state.key_flags[scan] = down;
        if (down != before[scan] && down) {
            before[scan] = 1;
            kb->repeating_key = scan;
            kb->repeating = 0;
            kb->last_press_ticks = KZInput_GetTicks();
            PushKey(kb, scan);
        } else if (kb->repeating_key == scan) {
            ClearRepeat(kb);
        }
    }
    return n;
}

void RunRepeat(KZKEYBOARD* kb) {
    if (!kb->repeating_key) return;
    uint64_t now = KZInput_GetTicks();
    uint64_t wait = KZInput_SecondsToTicks(kb->repeating ? 0.1 : 0.5);
    if (now - kb->last_press_ticks <= wait) return;
    if (!kb->state.key_flags[kb->repeating_key]) return;
    kb->repeating = 1;
    kb->last_press_ticks = now;
    PushKey(kb, kb->repeating_key);
}

void Publish(KZKEYBOARD* kb) {
    kb->present = kb->state.present ? 1 : 0;
    kb->not_acquired = kb->state.acquired ? 0 : 1;
    for (int i = 0; i < 256; ++i) kb->key_down[i] = kb->state.key_state[i] ? 1 : 0;
    kb->lock_keys[0] = 0;
    kb->lock_keys[1] = kb->state.key_flags[257];
    kb->lock_keys[2] = kb->state.key_flags[258];
    kb->lock_keys[3] = kb->state.key_flags[259];
}

KZKEYBOARD_EVENT* FirstQueued(KZKEYBOARD* kb) { return kb->queued.next != &kb->queued ? kb->queued.next : nullptr; }

}  // namespace

// ---------------------------------------------------------------- init and update

KZKEYBOARD_INIT::KZKEYBOARD_INIT() { KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 0); }
KZKEYBOARD_INIT::~KZKEYBOARD_INIT() {
    KZKeyboard_Shutdown();
    Unlink();
}
void KZKEYBOARD_INIT::Init() { KZKeyboard_Create(); }

KZKEYBOARD_UPDATE::KZKEYBOARD_UPDATE() { KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), this, 0); }
void KZKEYBOARD_UPDATE::Update() {
    if (g_keyboard) KZKeyboard_Update(g_keyboard);
}

KZKEYBOARD* KZKeyboard_Create() {
    if (g_keyboard) return g_keyboard;
    KZKEYBOARD* kb = new (g_storage) KZKEYBOARD();
    std::memset(static_cast<void*>(kb), 0, sizeof *kb);
    KZCriticalSection_Init(&kb->lock);
    kb->queued.previous = kb->queued.next = &kb->queued;
    kb->free_list.previous = kb->free_list.next = &kb->free_list;
    for (KZKEYBOARD_EVENT& e : kb->events) KZRing_LinkBefore(&e, &kb->free_list);
    if (!g_system_layout) {
        g_system_layout = plat::KeyLayout_CreateXkb("", "");
        if (!g_system_layout) g_system_layout = plat::KeyLayout_CreateUsTable();
    }
    kb->device = 1;
    g_keyboard = kb;
    // A new keyboard has heard nothing from a window yet.
    g_window_pumped.store(false);
    g_window_lock_keys.store(0);
    g_shortcuts_saved.store(false);
    g_shortcuts_allowed.store(-1);
    KZScreen_AddEventListener(&g_window_listener);
    return kb;
}

void KZKeyboard_Shutdown() {
    if (!g_keyboard) return;
    KZScreen_RemoveEventListener(&g_window_listener);
    KZCriticalSection_Delete(&g_keyboard->lock);
    g_keyboard->~KZKEYBOARD();
    g_keyboard = nullptr;
}

KZKEYBOARD* KZKeyboard_GetDevice() { return g_keyboard; }

int KZKeyboard_IsPresent() { return g_keyboard && g_keyboard->present ? 1 : 0; }

plat::KeyLayout* KZKeyboard_GetLayout() { return g_layout_override ? g_layout_override : g_system_layout.get(); }

void KZKeyboard_SetLayout(plat::KeyLayout* layout) { g_layout_override = layout; }

void KZKeyboard_Update(KZKEYBOARD* kb) {
    KZSCOPEDLOCK hold(&kb->lock);
    KZKEYBOARD_STATE& s = kb->state;
    if (!kb->device) {
        s.acquired = s.present = 0;
        Publish(kb);
        return;
    }
    s.present = 1;
    bool reset = false;
    if (!s.acquired) {
        // The device is acquired only while the window has the focus.
        if (!plat::Input_HasFocus()) {
            Publish(kb);
            return;
        }
        ClearKeyFlags(kb);
        s.acquired = 1;
        reset = true;
    }
    plat::Input_GetKeyState(s.key_state);
    // The window thread's copy once it pumps messages; without a window the
    // platform's last report.
    uint32_t locks = g_window_pumped.load() ? g_window_lock_keys.load() : plat::Input_GetLockKeys();
    s.caps_lock = (locks & plat::kLockCaps) != 0;
    s.num_lock = (locks & plat::kLockNum) != 0;
    s.scroll_lock = (locks & plat::kLockScroll) != 0;
    for (;;) {
        if (reset) {
            ClearKeyFlags(kb);
            SetLockFlags(kb);
            reset = false;
        }
        bool overflowed = false;
        size_t n = ReadBatch(kb, &overflowed);
        if (n == 0) SetLockFlags(kb);
        RunRepeat(kb);
        if (overflowed) {
            reset = true;
            continue;
        }
        if (n == 0) break;
    }
    if (!plat::Input_HasFocus()) s.acquired = 0;
    Publish(kb);
}

uint32_t KZKeyboard_GetModifiers(const uint8_t key_flags[260]) {
    static const uint16_t scans[8] = {29, 42, 56, 219, 157, 54, 184, 220};
    uint32_t flags = 0;
    for (int i = 0; i < 8; ++i)
        if (key_flags[scans[i]]) flags |= 1u << i;
    if (key_flags[257]) flags |= KZKEYBOARD_CAPS_LOCK;
    if (key_flags[258]) flags |= KZKEYBOARD_NUM_LOCK;
    if (key_flags[259]) flags |= KZKEYBOARD_SCROLL_LOCK;
    return flags;
}

uint32_t KZKeyboard_TranslateKey(uint32_t scan_code, uint32_t flags, int32_t* dead) {
    if (dead) *dead = 0;
    uint32_t character = 0;
    if (!KeypadCharacter(scan_code, (flags & KZKEYBOARD_NUM_LOCK) != 0, &character)) {
        plat::KeyLayout* layout = KZKeyboard_GetLayout();
        bool is_dead = false;
        if (layout && scan_code <= 255) character = layout->Translate(scan_code, flags, &is_dead);
        if (character && dead) *dead = is_dead ? 1 : 0;
    }
    if (character) return character;
    if (scan_code > 255) return 0;
    if (flags & (KZKEYBOARD_LEFT_CONTROL | KZKEYBOARD_RIGHT_CONTROL)) return ControlFallback(scan_code);
    return PlainFallback(scan_code);
}

int KZKeyboard_Push(KZKEYBOARD* kb, uint32_t character, uint32_t scan_code, uint32_t flags) {
    // The queue holds 16-bit characters; others cannot be typed into it.
    if (character > 0xFFFF) return 0;
    KZSCOPEDLOCK hold(&kb->lock);
    KZKEYBOARD_EVENT* last = kb->queued.previous != &kb->queued ? kb->queued.previous : nullptr;
    if (last && (last->flags & KZKEYBOARD_DEAD_KEY)) {
        if (flags & KZKEYBOARD_DEAD_KEY) {
            // Two dead keys in a row both count as plain characters.
            last->flags &= ~KZKEYBOARD_DEAD_KEY;
            flags &= ~KZKEYBOARD_DEAD_KEY;
        } else {
            kzwchar replacement = 0;
            if (character == 0x20) replacement = last->character;
            else replacement = KZString_ComposeCharacters(static_cast<kzwchar>(character), last->character, 1);
            if (replacement) {
                *last = {replacement, scan_code, flags, last->previous, last->next};
                return 1;
            }
            last->flags &= ~KZKEYBOARD_DEAD_KEY;
        }
    }
    if (kb->free_list.next == &kb->free_list) return 0;
    KZKEYBOARD_EVENT* e = kb->free_list.next;
    KZRing_Unlink(e);
    e->character = static_cast<kzwchar>(character);
    e->scan_code = scan_code;
    e->flags = flags;
    KZRing_LinkBefore(e, &kb->queued);
    return 1;
}

int KZKeyboard_ReadEvent(KZKEYBOARD* kb, kzwchar* character, uint32_t* scan_code, uint32_t* flags, int peek) {
    if (!kb) return 0;
    KZSCOPEDLOCK hold(&kb->lock);
    KZKEYBOARD_EVENT* e = FirstQueued(kb);
    if (!e || (e->flags & KZKEYBOARD_DEAD_KEY)) return 0;
    if (character) *character = e->character;
    if (scan_code) *scan_code = e->scan_code;
    if (flags) *flags = e->flags;
    if (!peek) {
        KZRing_Unlink(e);
        KZRing_LinkBefore(e, &kb->free_list);
    }
    return 1;
}

int KZKeyboard_PeekEvent(KZKEYBOARD* kb, kzwchar* character, uint8_t* scan_code, uint8_t* flags) {
    uint32_t scan = 0, f = 0;
    if (!KZKeyboard_ReadEvent(kb, character, &scan, &f, 1)) return 0;
    if (scan_code) *scan_code = static_cast<uint8_t>(scan);
    if (flags) *flags = static_cast<uint8_t>(f);
    return 1;
}

int KZKeyboard_PeekGlobalEvent(kzwchar* character, uint8_t* scan_code, uint8_t* flags) {
    return g_keyboard ? KZKeyboard_PeekEvent(g_keyboard, character, scan_code, flags) : 0;
}

void KZKeyboard_ClearEvents(KZKEYBOARD* kb) {
    if (!kb) return;
    KZSCOPEDLOCK hold(&kb->lock);
    // A dead key still waiting for its character stays.
    while (KZKEYBOARD_EVENT* e = FirstQueued(kb)) {
        if (e->flags & KZKEYBOARD_DEAD_KEY) break;
        KZRing_Unlink(e);
        KZRing_LinkBefore(e, &kb->free_list);
    }
}

// System accessibility shortcuts do not exist here: the choice is only kept.
void KZKeyboard_SetSystemShortcuts(int allowed) {
    if (g_shortcuts_saved.load()) g_shortcuts_allowed.store(allowed ? 1 : 0);
}
int KZKeyboard_GetSystemShortcutsAllowed() { return g_shortcuts_allowed.load(); }

int KZKeyboard_OnWindowEvent(int32_t event, const void* argument) {
    switch (event) {
        case KZSCREEN_EVENT_WINDOW_CREATED:
            // Nothing to save on this system; the shortcuts count as saved (allowed).
            g_shortcuts_saved.store(true);
            g_shortcuts_allowed.store(1);
            break;
        case KZSCREEN_EVENT_SWAP_CHAIN_CREATED:
            // Shortcuts stay allowed in a window and are held back in full screen.
            if (argument)
                KZKeyboard_SetSystemShortcuts(static_cast<const KZSCREEN_SWAP_CHAIN_EVENT*>(argument)->fullscreen ? 0 : 1);
            break;
        case KZSCREEN_EVENT_EXIT:
            KZKeyboard_SetSystemShortcuts(1);
            break;
        case KZSCREEN_EVENT_MESSAGES_PUMPED:
            g_window_lock_keys.store(plat::Input_GetLockKeys());
            g_window_pumped.store(true);
            break;
        default:
            break;
    }
    return 0;
}

uint32_t KZKeyboard_GetWindowLockKeys() { return g_window_lock_keys.load(); }

void KZKeyboard_ClearState(KZKEYBOARD_STATE* state) {
    if (state) *state = KZKEYBOARD_STATE{};
}
