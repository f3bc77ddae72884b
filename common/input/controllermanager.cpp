#include "common/input/controllermanager.h"

#include "common/lockstep/lockstep.h"
#include "common/module/standin.h"
#include "kzlibrary/input/kzcontroller.h"

namespace {

CONTROLLERMANAGER_REQUEST_BLOCK g_requests = {};
uint32_t g_present_mask = 0;
int64_t g_update_count = 0;
int32_t g_pending_events = 0;

void OnControllerEvent(int32_t, int32_t, void*) { ++g_pending_events; }
KZCONTROLLER_LISTENER g_listener = {OnControllerEvent, nullptr, nullptr, nullptr};
bool g_listening = false;

bool IsValidPort(int32_t port) { return port >= 0 && port < CONTROLLERMANAGER_PORT_COUNT; }

class CONTROLLERMANAGER_INPUT final : public LOCKSTEP_INPUT_SOURCE {
    uint32_t ReadPort(int32_t port) override {
        if (!IsValidPort(port) || !(g_present_mask & (1u << port))) return 0;
        return KZController_GetButtons(port);
    }
};
CONTROLLERMANAGER_INPUT g_input;

}  // namespace

void ControllerManager_RequestEnumeration() { StandIn_NoteCall("ControllerManager_RequestEnumeration"); }

void ControllerManager_ResetRequestBlock() {
    g_requests = {};
    g_requests.active = 1;
}

const CONTROLLERMANAGER_REQUEST_BLOCK* ControllerManager_GetRequestBlock() { return &g_requests; }

void ControllerManager_Update(MENUKIT_MENU_STACK*) {
    uint32_t mask = 0;
    for (int32_t port = 0; port < CONTROLLERMANAGER_PORT_COUNT; ++port)
        if (KZController_IsPresent(port)) mask |= 1u << port;
    g_present_mask = mask;
    g_pending_events = 0;
    ++g_update_count;
}

void ControllerManager_RegisterControllerListener() {
    if (g_listening) return;
    KZController_AddListener(&g_listener);
    g_listening = true;
}

int32_t ControllerManager_GetPendingControllerEvents() { return g_pending_events; }

uint32_t ControllerManager_GetPresentMask() { return g_present_mask; }
int64_t ControllerManager_GetUpdateCount() { return g_update_count; }
LOCKSTEP_INPUT_SOURCE* ControllerManager_GetInputSource() { return &g_input; }
