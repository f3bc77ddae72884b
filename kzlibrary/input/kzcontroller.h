// The controller system: up to eight controllers found on the ports of three
// hubs (one keyboard-and-mouse port, three joystick ports, four pad ports),
// each read once per rendered frame into a logical button word and logical
// axes, latched once per update pass into pressed, released and repeat words.
// Everything runs on the main thread except the window-event callback, which
// only bumps the device-change counter.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/input/kzcontroller_mapping.h"

class KZCONTROLLER_PORT;
class KZCONTROLLER_HUB;

// Logical buttons.
constexpr uint32_t KZBUTTON_START = 0x1;
constexpr uint32_t KZBUTTON_BACK = 0x2;
constexpr uint32_t KZBUTTON_A = 0x4;
constexpr uint32_t KZBUTTON_B = 0x8;
constexpr uint32_t KZBUTTON_X = 0x10;
constexpr uint32_t KZBUTTON_Y = 0x20;
constexpr uint32_t KZBUTTON_LEFT_SHOULDER = 0x40;
constexpr uint32_t KZBUTTON_RIGHT_SHOULDER = 0x80;
constexpr uint32_t KZBUTTON_LEFT_TRIGGER = 0x100;
constexpr uint32_t KZBUTTON_RIGHT_TRIGGER = 0x200;
constexpr uint32_t KZBUTTON_DPAD_UP = 0x400;
constexpr uint32_t KZBUTTON_DPAD_DOWN = 0x800;
constexpr uint32_t KZBUTTON_DPAD_RIGHT = 0x1000;
constexpr uint32_t KZBUTTON_DPAD_LEFT = 0x2000;
constexpr uint32_t KZBUTTON_LEFT_STICK = 0x4000;
constexpr uint32_t KZBUTTON_RIGHT_STICK = 0x8000;
constexpr uint32_t KZBUTTON_LEFT_STICK_LEFT = 0x10000;
constexpr uint32_t KZBUTTON_LEFT_STICK_RIGHT = 0x20000;
constexpr uint32_t KZBUTTON_LEFT_STICK_UP = 0x40000;
constexpr uint32_t KZBUTTON_LEFT_STICK_DOWN = 0x80000;
constexpr uint32_t KZBUTTON_RIGHT_STICK_LEFT = 0x100000;
constexpr uint32_t KZBUTTON_RIGHT_STICK_RIGHT = 0x200000;
constexpr uint32_t KZBUTTON_RIGHT_STICK_UP = 0x400000;
constexpr uint32_t KZBUTTON_RIGHT_STICK_DOWN = 0x800000;
constexpr uint32_t KZBUTTON_UP = 0x1000000;
constexpr uint32_t KZBUTTON_DOWN = 0x2000000;
constexpr uint32_t KZBUTTON_LEFT = 0x4000000;
constexpr uint32_t KZBUTTON_RIGHT = 0x8000000;
constexpr uint32_t KZBUTTON_POINTER_PRIMARY = 0x10000000;
constexpr uint32_t KZBUTTON_POINTER_SECONDARY = 0x20000000;

// Controller kinds.
constexpr int32_t KZCONTROLLER_KIND_NONE = 0;
constexpr int32_t KZCONTROLLER_KIND_DINPUT = 2;
constexpr int32_t KZCONTROLLER_KIND_KEYBOARD_MOUSE = 3;
constexpr int32_t KZCONTROLLER_KIND_XINPUT = 4;

// Port kinds.
constexpr int32_t KZCONTROLLER_PORT_DINPUT = 0;
constexpr int32_t KZCONTROLLER_PORT_KEYBOARD_MOUSE = 1;
constexpr int32_t KZCONTROLLER_PORT_XINPUT = 2;

constexpr int32_t KZCONTROLLER_MAX = 8;

// Result words of KZController_SetPortTag.
constexpr KZRESULT KZRESULT_CONTROLLER_NOT_STARTED = 0x1D9D4E58u;
constexpr KZRESULT KZRESULT_CONTROLLER_NO_PORT = 0x4B5E9A27u;

class KZCONTROLLER : public KZBASECLASS {
    KZ_CLASS("KZCONTROLLER", KZBASECLASS)
    using KZBASECLASS::GetName;

