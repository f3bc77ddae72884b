// The keyboard device: the down state of every key by set-1 scan code, and the
// typed characters queued with their scan codes and modifier flags. Dead keys
// compose with the next character; held keys repeat (after 0.5 s, then every
// 0.1 s). Key events come from the window pump through the platform's ring;
// characters from the current keyboard layout.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/thread/kzcriticalsection.h"

namespace plat {
class KeyLayout;
}

// Modifier flags.
constexpr uint32_t KZKEYBOARD_LEFT_CONTROL = 0x1;
constexpr uint32_t KZKEYBOARD_LEFT_SHIFT = 0x2;
constexpr uint32_t KZKEYBOARD_LEFT_ALT = 0x4;
constexpr uint32_t KZKEYBOARD_LEFT_WINDOWS = 0x8;
constexpr uint32_t KZKEYBOARD_RIGHT_CONTROL = 0x10;
constexpr uint32_t KZKEYBOARD_RIGHT_SHIFT = 0x20;
constexpr uint32_t KZKEYBOARD_RIGHT_ALT = 0x40;
constexpr uint32_t KZKEYBOARD_RIGHT_WINDOWS = 0x80;
constexpr uint32_t KZKEYBOARD_CAPS_LOCK = 0x100;
constexpr uint32_t KZKEYBOARD_NUM_LOCK = 0x200;
constexpr uint32_t KZKEYBOARD_SCROLL_LOCK = 0x400;
constexpr uint32_t KZKEYBOARD_DEAD_KEY = 0x800;

constexpr int32_t KZKEYBOARD_QUEUE_SIZE = 32;

struct KZKEYBOARD_EVENT {
    kzwchar character;
    uint32_t scan_code;
    uint32_t flags;
    KZKEYBOARD_EVENT* previous;
    KZKEYBOARD_EVENT* next;
};

struct KZKEYBOARD_STATE {
    int32_t acquired;
    int32_t present;
    uint8_t key_state[256];
    int32_t caps_lock, num_lock, scroll_lock;
    // 256 key-down flags by scan code, then reserved, caps, num and scroll lock on.
    uint8_t key_flags[260];
};

struct KZKEYBOARD {
    KZCRITICALSECTION lock;
    uint8_t not_acquired;
    uint8_t present;
    uint8_t key_down[256];
    uint8_t lock_keys[4];
    KZKEYBOARD_EVENT events[KZKEYBOARD_QUEUE_SIZE];
    KZKEYBOARD_EVENT queued;     // sentinel of the queued events, in arrival order
    KZKEYBOARD_EVENT free_list;  // sentinel of the free events
    int32_t device;              // the platform's key source is open
    plat::KeyLayout* layout;
    uint64_t last_press_ticks;
    uint32_t repeating_key;
    uint8_t repeating;
    int32_t state_failures;
    int32_t data_failures;
    KZKEYBOARD_STATE state;
};

class KZKEYBOARD_INIT : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZKEYBOARD_INIT", KZLIBRARY::INIT_FUNCTION)
    KZKEYBOARD_INIT();
    ~KZKEYBOARD_INIT() override;
    void Init() override;
};

class KZKEYBOARD_UPDATE : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZKEYBOARD_UPDATE", KZLIBRARY::UPDATE_FUNCTION)
    KZKEYBOARD_UPDATE();
    void Update() override;
};

// Builds the global device (the init function's work) and tears it down.
KZKEYBOARD* KZKeyboard_Create();
void KZKeyboard_Shutdown();
KZKEYBOARD* KZKeyboard_GetDevice();
int KZKeyboard_IsPresent();
// One update: reads the key events, queues characters, runs the repeat, then
// publishes the state (the update function's work).
void KZKeyboard_Update(KZKEYBOARD* keyboard);

// The current layout; setting null returns to the system's layout.
plat::KeyLayout* KZKeyboard_GetLayout();
void KZKeyboard_SetLayout(plat::KeyLayout* layout);

uint32_t KZKeyboard_GetModifiers(const uint8_t key_flags[260]);
uint32_t KZKeyboard_TranslateKey(uint32_t scan_code, uint32_t flags, int32_t* dead);
// Queues a character; 0 when the queue is full (the character is dropped).
int KZKeyboard_Push(KZKEYBOARD* keyboard, uint32_t character, uint32_t scan_code, uint32_t flags);

int KZKeyboard_PeekEvent(KZKEYBOARD* keyboard, kzwchar* character, uint8_t* scan_code, uint8_t* flags);
int KZKeyboard_ReadEvent(KZKEYBOARD* keyboard, kzwchar* character, uint32_t* scan_code, uint32_t* flags, int peek);
int KZKeyboard_PeekGlobalEvent(kzwchar* character, uint8_t* scan_code, uint8_t* flags);
void KZKeyboard_ClearEvents(KZKEYBOARD* keyboard);

// System accessibility shortcuts do not exist here: the choice is kept (once
// the window has opened) and changes nothing else. -1 before the window.
void KZKeyboard_SetSystemShortcuts(int allowed);
int KZKeyboard_GetSystemShortcutsAllowed();
// The window-event listener, registered while the keyboard exists: the
// window's creation saves the shortcuts, a swap chain holds them back in full
// screen, the exit restores them, and after each message pump it copies the
// lock keys for the next update. Always 0.
int KZKeyboard_OnWindowEvent(int32_t event, const void* args);
// The lock keys the window thread copied last (kLockCaps | kLockNum | kLockScroll).
uint32_t KZKeyboard_GetWindowLockKeys();

// Zeroes a keyboard state record: the state words and both key tables.
void KZKeyboard_ClearState(KZKEYBOARD_STATE* state);
