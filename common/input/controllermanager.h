// The controller manager: stands between the controller system and the
// lockstep input layer. The lockstep layer reads the raw pad states through
// its filter chain, and it watches the controllers of a set of input slots:
// offline, a watched slot without input stops the caller behind a modal
// reconnect dialog until a controller answers.
//
// It also keeps which local ports hold a controller, the assignment request
// block the front end fills, and the game's listener on the controller layer.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct MENUKIT_MENU_STACK;
class KZTEXT;
class LOCKSTEP_INPUT_SOURCE;

constexpr int32_t CONTROLLERMANAGER_PORT_COUNT = 8;
constexpr int32_t CONTROLLERMANAGER_SLOT_COUNT = 10;
constexpr uint32_t CONTROLLERMANAGER_SLOT_BITS = (1u << CONTROLLERMANAGER_SLOT_COUNT) - 1u;
// Sent to the menu stack when the reconnect dialog has closed.
constexpr int32_t CONTROLLERMANAGER_MENU_EVENT_RECONNECTED = 54;

// The raw state of one pad, in the order the lockstep layer reads it.
struct PAD_STATE {
    uint64_t port_tag;
    int32_t device_kind;
    uint32_t buttons;
    float analog[15];
    int32_t auxiliary_count;
    float auxiliary[2][3];
};

// One filter of the ring the manager reads pads through; a filter may replace
// a pad's state before the lockstep layer sees it.
class CONTROLLERMANAGER_FILTER : public KZBASECLASS {
    KZ_CLASS("CONTROLLERMANAGER_FILTER", KZBASECLASS)
    explicit CONTROLLERMANAGER_FILTER(string_crc filter_name);
    // Leaves the ring self-linked.
    ~CONTROLLERMANAGER_FILTER() override;
    virtual void ReadPad(int32_t pad, PAD_STATE* state);
    // Links this filter into the ring after the other one.
    void LinkAfter(CONTROLLERMANAGER_FILTER* other);
    void Unlink();

    string_crc name;
    CONTROLLERMANAGER_FILTER* next;
    CONTROLLERMANAGER_FILTER* previous;
};

// The filter that reads the controller system.
class CONTROLLERMANAGER_FILTER_KZCONTROLLER final : public CONTROLLERMANAGER_FILTER {
    KZ_CLASS("CONTROLLERMANAGER_FILTER_KZCONTROLLER", CONTROLLERMANAGER_FILTER)
    CONTROLLERMANAGER_FILTER_KZCONTROLLER();
    // Nothing for a null state; a pad without a device reads zeros except its port tag.
    void ReadPad(int32_t pad, PAD_STATE* state) override;
};

class CONTROLLERMANAGER final : public KZBASECLASS {
    KZ_CLASS("CONTROLLERMANAGER", KZBASECLASS)
    CONTROLLERMANAGER();
    // Clears the global pointer.
    ~CONTROLLERMANAGER() override;
    // Through the last filter of the ring.
    virtual void ReadPad(int32_t pad, PAD_STATE* state);

    CONTROLLERMANAGER_FILTER* filter = nullptr;
};

// The one manager of the process (null once it is destroyed).
CONTROLLERMANAGER* ControllerManager_GetGlobal();
// The controller-system filter, built on first use.
CONTROLLERMANAGER_FILTER* ControllerManager_GetFilter();

// The global load: the watch state zeroed, the manager enabled.
void ControllerManager_InitWatch();
// Bits 0-9: the slots whose controllers are watched (other bits ignored).
void ControllerManager_SetAllowedMask(uint32_t mask);
uint32_t ControllerManager_GetAllowedMask();
// Watched slots without input, as last computed.
uint32_t ControllerManager_GetMissingMask();

// Per-frame update with the main menu stack: takes the ports' presence, then
// checks the watched slots. Answers the slot of the controller that answered
// a reconnect dialog; -1 when nothing was missing, when disabled, when called
// again from inside the dialog, and online (the online layer shows its own
// stall overlay).
int32_t ControllerManager_Update(MENUKIT_MENU_STACK* stack);
// The dialog text for the missing slots (in game or front end), filling the
// pad names of the missing slots in ascending order into the parameters.
struct DIALOG_TEXT_PARAMETERS;
uint32_t ControllerManager_SelectMissingText(DIALOG_TEXT_PARAMETERS* parameters, uint32_t missing, bool in_game);
// Prints the text-object form of the message for the slots of the mask.
void ControllerManager_PrintMissingText(KZTEXT* text, uint32_t mask);
// The text-object form's id and parameters (parameters past the count are 0).
uint32_t ControllerManager_GetMissingTextObjectId(uint32_t mask, uint32_t parameters[8]);

// The controller family the texts' role glyphs show: over the active slots,
// the kind of the device on each slot's pad (the glyph sets' family rule).
int32_t ControllerManager_GetGlyphFamily();

// Clears the request block and marks it active.
struct CONTROLLERMANAGER_REQUEST_BLOCK {
    int32_t active;
    int32_t requested_user[CONTROLLERMANAGER_PORT_COUNT];
};
void ControllerManager_ResetRequestBlock();
const CONTROLLERMANAGER_REQUEST_BLOCK* ControllerManager_GetRequestBlock();

// Asks for the game controllers to be enumerated again on the next update
// (while no game runs, or it is suspended). SDL reports hot-plugged
// controllers itself, so the request is a stand-in that is only noted.
void ControllerManager_RequestEnumeration();
// Bit i set when port i held a controller at the last update.
uint32_t ControllerManager_GetPresentMask();
// Number of updates so far (first-frame work keys on it).
int64_t ControllerManager_GetUpdateCount();

// The lockstep layer's view of the local ports: a port's state word is its
// held buttons read through the manager, 0 for a port without a controller.
LOCKSTEP_INPUT_SOURCE* ControllerManager_GetInputSource();

// The game's listener on the controller layer: an attached or detaching
// controller marks the assignment to be looked at again on the next update
// (registered once, by the global load).
void ControllerManager_RegisterControllerListener();
// Controller events heard since the last update (the update clears it).
int32_t ControllerManager_GetPendingControllerEvents();