    KZCONTROLLER();
    KZCONTROLLER(const KZCONTROLLER&) = delete;
    KZCONTROLLER& operator=(const KZCONTROLLER&) = delete;

    virtual int Attach(KZCONTROLLER_PORT* new_port);
    virtual int Detach(KZCONTROLLER_PORT* old_port);
    virtual void Reset();
    virtual int Poll();
    virtual int Latch(uint64_t elapsed);
    virtual int IsRawElementDown(int32_t element);
    virtual int32_t GetKind() = 0;
    virtual const kzwchar* GetName() = 0;

    uint64_t repeat_timers[KZCONTROLLER_LOGICAL_BUTTONS];
    KZCONTROLLER_PORT* port;
    uint32_t pressed;
    uint32_t released;
    uint32_t held;
    uint32_t previous;
    uint32_t repeat;
    uint32_t repeat_suppressed;
    float vibration[4];  // motor 0, motor 1, trigger motor 0, trigger motor 1
    int32_t motor_count;
    int32_t trigger_motor_count;
    int32_t motors_dirty;
    int32_t trigger_motors_dirty;
    int32_t input_suspended;
    float analog[KZCONTROLLER_ANALOG_SLOTS];
    uint32_t digital_capabilities[3];
    uint32_t analog_capabilities[3];
};

// A device controller: the raw elements of its last poll and the enable masks
// that ignore an element until it has been seen up.
class KZCONTROLLER_HARDWARE_HELD : public KZCONTROLLER {
    KZ_CLASS("KZCONTROLLER_HARDWARE_HELD", KZCONTROLLER)

    KZCONTROLLER_HARDWARE_HELD();
    void Reset() override;
    int IsRawElementDown(int32_t element) override;

    // The device-poll frame: BeginFeed clears raw words, held and analog values;
    // EndFeed enables every element found up.
    void BeginFeed();
    void EndFeed();
    // Clears held, analog values and raw words (enable masks stay).
    void Idle();

    uint32_t raw_elements[3];
    uint32_t enable_masks[3];
};

// ORs the source bit into the raw element words and applies the element as
// seen through its enable mask.
void KZController_SetRawElement(KZCONTROLLER_HARDWARE_HELD* controller, const KZCONTROLLER_MAPPING* mapping,
                                uint32_t source, int32_t source_bit, int32_t element);
void KZController_SetCapability(uint32_t set[3], int32_t element);

class KZCONTROLLER_PORT : public KZBASECLASS {
    KZ_CLASS("KZCONTROLLER_PORT", KZBASECLASS)

    explicit KZCONTROLLER_PORT(KZCONTROLLER_HUB* owner);
    ~KZCONTROLLER_PORT() override;
    KZCONTROLLER_PORT(const KZCONTROLLER_PORT&) = delete;
    KZCONTROLLER_PORT& operator=(const KZCONTROLLER_PORT&) = delete;

    virtual void SetNumber(int32_t number);
    virtual int Poll();
    virtual int Update(uint64_t elapsed);
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual int32_t GetKind() = 0;
    virtual const kzwchar* GetShortName() = 0;
    virtual const kzwchar* GetDisplayName() = 0;

    void AttachController(KZCONTROLLER* new_controller);
    void DetachController();
    int32_t GetIndex() const;

    KZCONTROLLER_HUB* hub;
    KZCONTROLLER* controller;
    KZCONTROLLER_MAPPING mapping;
    int32_t controller_index;
    uintptr_t tag;
    int32_t port_number;
};

class KZCONTROLLER_HUB : public KZBASECLASS {
    KZ_CLASS("KZCONTROLLER_HUB", KZBASECLASS)

    // code_base: the port code of port 0 (0 keyboard and mouse, 1 joysticks, 4 pads).
    KZCONTROLLER_HUB(KZCONTROLLER_PORT** port_array, int32_t count, int32_t code_base);
    KZCONTROLLER_HUB(const KZCONTROLLER_HUB&) = delete;
    KZCONTROLLER_HUB& operator=(const KZCONTROLLER_HUB&) = delete;

    virtual uint32_t GetPollInterval() { return 1; }
    virtual int Poll(uint64_t elapsed) = 0;
    virtual int Update(uint64_t elapsed);

