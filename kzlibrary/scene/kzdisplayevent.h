// Display events: after the display's mode or size changed, every registered
// handler hears it (with a flag; handlers act on flag 0 only).
#pragma once

#include <cstdint>

class KZDISPLAYEVENTHANDLER {
public:
    KZDISPLAYEVENTHANDLER() = default;
    // Leaves the list when still in it.
    virtual ~KZDISPLAYEVENTHANDLER();
    KZDISPLAYEVENTHANDLER(const KZDISPLAYEVENTHANDLER&) = delete;
    KZDISPLAYEVENTHANDLER& operator=(const KZDISPLAYEVENTHANDLER&) = delete;

    virtual void HandleDisplayEvent(int32_t flag) = 0;

    KZDISPLAYEVENTHANDLER* next = nullptr;
    bool registered = false;
};

// Appends the handler (registration order is calling order); a handler
// already in the list stays where it is.
void KZDisplayEvent_Register(KZDISPLAYEVENTHANDLER* handler);
void KZDisplayEvent_Unregister(KZDISPLAYEVENTHANDLER* handler);
// Tells every handler; main thread.
void KZDisplayEvent_Send(int32_t flag);
