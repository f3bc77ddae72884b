// The controller manager: which of the eight local controller ports hold a
// controller, the assignment request block the front end fills, and the local
// input source the lockstep layer reads the ports through.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;
class LOCKSTEP_INPUT_SOURCE;

constexpr int32_t CONTROLLERMANAGER_PORT_COUNT = 8;

// The front end's request to (re)assign controllers to users.
struct CONTROLLERMANAGER_REQUEST_BLOCK {
    int32_t active;
    int32_t requested_user[CONTROLLERMANAGER_PORT_COUNT];
};

// Clears the request block and marks it active.
void ControllerManager_ResetRequestBlock();
const CONTROLLERMANAGER_REQUEST_BLOCK* ControllerManager_GetRequestBlock();

// Per-frame update with the main menu stack: takes the ports' presence.
void ControllerManager_Update(MENUKIT_MENU_STACK* stack);
// Asks for the game controllers to be enumerated again on the next update
// (while no game runs, or it is suspended). SDL reports hot-plugged
// controllers itself, so the request is a stand-in that is only noted.
void ControllerManager_RequestEnumeration();
// Bit i set when port i held a controller at the last update.
uint32_t ControllerManager_GetPresentMask();
// Number of updates so far (first-frame work keys on it).
int64_t ControllerManager_GetUpdateCount();

// The lockstep layer's view of the local ports: a port's state word is its
// held buttons, 0 for a port without a controller.
LOCKSTEP_INPUT_SOURCE* ControllerManager_GetInputSource();

// The game's listener on the controller layer: an attached or detaching
// controller marks the assignment to be looked at again on the next update
// (registered once, by the global load).
void ControllerManager_RegisterControllerListener();
// Controller events heard since the last update (the update clears it).
int32_t ControllerManager_GetPendingControllerEvents();