    // Numbers the ports and installs the hub's default mapping on each.
    void SetUpPorts(const KZCONTROLLER_MAPPING* default_mapping);

    KZCONTROLLER_PORT** ports;
    int32_t port_count;
    uint32_t last_poll_frame;
    int32_t code_base;
};

struct KZCONTROLLER_LISTENER {
    void (*callback)(int32_t event, int32_t index, void* data);
    void* data;
    KZCONTROLLER_LISTENER* previous;
    KZCONTROLLER_LISTENER* next;
};
constexpr int32_t KZCONTROLLER_EVENT_ATTACHED = 0;
constexpr int32_t KZCONTROLLER_EVENT_DETACHING = 1;

// The argument record of a window event (event 0: a device change).
struct KZCONTROLLER_WINDOW_EVENT_ARGS {
    uint32_t event_code;
    uintptr_t event_data;
};

void KZController_InitModule();
// The library start-up's name for the controllers' one-time start.
inline void KZController_Init() { KZController_InitModule(); }
KZCONTROLLER_PORT* KZController_GetPort(int32_t index);
int KZController_IsPresent(int32_t index);
uint32_t KZController_GetButtons(int32_t index);
uint32_t KZController_GetPressed(int32_t index);
uint32_t KZController_GetReleased(int32_t index);
uint32_t KZController_GetRepeated(int32_t index);
void KZController_ClearPressed(int32_t index, uint32_t mask);
void KZController_ClearReleased(int32_t index, uint32_t mask);
void KZController_ConsumeRepeat(int32_t index, uint32_t mask);
float KZController_GetAnalogValue(int32_t index, int32_t slot);
int KZController_HasDigitalElement(int32_t index, int32_t element);
int KZController_HasAnalogElement(int32_t index, int32_t element);
int KZController_IsRawElementDown(int32_t index, int32_t element);
int32_t KZController_GetKind(int32_t index);
const kzwchar* KZController_GetName(int32_t index);
int32_t KZController_GetPortKind(int32_t index);
int KZController_GetDeviceInfo(int32_t index, uint32_t out[5]);
KZCONTROLLER_MAPPING* KZController_GetMapping(int32_t index);
int KZController_CopyMapping(int32_t index, KZCONTROLLER_MAPPING* out);
// Refuses (0) a record that fails KZController_IsMappingValid.
int KZController_SetMapping(int32_t index, const KZCONTROLLER_MAPPING* mapping);
void KZController_SetPressThreshold(int32_t index, int32_t slot, float value);
void KZController_ResetPressThreshold(int32_t index, int32_t slot);
void KZController_SetVibration(int32_t index, float motor0, float motor1);
void KZController_SetTriggerVibration(int32_t index, float motor0, float motor1);
KZRESULT KZController_SetPortTag(int32_t index, uintptr_t tag);
uintptr_t KZController_GetPortTag(int32_t index);
void KZController_AddListener(KZCONTROLLER_LISTENER* node);
void KZController_RemoveListener(KZCONTROLLER_LISTENER* node);
void KZController_NotifyListeners(int32_t event, int32_t index);

// One update pass (the update module's step).
void KZController_Update();

// The device-change counter: 1 at start, always odd after a change.
uint32_t KZController_GetDeviceChangeCounter();
void KZController_NoteDeviceChange();
// The window-event listener: event 0 (device change) bumps the counter unless
// its code is a query or cancellation; event 3 stops all vibration.
int KZController_OnWindowEvent(int32_t event, const KZCONTROLLER_WINDOW_EVENT_ARGS* args);

// Time and frames. Ticks come from the engine's counter unless a source is set;
// the frame number is the count of frames begun (0 without a screen: every
// pass then polls the devices).
uint64_t KZInput_GetTicks();
void KZInput_SetTickSource(uint64_t (*source)());
void KZController_SetFrameSource(uint32_t (*source)());
// Converts seconds to ticks of the engine's counter.
uint64_t KZInput_SecondsToTicks(double seconds);

// Stops the system: destroys the hubs (detaching every controller), forgets
// the index map and the listeners. For tests and orderly restarts.
void KZController_ShutdownModule();
int KZController_IsStarted();
