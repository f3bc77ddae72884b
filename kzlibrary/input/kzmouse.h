// The mouse device: running totals of relative motion and wheel, the buttons,
// the pointer normalised to the game's viewport, and a queue of pointer events
// (moves, wheel turns, clicks) for screens that want them. After a
// configurable idle time it asks for the cursor to be hidden.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/thread/kzcriticalsection.h"

constexpr int32_t KZMOUSE_QUEUE_SIZE = 32;
constexpr int32_t KZMOUSE_WHEEL_NOTCH = 120;

struct KZMOUSE_EVENT {
    float pointer_x, pointer_y;
    float motion_x, motion_y;
    int32_t wheel;
    uint32_t button;  // bit of the button pressed; 0 for moves and wheel turns
    KZMOUSE_EVENT* previous;
    KZMOUSE_EVENT* next;
};

struct KZMOUSE_STATE {
    uint32_t buttons;
    int32_t cooperative_level;
    int32_t motion_x, motion_y, wheel;
    int32_t input_lost;
    float pointer_x, pointer_y;
};

struct KZMOUSE {
    KZCRITICALSECTION event_lock;
    int32_t motion_x_total, motion_y_total;
    float pointer_x, pointer_y;
    int32_t wheel_total;
    uint32_t buttons;
    int32_t input_lost;
    int32_t present;
    uint64_t last_change;
    uint32_t button_capabilities;
    int32_t has_wheel;
    KZMOUSE_EVENT events[KZMOUSE_QUEUE_SIZE];
    KZMOUSE_EVENT queued;
    KZMOUSE_EVENT free_list;
    int32_t device;
    int32_t cooperative_level;
    int32_t read_failures;
    int32_t last_cursor_x, last_cursor_y;
    float last_pointer_x, last_pointer_y;
    float last_motion_x, last_motion_y;
    int32_t outside;
    KZMOUSE_STATE state;
    KZCRITICALSECTION update_lock;
};

class KZMOUSE_INIT : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZMOUSE_INIT", KZLIBRARY::INIT_FUNCTION)
    KZMOUSE_INIT();
    ~KZMOUSE_INIT() override;
    void Init() override;
};

class KZMOUSE_UPDATE : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZMOUSE_UPDATE", KZLIBRARY::UPDATE_FUNCTION)
    KZMOUSE_UPDATE();
    void Update() override;
};

KZMOUSE* KZMouse_Create();
void KZMouse_Shutdown();
KZMOUSE* KZMouse_GetDevice();
// One update: open, poll, read and publish (the update function's work).
void KZMouse_Update(KZMOUSE* mouse);

int KZMouse_ReadEvent(KZMOUSE* mouse, float* pointer_x, float* pointer_y, float* motion_x, float* motion_y,
                      int32_t* wheel, uint32_t* button, int peek);
void KZMouse_ClearEvents(KZMOUSE* mouse);
// Whole notches of the wheel total not yet taken; the remainder stays for later.
int32_t KZMouse_TakeWheelNotches(int32_t wheel_total, int32_t* consumed);

// The game's viewport in client pixels (the whole client area until set).
void KZMouse_SetViewport(int32_t left, int32_t top, int32_t width, int32_t height);
// Idle seconds before the cursor is hidden (0: never), and who hides it.
void KZMouse_SetCursorIdleTime(float seconds);
void KZMouse_SetCursorHiddenHandler(void (*handler)(int hidden));
